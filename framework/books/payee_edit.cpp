// Tallywick framework: adding, changing and deleting payees and payors.
#include "framework/books/payee_edit.h"

#include <algorithm>
#include <cmath>

#include "framework/books/auto_entries.h"
#include "framework/books/posting.h"
#include "framework/change/change.h"
#include "framework/dates/day_numbers.h"
#include "framework/diskerr/diskerr.h"
#include "framework/files/encoding.h"
#include "framework/files/indexes.h"
#include "framework/files/payees.h"
#include "framework/report/format.h"
#include "framework/text/text.h"

namespace tw::books {

namespace {

// Keeps the payee list and the payee records in step while payees are added, changed, deleted or
// posted from. Each edit loads a PayeeTable, lets a Plan function check and alter that copy, and
// only then has WritePayee store the record and the index, so a refusal thrown as PayeeRefused
// leaves the files as they were. The index is ordered by name and purpose and also marks payees
// that have a due date. Further functions build and pack a payee's automatic entries, work out the
// next due date and list the payees that are due.
constexpr int kNameWidth = 26, kForWidth = 13;

std::string Fitted(std::string t, size_t width) {
  t.resize(width, ' ');
  return t;
}

std::string Shown(const files::PayeeRecord& p) {
  const std::string name = text::TrimRight(p.name), for_text = text::TrimRight(p.for_text);
  return for_text.empty() ? name : name + "/" + for_text;
}

// What makes a record unfit to be written, with the key of another listed
// payee (`self` aside).
void Check(const PayeeTable& t, const files::PayeeRecord& p, int self) {
  if (text::Trim(p.name).empty()) throw PayeeRefused(" ENTER THE NAME ");
  if (p.flags.kind < 1 || p.flags.kind > 3) throw PayeeRefused(" CHOOSE PAYEE, PAYOR OR BOTH ");
  if (p.flags.frequency < 0 || p.flags.frequency > 7) throw PayeeRefused(" FREQUENCY NOT VALID ");
  if (p.frequency_count < 0 || p.frequency_count > 255 || p.set_number < 0 || p.set_number > 255)
    throw PayeeRefused(" NUMBER NOT VALID ");
  if (p.due_date != 0 && !files::UnpackDate(p.due_date)) throw PayeeRefused(" DUE DATE NOT VALID ");
  const std::string key = KeyOf(p);
  files::WalkList(t.index, [&](int entry) {
    // An entry may carry the due-date mark, so it is turned back into a plain payee number before
    // use.
    const int n = files::PayeeOfEntry(entry, t.flag_offset);
    // PlanAdd passes 0 as self, which leaves no listed payee out of the comparison. Two payees may
    // share a name as long as their for_text differs.
    if (n != self && n >= 1 && n <= t.Allocated() && KeyOf(t.Record(n)) == key)
      throw PayeeRefused(" " + Shown(p) + " ALREADY EXISTS ");
  });
}

void Unlist(PayeeTable& t, int number) {
  const int at = t.Position(number);
  if (at == 0) return;
  // Slot 0 holds the count, so a position counted from 1 is also the offset to erase.
  t.index.erase(t.index.begin() + at);
  t.index[0] = static_cast<Int>(t.index[0] - 1);
}

// Directly before the first entry whose key is greater.
void List(PayeeTable& t, int number) {
  // Both the key and the due-date mark come from the table's record, so the record must be stored
  // before its number is listed.
  const std::string key = KeyOf(t.Record(number));
  const int n = files::ListCount(t.index);
  // With no greater key the payee goes at the end: three entries give position 4.
  int at = n + 1;
  for (int k = 1; k <= n; ++k) {
    const int other = files::PayeeOfEntry(t.index[static_cast<size_t>(k)], t.flag_offset);
    if (other >= 1 && other <= t.Allocated() && KeyOf(t.Record(other)) > key) {
      at = k;
      break;
    }
  }
  // Drops anything behind the counted entries, so that position n + 1 is exactly the end of the
  // vector.
  t.index.resize(static_cast<size_t>(n) + 1);
  t.index.insert(t.index.begin() + at, static_cast<Int>(EntryOf(number, t.Record(number), t.flag_offset)));
  t.index[0] = static_cast<Int>(n + 1);
}

int OperandBytes(const files::AutoEntry& e, size_t position, bool multiple) {
  // In a multiple set the first entry's account takes no room. An account with an amount costs 4
  // bytes in first place and 5 in a later one.
  const int account = position == 0 && multiple ? 0 : 1;
  switch (files::OperandsOf(std::abs(e.code))) {
    case files::Operands::kNone: return 0;
    case files::Operands::kAccount: return account;
    case files::Operands::kAccountFactor:
    case files::Operands::kAccountAmount: return account + 4;
    case files::Operands::kText: return 1 + static_cast<int>(e.text.size());
  }
  return 0;
}

files::AutoEntry Action(int code, int account = 0, double factor = 0) {
  files::AutoEntry e;
  e.code = code;
  e.account = account;
  e.factor = factor;
  return e;
}

// A code may be stored negated, as SalaryEntries and LoanEntries do, so code that looks up its
// meaning takes the absolute value first.
constexpr int kConstantAmount = 104, kEnterAmount = 16, kNetDistribution = 2;
constexpr int kAmtFromNext = 17, kBalanceRate = 18, kRemainingAmount = 32;

// Counts months from year 0 so that year ends need no special case, then cuts the day to the new
// month's length. 31 January 2023 plus 1: 24276 + 0 + 1 = 24277, which is year 2023, month 2, and
// day 31 becomes 28.
files::CalendarDate Plus(files::CalendarDate d, int months) {
  const int total = d.year * 12 + (d.month - 1) + months;
  d.year = total / 12;
  d.month = total % 12 + 1;
  d.day = std::min(d.day, files::DaysInCalendarMonth(d.year, d.month));
  return d;
}

// Inverts DayNumber by searching forward for the last year, then the last month, that starts on or
// before the day. The day must not lie before 1 January of kFirstDayYear.
files::CalendarDate FromDayNumber(int day) {
  files::CalendarDate d{dates::kFirstDayYear, 1, 1};
  while (dates::DayNumber(d.year + 1, 1, 1) <= day) ++d.year;
  while (d.month < 12 && dates::DayNumber(d.year, d.month + 1, 1) <= day) ++d.month;
  d.day = day - dates::DayNumber(d.year, d.month, 1) + 1;
  return d;
}

}  // namespace

// Returns a position counted from 1, so 0 is free to mean that the payee is not listed.
int PayeeTable::Position(int number) const {
  const int n = files::ListCount(index);
  for (int k = 1; k <= n; ++k)
    if (files::PayeeOfEntry(index[static_cast<size_t>(k)], flag_offset) == number) return k;
  return 0;
}

// The name is padded to its full width so that for_text always starts at the same place and
// decides the order only between equal names.
std::string KeyOf(const files::PayeeRecord& p) { return Fitted(p.name, kNameWidth) + Fitted(p.for_text, kForWidth); }

// With an offset of 1000, payee 7 is listed as 7 without a due date and as 1007 with one.
int EntryOf(int number, const files::PayeeRecord& p, int flag_offset) {
  return p.due_date != 0 ? number + flag_offset : number;
}

files::PayeeRecord Normalized(files::PayeeRecord p) {
  p.name = Fitted(p.name, kNameWidth);
  p.for_text = Fitted(p.for_text, kForWidth);
  p.action_codes = Fitted(p.action_codes, 10);
  p.action_params = Fitted(p.action_params, 10);
  return p;
}

int PlanAdd(PayeeTable& t, files::PayeeRecord p) {
  p = Normalized(std::move(p));
  Check(t, p, 0);
  // Numbers must stay below the flag offset, or an unmarked entry could not be told from a marked
  // one.
  const int last = std::min({t.Allocated(), files::kMaxPayees, t.flag_offset - 1});
  int number = 0;
  // Takes the lowest number missing from the index. The index alone decides whether a record is
  // free, not what the record holds.
  for (int n = 1; n <= last && number == 0; ++n)
    if (t.Position(n) == 0) number = n;
  if (number == 0) throw PayeeRefused(" PAY0.DAT is full - use Change File Sizes to make room ");
  p.flags.new_year = false;
  t.records[static_cast<size_t>(number)] = p;
  List(t, number);
  return number;
}

void PlanChange(PayeeTable& t, int number, files::PayeeRecord p) {
  if (number < 1 || number > t.Allocated() || t.Position(number) == 0) throw PayeeRefused(" NAME NOT FOUND ");
  p = Normalized(std::move(p));
  Check(t, p, number);
  const files::PayeeRecord& old = t.Record(number);
  // These two flags are not the caller's to change: they are carried over from the stored record,
  // before it is overwritten below.
  p.flags.bit6 = old.flags.bit6;
  p.flags.new_year = old.flags.new_year;
  // Taken out and listed again even if the name is unchanged, because a new due date alone changes
  // the entry.
  Unlist(t, number);
  t.records[static_cast<size_t>(number)] = p;
  List(t, number);
}

void PlanDelete(PayeeTable& t, int number) {
  if (number < 1 || number > t.Allocated() || t.Position(number) == 0) throw PayeeRefused(" NAME NOT FOUND ");
  Unlist(t, number);
  // Blanks the record as well; with its number gone from the index, PlanAdd can hand it out again.
  t.records[static_cast<size_t>(number)] = files::DecodePayee(files::BlankPayee());
}

int TransactionsNaming(const Books& books, int number) {
  const long in_use = books.header.Word(5) - 1;
  int count = 0;
  // Starts at record 1 and stops at the header's count or the end of the loaded vector, whichever
  // comes first.
  for (long r = 1; r <= in_use && r < static_cast<long>(books.transactions.size()); ++r) {
    const files::StatusPayee sp = books.transactions[static_cast<size_t>(r)].Status();
    if (sp.status != 0 && sp.payee == number) ++count;
  }
  return count;
}

// --- On the diskette ----------------------------------------------------------------------

PayeeTable LoadPayeeTable(Session& s) {
  PayeeTable t;
  t.flag_offset = s.state.PayeeFlagOffset;
  files::PayeeFile f(s);
  f.Open();
  const int allocated = f.Allocated();
  t.records.reserve(static_cast<size_t>(allocated) + 1);
  // A blank record in slot 0 lets payee n sit at records[n].
  t.records.push_back(files::DecodePayee(files::BlankPayee()));
  for (int n = 1; n <= allocated; ++n) t.records.push_back(f.Read(n).record);
  f.Close();
  files::LoadPayeeList(s);
  t.index = s.state.PayeeList;
  t.index.resize(static_cast<size_t>(files::ListCount(t.index)) + 1);
  return t;
}

void WritePayee(Session& s, const PayeeTable& t, int number) {
  // The record and the index belong in one change, since the entry's place and mark are derived
  // from the record.
  change::Change change(s, {entry::kPayees, entry::kPayeeIndex});
  files::PayeeFile f(s);
  files::Payee p;
  p.number = number;
  p.record = t.Record(number);
  f.Write(p);
  f.Close();
  files::SaveIndexList(s, entry::kPayeeIndex, t.index);
  change.Commit();
  s.state.PayeeList = t.index;  // only once the change is on the diskette
}

int AddPayee(Session& s, const files::PayeeRecord& p) {
  PayeeTable t = LoadPayeeTable(s);
  const int number = PlanAdd(t, p);
  WritePayee(s, t, number);
  return number;
}

void ChangePayee(Session& s, int number, const files::PayeeRecord& p) {
  PayeeTable t = LoadPayeeTable(s);
  PlanChange(t, number, p);
  WritePayee(s, t, number);
}

void DeletePayee(Session& s, int number) {
  PayeeTable t = LoadPayeeTable(s);
  const Books books = LoadBooks(s, {.earlier_batches = true, .distributions = false});
  // The range test guards the Record call in the message. A number outside the table falls through
  // to PlanDelete, which refuses it as not found.
  if (const int named = TransactionsNaming(books, number); named > 0 && number >= 1 && number <= t.Allocated())
    throw PayeeRefused(" " + Shown(t.Record(number)) + " IS NAMED IN " + std::to_string(named) +
                       (named == 1 ? " TRANSACTION" : " TRANSACTIONS") + " - NOT DELETED ");
  PlanDelete(t, number);
  WritePayee(s, t, number);
}

// --- Automatic entries --------------------------------------------------------------------

int ParameterBytes(const files::AutoEntries& entries, bool multiple) {
  int bytes = 0;
  for (size_t i = 0; i < entries.size(); ++i) bytes += OperandBytes(entries[i], i, multiple);
  return bytes;
}

void SetEntries(files::PayeeRecord& p, const files::AutoEntries& entries, bool multiple) {
  // Tested before packing so that lack of room gets its own message; an EncodingError from the
  // packing is then reported as a figure that is too large.
  if (ParameterBytes(entries, multiple) > kParameterRoom)
    throw PayeeRefused(" NO ROOM: THE ENTRIES' ACCOUNTS AND FIGURES TAKE MORE THAN 10 BYTES ");
  try {
    files::PackAutoEntries(entries, multiple, p.action_codes, p.action_params);
  } catch (const files::EncodingError&) {
    throw PayeeRefused(" FIGURE TOO LARGE ");
  }
  // Set only after packing has succeeded, because the flag tells whether the first entry's account
  // was counted among the parameters.
  p.flags.multiple = multiple;
}

std::string ActionPreview(const Books& books, const files::AutoEntry& action, int frequency, int month) {
  const int magnitude = std::abs(action.code);
  // Only codes of magnitude 16 to 111 with a fixed account are previewed with that account's month
  // figures; for the others the account is not looked up.
  if (action.current_account || magnitude < 16 || magnitude >= 112) return Preview(action, frequency, nullptr);
  const AccountMonth figures = AccountMonthOf(books.Account(action.account), month);
  return Preview(action, frequency, &figures);
}

files::AutoEntries SalaryEntries(int income, double gross, const std::vector<Deduction>& deductions) {
  files::AutoEntries e{};
  size_t i = 0;
  e[i++] = Action(-kConstantAmount, income, gross);
  for (const Deduction& d : deductions) {
    // One slot goes to the gross amount and the last one used to Net Distribution, so at most
    // e.size() - 2 deductions are entered.
    if (i + 1 >= e.size()) break;  // room for Net Distribution
    // A zero amount means the figure is not fixed, so the entry asks for it instead of storing 0.
    e[i++] = report::IsZero(d.amount) ? Action(kEnterAmount, d.account) : Action(kConstantAmount, d.account, d.amount);
  }
  e[i] = Action(kNetDistribution);
  return e;
}

files::AutoEntries LoanEntries(int loan, int interest) {
  files::AutoEntries e{};
  e[0] = Action(kAmtFromNext, interest);
  e[1] = Action(-kBalanceRate, loan);
  e[2] = Action(kRemainingAmount, loan);
  return e;
}

// --- Periodic transactions ----------------------------------------------------------------

Int NextDueDate(Int due, int frequency, int count) {
  const std::optional<files::CalendarDate> d = files::UnpackDate(due);
  // A date can unpack and still name a day its month lacks. The result 0 means no due date, here
  // as in the payee record.
  if (!d || d->day > files::DaysInCalendarMonth(d->year, d->month)) return 0;
  // A count of 0 is taken as 1. Frequencies 3, 4 and 6 do not use the count.
  const int n = std::max(count, 1);
  const int last = files::DaysInCalendarMonth(d->year, d->month);
  files::CalendarDate next = *d;
  switch (frequency) {
    case 1:
    case 2:
      // Every 2 weeks adds 2 * 7 = 14 days.
      next = FromDayNumber(dates::DayNumber(d->year, d->month, d->day) + n * (frequency == 1 ? 1 : 7));
      break;
    case 3:  // 1st/15th
      // 10 March goes to 15 March, and 15 March or later goes to 1 April.
      if (d->day < 15) next.day = 15;
      else next = Plus({d->year, d->month, 1}, 1);
      break;
    case 4:  // 15th/EOM
      // 15 March goes to 31 March, and 31 March goes to 15 April.
      if (d->day < 15) next.day = 15;
      else if (d->day < last) next.day = last;
      else next = Plus({d->year, d->month, 15}, 1);
      break;
    case 5:
      next = Plus(*d, n);
      break;
    case 6:  // EOM
      // Asking for day 31 lets Plus cut it to the month's end, so 30 April gives 31 May and not 30
      // May.
      if (d->day < last) next.day = last;
      else next = Plus({d->year, d->month, 31}, 1);
      break;
    case 7:
      next = Plus(*d, 12 * n);
      break;
    default:
      return 0;
  }
  if (next.year > 2079) return 0;
  try {
    return files::PackDate(next.year, next.month, next.day);
  } catch (const files::EncodingError&) {
    return 0;
  }
}

long PostPeriodic(Session& s, const Draft& d, int payee) {
  PayeeTable t = LoadPayeeTable(s);
  if (payee < 1 || payee > t.Allocated() || t.Position(payee) == 0) throw PayeeRefused(" NAME NOT FOUND ");
  files::PayeeRecord p = t.Record(payee);
  p.due_date = NextDueDate(p.due_date, p.flags.frequency, p.frequency_count);
  // Planned before the transaction is appended, so a refused payee record stops the posting while
  // nothing has been written.
  PlanChange(t, payee, p);
  change::Change change(s, {entry::kAccounts, entry::kTransactions, entry::kDistributions, entry::kMemos,
                            entry::kBatchIndex, entry::kPayees, entry::kPayeeIndex});
  const long record = Append(s, d);
  WritePayee(s, t, payee);
  change.Commit();
  return record;
}

std::vector<DuePayee> DueBy(const Books& books, const SharedState& state, Int last_day) {
  const int limit = dates::DayNumber(last_day);
  std::vector<DuePayee> due;
  files::WalkList(state.PayeeList, [&](int entry) {
    if (!files::HasPeriodicMark(entry, state.PayeeFlagOffset)) return;
    const int number = files::PayeeOfEntry(entry, state.PayeeFlagOffset);
    const files::PayeeRecord* p = books.Payee(number, state.PayeeFlagOffset);
    // A marked entry alone is not enough: the payee must be found and its record must still hold a
    // due date.
    if (!p || p->due_date == 0) return;
    const int day = dates::DayNumber(p->due_date);
    if (day > 0 && day <= limit) due.push_back({number, p->due_date});
  });
  // Compares day numbers rather than packed dates. The sort is stable, so payees due on the same
  // day stay in the order of the payee list.
  std::stable_sort(due.begin(), due.end(), [](const DuePayee& a, const DuePayee& b) {
    return dates::DayNumber(a.due) < dates::DayNumber(b.due);
  });
  return due;
}

}  // namespace tw::books
