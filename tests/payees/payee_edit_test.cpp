// Payee set-up: the writers of PAY0.DAT and IPA0.IDX, the automatic-entry
// area, the ready-made salary and loan entries and the due dates, with the
// bytes and figures worked out by hand.
#include <algorithm>
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "framework/books/auto_entries.h"
#include "framework/books/payee_edit.h"
#include "framework/books/posting.h"
#include "framework/change/change.h"
#include "framework/diskerr/diskerr.h"
#include "framework/files/encoding.h"
#include "framework/text/text.h"
#include "tests/payees/fixture.h"

namespace tw::test {
namespace {

using books::PayeeRefused;

// "00 0a FF" -> the bytes.
std::string Hex(std::string_view hex) {
  std::string out;
  // Each byte takes three places, two digits and a blank, so "29 01" is read at 0 and 3. An empty
  // string gives no bytes.
  for (size_t i = 0; i + 1 < hex.size() + 1; i += 3) out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return out;
}

std::string Blanks(size_t n) { return std::string(n, ' '); }

// A negative code makes the action a deposit, stored as 128 plus the magnitude: -72 becomes 200.
// The factor is a multiplier or, for a constant amount, a figure in cents, so 4500 stands for
// 45.00.
files::AutoEntry A(int code, int account = 0, double factor = 0, std::string text = {}) {
  files::AutoEntry e;
  e.code = code;
  e.account = account;
  e.factor = factor;
  e.text = std::move(text);
  return e;
}

class PayeeEditTest : public ::testing::Test {
 protected:
  PayeeMachine m;
  // Bound to the machine above it, so m must stay declared first: members are initialized in the
  // order of declaration.
  Session& s = m.session();
  // Payee number n is record n + 1: bytes 64 n .. 64 n + 63.
  std::string PayeeBytes(int number) const { return m.File("PAY0.DAT").substr(static_cast<size_t>(64 * number), 64); }
};

// GAS CO for "ACCT 9", a payee, monthly (code 5, every 1) due Mar 20 88, set
// 2, a constant 45.00 to UTILITIES (account 7) and Memo=For.
files::PayeeRecord GasCo() {
  files::PayeeRecord p = NewPayee("GAS CO", "ACCT 9");
  p.flags.frequency = 5;
  p.frequency_count = 1;
  p.due_date = files::PackDate(1988, 3, 20);
  p.set_number = 2;
  files::AutoEntries e{};
  e[0] = A(104, book::kUtilities, 4500);
  e[1] = A(116, 0, 0);
  // With false, the first action keeps its account byte. This puts the 7 of UTILITIES at the head
  // of the parameters, before the four bytes of the amount.
  books::SetEntries(p, e, false);
  return p;
}

TEST_F(PayeeEditTest, AddTakesTheLowestFreeSlotAndItsPlaceInTheIndexWithThePeriodicMark) {
  const int number = books::AddPayee(s, GasCo());
  EXPECT_EQ(number, 4) << "payees 1-3 are listed";
  // Flags: kind 1 + 8 x frequency 5 = 41; due Mar 20 88 = 20 + 32 x 3 +
  // 512 x 8 = 4212 = 0x1074; codes 104 (0x68) and 116 (0x74); parameters
  // account 7 and 4500 as an MBF real: IEEE 0x458CA000, exponent 0x8B + 2.
  const std::string expected = "GAS CO" + Blanks(20) + "ACCT 9" + Blanks(7) +
                               Hex("29 01 74 10 68 74 00 00 00 00 00 00 00 00 07 00 A0 0C 8D 00 00 00 00 00 02");
  // The record's layout by offset: name 0 to 25, for text 26 to 38, flags 39, count 40, due date
  // 41 and 42 with the low byte first, action codes 43 to 52, parameters 53 to 62, set number 63.
  EXPECT_EQ(PayeeBytes(4), expected);
  // ACME (2), CITY (1), CORNER (3), then GAS CO with 1000 + 4 = 0x03EC.
  EXPECT_EQ(m.File("IPA0.IDX").substr(0, 10), Hex("04 00 02 00 01 00 03 00 EC 03"));
  // The list in memory must match the index on disk: the count first, then the payee numbers in
  // order of name, with 1000 added for a payee that has a due date.
  EXPECT_EQ(m.state().PayeeList, (std::vector<Int>{4, 2, 1, 3, 1004}));
  EXPECT_TRUE(m.PayeeIndexCorrect());
}

TEST_F(PayeeEditTest, ChangeMovesTheEntryFollowsTheDueDateAndKeepsBitSix) {
  // Bit 6 of CORNER MARKET (payee 3) set by some other module.
  m.Poke("PAY0.DAT", 3 * 64 + 39, std::string(1, static_cast<char>(1 + 64)));
  // This record is built afresh and knows nothing of bit 6, so the 64 in the flags expected below
  // can come just from the record already on the disk.
  files::PayeeRecord p = NewPayee("AARDVARK", "");
  p.flags.multiple = true;
  p.flags.frequency = 6;  // EOM
  p.due_date = files::PackDate(1988, 3, 31);
  books::ChangePayee(s, book::kCornerMarket, p);
  // 1 + 4 (multiple) + 8 x 6 + 64 (kept) = 117 = 0x75; Mar 31 88 = 31 + 96 +
  // 4096 = 4223 = 0x107F.
  EXPECT_EQ(PayeeBytes(3).substr(0, 45), "AARDVARK" + Blanks(18) + Blanks(13) + Hex("75 00 7F 10 00 00"));
  EXPECT_EQ(m.File("IPA0.IDX").substr(0, 8), Hex("03 00 EB 03 02 00 01 00")) << "AARDVARK before ACME, with 1003";
  EXPECT_TRUE(m.PayeeIndexCorrect());

  // The frequency stays at 6, so it is the cleared date that takes the 1000 off the index entry:
  // 1003 goes back to 3.
  p.due_date = 0;
  books::ChangePayee(s, book::kCornerMarket, p);
  EXPECT_EQ(m.File("IPA0.IDX").substr(0, 8), Hex("03 00 03 00 02 00 01 00")) << "the mark goes with the date";
  EXPECT_TRUE(m.PayeeIndexCorrect());
}

TEST_F(PayeeEditTest, TheSameNameIsToldApartByItsForText) {
  // Equal names are ordered by the for text. AAA sorts before METER 7, so the new payee 4 is
  // listed ahead of payee 1.
  EXPECT_EQ(books::AddPayee(s, NewPayee("CITY POWER", "AAA")), 4);
  // ACME, CITY POWER/AAA (4), CITY POWER/METER 7 (1), CORNER.
  EXPECT_EQ(m.state().PayeeList, (std::vector<Int>{4, 2, 4, 1, 3}));
  EXPECT_TRUE(m.PayeeIndexCorrect());
}

TEST_F(PayeeEditTest, RefusalsWriteNothing) {
  // Both files are read before the first attempt and compared after the last, so a write by any of
  // the four refused cases would show.
  const std::string pay = m.File("PAY0.DAT"), ipa = m.File("IPA0.IDX");
  struct Case {
    files::PayeeRecord payee;
    std::string message;
  };
  files::PayeeRecord bad_kind = NewPayee("X", "", 0);
  files::PayeeRecord bad_date = NewPayee("X", "");
  // Packed by hand as month x 32 + day. The month's field holds values up to 15, so 13 fits the
  // packed form and the writer has to check the range itself.
  bad_date.due_date = 13 * 32 + 1;  // month 13
  const Case cases[] = {
      {NewPayee("", "ANY"), " ENTER THE NAME "},
      {NewPayee("CITY POWER", "METER 7"), " CITY POWER/METER 7 ALREADY EXISTS "},
      {bad_kind, " CHOOSE PAYEE, PAYOR OR BOTH "},
      {bad_date, " DUE DATE NOT VALID "},
  };
  for (const Case& c : cases) {
    try {
      books::AddPayee(s, c.payee);
      ADD_FAILURE() << c.message << " was not refused";
    } catch (const PayeeRefused& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
  EXPECT_EQ(m.File("PAY0.DAT"), pay);
  EXPECT_EQ(m.File("IPA0.IDX"), ipa);
}

TEST(PayeeFullTest, AFullFileIsRefusedWithTheChangeFileSizesHint) {
  // The book's three payees fill the three slots, so the next one finds no room. The machine is
  // made here because the fixture's own has ten slots.
  PayeeMachine m(PayeeBookWithSlots(3));
  const std::string pay = m.File("PAY0.DAT"), ipa = m.File("IPA0.IDX");
  try {
    books::AddPayee(m.session(), NewPayee("NEW NAME", ""));
    ADD_FAILURE() << "a fourth payee in three slots";
  } catch (const PayeeRefused& e) {
    EXPECT_EQ(std::string(e.what()), " PAY0.DAT is full - use Change File Sizes to make room ");
  }
  EXPECT_EQ(m.File("PAY0.DAT"), pay);
  EXPECT_EQ(m.File("IPA0.IDX"), ipa);
}

TEST_F(PayeeEditTest, DeleteIsRefusedWhileATransactionNamesThePayeeElseTheRecordIsBlank) {
  try {
    books::DeletePayee(s, book::kCityPower);
    ADD_FAILURE() << "check 1041 names CITY POWER";
  } catch (const PayeeRefused& e) {
    EXPECT_EQ(std::string(e.what()), " CITY POWER/METER 7 IS NAMED IN 1 TRANSACTION - NOT DELETED ");
  }
  // CORNER MARKET is named in no transaction. Its record is blanked where it stands and the payees
  // after it would not move up, so payees 1 and 2 keep their numbers in the index.
  books::DeletePayee(s, book::kCornerMarket);
  // The blank payee: 26 + 13 blanks, flags 128, every other byte 0.
  EXPECT_EQ(PayeeBytes(3), Blanks(39) + "\x80" + std::string(24, '\0'));
  EXPECT_EQ(m.File("IPA0.IDX").substr(0, 6), Hex("02 00 02 00 01 00"));
  EXPECT_TRUE(m.PayeeIndexCorrect());
  // The slot is free again.
  EXPECT_EQ(books::AddPayee(s, NewPayee("DELTA", "")), 3);
  EXPECT_TRUE(m.PayeeIndexCorrect());
}

// --- The automatic-entry area -----------------------------------------------------------

TEST(AutoEntryArea, EachOperandClassPacksAsLaidOut) {
  // The operand classes differ in length: none takes 0 bytes, an account 1, an account with a
  // factor or amount 1 + 4 = 5, a text 1 for its length plus its characters.
  struct Case {
    std::string what;
    files::AutoEntries entries;
    bool multiple;
    std::string codes, params;
  };
  auto one = [](files::AutoEntry a, files::AutoEntry b = {}) {
    files::AutoEntries e{};
    e[0] = a;
    e[1] = b;
    return e;
  };
  const Case cases[] = {
      {"Net Distribution as a deposit: 128 + 2, no operand", one(A(-2)), false, "82", ""},
      {"Payment Amount on account 4: one byte", one(A(35, 4)), false, "23", "04"},
      {"Rate x Qty x Factor, deposit, factor 0.5: 128 + 72 = 200", one(A(-72, 5, 0.5)), false, "C8",
       "05 00 00 00 80"},
      {"Constant Amount 45.00", one(A(104, 7, 4500)), false, "68", "07 00 A0 0C 8D"},
      {"a text action: length and characters", one(A(120, 0, 0, "RENT")), false, "78", "04 52 45 4E 54"},
      {"multiple distribution: no account byte for the first action", one(A(33, 2), A(34, 6)), true, "21 22", "06"},
      {"Remaining Amount x Factor 1.5 after Skip Entry", one(A(1), A(64, 3, 1.5)), false, "01 40",
       "03 00 00 40 81"},
  };
  for (const Case& c : cases) {
    files::PayeeRecord p = NewPayee("X", "");
    books::SetEntries(p, c.entries, c.multiple);
    std::string codes = Hex(c.codes), params = c.params.empty() ? "" : Hex(c.params);
    // Both areas are ten bytes wide and filled with zeros, so the short strings of the table are
    // widened before the comparison.
    codes.resize(10, '\0');
    params.resize(10, '\0');
    EXPECT_EQ(p.action_codes, codes) << c.what;
    EXPECT_EQ(p.action_params, params) << c.what;
    EXPECT_EQ(p.flags.multiple, c.multiple) << c.what;
  }
}

TEST(AutoEntryArea, OperandsBeyondTheTenParameterBytesAreRefused) {
  files::AutoEntries e{};
  e[0] = A(104, 7, 4500);
  e[1] = A(104, 8, 100);
  e[2] = A(33, 2, 0);  // the eleventh byte
  files::PayeeRecord p = NewPayee("X", "");
  // Kept to show that a refused SetEntries leaves the record as it was, codes, parameters and
  // flags alike.
  const files::PayeeRecord before = p;
  // Two constants of 5 bytes and one account byte make 11. With multiple distribution the first
  // constant drops to 4, and the total of 10 just fits.
  EXPECT_EQ(books::ParameterBytes(e, false), 11);
  EXPECT_EQ(books::ParameterBytes(e, true), 10) << "the first action takes no account byte";
  EXPECT_THROW(books::SetEntries(p, e, false), PayeeRefused);
  EXPECT_EQ(p, before);
  EXPECT_NO_THROW(books::SetEntries(p, e, true));
}

// Every named action and the text codes go in and come out the same, and
// show the name and preview listrpt's lists give them.
TEST(AutoEntryArea, EveryActionOfTheVocabularyRoundTrips) {
  int named = 0;
  // The magnitude has seven bits, 1 to 127, as 128 marks a deposit. Codes below 120 count when
  // they have a name; those from 120 up are text codes and are tried without one.
  for (int magnitude = 1; magnitude <= 127; ++magnitude) {
    if (magnitude < 120 && books::NameOf(magnitude).shown.empty()) continue;
    ++named;
    for (int sign : {1, -1}) {
      files::AutoEntries e{};
      e[0] = A(sign * magnitude, 0, 0);
      switch (files::OperandsOf(magnitude)) {
        case files::Operands::kNone: break;
        case files::Operands::kAccount: e[0].account = 9; break;
        // 0.25 and 1234 are exact in a four-byte real, so they come back equal. A factor such as
        // 0.1 would be rounded and fail the comparison.
        case files::Operands::kAccountFactor: e[0].account = 9; e[0].factor = 0.25; break;
        case files::Operands::kAccountAmount: e[0].account = 9; e[0].factor = 1234; break;
        // Nine characters and the length byte fill the ten parameter bytes, the longest text that
        // fits.
        case files::Operands::kText: e[0].text = "ABCDEFGHI"; break;
      }
      files::PayeeRecord p = NewPayee("X", "");
      books::SetEntries(p, e, false);
      const files::AutoEntries back = files::UnpackAutoEntries(p.action_codes, p.action_params, false);
      EXPECT_EQ(back, e) << "code " << sign * magnitude;
    }
  }
  EXPECT_GE(named, 38 + 8) << "the 38 named actions after End Entries and the 8 text codes";
}

// One payee per action of the vocabulary, each on CAR LOAN: listrpt's
// "Payees With Automatic Entries" shows the action's name and the preview
// the set-up screen shows beside the line (books::ActionPreview).
TEST(AutoEntryArea, EveryActionPreviewsAsTheListShowsIt) {
  // One payee is added for each action, far more than the usual ten slots would hold.
  PayeeMachine m(PayeeBookWithSlots(60));
  struct Made {
    std::string name;
    files::AutoEntry action;
  };
  std::vector<Made> made;
  int sign = 1;
  for (int code = 1; code <= 120; ++code) {
    const std::string_view shown = books::NameOf(code).shown;
    if (code < 120 && (shown.empty() || (shown[0] >= '0' && shown[0] <= '9'))) continue;
    files::AutoEntries e{};
    e[0] = A(sign * code);
    switch (files::OperandsOf(code)) {
      case files::Operands::kAccount: e[0].account = book::kCarLoan; break;
      case files::Operands::kAccountFactor: e[0] = A(sign * code, book::kCarLoan, 0.5); break;
      case files::Operands::kAccountAmount: e[0] = A(sign * code, book::kCarLoan, 123456); break;
      case files::Operands::kText: e[0] = A(sign * code, 0, 0, "HELLO"); break;
      case files::Operands::kNone: break;
    }
    // The sign alternates from one action to the next, so the list holds both Chg and Dep lines.
    sign = -sign;
    files::PayeeRecord p = NewPayee("ACTION " + std::to_string(code), "");
    p.flags.frequency = 5;
    books::SetEntries(p, e, false);
    books::AddPayee(m.session(), p);
    made.push_back({text::TrimRight(p.name), e[0]});
  }
  const books::Books b = m.Books();
  const std::vector<std::string> list = m.PayeeReport("H");
  int checked = 0;
  for (const Made& x : made) {
    const auto at = std::find_if(list.begin(), list.end(), [&](const std::string& l) {
      // The blank after the name keeps "ACTION 3" from matching "ACTION 33". The length is tested
      // first because substr throws when it starts beyond the end of a line.
      return l.size() > 5 + x.name.size() && l.substr(4, x.name.size() + 1) == x.name + " ";
    });
    ASSERT_NE(at, list.end()) << x.name;
    ASSERT_NE(at + 1, list.end()) << x.name;
    // The payee's own line comes first and its action stands on the next one: the name from column
    // 34, Chg or Dep at 60, the preview from 66, counted from 0.
    const std::string& line = *(at + 1);
    const int magnitude = std::abs(x.action.code);
    const std::string name = magnitude >= 120 ? "Memo Text" : std::string(books::NameOf(magnitude).shown);
    EXPECT_EQ(text::TrimRight(line.substr(34, 26)), name) << x.name;
    EXPECT_EQ(line.substr(60, 3), x.action.code > 0 ? "Chg" : "Dep") << x.name;
    const std::string preview = line.size() > 66 ? text::Trim(line.substr(66)) : "";
    EXPECT_EQ(preview, text::Trim(books::ActionPreview(b, x.action, 5, 3))) << x.name;
    // By hand from CAR LOAN: balance 12,000.00, rate 9, quantity 3, cost
    // basis 5,000.00, payment 250.00; factor 0.5.
    static const std::map<int, std::string> kByHand = {
        {33, "12000.00"}, {35, "250.00"}, {36, "5000.00"}, {38, "9%"},      {39, "3"},       {40, "27.00"},
        {41, "750.00"},   {42, "7000.00"}, {65, "6000.00"}, {67, "125.00"}, {72, "13.50"},   {74, "3500.00"}};
    // The list and ActionPreview could agree on the same wrong figure, so some are also worked out
    // by hand: code 40 is 9 x 3 = 27.00, code 41 is 3 x 250.00 = 750.00, code 74 is (12,000.00 -
    // 5,000.00) x 0.5 = 3,500.00.
    if (const auto it = kByHand.find(magnitude); it != kByHand.end()) {
      EXPECT_EQ(preview, it->second) << x.name;
    }
    ++checked;
  }
  EXPECT_EQ(checked, static_cast<int>(made.size()));
  // A lower limit, so that a vocabulary that came back nearly empty could not pass by having
  // little to check.
  EXPECT_GE(checked, 39);
}

// --- Ready-made entries --------------------------------------------------------------------

TEST_F(PayeeEditTest, ALoanPaymentSplitsIntoInterestByRateAndPrincipal) {
  // CAR LOAN owes 12,000.00 at 9 %, paid monthly: interest 12,000.00 x 9 /
  // 100 / 12 = 90.00; of a 500.00 payment 410.00 is principal.
  files::PayeeRecord p = NewPayee("AUTO BANK", "CAR");
  p.flags.frequency = 5;
  p.frequency_count = 1;
  books::SetEntries(p, books::LoanEntries(book::kCarLoan, book::kInterest), false);
  const books::Books b = m.Books();
  books::EntryFacts facts;
  facts.register_account = book::kChecking;
  facts.month = 3;
  facts.amount = 50000;
  const books::Proposal pr = books::ProposeEntries(b, m.state(), p, facts);
  ASSERT_EQ(pr.lines.size(), 3u);
  EXPECT_EQ(pr.lines[0].account, book::kInterest);
  EXPECT_EQ(pr.lines[0].SideAmount(false), 9000);
  EXPECT_EQ(pr.lines[1].account, book::kCarLoan);
  // The interest is taken back out of the loan's share: -9000 + 50000 leaves 41000 of principal,
  // and the three lines add up to the 50000 of the check.
  EXPECT_EQ(pr.lines[1].SideAmount(false), -9000);
  EXPECT_EQ(pr.lines[2].account, book::kCarLoan);
  EXPECT_EQ(pr.lines[2].SideAmount(false), 50000);

  // Posted as check 1042 from CHECKING in March.
  books::Draft d;
  d.register_account = book::kChecking;
  d.month = 3;
  d.date = files::PackDate(1988, 3, 10);
  d.reference = 1042;
  d.status = 2;
  d.amount = 50000;
  for (const books::ProposedLine& l : pr.lines) d.lines.push_back({l.account, l.SideAmount(false), {}});
  books::Append(s, d);
  // The books are loaded again, since b still holds the balances from before the posting.
  const books::Books after = m.Books();
  // Stored signs: the loan owes -1,200,000 cents and now -1,159,000; the
  // interest expense 9,000; checking 100,000 - 6,000 - 50,000 = 44,000.
  EXPECT_EQ(after.Account(book::kCarLoan).balance[3], -1159000);
  EXPECT_EQ(after.Account(book::kInterest).balance[3], 9000);
  EXPECT_EQ(after.Account(book::kChecking).balance[3], 44000);
}

TEST_F(PayeeEditTest, ASalaryIsGrossPayLessFixedDeductionsByNetDistribution) {
  files::PayeeRecord p = NewPayee("ACME PAYROLL", "PAT", files::kPayorKind);
  books::SetEntries(p, books::SalaryEntries(book::kSalary, 200000, {{book::kTaxes, 30000}}), false);
  books::EntryFacts facts;
  facts.register_account = book::kChecking;
  facts.month = 3;
  // No amount is given with the facts. The deposit's total follows from the lines, which is why
  // net_distribution is expected, and the amounts are read from the deposit side.
  facts.deposit = true;
  const books::Proposal pr = books::ProposeEntries(m.Books(), m.state(), p, facts);
  EXPECT_TRUE(pr.net_distribution);
  ASSERT_EQ(pr.lines.size(), 2u);
  EXPECT_EQ(pr.lines[0].SideAmount(true), 200000);
  EXPECT_EQ(pr.lines[1].SideAmount(true), -30000);
  EXPECT_EQ(books::NetOf(pr, book::kChecking), 170000) << "2,000.00 - 300.00";
}

// --- All or nothing -----------------------------------------------------------------------

using Files = std::map<std::string, std::string>;
// Every regular file of the diskette goes in by name, so comparing two snapshots also finds a file
// left behind or missing, not just changed bytes.
Files Snapshot(const PayeeMachine& m) {
  Files out;
  for (const auto& e : std::filesystem::directory_iterator(m.DataDir()))
    if (e.is_regular_file()) out[e.path().filename().string()] = ReadBytes(e.path());
  return out;
}

// A periodic payment posted with its next due date, stopped after every
// disk step, with and without a power cut: the next start finds the
// diskette as before (no transaction, the old due date) or as after (both).
TEST(PeriodicCrash, PostingAndTheNextDueDateAreAllOrNothing) {
  const auto prepare = [](PayeeMachine& m) {
    files::PayeeRecord p = NewPayee("GAS CO", "");
    p.flags.frequency = 5;
    p.frequency_count = 1;
    p.due_date = files::PackDate(1988, 3, 20);
    const int number = books::AddPayee(m.session(), p);
    // Closed here so that the snapshot and the count of disk steps start from files with nothing
    // left open by the set-up.
    m.files().CloseAll();
    return number;
  };
  books::Draft d;
  d.register_account = book::kChecking;
  d.month = 3;
  d.date = files::PackDate(1988, 3, 20);
  d.reference = 1042;
  d.status = 2;
  d.amount = 4500;
  d.lines = {{book::kUtilities, 4500, {}}};
  PayeeMachine clean;
  const int number = prepare(clean);
  const Files before = Snapshot(clean);
  books::PostPeriodic(clean.session(), d, number);
  clean.files().CloseAll();
  const Files after = Snapshot(clean);
  // Both files must differ after a full posting; otherwise a half-finished one could look the same
  // as the old or the new books.
  ASSERT_NE(before.at("PAY0.DAT"), after.at("PAY0.DAT"));
  ASSERT_NE(before.at("TRN0.DAT"), after.at("TRN0.DAT"));
  for (bool power_cut : {false, true}) {
    bool finished = false;
    long steps = 0;
    // The crash point moves on by one step each time until a posting runs to its end. The limit of
    // 500 stops the loop if that never happens.
    for (long n = 0; !finished && n < 500; ++n) {
      SCOPED_TRACE("crash after disk step " + std::to_string(n) + (power_cut ? " with a power cut" : ""));
      PayeeMachine m;
      prepare(m);
      // Set after the payee is in place, so n counts the steps of the posting and of closing the
      // files, not those of the set-up.
      m.files().CrashAfter(n, power_cut);
      try {
        books::PostPeriodic(m.session(), d, number);
        m.files().CloseAll();
        finished = true;
        steps = n;
        EXPECT_EQ(Snapshot(m), after);
        continue;
      } catch (const platform::SimulatedCrash&) {
      }
      const Files left = Snapshot(m);
      // A new machine stands for the restart. Its files are made exactly those left by the crash,
      // including the removal of ones the crashed diskette lacks, before recovery looks at them.
      PayeeMachine next;
      for (const auto& e : std::filesystem::directory_iterator(next.DataDir()))
        if (!left.count(e.path().filename().string())) std::filesystem::remove(e.path());
      for (const auto& [name, bytes] : left) WriteBytes(next.DataDir() / name, bytes);
      EXPECT_NE(change::Recover(next.session(), 'B'), change::Outcome::kDamaged);
      next.files().CloseAll();
      const Files recovered = Snapshot(next);
      EXPECT_TRUE(recovered == before || recovered == after) << "neither the old nor the new books";
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(steps, 10) << "the posting was stopped at many points";
  }
}

// A disk error on any operation of PAY0.DAT or IPA0.IDX while a payee is
// added, answered Retry, ends with the same bytes as a run without one.
TEST(PayeeRetry, ADiskErrorOnAnyOperationIsRetriedToTheSameFiles) {
  const std::vector<std::string> names = {"PAY0.DAT", "IPA0.IDX"};
  PayeeMachine clean;
  std::map<std::string, long> first, count;
  // Setting up the machine may use these files already, so the count so far is subtracted later to
  // leave the operations of AddPayee and the closing.
  for (const std::string& n : names) first[n] = clean.files().OperationCount(n);
  books::AddPayee(clean.session(), GasCo());
  clean.files().CloseAll();
  const Files after = Snapshot(clean);
  for (const std::string& n : names) {
    count[n] = clean.files().OperationCount(n) - first[n];
    EXPECT_GT(count[n], 0) << n;
  }
  for (const std::string& n : names) {
    for (long k = 1; k <= count[n]; ++k) {
      SCOPED_TRACE(n + " operation " + std::to_string(k));
      PayeeMachine m;
      int asked = 0;
      m.session().disk_error_handler = [&](Session&, const platform::FileError& e) {
        ++asked;
        EXPECT_EQ(e.code(), platform::dos_error::kWriteProtected);
        return diskerr::Answer::kRetry;
      };
      // The error is placed by the file's running operation number, so k is added to the count
      // reached so far. Each k gets a fresh machine.
      m.files().InjectFault(n, m.files().OperationCount(n) + k, platform::dos_error::kWriteProtected);
      EXPECT_EQ(books::AddPayee(m.session(), GasCo()), 4);
      m.files().CloseAll();
      // Asked once means that the error did come up and that the repeated operation went through.
      EXPECT_EQ(asked, 1);
      EXPECT_EQ(Snapshot(m), after);
    }
  }
}

// --- Due dates -------------------------------------------------------------------------------

TEST(DueDates, EachFrequencyMovesOnAcrossMonthEndsAndFebruary) {
  struct Case {
    int frequency, count;
    int y, m, d;
    int ny, nm, nd;  // 0 0 0: no next date
  };
  const Case cases[] = {
      {1, 1, 1988, 2, 28, 1988, 2, 29},   // days: 1988 is a leap year
      {1, 3, 1987, 2, 27, 1987, 3, 2},
      {1, 0, 1988, 12, 31, 1989, 1, 1},   // count 0 counts as 1
      {2, 1, 1988, 2, 25, 1988, 3, 3},    // weeks
      {2, 2, 1988, 12, 20, 1989, 1, 3},
      {3, 1, 1988, 3, 1, 1988, 3, 15},    // 1st/15th
      {3, 1, 1988, 3, 15, 1988, 4, 1},
      {3, 1, 1988, 12, 15, 1989, 1, 1},
      {3, 1, 1988, 3, 9, 1988, 3, 15},
      {4, 1, 1988, 2, 1, 1988, 2, 15},    // 15th/EOM
      {4, 1, 1988, 2, 15, 1988, 2, 29},
      {4, 1, 1987, 2, 15, 1987, 2, 28},
      {4, 1, 1988, 2, 29, 1988, 3, 15},
      {4, 1, 1988, 2, 20, 1988, 2, 29},
      {5, 1, 1988, 1, 31, 1988, 2, 29},   // months: cut to the month's end
      {5, 1, 1987, 1, 31, 1987, 2, 28},
      {5, 2, 1988, 11, 15, 1989, 1, 15},
      {5, 12, 1988, 3, 5, 1989, 3, 5},
      {6, 1, 1988, 1, 31, 1988, 2, 29},   // EOM
      {6, 1, 1988, 2, 29, 1988, 3, 31},
      {6, 1, 1988, 4, 10, 1988, 4, 30},
      {6, 1, 1988, 12, 31, 1989, 1, 31},
      {7, 1, 1988, 2, 29, 1989, 2, 28},   // years
      {7, 4, 1988, 2, 29, 1992, 2, 29},
      {0, 1, 1988, 3, 5, 0, 0, 0},        // irregular: none
      {7, 1, 2079, 6, 1, 0, 0, 0},        // past the packed years
  };
  for (const Case& c : cases) {
    // The function is given just the last due date, not the day first chosen. Monthly, Jan 31 88
    // is cut to Feb 29; the end-of-month frequency is what leads from Feb 29 back to Mar 31.
    const Int next = books::NextDueDate(files::PackDate(c.y, c.m, c.d), c.frequency, c.count);
    // A row without a next date expects 0, the packed form of no date.
    const Int expected = c.ny == 0 ? 0 : files::PackDate(c.ny, c.nm, c.nd);
    EXPECT_EQ(files::DateText(next), files::DateText(expected))
        << "frequency " << c.frequency << " x" << c.count << " from " << files::DateText(files::PackDate(c.y, c.m, c.d));
  }
  EXPECT_EQ(books::NextDueDate(0, 5, 1), 0) << "no date, no next date";
}

TEST_F(PayeeEditTest, WhatFallsDueIsTheMarkedPayeesUpToTheDayInDateOrder) {
  auto periodic = [&](const char* name, int month, int day) {
    files::PayeeRecord p = NewPayee(name, "");
    p.flags.frequency = 5;
    p.due_date = files::PackDate(1988, month, day);
    return books::AddPayee(s, p);
  };
  // The payees are added so that neither their numbers (late 5, early 6, middle 7) nor their names
  // in the index (EARLY, LATE, MIDDLE) run in date order. The order expected below can then come
  // just from sorting by date.
  const int april = periodic("APRIL RENT", 4, 1);
  const int late = periodic("LATE FEE", 3, 31);
  const int early = periodic("EARLY BIRD", 2, 10);
  const int mid = periodic("MIDDLE", 3, 15);
  (void)april;
  // The day itself is included: LATE FEE on Mar 31 is due and APRIL RENT a day later is not. The
  // book's own three payees have no due date and stay out.
  const std::vector<books::DuePayee> due = books::DueBy(m.Books(), m.state(), files::PackDate(1988, 3, 31));
  ASSERT_EQ(due.size(), 3u);
  EXPECT_EQ(due[0].number, early);
  EXPECT_EQ(due[1].number, mid);
  EXPECT_EQ(due[2].number, late);
}

}  // namespace
}  // namespace tw::test
