// Tallywick framework: the record layouts of the data diskette.
#include "framework/files/records.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "framework/files/field_table.h"

namespace tw::files {

namespace {

// Turns the fixed-length records of the data files into structs and back. The two directions of a
// record must agree on its offsets: simple records share a field table, while accounts, payees,
// outline lines, help and user records spell the offsets out in both functions. Decoding is
// lenient with short or odd input, whereas encoding throws EncodingError for a number of values
// that their fields cannot hold. The account record needs most care, since the meaning of its
// bytes depends on record number and account number, and the totals records can keep multipliers
// in the name field.
std::string Zeros(size_t n) { return std::string(n, '\0'); }

// A record of exactly `length` bytes: a short one is filled with zero bytes.
std::string Sized(std::string_view rec, size_t length) {
  std::string out(rec.substr(0, std::min(rec.size(), length)));
  out.resize(length, '\0');
  return out;
}

}  // namespace

// Widened to int before the sign is dropped, so a stored -32768 gives 32768.
int AccountNumberOf(Int stored) { return std::abs(static_cast<int>(stored)); }

// --- ACT0.DAT --------------------------------------------------------------------

bool HasBudgetArea(long record_number, Int stored_number) {
  // Decides what the bytes from 28 to 75 mean: twelve budget amounts or the account detail.
  // DecodeAccount and EncodeAccount both ask here, so a record is read the way it was written as
  // long as its number is unchanged. Record 1 has the budget area whatever its number.
  return record_number == 1 || IsIncomeStatement(AccountNumberOf(stored_number));
}

size_t AccountAmountOffset(Area area, int j) {
  // Four bytes an amount. Area A takes j = 1..12 at offsets 28 to 72, area B takes j = 0..12 at 76
  // to 124, so B begins right where A ends.
  return area == Area::kA ? 28 + 4 * static_cast<size_t>(j - 1) : 76 + 4 * static_cast<size_t>(j);
}

size_t MultiplierOffset(Area area, int j) {
  // The multipliers lie in the name field behind the marker byte at 2: area B, j = 0..12, at
  // offsets 3 to 15, and area A, j = 1..12, at 16 to 27.
  return area == Area::kA ? 15 + static_cast<size_t>(j) : 3 + static_cast<size_t>(j);
}

namespace {
// Area B multipliers belong to records 1 and 2, area A multipliers to record 1.
bool MultiplierApplies(long record_number, Area area) {
  return HasMultipliers(record_number) && (area == Area::kB || record_number == 1);
}
}  // namespace

double GetAccountAmount(std::string_view rec, long record_number, Area area, int j, double unit) {
  const double stored = GetAmount(rec, AccountAmountOffset(area, j));
  if (!MultiplierApplies(record_number, area) || GetByte(rec, 2) != '/') return stored;
  // A byte up to 128 is the multiplier itself; above, 128 + its magnitude.
  const int b = GetByte(rec, MultiplierOffset(area, j));
  // Sign and magnitude: byte 130 is -2, so two units are taken off the stored amount.
  const int m = b <= 128 ? b : -(b - 128);
  return stored + m * unit;
}

// Splits a totals figure into whole units, kept as a multiplier byte, and a remainder kept as the
// amount; GetAccountAmount adds them up again with the same `unit`, which must therefore not
// differ between the two calls. Both range checks come before the first change to `rec`, so a
// refused figure leaves the record alone.
void PutAccountAmount(std::string& rec, long record_number, Area area, int j, double value, double unit) {
  const size_t offset = AccountAmountOffset(area, j);
  if (!MultiplierApplies(record_number, area)) {
    PutAmount(rec, offset, value);
    return;
  }
  const double v = WholeCents(value);
  if (!std::isfinite(v)) throw EncodingError("a totals figure must be a finite number of cents");
  // Rounds toward zero, so the remainder has the sign of the value and is smaller than a unit.
  // With a unit of 1000, -2500 gives m = -2 and a remainder of -500.
  const double m = (v < 0 ? -1.0 : 1.0) * std::floor(std::fabs(v) / unit);
  if (std::fabs(m) > 127) throw EncodingError("totals figure is beyond the range of the overflow multipliers");
  if (m != 0) {
    PutAmount(rec, offset, v - m * unit);
    // The first multiplier of a record turns its name field into the marker and 25 zero
    // multipliers, and the name is gone. A record already marked must skip this, or the
    // multipliers put in earlier would be wiped out.
    if (GetByte(rec, 2) != '/') {
      rec.resize(std::max<size_t>(rec.size(), 28), '\0');
      rec[2] = '/';
      std::fill(rec.begin() + 3, rec.begin() + 28, '\0');
    }
    PutByte(rec, MultiplierOffset(area, j), SignMagnitudeByte(static_cast<int>(m)));
  } else {
    PutAmount(rec, offset, v);
    // In a marked record an old multiplier would still be added on reading, so it is set to zero.
    if (GetByte(rec, 2) == '/') PutByte(rec, MultiplierOffset(area, j), 0);
  }
}

AccountDetail GetAccountDetail(std::string_view rec) {
  AccountDetail d;
  d.word1 = GetWord(rec, 28);
  d.date2 = GetWord(rec, 30);
  d.date3 = GetWord(rec, 32);
  d.date4 = GetWord(rec, 34);
  d.amount1 = GetAmount(rec, 36);
  d.amount2 = GetAmount(rec, 40);
  d.amount3 = GetAmount(rec, 44);
  d.rate1 = GetReal(rec, 48);
  d.rate2 = GetReal(rec, 52);
  // Taken as raw bytes. Sized comes first because substr would throw on a record shorter than 56
  // bytes.
  d.text = Sized(rec, kAccountLength).substr(56, 19);
  d.kind = GetByte(rec, 75);
  return d;
}

void PutAccountDetail(std::string& rec, const AccountDetail& d) {
  // Encode into a copy first so a value that does not fit leaves the record as it was.
  std::string area = Sized(rec, kAccountLength);
  PutWord(area, 28, d.word1);
  PutWord(area, 30, d.date2);
  PutWord(area, 32, d.date3);
  PutWord(area, 34, d.date4);
  PutAmount(area, 36, d.amount1);
  PutAmount(area, 40, d.amount2);
  PutAmount(area, 44, d.amount3);
  PutReal(area, 48, d.rate1);
  PutReal(area, 52, d.rate2);
  // A shorter text is filled with zero bytes, a longer one cut at 19, which keeps it clear of the
  // kind byte at 75.
  for (size_t i = 0; i < 19; ++i) area[56 + i] = i < d.text.size() ? d.text[i] : '\0';
  PutByte(area, 75, d.kind);
  rec = std::move(area);
}

AccountRecord DecodeAccount(std::string_view rec, long record_number, double unit) {
  AccountRecord a;
  a.number = GetWord(rec, 0);
  a.name = GetText(rec, 2, 26);
  if (HasBudgetArea(record_number, a.number)) {
    // A record with a budget has no detail, but its text still gets the usual 19 bytes.
    a.detail.text = Zeros(19);
    for (int m = 1; m <= 12; ++m)
      a.budget[static_cast<size_t>(m)] = GetAccountAmount(rec, record_number, Area::kA, m, unit);
  } else {
    a.detail = GetAccountDetail(rec);
  }
  for (int j = 0; j <= 12; ++j) a.balance[static_cast<size_t>(j)] = GetAccountAmount(rec, record_number, Area::kB, j, unit);
  return a;
}

std::string EncodeAccount(const AccountRecord& a, long record_number, double unit) {
  std::string rec = Zeros(kAccountLength);
  PutWord(rec, 0, a.number);
  // The name has to go in before the amounts: a totals figure with a multiplier overwrites this
  // field, and the name written afterwards would destroy the marker and the multipliers.
  PutText(rec, 2, 26, a.name);
  if (HasBudgetArea(record_number, a.number)) {
    for (int m = 1; m <= 12; ++m) PutAccountAmount(rec, record_number, Area::kA, m, a.budget[static_cast<size_t>(m)], unit);
  } else {
    PutAccountDetail(rec, a.detail);
  }
  for (int j = 0; j <= 12; ++j) PutAccountAmount(rec, record_number, Area::kB, j, a.balance[static_cast<size_t>(j)], unit);
  return rec;
}

std::string BlankAccount() {
  std::string rec = Zeros(kAccountLength);
  PutWord(rec, 0, kBlankAccountNumber);
  PutText(rec, 2, 26, "");
  return rec;
}

// --- PAY0.DAT -------------------------------------------------------------------

uint8_t PackPayeeFlags(const PayeeFlags& f) {
  if (f.kind < 0 || f.kind > 3) throw EncodingError("payee kind " + std::to_string(f.kind) + " is outside 0..3");
  if (f.frequency < 0 || f.frequency > 7)
    throw EncodingError("frequency code " + std::to_string(f.frequency) + " is outside 0..7");
  // Kind in bits 0-1, multiple in bit 2, frequency in bits 3-5, then bit 6 and bit 7. Kind 2,
  // multiple set and frequency 3 make 2 + 4 + 24 = 30. The checks above keep kind and frequency
  // from spilling into their neighbours' bits.
  return static_cast<uint8_t>(f.kind + 4 * f.multiple + 8 * f.frequency + 64 * f.bit6 + 128 * f.new_year);
}

PayeeFlags UnpackPayeeFlags(uint8_t b) {
  return PayeeFlags{b & 3, (b & 4) != 0, (b >> 3) & 7, (b & 64) != 0, (b & 128) != 0};
}

PayeeRecord DecodePayee(std::string_view rec) {
  PayeeRecord p;
  p.name = GetText(rec, 0, 26);
  p.for_text = GetText(rec, 26, 13);
  p.flags = UnpackPayeeFlags(GetByte(rec, 39));
  p.frequency_count = GetByte(rec, 40);
  p.due_date = GetWord(rec, 41);
  // The codes and parameters are binary, so they are cut out as bytes; the record is brought to
  // full length first so that substr cannot fail.
  const std::string full = Sized(rec, kPayeeLength);
  p.action_codes = full.substr(43, 10);
  p.action_params = full.substr(53, 10);
  p.set_number = GetByte(rec, 63);
  return p;
}

std::string EncodePayee(const PayeeRecord& p) {
  std::string rec = Zeros(kPayeeLength);
  PutText(rec, 0, 26, p.name);
  PutText(rec, 26, 13, p.for_text);
  PutByte(rec, 39, PackPayeeFlags(p.flags));
  PutByte(rec, 40, p.frequency_count);
  PutWord(rec, 41, p.due_date);
  for (size_t i = 0; i < 10; ++i) {
    rec[43 + i] = i < p.action_codes.size() ? p.action_codes[i] : '\0';
    rec[53 + i] = i < p.action_params.size() ? p.action_params[i] : '\0';
  }
  PutByte(rec, 63, p.set_number);
  return rec;
}

std::string BlankPayee() { return EncodePayee(PayeeRecord{}); }

// Comparing the record and not the number puts the limit in the right place: with an offset of
// 1000, number 999 stays record 1000, while number 1005 gives 1006 and comes down to record 6. An
// offset of 0 turns the reduction off.
long PayeeRecordNumber(int number, int flag_offset) {
  long record = number + 1L;
  if (flag_offset > 0 && record > flag_offset) record -= flag_offset;
  return record;
}

// --- Automatic entries ----------------------------------------------------------

Operands OperandsOf(int magnitude) {
  // The class of the code fixes how many parameter bytes an entry takes, so changing a range
  // shifts the operands of the entries after it. Magnitudes outside these ranges, such as 0 to 15
  // and 112 to 119, take none.
  if (magnitude >= 16 && magnitude <= 63) return Operands::kAccount;
  if (magnitude >= 64 && magnitude <= 103) return Operands::kAccountFactor;
  if (magnitude >= 104 && magnitude <= 111) return Operands::kAccountAmount;
  if (magnitude >= 120 && magnitude <= 127) return Operands::kText;
  return Operands::kNone;
}

// Sign and magnitude, not two's complement: byte 131 is -3. Byte 128 gives 0 and is written back
// as 0.
int ActionCodeOf(uint8_t byte) { return byte < 128 ? byte : -(byte - 128); }

uint8_t ActionCodeByte(int code) {
  if (code < -127 || code > 127) throw EncodingError("action code " + std::to_string(code) + " is outside -127..127");
  return static_cast<uint8_t>(code >= 0 ? code : 128 - code);
}

// The operands stand one behind the other without positions of their own, so the entries must be
// decoded in order from the first. Codes 16 and 64, for example, take byte 0 for the first
// account, byte 1 for the second and bytes 2 to 5 for its factor.
AutoEntries UnpackAutoEntries(std::string_view codes, std::string_view params, bool multiple, int current_account) {
  AutoEntries entries{};
  size_t p = 0;
  // Reading past the ten bytes or past a shorter string gives 0, so a damaged area still decodes.
  auto param = [&](size_t i) -> uint8_t { return i < params.size() && i < 10 ? static_cast<uint8_t>(params[i]) : 0; };
  for (size_t i = 0; i < 10; ++i) {
    AutoEntry& e = entries[i];
    e.code = ActionCodeOf(i < codes.size() ? static_cast<uint8_t>(codes[i]) : 0);
    const Operands ops = OperandsOf(std::abs(e.code));
    if (ops == Operands::kAccount || ops == Operands::kAccountFactor || ops == Operands::kAccountAmount) {
      // With multiple distribution the first entry has no account byte; the cursor must stay put,
      // or the operands that follow would be read one byte off.
      if (i == 0 && multiple) {
        e.current_account = true;
        e.account = current_account;
      } else {
        e.account = param(p++);
      }
    }
    if (ops == Operands::kAccountFactor || ops == Operands::kAccountAmount) {
      const std::array<uint8_t, 4> b{param(p), param(p + 1), param(p + 2), param(p + 3)};
      p += 4;
      e.factor = MbfToDouble(b);
      // The number is a sum of money for these codes and is rounded to cents; a plain factor keeps
      // its fraction.
      if (ops == Operands::kAccountAmount) e.factor = WholeCents(e.factor);
    }
    if (ops == Operands::kText) {
      const size_t length = param(p++);
      // A text that would run past the ten bytes is cut there.
      for (size_t k = 0; k < length && p < 10; ++k) e.text += static_cast<char>(param(p++));
    }
  }
  return entries;
}

// The mirror of UnpackAutoEntries: operands go out in the same order, and the first account is
// left out under the same condition, so `multiple` must match the flag stored with the payee. Two
// entries with account and factor already fill the ten bytes.
void PackAutoEntries(const AutoEntries& entries, bool multiple, std::string& codes, std::string& params) {
  std::string c(10, '\0'), out;
  for (size_t i = 0; i < 10; ++i) {
    const AutoEntry& e = entries[i];
    c[i] = static_cast<char>(ActionCodeByte(e.code));
    const Operands ops = OperandsOf(std::abs(e.code));
    if (ops == Operands::kAccount || ops == Operands::kAccountFactor || ops == Operands::kAccountAmount) {
      if (!(i == 0 && multiple)) {
        if (e.account < 0 || e.account > 255)
          throw EncodingError("account index " + std::to_string(e.account) + " of an automatic entry is outside 0..255");
        out += static_cast<char>(e.account);
      }
    }
    if (ops == Operands::kAccountFactor || ops == Operands::kAccountAmount) {
      const auto b = DoubleToMbf(ops == Operands::kAccountAmount ? WholeCents(e.factor) : e.factor);
      out.append(reinterpret_cast<const char*>(b.data()), 4);
    }
    if (ops == Operands::kText) {
      // The length has a single byte, hence the limit of 255.
      const size_t length = std::min<size_t>(e.text.size(), 255);
      out += static_cast<char>(length);
      out.append(e.text, 0, length);
    }
  }
  out.resize(10, '\0');  // cut at ten bytes, or filled with zero bytes
  // Handed over at the very end, so an EncodingError on the way leaves the caller's strings as
  // they were.
  codes = std::move(c);
  params = std::move(out);
}

// --- TRN0.DAT ----------------------------------------------------------------------

StatusPayee SplitStatusPayee(Int word) {
  const int status = static_cast<int>(word) >> 10;  // rounds toward minus infinity
  // The rest is 0 to 1023 even for a negative word: -1000 gives status -1 and payee -1000 + 1024 =
  // 24, and the status is then replaced by 2. A word of 2053 gives status 2 and payee 5.
  const int payee = word - status * 1024;
  return StatusPayee{status >= 0 && status <= 15 ? status : 2, payee};
}

Int JoinStatusPayee(int status, int payee) {
  if (status < 0 || status > 15) throw EncodingError("status code " + std::to_string(status) + " is outside 0..15");
  if (payee < 0 || payee > 1023) throw EncodingError("payee link " + std::to_string(payee) + " is outside 0..1023");
  // The largest result is 15 * 1024 + 1023 = 16383, so a joined word is never negative.
  return static_cast<Int>(status * 1024 + payee);
}

namespace {
using fields::Field;
// The figure in braces is the byte offset within the record. Decoding and encoding both walk this
// table, so a changed offset takes effect in both directions at once.
const std::tuple kTransactionFields{
    Field<&TransactionRecord::register_account, fields::Byte>{0},
    Field<&TransactionRecord::date, fields::Word>{1},
    Field<&TransactionRecord::reference, fields::Word>{3},
    Field<&TransactionRecord::status_payee, fields::Word>{5},
    Field<&TransactionRecord::link, fields::Word>{7},
    Field<&TransactionRecord::account, fields::Byte>{9},
    Field<&TransactionRecord::amount, fields::Amount>{10},
};
}  // namespace

TransactionRecord DecodeTransaction(std::string_view rec) {
  return fields::Decode<TransactionRecord>(kTransactionFields, rec);
}

std::string EncodeTransaction(const TransactionRecord& t) {
  return fields::Encode(kTransactionFields, kTransactionLength, t);
}

std::string BlankTransaction() { return Zeros(kTransactionLength); }

// --- DIS0.DAT, MEM0.DAT --------------------------------------------------------------

namespace {
const std::tuple kDistributionFields{
    Field<&DistributionRecord::next, fields::Word>{0},
    Field<&DistributionRecord::account, fields::Byte>{2},
    Field<&DistributionRecord::amount, fields::Amount>{3},
};
const std::tuple kMemoFields{
    Field<&MemoRecord::next, fields::Word>{0},
    Field<&MemoRecord::text, fields::Text>{2, kMemoTextLength},
};
}  // namespace

DistributionRecord DecodeDistribution(std::string_view rec) {
  return fields::Decode<DistributionRecord>(kDistributionFields, rec);
}

std::string EncodeDistribution(const DistributionRecord& d) {
  return fields::Encode(kDistributionFields, kDistributionLength, d);
}

std::string BlankDistribution() { return Zeros(kDistributionLength); }

MemoRecord DecodeMemo(std::string_view rec) { return fields::Decode<MemoRecord>(kMemoFields, rec); }

std::string EncodeMemo(const MemoRecord& m) { return fields::Encode(kMemoFields, kMemoLength, m); }

// Goes through the encoder, unlike the zero-filled transaction and distribution, so the text field
// holds an empty text in its stored form.
std::string BlankMemo() { return EncodeMemo(MemoRecord{}); }

// --- BAT0.IDX ---------------------------------------------------------------------

namespace {
const std::tuple kBatchFields{
    Field<&BatchRecord::month, fields::Byte>{0},
    Field<&BatchRecord::register_account, fields::Byte>{1},
    Field<&BatchRecord::second_count, fields::Byte>{2},
    Field<&BatchRecord::count, fields::Byte>{3},
};
}  // namespace

BatchRecord DecodeBatch(std::string_view rec) { return fields::Decode<BatchRecord>(kBatchFields, rec); }

std::string EncodeBatch(const BatchRecord& b) { return fields::Encode(kBatchFields, kBatchLength, b); }

std::string BlankBatch() { return Zeros(kBatchLength); }

BatchHeader DecodeBatchHeader(std::string_view rec) {
  BatchHeader h;
  // Header words are numbered from 1: word n is at byte 2(n - 1), word 16 at byte 30.
  for (int n = 1; n <= 16; ++n) h.SetWord(n, GetWord(rec, 2 * static_cast<size_t>(n - 1)));
  return h;
}

std::string EncodeBatchHeader(const BatchHeader& h) {
  std::string rec = Zeros(kBatchHeaderLength);
  for (int n = 1; n <= 16; ++n) PutWord(rec, 2 * static_cast<size_t>(n - 1), h.Word(n));
  return rec;
}

int InUse(const BatchHeader& h, Counted c) {
  // A negative count is raised to 0, because clamp needs an upper limit that is not below the
  // lower one.
  const int allocated = std::max<int>(0, h.Word(AllocatedWord(c)));
  return std::clamp<int>(h.Word(NextFreeWord(c)) - 1, 0, allocated);
}

// Hands out the next free record by moving the counter in `h` alone; the caller has to store the
// header. With 1500 allocated, a counter of 1500 still gives record 1500, and at 1501 the answer
// is nullopt with the header unchanged.
std::optional<int> Allocate(BatchHeader& h, Counted c) {
  const int next = h.Word(NextFreeWord(c));
  const int allocated = h.Word(AllocatedWord(c));
  if (next < 1 || next > allocated || next >= kMaxRecords) return std::nullopt;
  h.SetWord(NextFreeWord(c), static_cast<Int>(next + 1));
  return next;
}

// --- GRP0.DAT, IGR0.IDX ---------------------------------------------------------------

namespace {
const std::tuple kGroupFields{
    Field<&GroupRecord::number, fields::Word>{0},
    Field<&GroupRecord::name, fields::Text>{2, 26},
    Field<&GroupRecord::group_byte, fields::Byte>{28},
};
}  // namespace

GroupRecord DecodeGroup(std::string_view rec) { return fields::Decode<GroupRecord>(kGroupFields, rec); }

std::string EncodeGroup(const GroupRecord& g) { return fields::Encode(kGroupFields, kGroupLength, g); }

std::string BlankGroup() { return EncodeGroup(GroupRecord{}); }

int OutlineLevel(int number, uint8_t byte3) {
  number = std::abs(number);
  // Must be tested before the multiples of 100, which include these. 20000 is a class, 20100 a
  // group, and 20105 an account or a category by bit 0 of byte 3; for the first two that bit is
  // ignored.
  if (number % 10000 == 0) return kClassLevel;
  if (number % 100 == 0) return kGroupLevel;
  return (byte3 & 1) ? kAccountLevel : kCategoryLevel;
}

OutlineLine DecodeOutlineLine(std::string_view rec) {
  OutlineLine line;
  // The cap matters for a stored -32768, whose absolute value no longer fits a signed word.
  line.number = std::min(std::abs(static_cast<int>(GetWord(rec, 0))), 32767);
  line.reference = GetByte(rec, 2);
  const uint8_t byte3 = GetByte(rec, 3);
  line.level = OutlineLevel(line.number, byte3);
  line.tax_code = byte3 >> 1;
  return line;
}

std::string EncodeOutlineLine(const OutlineLine& line) {
  if (line.tax_code < 0 || line.tax_code > 127)
    throw EncodingError("tax code " + std::to_string(line.tax_code) + " is outside 0..127");
  std::string rec = Zeros(kOutlineLength);
  PutWord(rec, 0, std::abs(line.number));
  PutByte(rec, 2, line.reference);
  // Byte 3 holds the tax code above the account bit: code 5 on an account is 5 * 2 + 1 = 11. Class
  // and group are not stored, as OutlineLevel finds them from the number; an account numbered with
  // a multiple of 100 would therefore read back as a group or class.
  PutByte(rec, 3, line.tax_code * 2 + (line.level == kAccountLevel ? 1 : 0));
  return rec;
}

// --- USR0.DAT --------------------------------------------------------------------------

long TextNumber(std::string_view text) {
  // Reads leading blanks, one sign and then digits, and stops at the first other character: \"
  // -12x\" gives -12, and a text without digits gives 0.
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long value = 0;
  // From 100000000000 on, further digits are passed over, so a long row of digits cannot overflow
  // the value.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    if (value < 100000000000L) value = value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

bool UserRecord::HasRecord2() const { return TextNumber(record2_number) > 256; }

// Joins the 5-character head from record 1 with the 27-character tail from record 2. Text C has no
// tail, so D and E use tails 2 and 3.
std::string UserRecord::Text(char which) const {
  switch (which) {
    case 'A': return text_head[0] + text_tail[0];
    case 'B': return text_head[1] + text_tail[1];
    case 'C': return text_head[2];
    case 'D': return text_head[3] + text_tail[2];
    case 'E': return text_head[4] + text_tail[3];
    default: return {};
  }
}

namespace {
// Offsets (from 0) of texts A..E in record 1 and of A, B, D, E in record 2.
constexpr std::array<size_t, 5> kTextHead = {181, 186, 192, 197, 202};
// The tails follow the 79 characters of record2_text without a gap, 27 bytes each, and end before
// byte 187.
constexpr std::array<size_t, 4> kTextTail = {79, 106, 133, 160};

// Fills with blanks where Sized fills with zero bytes, since a user record is mostly text.
std::string PadTo(std::string_view rec, size_t length) {
  std::string out(rec.substr(0, std::min(rec.size(), length)));
  out.resize(length, ' ');
  return out;
}
}  // namespace

UserRecord DecodeUserRecord(std::string_view rec1, std::string_view rec2) {
  UserRecord u;
  // The whole record is kept beside its fields, so bytes that belong to no field, such as byte
  // 191, survive a read and a write.
  u.raw1 = PadTo(rec1, kUserLength);
  const std::string_view r = u.raw1;
  // Stored with 128 added: byte 128 is stage 0, while a blank byte, 32, reads as -96.
  u.setup_stage = GetByte(r, 0) - 128;
  u.user_name = GetText(r, 1, 38);
  for (size_t i = 0; i < 12; ++i) u.days[i] = GetByte(r, 39 + i);
  u.month_names = GetText(r, 51, 40);
  u.last_use_date = GetWord(r, 91);
  u.active_month = GetByte(r, 93);
  u.colour_flag = GetByte(r, 94);
  u.expert_mode = GetByte(r, 95);
  u.password = GetText(r, 96, 8);
  u.carried_105 = GetText(r, 104, 13);
  u.carried_118 = GetText(r, 117, 13);
  u.carried_131 = GetText(r, 130, 26);
  u.cursor_control = GetByte(r, 156);
  u.range_start = GetByte(r, 157);
  u.range_end = GetByte(r, 158);
  u.carried_160 = GetText(r, 159, 11);
  u.disk_report_file = GetText(r, 170, 11);
  for (size_t i = 0; i < 5; ++i) u.text_head[i] = GetText(r, kTextHead[i], 5);
  u.output_device = GetByte(r, 207);
  u.in_use = GetByte(r, 208);
  u.version_text = GetText(r, 209, 5);
  u.time_log_drive = GetText(r, 214, 2);
  u.operator_id = GetText(r, 216, 26);
  u.record2_number = GetText(r, 242, 12);
  // Can be asked only now that record2_number has been read. Without a second record its texts
  // become blanks of full width, so Text still returns its usual length.
  if (u.HasRecord2()) {
    u.raw2 = PadTo(rec2, kUserLength);
    u.record2_text = GetText(u.raw2, 0, 79);
    for (size_t i = 0; i < 4; ++i) u.text_tail[i] = GetText(u.raw2, kTextTail[i], 27);
  } else {
    u.record2_text = Blanks(79);
    for (auto& t : u.text_tail) t = Blanks(27);
  }
  return u;
}

std::pair<std::string, std::string> EncodeUserRecord(const UserRecord& u) {
  // Starts from the bytes as read and lays the fields over them.
  std::string r = PadTo(u.raw1, kUserLength);
  PutByte(r, 0, u.setup_stage + 128);
  PutText(r, 1, 38, u.user_name);
  for (size_t i = 0; i < 12; ++i) PutByte(r, 39 + i, u.days[i]);
  PutText(r, 51, 40, u.month_names);
  PutWord(r, 91, u.last_use_date);
  PutByte(r, 93, u.active_month);
  PutByte(r, 94, u.colour_flag);
  PutByte(r, 95, u.expert_mode);
  PutText(r, 96, 8, u.password);
  PutText(r, 104, 13, u.carried_105);
  PutText(r, 117, 13, u.carried_118);
  PutText(r, 130, 26, u.carried_131);
  PutByte(r, 156, u.cursor_control);
  PutByte(r, 157, u.range_start);
  PutByte(r, 158, u.range_end);
  PutText(r, 159, 11, u.carried_160);
  PutText(r, 170, 11, u.disk_report_file);
  for (size_t i = 0; i < 5; ++i) PutText(r, kTextHead[i], 5, u.text_head[i]);
  PutByte(r, 207, u.output_device);
  PutByte(r, 208, u.in_use);
  PutText(r, 209, 5, u.version_text);
  PutText(r, 214, 2, u.time_log_drive);
  PutText(r, 216, 26, u.operator_id);
  PutText(r, 242, 12, u.record2_number);
  std::string r2;
  // Judged by the current record2_number, not by what was read; an empty second string means that
  // there is no second record to write.
  if (u.HasRecord2()) {
    r2 = PadTo(u.raw2, kUserLength);
    PutText(r2, 0, 79, u.record2_text);
    for (size_t i = 0; i < 4; ++i) PutText(r2, kTextTail[i], 27, u.text_tail[i]);
  }
  return {r, r2};
}

// Numeric fields are not zero here: a byte field reads 32 and the date word 8224, so whoever makes
// a new record from this one must set them.
UserRecord BlankUserRecord() { return DecodeUserRecord(std::string(kUserLength, ' ')); }

// --- HLP0.IDX, HLP0.DAT ------------------------------------------------------------

std::vector<HelpEntry> DecodeHelpPage(std::string_view rec) {
  std::vector<HelpEntry> entries;
  for (size_t k = 0; k < kHelpEntriesPerPage; ++k) {
    const size_t o = 6 * k;
    HelpEntry e;
    e.record = GetByte(rec, o) * 256 + GetByte(rec, o + 1);  // high byte first
    // Record 0 ends the page, and entries behind it are not seen; EncodeHelpPage refuses record 0
    // for that reason.
    if (e.record == 0) break;
    e.offset = GetByte(rec, o + 2);
    e.row = GetByte(rec, o + 3);
    e.column = GetByte(rec, o + 4);
    e.colour = GetByte(rec, o + 5);
    entries.push_back(e);
  }
  return entries;
}

std::string EncodeHelpPage(const std::vector<HelpEntry>& entries) {
  if (entries.size() > kHelpEntriesPerPage) throw EncodingError("a help page holds at most 21 entries");
  std::string rec = Zeros(kHelpIndexLength);
  for (size_t k = 0; k < entries.size(); ++k) {
    const HelpEntry& e = entries[k];
    if (e.record < 1 || e.record > 65535) throw EncodingError("help text record " + std::to_string(e.record) + " is outside 1..65535");
    const size_t o = 6 * k;
    // High byte first, the other way round from the words of the other files when read as
    // DecodeHelpPage does: record 300 is stored as 1 and 44.
    PutByte(rec, o, e.record >> 8);
    PutByte(rec, o + 1, e.record & 0xFF);
    PutByte(rec, o + 2, e.offset);
    PutByte(rec, o + 3, e.row);
    PutByte(rec, o + 4, e.column);
    PutByte(rec, o + 5, e.colour);
  }
  return rec;
}

int DecodeHelpPageCount(std::string_view rec) {
  // A blank or negative count becomes 0, a page file without pages.
  return static_cast<int>(std::clamp<long>(TextNumber(GetText(rec, 0, 6)), 0, 65535));
}

std::string EncodeHelpPageCount(int count) {
  std::string rec = Blanks(kHelpIndexLength);
  const std::string n = std::to_string(count);
  if (n.size() > 6) throw EncodingError("help page count " + n + " does not fit six characters");
  // Set to the right within the first six characters: 12 is stored as four blanks and the two
  // digits.
  rec.replace(6 - n.size(), n.size(), n);
  return rec;
}

std::string DecodeHelpText(std::string_view rec, int offset, std::string_view next) {
  const size_t start = static_cast<size_t>(std::clamp(offset, 0, kHelpTextLength - 1));
  const size_t length = GetByte(rec, start);
  std::string text;
  text.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    // The length byte stands at `start`, the text behind it, and what does not fit in this record
    // goes on at byte 0 of `next`. Were kHelpTextLength 128, offset 125 with length 5 would take
    // bytes 126 and 127 here and bytes 0 to 2 there.
    const size_t at = start + 1 + i;
    text += static_cast<char>(at < kHelpTextLength ? GetByte(rec, at) : GetByte(next, at - kHelpTextLength));
  }
  return text;
}

}  // namespace tw::files
