// Tallywick framework: the writers of the chart of accounts.
#include "framework/books/chart_edit.h"

#include <algorithm>
#include <cmath>

#include "framework/change/change.h"
#include "framework/files/accounts.h"
#include "framework/files/indexes.h"
#include "framework/files/transactions.h"
#include "framework/files/user_record.h"

namespace tw::books {

using files::AccountRecord;
using files::Outline;
using files::OutlineLine;

namespace {

// Marks a freed account slot in the first character of its name. DeleteAccount writes it,
// AddAccount looks for it, and AccountNameProblem refuses it in a real name, so a slot in use
// cannot pass for a free one.
constexpr char kFreeMark = '~';
constexpr std::string_view kFull = "ACT0.DAT is full - use Change File Sizes to make room";
// The range of a signed 4-byte integer, which is what Fits tests a stored balance against.
constexpr double kAmountMax = 2147483647.0, kAmountMin = -2147483648.0;

// Cuts or blank-fills to exactly `width`, so names made here compare equal to names stored at full
// width.
std::string Padded(std::string_view text, size_t width) {
  std::string t(text.substr(0, std::min(text.size(), width)));
  t.resize(width, ' ');
  return t;
}

// Empty text counts as blank too, so a text that passes this test has a first character to look
// at.
bool Blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// +1, or -1 for the numbers read negated (liabilities and income).
double SignOf(int number) { return files::IsSignAdjusted(number) ? -1.0 : 1.0; }

// Both ends are allowed. A NaN fails both comparisons and so does not fit.
bool Fits(double v) { return v >= kAmountMin && v <= kAmountMax; }
// A totals figure: up to 127 overflow multipliers beside its 4-byte amount.
bool TotalFits(const Session& s, double v) {
  // The session's own unit counts when it is set; zero or less falls back to the default, as in
  // LoadBooks.
  const double unit = s.state.OverflowUnit > 0 ? s.state.OverflowUnit : files::kOverflowUnit;
  return std::fabs(v) < 127.0 * unit;
}

// True when both numbers are income-statement numbers or both are balance-sheet numbers. Moves
// across that line are refused, because the two sides treat month 0 and the net worth differently.
bool SameSide(int a, int b) { return files::IsIncomeStatement(a) == files::IsIncomeStatement(b); }

// --- Outline lines -----------------------------------------------------------------

void InsertLine(Outline& o, int at, const OutlineLine& line) {
  // `at` is 1..m + 1, where m + 1 appends. The three arrays run in parallel by line, so they are
  // first cut or grown to exactly m + 1 elements and then get the new line at the same place.
  const int m = o.Count();
  o.reference.resize(static_cast<size_t>(m) + 1);
  o.number.resize(static_cast<size_t>(m) + 1);
  o.code.resize(static_cast<size_t>(m) + 1);
  const auto i = static_cast<std::ptrdiff_t>(at);
  o.reference.insert(o.reference.begin() + i, static_cast<Int>(line.reference));
  o.number.insert(o.number.begin() + i, static_cast<Int>(line.number));
  o.code.insert(o.code.begin() + i, static_cast<Int>(line.Code()));
  // Element 0 of `number` holds the line count, so it has to follow each insertion; the loops over
  // the outline run up to it.
  o.number[0] = static_cast<Int>(m + 1);
}

void RemoveLines(Outline& o, int first, int count) {
  const int m = o.Count();
  const auto b = static_cast<std::ptrdiff_t>(first), e = b + count;
  o.reference.erase(o.reference.begin() + b, o.reference.begin() + e);
  o.number.erase(o.number.begin() + b, o.number.begin() + e);
  o.code.erase(o.code.begin() + b, o.code.begin() + e);
  o.number[0] = static_cast<Int>(m - count);
}

// Account lines carry the number of their category, so a search by number must pass this test or
// it could stop at an account.
bool IsHeading(const Outline& o, int k) { return o.Level(k) >= files::kClassLevel && o.Level(k) <= files::kCategoryLevel; }

// Where a heading numbered `number` goes: before the first heading with a
// greater number (so after the accounts of the category before it).
int HeadingPlace(const Outline& o, int number) {
  // With headings 10100, 10105 and 10200, number 10150 goes right before 10200, behind the
  // accounts of 10105. Account lines are skipped, so a heading is not put between a category and
  // its accounts.
  for (int k = 1; k <= o.Count(); ++k)
    if (IsHeading(o, k) && o.number[static_cast<size_t>(k)] > number) return k;
  return o.Count() + 1;
}

// The lines after heading line `line` that belong to it: the accounts of a
// category; the categories and accounts of a group.
int LinesBelow(const Outline& o, int line) {
  const int level = o.Level(line);
  int k = line + 1;
  while (k <= o.Count() && o.Level(k) > level) ++k;
  return k - line - 1;
}

// --- The alphabetical index ----------------------------------------------------------

void InsertByName(const Chart& c, std::vector<Int>& list, int index) {
  // The name is read from the chart, so the account's record must already hold its new name when
  // this is called. The list must not contain the account yet, or it would be listed twice.
  const std::string key = c.Account(index).name;
  const int n = files::ListCount(list);
  list.resize(static_cast<size_t>(n) + 1);
  // Without a greater name the entry goes last. The test is strictly greater, so an equal name
  // would stay in front of the new one.
  int at = n + 1;
  for (int k = 1; k <= n; ++k)
    if (c.Account(list[static_cast<size_t>(k)]).name > key) {
      at = k;
      break;
    }
  list.insert(list.begin() + at, static_cast<Int>(index));
  list[0] = static_cast<Int>(n + 1);
}

void RemoveFromList(std::vector<Int>& list, int index) {
  // Position 0 is the count and doubles as "not found"; an account that is not listed leaves the
  // list as it was.
  const int k = files::AccountPosition(list, index);
  if (k == 0) return;
  // Elements beyond the count are dropped first, so that after the erase the size less one is the
  // new count.
  list.resize(static_cast<size_t>(files::ListCount(list)) + 1);
  list.erase(list.begin() + k);
  list[0] = static_cast<Int>(list.size() - 1);
}

// --- Writing --------------------------------------------------------------------------

// The records of `after` that differ from `before`, written through the
// account writer (one operation each).
void WriteAccounts(Session& s, const Chart& before, const Chart& after) {
  // Element e holds account index e - 1, the net-income record being element 0 with index -1.
  files::AccountFile file(s);
  for (size_t e = 0; e < after.accounts.size(); ++e)
    if (e >= before.accounts.size() || !(after.accounts[e] == before.accounts[e]))
      file.WriteRecord(static_cast<int>(e) - 1, after.accounts[e]);
  file.Close();
}

void WriteGroups(Session& s, const Chart& before, const Chart& after) {
  files::GroupFile file(s);
  // The record count is taken once, before the first write. Records up to it are rewritten in
  // place; those beyond it go through the extending write in rising order, so the file grows
  // without a gap.
  const long held = file.OpenRecordCount();
  for (size_t r = 1; r < after.groups.size(); ++r) {
    if (r < before.groups.size() && after.groups[r] == before.groups[r]) continue;
    if (static_cast<long>(r) <= held)
      file.Write(static_cast<int>(r), after.groups[r]);
    else
      file.WriteRawExtending(static_cast<long>(r), files::EncodeGroup(after.groups[r]));
  }
  file.Close();
}

// One change over the files the edit touched.
void Save(Session& s, const Chart& before, const Chart& after) {
  // Each part is compared with the chart as loaded, so an edit names and writes just the files it
  // really altered.
  const bool accounts = after.accounts != before.accounts;
  const bool index = after.index != before.index;
  const bool outline = !(after.outline == before.outline);
  const bool groups = after.groups != before.groups;
  std::vector<int> ids;
  if (accounts) ids.push_back(entry::kAccounts);
  if (index) ids.push_back(entry::kAccountIndex);
  if (groups) ids.push_back(entry::kGroups);
  if (outline) ids.push_back(entry::kGroupIndex);
  // An edit that leaves everything as it was, such as saving the same name again, opens no change
  // and writes nothing.
  if (ids.empty()) return;
  std::vector<std::string> names;
  for (int id : ids) names.push_back(s.state.ModuleTable[static_cast<size_t>(id)]);
  // The change is given the names of all files to be written before the first of them is touched,
  // and Commit comes after the last write. A new file in this function needs its id in the list
  // above as well.
  change::Change c(s, ids.front(), names);
  if (accounts) WriteAccounts(s, before, after);
  if (groups) WriteGroups(s, before, after);
  if (outline) files::SaveOutline(s, after.outline);
  if (index) files::SaveIndexList(s, entry::kAccountIndex, after.index);
  c.Commit();
  // The session keeps its own copy of the alphabetical list. It is replaced after the commit, so
  // an exception on the way leaves it matching the old chart.
  s.state.AccountList = after.index;
}

// --- Checks ----------------------------------------------------------------------------

void Refuse(const std::string& why) { throw ChartRefused(why); }

// The tax code shares one outline word with the level, stored as level * 256 + tax, so a larger
// value would run into the level.
void CheckTax(int tax) {
  if (tax < 0 || tax > 127) Refuse("A tax code is 0 to 127");
}
void CheckKind(int kind) {
  if (kind < 0 || kind > 42) Refuse("An account kind is 0 to 42");
}

// Gives the outline line of the category and refuses the number of a group or class, as accounts
// are placed under categories.
int CategoryLine(const Chart& c, int category) {
  const int line = c.HeadingLine(category);
  if (line == 0 || c.outline.Level(line) != files::kCategoryLevel)
    Refuse("There is no category " + std::to_string(category));
  return line;
}

// An account of the chart (not a totals record, not a free slot).
const AccountRecord& InUse(const Chart& c, int index) {
  // The totals records lie below the equity index, and a free slot is missing from the
  // alphabetical list. The reference returned points into `c`, so callers that go on to change the
  // chart copy the record first.
  if (index < files::kEquityIndex || index > c.Allocated() || !c.Listed(index)) Refuse("There is no such account");
  return c.Account(index);
}

// The place of a new account line of `category`: after its accounts.
int AccountPlace(const Chart& c, int category_line) { return category_line + LinesBelow(c.outline, category_line) + 1; }

// The net-worth record moved for a change `d` (stored signs) of every
// amount j of balance-sheet account `index`, amounts `from`..12.
void MoveNetWorth(const Session& s, Chart& c, int index, double d) {
  // The net worth is a stored total, so an edit of a starting balance must move it by hand in the
  // same save.
  AccountRecord& nw = c.accounts[static_cast<size_t>(files::kNetWorthIndex) + 1];
  const double s_nw = SignOf(c.Number(files::kNetWorthIndex));
  // `d` has the stored sign, so a liability raised by 100 arrives as -100 and lowers the net worth
  // by 100, while an asset raised by 100 adds 100. For the equity account the sign is turned: 100
  // more equity shown means 100 less net worth shown.
  const double move = index == files::kEquityIndex ? -s_nw * SignOf(c.Number(files::kEquityIndex)) * d : s_nw * d;
  for (double& v : nw.balance) {
    v += move;
    // Some months may already have moved when this refuses. That does no harm to the files, since
    // `c` is a working copy and Save has not run.
    if (!TotalFits(s, v)) Refuse("The net worth would be too large to store");
  }
}

// What uses account `index` besides its own record.
std::string UseOf(Session& s, int index) {
  // Returns the opening of a refusal sentence for the first use found, or an empty string for
  // none; DeleteAccount adds the ending. It looks at transactions, distributions, batches and then
  // the automatic entries of payees.
  const files::BatchHeader h = files::ReadBatchHeader(s);
  {
    files::TransactionFile t(s);
    // Reads no further than both the header's count and the file's length allow. With n = 0 the
    // range read is skipped, as 1..0 is no range.
    const long n = std::min<long>(files::InUse(h, files::Counted::kTransactions), t.OpenRecordCount());
    for (const std::string& rec : n > 0 ? t.ReadRawRange(1, n) : std::vector<std::string>{}) {
      const files::TransactionRecord r = files::DecodeTransaction(rec);
      // An account can stand on either side of a transaction, as the register it was entered in or
      // as the account it was posted to.
      if (r.register_account == index || r.account == index) return "Transactions use this account";
    }
    t.Close();
  }
  {
    files::DistributionFile d(s);
    const long n = std::min<long>(files::InUse(h, files::Counted::kDistributions), d.OpenRecordCount());
    for (const std::string& rec : n > 0 ? d.ReadRawRange(1, n) : std::vector<std::string>{})
      if (files::DecodeDistribution(rec).account == index) return "Transactions use this account";
    d.Close();
  }
  {
    files::BatchFile b(s);
    // The batch file starts with header records, so they are taken off its length here and added
    // back to the record numbers below.
    const long n = std::min<long>(files::InUse(h, files::Counted::kBatches), b.OpenRecordCount() - files::kBatchHeaderRecords);
    for (const std::string& rec : n > 0 ? b.ReadRawRange(files::kBatchHeaderRecords + 1, files::kBatchHeaderRecords + n)
                                        : std::vector<std::string>{})
      if (files::DecodeBatch(rec).register_account == index) return "Transactions use this account";
    b.Close();
  }
  files::DataFile p(s, entry::kPayees, files::channel::kPayees, files::kPayeeLength, files::BlankPayee(), 1);
  const long records = p.OpenRecordCount();
  // Payees start at record 2, so a file of one record holds none.
  for (const std::string& rec : records > 1 ? p.ReadRawRange(2, records) : std::vector<std::string>{}) {
    const files::PayeeRecord payee = files::DecodePayee(rec);
    for (const files::AutoEntry& e : files::UnpackAutoEntries(payee.action_codes, payee.action_params, payee.flags.multiple)) {
      const files::Operands o = files::OperandsOf(std::abs(e.code));
      // The account field counts as a use when the entry's code takes an operand other than text
      // and the entry does not stand for the current account. The code's sign is dropped before
      // its operands are looked up.
      if (o != files::Operands::kNone && o != files::Operands::kText && !e.current_account && e.account == index)
        return "An automatic entry of " + std::string(payee.name.substr(0, payee.name.find_last_not_of(' ') + 1)) +
               " uses this account";
    }
  }
  p.Close();
  return "";
}

}  // namespace

// --- Chart ------------------------------------------------------------------------------

const AccountRecord& Chart::Account(int index) const {
  // Elements are shifted by one, so index -1 is element 0. The blank record is built once and
  // lives as long as the program, so the returned reference holds for an index outside the chart
  // too.
  static const AccountRecord blank = files::DecodeAccount(files::BlankAccount(), 3);
  const long e = static_cast<long>(index) + 1;
  return e >= 0 && e < static_cast<long>(accounts.size()) ? accounts[static_cast<size_t>(e)] : blank;
}

bool Chart::Listed(int i) const { return files::AccountPosition(index, i) != 0; }

// Returns 0 when no heading has the number, which is unambiguous because lines count from 1.
int Chart::HeadingLine(int number) const {
  for (int k = 1; k <= outline.Count(); ++k)
    if (IsHeading(outline, k) && outline.number[static_cast<size_t>(k)] == number) return k;
  return 0;
}

// A line's reference is an account index on account lines but a group record number on headings,
// so the level must be tested along with it.
int Chart::AccountLine(int i) const {
  for (int k = 1; k <= outline.Count(); ++k)
    if (outline.Level(k) == files::kAccountLevel && outline.reference[static_cast<size_t>(k)] == i) return k;
  return 0;
}

// A heading that refers to no loaded group record gets 26 blanks, the width of a stored name.
std::string Chart::HeadingName(int line) const {
  const int r = outline.reference[static_cast<size_t>(line)];
  return r >= 1 && r < static_cast<int>(groups.size()) ? groups[static_cast<size_t>(r)].name : std::string(26, ' ');
}

Chart LoadChart(Session& s) {
  Chart c;
  {
    files::AccountFile file(s);
    const long records = file.OpenRecordCount();
    // Record k + 2 holds account index k, so a file of 102 records reaches index 100. A shorter
    // file than two records is clamped to 0.
    c.allocated = static_cast<int>(std::clamp<long>(records - 2, 0, files::kMaxAccounts));
    // Starts at the net-income index, so each record lands in element index + 1, as Chart::Account
    // expects.
    for (int i = files::kNetIncomeIndex; i <= c.allocated; ++i) c.accounts.push_back(file.ReadRecord(i));
    file.Close();
  }
  {
    files::GroupFile file(s);
    // Group records past 255 are not loaded, and so WriteGroups does not touch them.
    const long records = std::min<long>(file.OpenRecordCount(), 255);
    // An empty element 0 lets a heading's reference be used directly as the position in `groups`.
    c.groups.resize(1);
    for (long r = 1; r <= records; ++r) c.groups.push_back(file.Read(static_cast<int>(r)));
    file.Close();
  }
  c.outline = files::LoadOutline(s);
  c.index = files::LoadIndexList(s, entry::kAccountIndex, files::kMaxAccounts);
  return c;
}

// Returns the reason a number cannot be used for a new heading, or an empty string when it can.
// AddHeading and MoveCategory turn the reason into a refusal.
std::string HeadingNumberProblem(const Chart& c, int number) {
  if (number <= 0 || number > 32767) return "A number is 1 to 32767";
  if (number % 10000 == 0) return "The four classes cannot be added";
  if (c.HeadingLine(number) != 0) return "Number " + std::to_string(number) + " is already in use";
  // Integer division finds the parent: 12345 needs heading 12300, and 12300 needs 10000. A
  // category such as 10050 rounds to 10000, so the class heading itself serves as its parent.
  if (number % 100 != 0) {
    const int group = c.HeadingLine(number / 100 * 100);
    if (group == 0) return "There is no group " + std::to_string(number / 100 * 100) + " for it";
  } else if (c.HeadingLine(number / 10000 * 10000) == 0) {
    return "There is no class " + std::to_string(number / 10000 * 10000) + " for it";
  }
  return "";
}

// `index` is the account that may keep its own name. AddAccount passes 0, the net-worth index,
// which cannot be a slot it hands out.
std::string AccountNameProblem(const Chart& c, std::string_view name, int index) {
  if (Blank(name)) return "An account needs a name";
  if (name.size() > 26) return "A name is at most 26 characters";
  if (name[0] == kFreeMark) return "A name cannot start with \"~\"";
  // Stored names are blank-filled to 26, so the new one must be too before comparing; "Cash" and
  // "Cash " are then the same name. Upper and lower case differ.
  const std::string key = Padded(name, 26);
  bool taken = false;
  files::WalkList(c.index, [&](int e) { taken = taken || (e != index && c.Account(e).name == key); });
  return taken ? "An account of that name already exists" : "";
}

// Checks and changes a working copy, then saves it against the chart as loaded. A refusal anywhere
// before Save leaves the files as they were; the other editors below work in the same way.
int AddAccount(Session& s, const NewAccount& a) {
  const Chart before = LoadChart(s);
  Chart c = before;
  if (const std::string why = AccountNameProblem(c, a.name, 0); !why.empty()) Refuse(why);
  const int line = CategoryLine(c, a.category);
  CheckTax(a.tax);
  const bool balance_sheet = !files::IsIncomeStatement(a.category);
  if (balance_sheet) CheckKind(a.kind);
  int slot = 0;
  // Takes the lowest slot after the equity account that is absent from both the list and the
  // outline and whose name is marked free or blank. Requiring all of this keeps a half-removed
  // account from being overwritten.
  for (int i = files::kEquityIndex + 1; i <= c.Allocated() && slot == 0; ++i) {
    const AccountRecord& r = c.Account(i);
    if (!c.Listed(i) && c.AccountLine(i) == 0 && (r.name[0] == kFreeMark || Blank(r.name))) slot = i;
  }
  // An account index is stored in one record byte, so slots above 255 cannot be used even if the
  // file has them.
  if (slot == 0 || slot > 255) Refuse(std::string(kFull));
  AccountRecord r;
  r.number = static_cast<Int>(a.category);
  r.name = Padded(a.name, 26);
  if (balance_sheet) {
    // The caller gives the amount as shown; a liability starting at 500 is stored as -500.
    const double start = SignOf(a.category) * a.start;
    if (!Fits(start)) Refuse("The starting balance is too large");
    r.detail.kind = a.kind;
    // Balances run on from month to month, so the start is put into month 0 and all twelve months.
    // Income and expense accounts have no start and keep the new record's balances.
    r.balance.fill(start);
    c.accounts[static_cast<size_t>(slot) + 1] = r;
    MoveNetWorth(s, c, slot, start);
  } else {
    c.accounts[static_cast<size_t>(slot) + 1] = r;
  }
  InsertLine(c.outline, AccountPlace(c, line), OutlineLine{a.category, slot, files::kAccountLevel, a.tax});
  // Testing after the insertion is enough, as only the working copy has grown.
  if (c.outline.Count() > files::kMaxOutlineLines) Refuse("The chart of accounts is full (512 lines)");
  // Comes after the record is put into `c.accounts`, because the place in the list is found by the
  // name held there.
  InsertByName(c, c.index, slot);
  Save(s, before, c);
  return slot;
}

void ChangeAccount(Session& s, int index, const AccountChange& change) {
  const Chart before = LoadChart(s);
  Chart c = before;
  AccountRecord r = InUse(c, index);
  if (const std::string why = AccountNameProblem(c, change.name, index); !why.empty()) Refuse(why);
  const int number = files::AccountNumberOf(r.number);
  r.name = Padded(change.name, 26);
  if (!files::IsIncomeStatement(number)) {
    CheckKind(change.kind);
    r.detail.kind = change.kind;
  }
  // The record goes back into the chart before the list is touched, since InsertByName reads the
  // new name from it.
  c.accounts[static_cast<size_t>(index) + 1] = r;
  // An account without an outline line, such as the equity account, has nowhere to keep a tax
  // code, so the one given is neither checked nor used.
  if (const int line = c.AccountLine(index); line != 0) {
    CheckTax(change.tax);
    c.outline.code[static_cast<size_t>(line)] = static_cast<Int>(files::kAccountLevel * 256 + change.tax);
  }
  // The old entry is removed before the new place is searched, so the account stays listed once.
  if (r.name != before.Account(index).name) {
    RemoveFromList(c.index, index);
    InsertByName(c, c.index, index);
  }
  Save(s, before, c);
}

void MoveAccount(Session& s, int index, int category) {
  const Chart before = LoadChart(s);
  Chart c = before;
  AccountRecord r = InUse(c, index);
  if (index == files::kEquityIndex) Refuse("The equity account has no place in the outline");
  const int old_number = files::AccountNumberOf(r.number);
  // Called for its check alone. The line it returns could be out of date once the account's own
  // line is removed, so the category is looked up again for the insertion.
  CategoryLine(c, category);
  if (!SameSide(old_number, category))
    Refuse("An account cannot move between the balance sheet and the income statement");
  int tax = 0;
  if (const int line = c.AccountLine(index); line != 0) {
    // The tax code lives in the outline line, not in the account record, so it is saved here
    // before that line goes.
    tax = c.outline.TaxCode(line);
    RemoveLines(c.outline, line, 1);
  }
  InsertLine(c.outline, AccountPlace(c, c.HeadingLine(category)), OutlineLine{category, index, files::kAccountLevel, tax});
  // A negative stored number stays negative: -10101 moved to category 10205 becomes -10205.
  r.number = static_cast<Int>(r.number < 0 ? -category : category);
  c.accounts[static_cast<size_t>(index) + 1] = r;
  Save(s, before, c);
}

void DeleteAccount(Session& s, int index) {
  const Chart before = LoadChart(s);
  Chart c = before;
  const AccountRecord r = InUse(c, index);
  if (index == files::kEquityIndex) Refuse("The equity account cannot be deleted");
  const int number = files::AccountNumberOf(r.number);
  const bool income = files::IsIncomeStatement(number);
  // Month 0 of an income-statement account means nothing, so what it holds does not block a
  // deletion. An amount under 0.5 either way counts as zero.
  for (int j = income ? 1 : 0; j <= 12; ++j)
    if (std::fabs(r.balance[static_cast<size_t>(j)]) >= 0.5) Refuse("Its balance is not zero: it cannot be deleted");
  // This reads through whole files, so it comes after the tests that need the loaded chart alone.
  if (const std::string use = UseOf(s, index); !use.empty()) Refuse(use + ": it cannot be deleted");
  if (income) {
    AccountRecord& ni = c.accounts[static_cast<size_t>(files::kNetIncomeIndex) + 1];
    // The account's monthly budget passes to the net-income record, so the sum of the budgets over
    // all records stays the same when the account goes.
    for (int m = 1; m <= 12; ++m) ni.budget[static_cast<size_t>(m)] += r.budget[static_cast<size_t>(m)];
  }
  AccountRecord freed = files::DecodeAccount(files::BlankAccount(), files::AccountRecordNumber(index));
  // The mark is what lets AddAccount take the slot again; the outline line and list entry must go
  // as well, for it tests all three.
  freed.name[0] = kFreeMark;
  c.accounts[static_cast<size_t>(index) + 1] = freed;
  if (const int line = c.AccountLine(index); line != 0) RemoveLines(c.outline, line, 1);
  RemoveFromList(c.index, index);
  Save(s, before, c);
}

void SetStartingBalance(Session& s, int index, double shown) {
  const Chart before = LoadChart(s);
  Chart c = before;
  AccountRecord r = InUse(c, index);
  const int number = files::AccountNumberOf(r.number);
  if (files::IsIncomeStatement(number)) Refuse("Income and expense accounts have no starting balance");
  // The change in stored signs. A liability stored as -500 and now shown as 700 gives -700 + 500 =
  // -200, and this is added to each month, so the movements between months are kept.
  const double d = SignOf(number) * shown - r.balance[0];
  for (double& v : r.balance) {
    v += d;
    if (!Fits(v)) Refuse("The balance would be too large to store");
  }
  c.accounts[static_cast<size_t>(index) + 1] = r;
  // The same difference goes to the net worth; for the equity account MoveNetWorth turns its
  // direction.
  MoveNetWorth(s, c, index, d);
  Save(s, before, c);
}

void AddHeading(Session& s, int number, std::string_view name, int tax) {
  const Chart before = LoadChart(s);
  Chart c = before;
  if (const std::string why = HeadingNumberProblem(c, number); !why.empty()) Refuse(why);
  if (Blank(name)) Refuse("A heading needs a name");
  CheckTax(tax);
  // A GRP0.DAT record no heading line names, else a new one at the end.
  std::vector<bool> named(c.groups.size(), false);
  // Marks the group records that headings refer to. Account lines are left out, as their
  // references are account indexes.
  for (int k = 1; k <= c.outline.Count(); ++k)
    if (IsHeading(c.outline, k)) {
      const int ref = c.outline.reference[static_cast<size_t>(k)];
      if (ref >= 1 && ref < static_cast<int>(named.size())) named[static_cast<size_t>(ref)] = true;
    }
  // With records 1 to 3 and no heading using 2, record 2 is taken; with all three in use the
  // search ends at 4, which is added as a new one.
  size_t record = 1;
  while (record < c.groups.size() && named[record]) ++record;
  if (record > 255) Refuse("The chart has 255 groups and categories: no more can be added");
  if (record == c.groups.size()) c.groups.emplace_back();
  c.groups[record] = files::GroupRecord{static_cast<Int>(number), Padded(name, 26), 0};
  // Classes were refused above, so a multiple of 100 is a group here and anything else a category.
  // A group's tax code is stored as 0 whatever was given.
  const int level = number % 100 == 0 ? files::kGroupLevel : files::kCategoryLevel;
  InsertLine(c.outline, HeadingPlace(c.outline, number),
             OutlineLine{number, static_cast<int>(record), level, level == files::kCategoryLevel ? tax : 0});
  if (c.outline.Count() > files::kMaxOutlineLines) Refuse("The chart of accounts is full (512 lines)");
  Save(s, before, c);
}

void ChangeHeading(Session& s, int number, std::string_view name, int tax) {
  const Chart before = LoadChart(s);
  Chart c = before;
  const int line = c.HeadingLine(number);
  if (line == 0) Refuse("There is no heading " + std::to_string(number));
  if (Blank(name)) Refuse("A heading needs a name");
  const int ref = c.outline.reference[static_cast<size_t>(line)];
  if (ref < 1 || ref >= static_cast<int>(c.groups.size())) Refuse("The heading's name record is missing");
  c.groups[static_cast<size_t>(ref)].name = Padded(name, 26);
  // Only a category keeps a tax code; for a group or class the argument is ignored.
  if (c.outline.Level(line) == files::kCategoryLevel) {
    CheckTax(tax);
    c.outline.code[static_cast<size_t>(line)] = static_cast<Int>(files::kCategoryLevel * 256 + tax);
  }
  Save(s, before, c);
}

void MoveCategory(Session& s, int number, int new_number) {
  const Chart before = LoadChart(s);
  Chart c = before;
  const int line = c.HeadingLine(number);
  if (line == 0 || c.outline.Level(line) != files::kCategoryLevel) Refuse("There is no category " + std::to_string(number));
  if (new_number % 100 == 0) Refuse("A category's number is not a multiple of 100");
  // The old category is still in the outline at this point, so moving it to its own number is
  // refused as already in use.
  if (const std::string why = HeadingNumberProblem(c, new_number); !why.empty()) Refuse(why);
  const int below = LinesBelow(c.outline, line);
  // An empty category may change sides, as no balances go with it.
  if (below > 0 && !SameSide(number, new_number))
    Refuse("Its accounts cannot move between the balance sheet and the income statement");
  // The category and its accounts are copied with the new number before they are removed. The
  // account records must change along with the lines, as both hold the category number.
  Outline block;
  for (int k = line; k <= line + below; ++k) {
    OutlineLine l = c.outline.Line(k);
    l.number = new_number;
    block.Append(l);
    if (l.level == files::kAccountLevel && l.reference >= 1 && l.reference <= c.Allocated()) {
      AccountRecord& r = c.accounts[static_cast<size_t>(l.reference) + 1];
      r.number = static_cast<Int>(r.number < 0 ? -new_number : new_number);
    }
  }
  const int ref = c.outline.reference[static_cast<size_t>(line)];
  if (ref >= 1 && ref < static_cast<int>(c.groups.size())) c.groups[static_cast<size_t>(ref)].number = static_cast<Int>(new_number);
  RemoveLines(c.outline, line, below + 1);
  // Searched after the removal, so the place is counted in the shortened outline.
  const int at = HeadingPlace(c.outline, new_number);
  // Inserting the last line first at one fixed place keeps the order: lines A, B, C go in as C,
  // then B, then A, and read A, B, C.
  for (int k = block.Count(); k >= 1; --k) InsertLine(c.outline, at, block.Line(k));
  Save(s, before, c);
}

void DeleteHeading(Session& s, int number) {
  const Chart before = LoadChart(s);
  Chart c = before;
  const int line = c.HeadingLine(number);
  if (line == 0) Refuse("There is no heading " + std::to_string(number));
  if (c.outline.Level(line) == files::kClassLevel) Refuse("The four classes cannot be deleted");
  if (LinesBelow(c.outline, line) > 0) Refuse("Only an empty group or category can be deleted");
  const int ref = c.outline.reference[static_cast<size_t>(line)];
  // Clears the name record but keeps its place, so other headings' references stay right. With no
  // heading naming it, AddHeading can use it again.
  if (ref >= 1 && ref < static_cast<int>(c.groups.size())) c.groups[static_cast<size_t>(ref)] = files::GroupRecord{};
  RemoveLines(c.outline, line, 1);
  Save(s, before, c);
}

// --- Starting charts ----------------------------------------------------------------------

StartingChart ChartFromFiles(std::string_view act0, std::string_view grp0, std::string_view igr0, std::string_view iac0) {
  StartingChart chart;
  const size_t records = act0.size() / files::kAccountLength;
  for (size_t r = 1; r <= records; ++r) {
    const std::string_view rec = act0.substr((r - 1) * files::kAccountLength, files::kAccountLength);
    // The first three records are kept even when blank, as they are the net income, net worth and
    // equity. After them the first blank record ends the chart, and later ones are not read.
    if (r > 3 && rec == files::BlankAccount()) break;
    chart.accounts.push_back(files::DecodeAccount(rec, static_cast<long>(r)));
  }
  // An incomplete record at the end is left out.
  for (size_t r = 0; r + files::kGroupLength <= grp0.size(); r += files::kGroupLength)
    chart.groups.push_back(files::DecodeGroup(grp0.substr(r, files::kGroupLength)));
  chart.outline = files::DecodeOutline(igr0);
  // The first word is the count, limited to the words that follow it: 10 bytes hold at most 4
  // entries. A negative count reads as 0.
  const int n = iac0.size() >= 2 ? std::clamp<int>(files::GetWord(iac0, 0), 0, static_cast<int>(iac0.size() / 2) - 1) : 0;
  for (int k = 1; k <= n; ++k) chart.index.push_back(files::GetWord(iac0, static_cast<size_t>(k) * 2));
  // The entries were added behind element 0, which must already exist in a new StartingChart; it
  // now takes the limited count.
  chart.index[0] = static_cast<Int>(n);
  return chart;
}

Chart ChartOf(const StartingChart& chart) {
  Chart c;
  c.accounts = chart.accounts;
  // The account array starts at index -1, so its highest index is the size less 2.
  c.allocated = std::max(static_cast<int>(chart.accounts.size()) - 2, 0);
  // The starting chart counts its groups from 0, the chart from 1, so an empty element goes in
  // front.
  c.groups.resize(1);
  c.groups.insert(c.groups.end(), chart.groups.begin(), chart.groups.end());
  c.outline = chart.outline;
  c.index = chart.index;
  return c;
}

bool HoldsTransactions(Session& s) {
  return files::InUse(files::ReadBatchHeader(s), files::Counted::kTransactions) > 0;
}

namespace {

// Blanks records 1..n of a counted file (from `first` in file records).
void BlankRecords(files::DataFile& file, long first, long n) {
  const long held = file.OpenRecordCount();
  // Stops at the end of the file even if the count says more. Records that are already blank are
  // not written again.
  for (long r = first; r < first + n && r <= held; ++r)
    if (file.ReadRaw(r) != file.BlankRecord()) file.WriteRaw(r, file.BlankRecord());
  file.Close();
}

void EmptyTheYear(Session& s) {
  // Read before anything is cleared, as its counts say how many records of each file to blank;
  // resetting its words first would lose them.
  files::BatchHeader h = files::ReadBatchHeader(s);
  {
    files::TransactionFile f(s);
    BlankRecords(f, 1, files::InUse(h, files::Counted::kTransactions));
  }
  {
    files::DistributionFile f(s);
    BlankRecords(f, 1, files::InUse(h, files::Counted::kDistributions));
  }
  {
    files::MemoFile f(s);
    BlankRecords(f, 1, files::InUse(h, files::Counted::kMemos));
  }
  {
    files::BatchFile f(s);
    BlankRecords(f, files::kBatchHeaderRecords + 1, files::InUse(h, files::Counted::kBatches));
  }
  for (int w = 1; w <= 8; ++w) h.SetWord(w, 1);
  h.SetWord(15, 0);
  h.SetWord(16, 0);
  // The header is written after the four files have been blanked, and the session's copy of words
  // 1 to 14 is then brought into line with it.
  files::WriteBatchHeader(s, h);
  for (int w = 1; w <= 14; ++w) s.state.BatchHeader[static_cast<size_t>(w)] = h.Word(w);
}

}  // namespace

void InstallChart(Session& s, const StartingChart& chart, bool start_year_over) {
  const Chart before = LoadChart(s);
  const bool held = HoldsTransactions(s);
  if (held && !start_year_over) Refuse("This data diskette holds transactions: the year must start over");
  if (chart.accounts.size() < 3) Refuse("The chart has no equity account");
  // The account file is not made longer here, so the chart's highest index must lie within the
  // slots it has.
  if (static_cast<int>(chart.accounts.size()) - 2 > before.Allocated()) Refuse(std::string(kFull));
  Chart c = before;
  const AccountRecord blank = files::DecodeAccount(files::BlankAccount(), 3);
  // The array keeps its size, so slots the new chart does not fill become blank and no old account
  // stays behind.
  for (size_t e = 0; e < c.accounts.size(); ++e) c.accounts[e] = e < chart.accounts.size() ? chart.accounts[e] : blank;
  // The larger of the two sizes is kept so that old group records beyond the new chart are cleared
  // rather than left as they were.
  c.groups.resize(std::max(c.groups.size(), chart.groups.size() + 1));
  for (size_t r = 1; r < c.groups.size(); ++r) c.groups[r] = r <= chart.groups.size() ? chart.groups[r - 1] : files::GroupRecord{};
  c.outline = chart.outline;
  c.index = chart.index;
  std::vector<std::string> names;
  for (int id : {entry::kAccounts, entry::kAccountIndex, entry::kGroups, entry::kGroupIndex})
    names.push_back(s.state.ModuleTable[static_cast<size_t>(id)]);
  // The transaction files join the change only when they will be emptied.
  if (held)
    for (int id : {entry::kTransactions, entry::kDistributions, entry::kMemos, entry::kBatchIndex})
      names.push_back(s.state.ModuleTable[static_cast<size_t>(id)]);
  change::Change change(s, entry::kAccounts, names);
  // Done inside the change, so the emptied year and the new chart are committed together.
  if (held) EmptyTheYear(s);
  WriteAccounts(s, before, c);
  WriteGroups(s, before, c);
  files::SaveOutline(s, c.outline);
  files::SaveIndexList(s, entry::kAccountIndex, c.index);
  change.Commit();
  s.state.AccountList = c.index;
}

void FinishSetupStage(Session& s, int stage) {
  files::UserRecord u = files::ReadUserRecord(s);
  // Moves on from exactly the given stage: finishing stage 2 gives 3, and a second call for stage
  // 2 finds 3 and does nothing.
  if (u.setup_stage != stage) return;
  u.setup_stage = stage + 1;
  files::WriteUserRecord(s, u);
  s.state.SetupStage = static_cast<Int>(stage + 1);
  s.state.DataChanged = 1;
}

}  // namespace tw::books
