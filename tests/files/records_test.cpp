// The record layouts: pure decoding and encoding of every record type.
#include <gtest/gtest.h>

#include "framework/files/outline.h"
#include "framework/files/records.h"
#include "framework/files/user_record.h"
#include "tests/files/fixture.h"

namespace tw::files::test {
namespace {

// Checks the stored record formats byte by byte. The tests build a record from field values or raw
// bytes, pass it through an encoder or decoder and compare exact hex, single fields at fixed
// offsets or a full round trip. Limits are probed from both sides: several values too large for
// their field must throw EncodingError, while odd stored bytes must still decode to a defined
// value. The tests share no state; the small helpers below only build input, and kUnit is the
// amount that one multiplier step adds to a totals figure.
constexpr double kUnit = kOverflowUnit;

// Pads with blanks to n, 26 being the width of the name fields. A longer text is cut, since resize
// works both ways.
std::string Padded(std::string_view text, size_t n = 26) {
  std::string out(text);
  out.resize(n, ' ');
  return out;
}

// Takes ints so that codes above 127 can be listed as they are; each is narrowed to one byte, so
// 200 becomes C8.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// --- Overflow multipliers of the totals records -------------------------------------

TEST(Multipliers, NetIncomeFigureTwiceTheUnitPlusFive) {
  std::string rec = BlankAccount();
  PutText(rec, 2, 26, "NET INCOME");
  // The figure splits into two units, kept in the multiplier byte, and a remainder of 5, kept in
  // the amount field.
  PutAccountAmount(rec, 1, Area::kA, 1, 2 * kUnit + 5);
  // An amount is stored high word first, each word low byte first, so 5 is 00 00 followed by 05
  // 00.
  EXPECT_EQ(ShowHex(rec.substr(AccountAmountOffset(Area::kA, 1), 4)), "00 00 05 00");
  EXPECT_EQ(GetByte(rec, MultiplierOffset(Area::kA, 1)), 2);
  // The 2 sits at index 14 of the name field, which is byte 2 + 14 = 16 of the record.
  EXPECT_EQ(rec.substr(2, 26), "/" + std::string(13, '\0') + "\x02" + std::string(11, '\0'))
      << "the name becomes \"/\" and 25 zero bytes, then takes the multiplier";
  EXPECT_EQ(GetAccountAmount(rec, 1, Area::kA, 1), 2 * kUnit + 5);
}

TEST(Multipliers, NegativeFigureJustBeyondTheUnit) {
  std::string rec = BlankAccount();
  PutAccountAmount(rec, 2, Area::kB, 4, -2100001000.0);
  // One unit is 2,100,000,999, so the remainder is -1, hence four FF bytes. The multiplier byte is
  // sign and magnitude: 128 for minus and 1 for the unit give 129.
  EXPECT_EQ(ShowHex(rec.substr(AccountAmountOffset(Area::kB, 4), 4)), "FF FF FF FF");
  EXPECT_EQ(GetByte(rec, MultiplierOffset(Area::kB, 4)), 129);
  EXPECT_EQ(GetAccountAmount(rec, 2, Area::kB, 4), -2100001000.0);
}

TEST(Multipliers, AFigureWithoutMultiplierClearsOnlyItsOwnByte) {
  std::string rec = BlankAccount();
  PutAccountAmount(rec, 1, Area::kB, 0, 3 * kUnit);
  PutAccountAmount(rec, 1, Area::kB, 5, -kUnit - 7);
  // This second write of the same figure needs no multiplier, so its byte goes from 3 back to 0. A
  // stale 3 would make the 7 read three units too high.
  PutAccountAmount(rec, 1, Area::kB, 0, 7);
  EXPECT_EQ(GetByte(rec, 2), '/');
  EXPECT_EQ(GetByte(rec, MultiplierOffset(Area::kB, 0)), 0);
  EXPECT_EQ(GetByte(rec, MultiplierOffset(Area::kB, 5)), 129);
  EXPECT_EQ(GetAccountAmount(rec, 1, Area::kB, 0), 7);
  EXPECT_EQ(GetAccountAmount(rec, 1, Area::kB, 5), -kUnit - 7);
}

TEST(Multipliers, OnlyTheTotalsRecordsWidenTheRange) {
  std::string rec = BlankAccount();
  EXPECT_THROW(PutAccountAmount(rec, 3, Area::kB, 1, 2 * kUnit + 5), EncodingError) << "the equity account";
  EXPECT_THROW(PutAccountAmount(rec, 2, Area::kA, 1, 2 * kUnit + 5), EncodingError)
      << "area A of the net-worth record takes no multipliers";
  // Bit 7 of the multiplier byte is the sign, which leaves seven bits and a largest count of 127.
  EXPECT_THROW(PutAccountAmount(rec, 1, Area::kB, 1, 128 * kUnit), EncodingError) << "beyond 127 multipliers";
  // A record whose name does not start with "/" reads its name bytes as a name.
  std::string named = BlankAccount();
  PutText(named, 2, 26, "NET INCOME");
  // PutAmount writes the four amount bytes and leaves the name alone, so the figure has to read
  // back with no multiplier applied.
  PutAmount(named, AccountAmountOffset(Area::kB, 1), 12345);
  EXPECT_EQ(GetAccountAmount(named, 1, Area::kB, 1), 12345);
  // A multiplier byte of 128 counts as 128 units, as the stored form says.
  std::string odd = BlankAccount();
  // Exactly one unit leaves a remainder of 0, so the value read below depends on the multiplier
  // byte alone.
  PutAccountAmount(odd, 1, Area::kB, 2, kUnit);
  PutByte(odd, MultiplierOffset(Area::kB, 2), 128);
  EXPECT_EQ(GetAccountAmount(odd, 1, Area::kB, 2), 128 * kUnit);
}

// --- Account records -----------------------------------------------------------------

TEST(AccountRecord, BlankRecord) {
  const std::string blank = BlankAccount();
  ASSERT_EQ(blank.size(), 128u);
  // Low byte first this is B1E0, and as a signed word 45536 - 65536 = -20000.
  EXPECT_EQ(ShowHex(blank.substr(0, 2)), "E0 B1");
  EXPECT_EQ(blank.substr(2, 26), std::string(26, ' '));
  EXPECT_EQ(blank.substr(28), std::string(100, '\0'));
  const AccountRecord a = DecodeAccount(blank, 10);
  EXPECT_EQ(a.number, -20000);
  EXPECT_EQ(AccountNumberOf(a.number), 20000);
  // A default AccountRecord has to hold the same -20000 and blank name as the bytes above, so a
  // change to one needs the same change to the other.
  EXPECT_EQ(a, AccountRecord{});
}

TEST(AccountRecord, RoundTripOfEveryKindOfRecord) {
  AccountRecord ni;
  ni.number = 9999;
  ni.name = "/" + std::string(25, '\0');
  for (int m = 1; m <= 12; ++m) {
    ni.budget[static_cast<size_t>(m)] = -m * 100000.0;
    // Months 1 and 2 stay below one unit; from month 3 on the balance needs a multiplier.
    ni.balance[static_cast<size_t>(m)] = m * 1000000000.0 + 7;
  }
  ni.balance[0] = -5 * kUnit - 1;

  AccountRecord asset;
  asset.number = -601;  // with the new-year mark
  asset.name = "ACME CORP SHARES          ";
  // The amounts include -1 and 2147483647, the largest signed 32-bit value. ACME and 15 blanks
  // fill the 19 bytes from offset 56 up to the last field at 75.
  asset.detail = AccountDetail{1042, 3135, 2000, 0, 500000, -1, 2147483647, 62.5, 100, "ACME" + std::string(15, ' '), 7};
  for (int j = 0; j <= 12; ++j) asset.balance[static_cast<size_t>(j)] = 625000 + j;

  AccountRecord expense;
  expense.number = 30101;
  expense.name = "MORTGAGE INTEREST         ";
  for (int m = 1; m <= 12; ++m) {
    expense.budget[static_cast<size_t>(m)] = 57000.0 * m;
    expense.balance[static_cast<size_t>(m)] = 57422.0 * m;
  }
  expense.balance[0] = 77;  // means nothing, but its bytes stay

  // The number beside each record is its record number. HasMultipliers goes by that number alone,
  // not by the account number stored inside the record.
  const std::pair<const char*, std::pair<AccountRecord, long>> cases[] = {
      {"net income", {ni, 1}}, {"asset", {asset, 7}}, {"expense", {expense, 9}}, {"blank", {AccountRecord{}, 40}}};
  for (const auto& [what, c] : cases) {
    const auto& [record, number] = c;
    const std::string bytes = EncodeAccount(record, number);
    ASSERT_EQ(bytes.size(), 128u) << what;
    // The totals record's name field takes the multipliers.
    AccountRecord expected = record;
    // Decoding returns the name field as stored, multiplier bytes included, so the expected name
    // has to come from the encoded bytes.
    if (HasMultipliers(number)) expected.name = bytes.substr(2, 26);
    EXPECT_EQ(DecodeAccount(bytes, number), expected) << what;
    // The trip back to bytes catches anything that decoding drops, which comparing the decoded
    // records cannot show.
    EXPECT_EQ(EncodeAccount(DecodeAccount(bytes, number), number), bytes) << what;
  }
  const std::string n = EncodeAccount(ni, 1);
  EXPECT_EQ(GetByte(n, MultiplierOffset(Area::kB, 0)), 128 + 5) << "-5 units and a cent";
  EXPECT_EQ(GetAmount(n, AccountAmountOffset(Area::kB, 0)), -1);
  EXPECT_EQ(GetByte(n, MultiplierOffset(Area::kB, 2)), 0) << "2,000,000,007 needs none";
  EXPECT_EQ(GetByte(n, MultiplierOffset(Area::kB, 12)), 5);
  // 12,000,000,007 less 5 x 2,100,000,999 leaves 1,499,995,012, which fits a 32-bit amount.
  EXPECT_EQ(GetAmount(n, AccountAmountOffset(Area::kB, 12)), 12000000007.0 - 5 * kUnit);
  // Fields at their offsets.
  const std::string a = EncodeAccount(asset, 7);
  EXPECT_EQ(GetWord(a, 0), -601);
  EXPECT_EQ(GetWord(a, 28), 1042);
  EXPECT_EQ(GetWord(a, 30), 3135);
  EXPECT_EQ(GetAmount(a, 36), 500000);
  EXPECT_EQ(GetReal(a, 48), 62.5);
  EXPECT_EQ(a.substr(56, 4), "ACME");
  EXPECT_EQ(GetByte(a, 75), 7);
  // Area B starts at 76 with four bytes a figure, so figure 12 lies at 124 and ends the 128-byte
  // record.
  EXPECT_EQ(GetAmount(a, 76 + 4 * 12), 625012);
}

// --- Payees and automatic entries ------------------------------------------------------

TEST(PayeeFlags, PackAndUnpack) {
  // The first number takes bits 0 and 1, the first flag adds 4, the second number counts times 8,
  // and the last two flags add 64 and 128. So 3 and 5 give 3 + 40 = 43, and everything set gives 3
  // + 4 + 56 + 64 + 128 = 255.
  const std::pair<PayeeFlags, int> cases[] = {
      {{1, false, 0, false, false}, 1},      {{2, true, 0, false, false}, 6},   {{3, false, 5, false, false}, 43},
      {{1, false, 7, true, false}, 1 + 56 + 64}, {{0, false, 0, false, true}, 128}, {{3, true, 7, true, true}, 255},
  };
  for (const auto& [flags, byte] : cases) {
    EXPECT_EQ(PackPayeeFlags(flags), byte);
    EXPECT_EQ(UnpackPayeeFlags(static_cast<uint8_t>(byte)), flags) << "byte " << byte;
  }
  // A 4 does not fit two bits and would read back as the flag in bit 2.
  EXPECT_THROW(PackPayeeFlags(PayeeFlags{4, false, 0, false, false}), EncodingError);
}

TEST(PayeeRecord, BlankAndRoundTrip) {
  const std::string blank = BlankPayee();
  EXPECT_EQ(blank.substr(0, 39), std::string(39, ' '));
  // A blank payee is not all blanks and zeros: its last flag, worth 128, is set.
  EXPECT_EQ(GetByte(blank, 39), 128);
  EXPECT_EQ(blank.substr(40), std::string(24, '\0'));

  PayeeRecord p;
  p.name = Padded("CITY POWER & LIGHT");
  // The name and this text take 26 + 13 = 39 bytes, which puts the flags byte at offset 39.
  p.for_text = "ACCT 31-7720 ";
  p.flags = PayeeFlags{1, false, 5, true, false};
  p.frequency_count = 1;
  p.due_date = PackDate(1987, 1, 20);
  p.action_codes = Bytes({16, 114, 0, 0, 0, 0, 0, 0, 0, 0});
  p.action_params = Bytes({22, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  p.set_number = 3;
  const std::string bytes = EncodePayee(p);
  EXPECT_EQ(DecodePayee(bytes), p);
  EXPECT_EQ(GetByte(bytes, 39), 1 + 40 + 64);
  EXPECT_EQ(GetWord(bytes, 41), p.due_date);
  // The date word ends at 43, and the ten codes and ten parameter bytes fill the space up to 63.
  EXPECT_EQ(GetByte(bytes, 63), 3);
}

TEST(PayeeRecord, NumberAboveTheFlagOffsetNamesTheSameRecord) {
  const int offset = 1000;
  // A number above the offset loses it first: 1007 - 1000 + 1 = 8, the same as 7 + 1. The 999
  // below is still under the offset and only gains the 1.
  EXPECT_EQ(PayeeRecordNumber(offset + 7, offset), 8);
  EXPECT_EQ(PayeeRecordNumber(7, offset), 8);
  EXPECT_EQ(PayeeRecordNumber(999, offset), 1000);
  EXPECT_EQ(PayeeRecordNumber(0, offset), 1);
}

TEST(AutoEntries, CodesOfBothSignsAndTheirOperands) {
  // 130 is code -2 (no operand); 200 is code -72: an account byte and a real.
  std::string codes = Bytes({130, 200, 0, 0, 0, 0, 0, 0, 0, 0});
  // Code -2 takes no operand, so the first parameter byte already belongs to the second entry.
  std::string params = Bytes({5}) ;
  const auto factor = DoubleToMbf(1.5);
  // The factor goes in as the four raw bytes of its MBF form; with the account byte that uses five
  // of the ten.
  params.append(reinterpret_cast<const char*>(factor.data()), 4);
  params.resize(10, '\0');
  const AutoEntries e = UnpackAutoEntries(codes, params, false);
  EXPECT_EQ(e[0].code, -2);
  EXPECT_EQ(e[0].account, 0);
  EXPECT_EQ(e[1].code, -72);
  EXPECT_EQ(e[1].account, 5);
  EXPECT_EQ(e[1].factor, 1.5);
  for (size_t i = 2; i < 10; ++i) EXPECT_EQ(e[i], AutoEntry{}) << "entry " << i;

  std::string c2, p2;
  PackAutoEntries(e, false, c2, p2);
  EXPECT_EQ(ShowHex(c2), ShowHex(codes));
  EXPECT_EQ(ShowHex(p2), ShowHex(params));
}

TEST(AutoEntries, OperandClassesByMagnitude) {
  // Each class is tested at the first and last magnitude of its range, where a boundary moved by
  // one would show.
  const std::pair<int, Operands> cases[] = {
      {0, Operands::kNone},          {15, Operands::kNone},          {16, Operands::kAccount},
      {63, Operands::kAccount},      {64, Operands::kAccountFactor}, {103, Operands::kAccountFactor},
      {104, Operands::kAccountAmount}, {111, Operands::kAccountAmount}, {112, Operands::kNone},
      {119, Operands::kNone},        {120, Operands::kText},         {127, Operands::kText}};
  for (const auto& [magnitude, ops] : cases) EXPECT_EQ(OperandsOf(magnitude), ops) << "magnitude " << magnitude;
  // Bytes from 128 up are negative codes, so 128 itself is minus zero and reads as 0.
  EXPECT_EQ(ActionCodeOf(128), 0);
  // The magnitude goes in the low seven bits: 128 + 127 = 255. A magnitude of 128 has no room,
  // hence the throw below.
  EXPECT_EQ(ActionCodeByte(-127), 255);
  EXPECT_THROW(ActionCodeByte(128), EncodingError);
}

TEST(AutoEntries, TextPastTheTenBytesIsCut) {
  AutoEntries e{};
  e[0].code = 16;
  e[0].account = 9;
  e[1].code = 121;
  // Twelve characters, but the account byte before it and its own length byte leave only eight of
  // the ten bytes.
  e[1].text = "ABCDEFGHIJKL";
  e[2].code = 104;  // no room left: its operands are cut off too
  e[2].account = 3;
  e[2].factor = 100;
  std::string codes, params;
  PackAutoEntries(e, false, codes, params);
  // The codes have their own ten bytes, so code 104 is kept even though its operands are lost.
  EXPECT_EQ(ShowHex(codes), ShowHex(Bytes({16, 121, 104, 0, 0, 0, 0, 0, 0, 0})));
  // The length byte stays 0C although eight characters are stored. The literal is in two pieces
  // because A to F are hex digits and would be read as part of the escape before them.
  EXPECT_EQ(params, std::string("\x09\x0C" "ABCDEFGH", 10));
  // Reading stops at the tenth byte: the text is what fitted, the cut
  // operands read as zero bytes.
  const AutoEntries back = UnpackAutoEntries(codes, params, false);
  // The stored length says 12, so the reader has to stop at the end of the ten bytes and not trust
  // the length.
  EXPECT_EQ(back[1].text, "ABCDEFGH");
  EXPECT_EQ(back[2].code, 104);
  EXPECT_EQ(back[2].account, 0);
  EXPECT_EQ(back[2].factor, 0);
}

TEST(AutoEntries, MultipleDistributionFlagAndAmountRounding) {
  AutoEntries e{};
  e[0].code = 16;          // the register account: no account byte
  e[0].current_account = true;
  e[1].code = 104;
  e[1].account = 12;
  e[1].factor = 8400;      // cents
  std::string codes, params;
  PackAutoEntries(e, true, codes, params);
  // The parameters start with 0C, account 12, which shows that entry 0 wrote nothing. 8400 follows
  // as a real, lowest byte first: exponent byte 8E is 128 + 14, and the mantissa is 83 40 00 with
  // its top bit replaced by the sign, giving 03.
  EXPECT_EQ(ShowHex(params), ShowHex(Hex("0C 00 40 03 8E 00 00 00 00 00")));
  // An entry for the current account has no byte of its own to read, so its account comes from the
  // last argument, 44.
  const AutoEntries back = UnpackAutoEntries(codes, params, true, 44);
  EXPECT_TRUE(back[0].current_account);
  EXPECT_EQ(back[0].account, 44);
  EXPECT_EQ(back[1].account, 12);
  EXPECT_EQ(back[1].factor, 8400);
  // An amount stored as a real with a fraction reads rounded to whole cents.
  const auto r = DoubleToMbf(1234.4);
  std::string p = "\x03" + std::string(reinterpret_cast<const char*>(r.data()), 4) + std::string(5, '\0');
  // Only the amount is rounded; the factor of code -72 in the test above keeps its 1.5.
  EXPECT_EQ(UnpackAutoEntries(Bytes({104, 0, 0, 0, 0, 0, 0, 0, 0, 0}), p, false)[0].factor, 1234);
}

// --- Transactions, distributions, memos, batches ----------------------------------------

TEST(StatusPayee, WordSplitsIntoStatusAndPayee) {
  // The word is status x 1024 + payee, so 4097 splits into 4 and 1. A status outside the range
  // becomes 2, but the payee in the low ten bits survives: -1 has all ten set and gives 1023.
  const std::tuple<int, int, int> cases[] = {
      {4097, 4, 1},   // outstanding, payee 1
      {1024, 1, 0},   // void, no payee
      {0, 0, 0},      {2 * 1024 + 999, 2, 999}, {15 * 1024 + 1023, 15, 1023},
      {16 * 1024, 2, 0},      // status 16 is outside 0..15: cleared
      {-1, 2, 1023},          // status -1: cleared
      {31 * 1024 + 5, 2, 5},
  };
  for (const auto& [word, status, payee] : cases)
    EXPECT_EQ(SplitStatusPayee(static_cast<Int>(word)), (StatusPayee{status, payee})) << "word " << word;
  EXPECT_EQ(JoinStatusPayee(4, 1), 4097);
  EXPECT_THROW(JoinStatusPayee(16, 0), EncodingError);
  // 1024 would need an eleventh bit and run into the status.
  EXPECT_THROW(JoinStatusPayee(2, 1024), EncodingError);
}

TEST(TransactionRecord, LayoutAndRoundTrip) {
  TransactionRecord t{2, 3135, 1041, 4097, -12, 20, 72500};
  const std::string bytes = EncodeTransaction(t);
  // Byte by byte: 02, then 3135 as 3F 0C, 1041 as 11 04, 4097 as 01 10, -12 as F4 FF, 20 as 14,
  // and 72500, which is 00011B34, high word first.
  EXPECT_EQ(ShowHex(bytes), "02 3F 0C 11 04 01 10 F4 FF 14 01 00 34 1B");
  EXPECT_EQ(DecodeTransaction(bytes), t);
  EXPECT_EQ(t.Status(), (StatusPayee{4, 1}));
  EXPECT_FALSE(t.IsDeposit());
  const TransactionRecord marked{1, 0, -2, 0, kLinkMarker, 1, 5};
  // The marker shares the field with real links, so DistributionLink must turn it into 0 or a
  // caller would follow it as a record number.
  EXPECT_EQ(marked.DistributionLink(), 0);
  EXPECT_TRUE(marked.LinkMarker());
  EXPECT_TRUE(marked.IsDeposit());
  EXPECT_EQ(BlankTransaction(), std::string(14, '\0'));
  EXPECT_EQ(DecodeTransaction(BlankTransaction()).Status().status, 0) << "a blank transaction is deleted";
}

TEST(ChainRecords, DistributionMemoBatchRoundTrip) {
  const DistributionRecord d{-3, 17, -65000};
  // -3 is FD FF, 17 is 11, and -65000 is FFFF0218 with the high word first.
  EXPECT_EQ(ShowHex(EncodeDistribution(d)), "FD FF 11 FF FF 18 02");
  EXPECT_EQ(DecodeDistribution(EncodeDistribution(d)), d);
  EXPECT_EQ(BlankDistribution(), std::string(7, '\0'));

  const MemoRecord m{5, Padded("COST BASIS")};
  EXPECT_EQ(DecodeMemo(EncodeMemo(m)), m);
  // The link word is zero but the text is blanks, so a blank memo is not a run of zero bytes like
  // the blank transaction and distribution.
  EXPECT_EQ(BlankMemo(), std::string(2, '\0') + std::string(26, ' '));

  const BatchRecord b{12, 2, 18, 18};
  EXPECT_EQ(ShowHex(EncodeBatch(b)), "0C 02 12 12");
  EXPECT_EQ(DecodeBatch(EncodeBatch(b)), b);
}

TEST(BatchHeader, SixteenWordsAndCountersThatNeverWrap) {
  BatchHeader h;
  // Every word gets a different value, so two words swapped in the layout would show.
  for (int n = 1; n <= 16; ++n) h.SetWord(n, static_cast<Int>(n * 100));
  const std::string bytes = EncodeBatchHeader(h);
  ASSERT_EQ(bytes.size(), 32u);
  EXPECT_EQ(DecodeBatchHeader(bytes), h);
  // The start-up form of 28 bytes: words 15 and 16 read as 0.
  BatchHeader startup = DecodeBatchHeader(bytes.substr(0, 28));
  EXPECT_EQ(startup.Word(14), 1400);
  EXPECT_EQ(startup.Word(15), 0);

  BatchHeader full;
  full.SetWord(NextFreeWord(Counted::kTransactions), 32766);
  full.SetWord(AllocatedWord(Counted::kTransactions), 32767);
  // Allocate returns the counter as it was and moves it on by one.
  EXPECT_EQ(Allocate(full, Counted::kTransactions), 32766);
  EXPECT_EQ(full.Word(NextFreeWord(Counted::kTransactions)), 32767);
  EXPECT_EQ(InUse(full, Counted::kTransactions), 32766);
  // Record 32767 lies within the allocation but is still refused, because the counter would have
  // to become 32768, which a signed word cannot hold.
  EXPECT_EQ(Allocate(full, Counted::kTransactions), std::nullopt) << "the counter stops at 32767";
  EXPECT_EQ(full.Word(NextFreeWord(Counted::kTransactions)), 32767);

  BatchHeader small;
  small.SetWord(NextFreeWord(Counted::kMemos), 3);
  small.SetWord(AllocatedWord(Counted::kMemos), 2);
  EXPECT_EQ(Allocate(small, Counted::kMemos), std::nullopt) << "no record beyond the allocation";
  // The count is one less than the next free number: 3 - 1 = 2.
  EXPECT_EQ(InUse(small, Counted::kMemos), 2);
  small.SetWord(NextFreeWord(Counted::kMemos), -5);
  EXPECT_EQ(InUse(small, Counted::kMemos), 0) << "a damaged counter counts nothing";
  EXPECT_EQ(Allocate(small, Counted::kMemos), std::nullopt);
}

// --- Outline, groups ----------------------------------------------------------------------

TEST(Outline, LevelsAndTaxCodes) {
  struct Case {
    int number;
    int byte3;
    int level;
    int tax;
    int written;
  };
  // The number decides first: 0 and 30000 are classes, other multiples of 100 are groups. Only for
  // the rest does bit 0 of byte 3 choose between account line and category. The tax code is byte 3
  // halved, so 7 gives 3. Writing sets bit 0 for account lines alone, which is why 10100 goes from
  // 7 to 6.
  const Case cases[] = {
      {10100, 7, 2, 3, 6},   // a multiple of 100 is a group whatever byte 3 says
      {10105, 7, 4, 3, 7},   // bit 0: an account line, tax code 3
      {10105, 6, 3, 3, 6},   // a category with tax code 3
      {0, 1, 1, 0, 0},       // the asset class
      {30000, 0, 1, 0, 0},   {20101, 2, 3, 1, 2}, {601, 255, 4, 127, 255},
  };
  for (const Case& c : cases) {
    std::string rec(4, '\0');
    PutWord(rec, 0, c.number);
    PutByte(rec, 2, 9);
    PutByte(rec, 3, c.byte3);
    const OutlineLine line = DecodeOutlineLine(rec);
    EXPECT_EQ(line.level, c.level) << c.number << "/" << c.byte3;
    EXPECT_EQ(line.tax_code, c.tax) << c.number << "/" << c.byte3;
    // For 10105 with a byte 3 of 7 this is 4 x 256 + 3 = 1027.
    EXPECT_EQ(line.Code(), c.level * 256 + c.tax);
    EXPECT_EQ(GetByte(EncodeOutlineLine(line), 3), c.written) << c.number << "/" << c.byte3;
  }
  std::string negative(4, '\0');
  PutWord(negative, 0, -10105);
  PutByte(negative, 3, 1);
  EXPECT_EQ(DecodeOutlineLine(negative).number, 10105) << "readers take the absolute value";
  EXPECT_EQ(GetWord(EncodeOutlineLine(DecodeOutlineLine(negative)), 0), 10105) << "written positive";
}

TEST(Outline, WholeFileWithHeader) {
  std::string file = Hex("03 00 2A 0F");          // M = 3, byte 2 = 42, byte 3 with bit 0 set
  file += Hex("00 00 01 00");                      // class 0, group record 1
  // 65 hex is 101. 0C is 12, so bit 0 is clear and the tax code is 6; the 0D of the next line
  // differs only in bit 0 and makes it an account line.
  file += Hex("65 00 02 0C");                      // 101: category, tax 6
  file += Hex("65 00 02 0D");                      // 101: account index 2, tax 6
  file += Hex("99 99 99 99");                      // beyond M: not read
  const Outline o = DecodeOutline(file);
  ASSERT_EQ(o.Count(), 3);
  EXPECT_EQ(o.Level(1), 1);
  EXPECT_EQ(o.Level(2), 3);
  EXPECT_EQ(o.Level(3), 4);
  EXPECT_EQ(o.TaxCode(3), 6);
  EXPECT_EQ(o.reference[3], 2);
  const std::string back = EncodeOutline(o);
  // The result is the header and three lines, 16 bytes. Byte 2 of the header is kept, and the
  // bytes beyond M are not written back.
  EXPECT_EQ(ShowHex(back), ShowHex(file.substr(0, 3) + "\x0E" + file.substr(4, 12))) << "header bit 0 written as 0";
}

TEST(GroupRecord, ReservedBytesWrittenAsZeros) {
  const GroupRecord g{100, Padded("CASH & BANK ACCOUNTS"), 5};
  const std::string bytes = EncodeGroup(g);
  EXPECT_EQ(bytes.size(), 32u);
  // The fields take 2 + 26 + 1 = 29 bytes, and three more fill the record to 32.
  EXPECT_EQ(bytes.substr(29), std::string(3, '\0'));
  EXPECT_EQ(DecodeGroup(bytes), g);
}

// --- User record -------------------------------------------------------------------------

TEST(UserRecord, FieldsAtTheirPositionsAndRecordTwo) {
  std::string rec1(254, ' ');
  // 132 reads as stage 4, so decoding takes 128 off, and encoding has to put it back for the bytes
  // to match below.
  rec1[0] = static_cast<char>(132);
  rec1.replace(1, 9, "HENDERSON");
  // Only index 1 differs, so a read shifted by one byte would show in days[1].
  for (int i = 0; i < 12; ++i) rec1[static_cast<size_t>(39 + i)] = static_cast<char>(i == 1 ? 29 : 31);
  rec1.replace(51, 40, "JulAugSepOctNovDecJanFebMarAprMayJun1987");
  rec1[91] = '\x3F';
  rec1[92] = '\x0C';
  rec1[93] = 7;
  rec1.replace(104, 13, "CARRIED 105..");
  rec1[191] = '#';  // byte 192: not a field, kept
  rec1.replace(181, 5, "AAAAA");
  rec1.replace(197, 5, "DDDDD");
  rec1[207] = 2;
  rec1[208] = static_cast<char>(130);
  // The last twelve bytes hold a number as text. 300 is above 256, which is what makes record 2
  // count.
  rec1.replace(242, 12, "         300");
  std::string rec2(254, '.');
  rec2.replace(79, 27, std::string(27, 'a'));

  const UserRecord u = DecodeUserRecord(rec1, rec2);
  EXPECT_EQ(u.setup_stage, 4);
  EXPECT_EQ(u.user_name.substr(0, 9), "HENDERSON");
  EXPECT_EQ(u.days[1], 29);
  EXPECT_EQ(u.month_names.substr(36), "1987");
  EXPECT_EQ(u.last_use_date, 3135);
  EXPECT_EQ(u.active_month, 7);
  EXPECT_EQ(u.output_device, 2);
  EXPECT_EQ(u.in_use, 130);
  EXPECT_TRUE(u.HasRecord2());
  // The text is split over the records: 5 characters from record 1 and 27 from record 2, 32 in
  // all.
  EXPECT_EQ(u.Text('A'), "AAAAA" + std::string(27, 'a'));
  EXPECT_EQ(u.Text('D'), "DDDDD" + std::string(27, '.'));

  // Written back unchanged, record 2 included; a changed field changes only its bytes.
  auto [w1, w2] = EncodeUserRecord(u);
  // The # at byte 192 can only come back because the decoded record carries the unmapped bytes
  // along.
  EXPECT_EQ(w1, rec1);
  EXPECT_EQ(w2, rec2);
  UserRecord changed = u;
  changed.active_month = 12;
  changed.in_use = 129;
  auto [c1, c2] = EncodeUserRecord(changed);
  std::string expected = rec1;
  expected[93] = 12;
  expected[208] = static_cast<char>(129);
  EXPECT_EQ(c1, expected);
  EXPECT_EQ(c2, rec2);

  // No record 2 when the number is 256 or less: its texts read as blanks.
  rec1.replace(242, 12, "256         ");
  const UserRecord one = DecodeUserRecord(rec1, rec2);
  EXPECT_FALSE(one.HasRecord2());
  EXPECT_EQ(one.Text('A'), "AAAAA" + std::string(27, ' '));
  EXPECT_TRUE(EncodeUserRecord(one).second.empty());
}

TEST(UserRecord, NumberText) {
  // Leading blanks and one sign are accepted, reading stops at the first character that is not a
  // digit, and a text without a number gives 0.
  const std::pair<const char*, long> cases[] = {{"   300", 300}, {"257", 257}, {"", 0}, {"ABC", 0}, {" -12x", -12}, {"+7", 7}};
  for (const auto& [text, value] : cases) EXPECT_EQ(TextNumber(text), value) << "\"" << text << "\"";
}

// --- Help -------------------------------------------------------------------------------

TEST(Help, PageEntriesAndTexts) {
  // Six bytes an entry: 01 02 is record 1 x 256 + 2 = 258. The third entry has record 0 and ends
  // the list, so the 00 09 after it must not appear.
  std::string page = Hex("01 02 05 03 14 06  00 04 FA 05 05 01  00 00 00 00 00 00  00 09 00 00 00 00");
  page.resize(128, '\0');
  const std::vector<HelpEntry> entries = DecodeHelpPage(page);
  ASSERT_EQ(entries.size(), 2u) << "the list ends at the first entry with record 0";
  EXPECT_EQ(entries[0], (HelpEntry{258, 5, 3, 20, 6})) << "record number high byte first";
  EXPECT_EQ(entries[1], (HelpEntry{4, 250, 5, 5, 1}));
  // Entries are compared and not bytes, since whatever follows the end of the list is lost in
  // decoding.
  EXPECT_EQ(DecodeHelpPage(EncodeHelpPage(entries)), entries);

  // Ten characters from offset 250 of record 4: five in record 4, five in record 5.
  std::string rec4(256, 'x'), rec5(256, 'y');
  // The length byte sits at 250, so the text starts at 251 and only five characters fit before the
  // record ends at 255.
  rec4[250] = 10;
  rec4.replace(251, 5, "HELP ");
  rec5.replace(0, 5, "TEXT!");
  EXPECT_EQ(DecodeHelpText(rec4, 250, rec5), "HELP TEXT!");
  std::string rec(256, '\0');
  rec[0] = 3;
  rec.replace(1, 3, "ABC");
  // A text that ends within its own record needs nothing from the next one, so an empty string
  // will do there.
  EXPECT_EQ(DecodeHelpText(rec, 0, ""), "ABC");
  EXPECT_EQ(DecodeHelpPageCount(EncodeHelpPageCount(14)), 14);
  EXPECT_EQ(EncodeHelpPageCount(14).substr(0, 6), "    14");
}

// The stored stem of the disk report file is taken only as a name and its
// "."; anything else is the start-up's "REPORT.".
TEST(DiskReportStem, OnlyANameAndItsDot) {
  // Text after the dot is dropped, so RPT.PRN gives RPT., and a drive letter is raised to a
  // capital while the name keeps its case. A missing dot, an empty name, an eleven-letter name,
  // drive I, or a slash, blank or control character inside the name falls back to the default.
  const std::pair<const char*, const char*> cases[] = {
      {"MONTHEND.  ", "MONTHEND."}, {"A:RPT.     ", "A:RPT."},  {"c:rpt.", "C:rpt."},
      {"RPT.PRN", "RPT."},          {"REPORT     ", "REPORT."}, {".          ", "REPORT."},
      {"A:         ", "REPORT."},   {"A:.", "REPORT."},         {"TOOLONGNAME.", "REPORT."},
      {"I:RPT.", "REPORT."},        {"A/B.", "REPORT."},        {"A B.", "REPORT."},
      {"", "REPORT."},              {"..", "REPORT."},           {"X\x1bY.", "REPORT."},
  };
  for (const auto& [stored, stem] : cases) EXPECT_EQ(DiskReportStem(stored), stem) << '"' << stored << '"';
}

}  // namespace
}  // namespace tw::files::test
