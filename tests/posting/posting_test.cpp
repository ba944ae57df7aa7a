// The transaction writers over a small household's books whose every
// balance, total, record and header word is worked out by hand below; after
// every writer the file test and the trial balance must agree with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "fileutil/fileutil.h"
#include "fileutil/net_worth.h"
#include "framework/books/posting.h"
#include "framework/books/walk.h"
#include "framework/change/change.h"
#include "framework/diskerr/diskerr.h"
#include "framework/files/encoding.h"
#include "framework/files/indexes.h"
#include "framework/files/records.h"
#include "framework/report/output.h"
#include "framework/screen/basic.h"
#include "tests/support/descriptions.h"
#include "tests/support/diskette.h"
#include "tests/support/headless_session.h"
#include "tests/support/report_lines.h"
#include "tools/disktool/export_books.h"
#include "trialrpt/trial_balance.h"

namespace tw::test {
namespace {

using books::Draft;
using books::DraftLine;
using books::PostingRefused;
using Figures = std::array<double, 13>;
using Files = std::map<std::string, std::string>;

// Account indexes: the equity account is index 1, the others follow in the
// order of the description.
constexpr int kEquity = 1, kChecking = 2, kSavings = 3, kVisa = 4, kSalary = 5, kGifts = 6, kFood = 7, kUtilities = 8;
constexpr int kPower = 1;  // payee CITY POWER

// January to December 1988. Starting balances as shown: CHECKING 1,000.00,
// SAVINGS 500.00, VISA CARD owes 200.00 (stored -200.00), equity 0; prior
// years' net income 123.45. Net income record 9999 (read as stored), net
// worth record 19999 and equity 19998 (both read negated).
const std::string kBook = desc::Join({
    R"(
owner = "LEE HOUSEHOLD"
first_month = 1
year = 1988
prior_net_income = 123.45

[capacity]
transactions = 12
distributions = 6
memos = 8
batches = 8
payees = 5
accounts = 12

)",
    desc::kOwnersEquity,
    R"(
[[group]]
number = 100
name = "CASH"
[[category]]
number = 102
name = "Bank"
)",
    desc::kCreditCards,
    desc::kEarnedIncomeSalaries,
    R"([[group]]
number = 30100
name = "HOUSING"
[[category]]
number = 30103
name = "Household"

[[account]]
name = "CHECKING"
category = 102
start = 1000.00
[[account]]
name = "SAVINGS"
category = 102
start = 500.00
[[account]]
name = "VISA CARD"
category = 10101
start = 200.00
[[account]]
name = "SALARY"
category = 20101
[[account]]
name = "GIFTS"
category = 20101
[[account]]
name = "FOOD"
category = 30103
[[account]]
name = "UTILITIES"
category = 30103

[[payee]]
name = "CITY POWER"
)"});

// In cents and with the stored sign, so the 200.00 owed on VISA CARD in the description is -20000
// here. Accounts left out of this map start at 0 in Expected.
const std::map<int, double> kStart = {{kEquity, 0}, {kChecking, 100000}, {kSavings, 50000}, {kVisa, -20000}};
// These accounts feed net income and the others feed net worth, equity apart. Their month 0
// carries no figure, so ExpectFigures starts them at month 1.
const std::set<int> kIncomeStatement = {kSalary, kGifts, kFood, kUtilities};
// The description's prior_net_income of 123.45 in cents. It stands in month 0 of the net income
// record, and postings never move it.
constexpr double kPriorNetIncome = 12345;

// A headless session with a diskette of its own, built from a book description. The record readers
// below decode the bytes of the data files themselves, so the tests see what a writer stored and
// not what the session holds in memory.
class Machine : public HeadlessSession {
 public:
  // The book can be replaced, which the 256-check test does to get a larger transaction capacity.
  // MonthNames is twelve three-letter names run together with the four-digit year behind them.
  explicit Machine(std::string_view book = kBook) : HeadlessSession(Options{.fill_block = FillLauncherBlock}) {
    MakeDiskette(book, DataDir(), "posting");
    SharedState& st = state();
    st.TestMode = 1;
    st.MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1988";
    st.UserName = "LEE HOUSEHOLD";
    st.TodayDate = "Mar 15 88";
    SetCursorKeys(st);
  }
  Session& s() { return session(); }

  // Maps each file name to its whole contents, so two snapshots are equal only if the same files
  // exist with the same bytes. Close the files first when comparing, so that nothing still held by
  // the session is missing from the picture.
  Files Snapshot() const {
    Files files;
    for (const auto& e : std::filesystem::directory_iterator(DataDir())) files[e.path().filename().string()] = ReadBytes(e.path());
    return files;
  }
  // Record numbers count from 1: record 3 of a file with 10-byte records starts at byte 20.
  std::string Record(const std::string& file, long record, int length) const {
    return Peek(file, (record - 1) * length, static_cast<size_t>(length));
  }
  // Takes an account index such as kChecking, not a record number; the two are different
  // numberings, and AccountRecordNumber turns one into the other.
  files::AccountRecord Account(int index) const {
    const long r = files::AccountRecordNumber(index);
    return files::DecodeAccount(Record("ACT0.DAT", r, files::kAccountLength), r);
  }
  files::TransactionRecord Transaction(long r) const {
    return files::DecodeTransaction(Record("TRN0.DAT", r, files::kTransactionLength));
  }
  files::DistributionRecord Distribution(long r) const {
    return files::DecodeDistribution(Record("DIS0.DAT", r, files::kDistributionLength));
  }
  files::MemoRecord Memo(long r) const { return files::DecodeMemo(Record("MEM0.DAT", r, files::kMemoLength)); }
  // k counts batches from 1 and steps over the header records that stand at the front of the same
  // file.
  files::BatchRecord Batch(int k) const {
    return files::DecodeBatch(Record("BAT0.IDX", k + files::kBatchHeaderRecords, files::kBatchLength));
  }
  files::BatchHeader Header() const { return files::DecodeBatchHeader(Peek("BAT0.IDX", 0, files::kBatchHeaderLength)); }
  // Takes the account line of `index` out of the chart of accounts.
  void LeaveOutOfChart(int index) {
    const files::Outline o = files::DecodeOutline(ReadBytes(DataDir() / "IGR0.IDX"));
    files::Outline kept;
    // Lines count from 1. A line is dropped only if it is at account level and refers to this
    // index; a line of another level that happens to hold the same reference stays.
    for (int k = 1; k <= o.Count(); ++k)
      if (!(o.Level(k) == files::kAccountLevel && o.reference[static_cast<size_t>(k)] == index)) kept.Append(o.Line(k));
    // Exactly one line must have gone. Otherwise the chart would be unchanged and the test that
    // relies on the missing account would prove nothing.
    ASSERT_EQ(kept.Count(), o.Count() - 1);
    WriteBytes(DataDir() / "IGR0.IDX", files::EncodeOutline(kept));
  }
  // Changes one word of the batch header in the file and leaves the other words as they are. The
  // refusal tests lower a capacity word this way, so that a file counts as full without filling
  // it.
  void SetHeaderWord(int word, int value) {
    files::BatchHeader h = Header();
    h.SetWord(word, static_cast<Int>(value));
    Poke("BAT0.IDX", 0, files::EncodeBatchHeader(h));
  }
};

Int Date(int month, int day) { return files::PackDate(1988, month, day); }

// Stored memo texts are 26 characters wide and padded with blanks, so an expected record must be
// padded too before it can compare equal. Longer text is cut.
std::string Memo26(const std::string& text) {
  std::string m = text;
  m.resize(26, ' ');
  return m;
}

// Builds a draft with one line that takes the whole amount. The amount is positive in both
// directions, and the reference decides which way it goes: check 101 takes 10000 off CHECKING in
// T1, while reference -2 adds 200000 in T2. Reference 0 is a payment without a check number, as in
// T5.
Draft Single(int reg, int month, Int date, Int reference, double amount, int account, std::vector<std::string> memos = {},
             int status = 4, int payee = 0) {
  Draft d;
  d.register_account = reg;
  d.month = month;
  d.date = date;
  d.reference = reference;
  d.status = status;
  d.payee = payee;
  d.amount = amount;
  d.lines = {DraftLine{account, amount, {}}};
  d.memos = std::move(memos);
  return d;
}

// One posting by hand: account, month, stored amount.
using Effects = std::vector<std::tuple<int, int, double>>;

// One transaction in two forms: the draft handed to the writer, and the postings expected from it,
// written out by hand so that they do not depend on the code under test. The text names the entry
// in failure messages.
struct Entry {
  const char* what;
  Draft draft;
  Effects effects;
};

// The household's transactions, in the order they are entered, with what
// each one posts worked out from the rules (a payment takes its amount off
// the register account, a deposit adds it; the other side the other way).
const std::vector<Entry>& Household() {
  // Built once and shared. Other tests pick entries by position and expect fixed record numbers,
  // so Household()[2] is T3 and lands in record 3. A new entry anywhere but at the end would shift
  // records, batches and memo numbers throughout the tests.
  static const std::vector<Entry> entries = [] {
    std::vector<Entry> e;
    e.push_back({"T1 check 101 CITY POWER 100.00 to UTILITIES",
                 Single(kChecking, 1, Date(1, 5), 101, 10000, kUtilities, {}, 4, kPower),
                 {{kChecking, 1, -10000}, {kUtilities, 1, 10000}}});
    e.push_back({"T2 deposit 2,000.00 from SALARY", Single(kChecking, 1, Date(1, 15), -2, 200000, kSalary, {}, 2),
                 {{kChecking, 1, 200000}, {kSalary, 1, -200000}}});
    // Single gives one line of 15000 to FOOD, which is then replaced by two. The lines must add up
    // to the amount, 12000 + 3000 = 15000, or the writer refuses the draft.
    Draft split = Single(kChecking, 1, Date(1, 20), 102, 15000, kFood);
    split.lines = {DraftLine{kFood, 12000, {"GROCERIES"}}, DraftLine{kUtilities, 3000, {"WATER"}}};
    split.memos = {"CORNER MARKET"};
    e.push_back({"T3 check 102 150.00 split FOOD 120.00 and UTILITIES 30.00 with memos", split,
                 {{kChecking, 1, -15000}, {kFood, 1, 12000}, {kUtilities, 1, 3000}}});
    e.push_back({"T4 check 103 300.00, a transfer to SAVINGS", Single(kChecking, 1, Date(1, 22), 103, 30000, kSavings),
                 {{kChecking, 1, -30000}, {kSavings, 1, 30000}}});
    e.push_back({"T5 VISA CARD charge 45.00 to FOOD with a memo",
                 Single(kVisa, 1, Date(1, 23), 0, 4500, kFood, {"LUNCH"}),
                 {{kVisa, 1, -4500}, {kFood, 1, 4500}}});
    // The one entry that posts straight to equity. SAVINGS rises by 25000 and equity falls by
    // 25000, so the stored net worth, -(sum) - equity, moves by -25000 + 25000 = 0.
    e.push_back({"T6 SAVINGS deposit 250.00 from OWNERS EQUITY", Single(kSavings, 1, Date(1, 24), -2, 25000, kEquity),
                 {{kSavings, 1, 25000}, {kEquity, 1, -25000}}});
    e.push_back({"T7 February check 104 80.00 to FOOD", Single(kChecking, 2, Date(2, 3), 104, 8000, kFood),
                 {{kChecking, 2, -8000}, {kFood, 2, 8000}}});
    // Dated January but entered after a February check, so its amount has to reach the February
    // balance as well, and it cannot join the batch that was written last.
    e.push_back({"T8 January deposit #1 60.00 from GIFTS, after February",
                 Single(kChecking, 1, Date(1, 30), -3, 6000, kGifts), {{kChecking, 1, 6000}, {kGifts, 1, -6000}}});
    return e;
  }();
  return entries;
}

// The month-end balances the postings give: the starting balance plus
// every posting of a month up to month j. And the two totals records as
// the file test reads them: net income 9999 = minus the income-statement
// accounts; net worth 19999 read negated, plus equity read negated, = the
// balance-sheet accounts but equity. So stored: NW = -(sum) - equity.
struct Book {
  // Keyed by account index. Position 0 of the figures is the starting balance and positions 1 to
  // 12 are the month-end balances, in cents with the stored sign.
  std::map<int, Figures> accounts;
  Figures net_income{}, net_worth{};
};

// Works out the whole set of balances from the postings alone, without calling the books code. The
// totals are derived last, because they need the finished account balances.
Book Expected(const std::vector<Effects>& postings) {
  Book b;
  for (int index = kEquity; index <= kUtilities; ++index) {
    Figures f{};
    const double start = kStart.count(index) ? kStart.at(index) : 0.0;
    for (int j = 0; j <= 12; ++j) f[static_cast<size_t>(j)] = kIncomeStatement.count(index) && j == 0 ? 0.0 : start;
    b.accounts[index] = f;
  }
  // A month-end balance includes everything before it, so a posting changes its own month and each
  // later one. T7's -8000 in month 2 leaves CHECKING at 251000 in January and gives 243000 from
  // February to December.
  for (const Effects& effects : postings)
    for (const auto& [index, month, amount] : effects)
      for (int j = month; j <= 12; ++j) b.accounts[index][static_cast<size_t>(j)] += amount;
  b.net_income[0] = kPriorNetIncome;
  for (int j = 0; j <= 12; ++j) {
    double sum = 0;
    for (const auto& [index, f] : b.accounts) {
      // Income is stored negative and expense positive, so subtracting both gives a positive net
      // income when more came in than went out. Month 0 is left out because it already holds the
      // prior years' figure.
      if (kIncomeStatement.count(index) && j >= 1) b.net_income[static_cast<size_t>(j)] -= f[static_cast<size_t>(j)];
      if (!kIncomeStatement.count(index) && index != kEquity) sum += f[static_cast<size_t>(j)];
    }
    b.net_worth[static_cast<size_t>(j)] = -sum - b.accounts[kEquity][static_cast<size_t>(j)];
  }
  return b;
}

// Positions count from 0 and so are one below the record numbers: AllBut({4}) leaves out T5. The
// extra postings stand for what a replacement or a further entry posts instead.
std::vector<Effects> AllBut(std::set<size_t> left_out, const std::vector<Effects>& extra = {}) {
  std::vector<Effects> out;
  for (size_t i = 0; i < Household().size(); ++i)
    if (!left_out.count(i)) out.push_back(Household()[i].effects);
  out.insert(out.end(), extra.begin(), extra.end());
  return out;
}

// Compares the stored records with the worked-out book month by month. The figures are whole
// cents, which a double holds exactly at this size, so plain equality is right.
void ExpectFigures(const Machine& m, const Book& want, const std::string& what) {
  for (const auto& [index, f] : want.accounts) {
    const files::AccountRecord a = m.Account(index);
    for (int j = kIncomeStatement.count(index) ? 1 : 0; j <= 12; ++j)
      EXPECT_EQ(a.balance[static_cast<size_t>(j)], f[static_cast<size_t>(j)])
          << what << ": account " << index << " month " << j;
  }
  const files::AccountRecord ni = m.Account(files::kNetIncomeIndex), nw = m.Account(files::kNetWorthIndex);
  for (size_t j = 0; j <= 12; ++j) {
    EXPECT_EQ(ni.balance[j], want.net_income[j]) << what << ": net income month " << j;
    EXPECT_EQ(nw.balance[j], want.net_worth[j]) << what << ": net worth month " << j;
  }
}

// fileutil's own test finds the totals correct, and the trial balance of
// several ranges is in balance: no "*" and no note.
void ExpectConsistent(Machine& m, const std::string& what) {
  ASSERT_TRUE(fileutil::NetWorthTest(m.s(), "Net Worth, Net Income & Budget ")) << what;
  EXPECT_EQ(m.TextAt(22, 10, 61), "Net Worth, Net Income & Budget   were tested and are correct.") << what;
  m.files().CloseAll();
  // The ranges cover single months, ranges starting in month 1 and later, and the full year. The
  // household posts in months 1 and 2 only, so 5 to 7 is a range with balances but no activity of
  // its own.
  for (const auto& [first, last] : std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {1, 2}, {1, 12}, {2, 12}, {5, 7}}) {
    report::Report r(m.s(), report::ReportOptions{false, report::PageLinePlace::kColumn37, false});
    const books::Books b = books::LoadBooks(m.s());
    trialrpt::BuildTrialHeadings(m.s(), r, first, last);
    // A report left over from an earlier range must not be read as the result of this one. It is
    // removed again after reading, so it does not turn up in a later snapshot either.
    std::filesystem::remove(m.DataDir() / "TEST.PRN");
    m.state().OutputDevice = report::device::kDisk;
    m.state().DiskReportFile = "B:TEST.";
    r.PrepareDevice();
    r.AutoReport = report::AutoRun::kRunning;
    // Starts as true so that the check below fails if the report body is never run.
    bool out = true;
    report::RunReport(r, 80, [&] {
      out = trialrpt::PrintTrialBalance(m.s(), r, b, books::ScanActivity(b, {first, last}), first, last);
    });
    const std::vector<std::string> lines = CrLfLines(ReadBytes(m.DataDir() / "TEST.PRN"), false);
    // Without this line in the report, the search for "*" and "Out of Balance" would also pass on
    // an empty or broken-off printout.
    ASSERT_FALSE(LineStarting(lines, "TOTAL NET WORTH(-)").empty()) << what;
    EXPECT_FALSE(out) << what << ": months " << first << ".." << last;
    for (const std::string& l : lines) {
      EXPECT_EQ(l.find('*'), std::string::npos) << what << ": months " << first << ".." << last << ": " << l;
      EXPECT_EQ(l.find("Out of Balance"), std::string::npos) << what;
    }
    std::filesystem::remove(m.DataDir() / "TEST.PRN");
  }
}

// The same test run as the user runs it: fileutil started from the master
// menu, Test & Correct Files, Net Worth, Net Income & Budget. The diskette
// is not changed by it.
void ExpectTheModuleFindsItCorrect(Machine& m, const std::string& what) {
  ModuleRegistry registry;
  SharedState& st = m.state();
  registry.Add(st.ModuleTable[entry::kFileUtil], &fileutil::FileUtil);
  registry.Add(st.ModuleTable[entry::kMainMenu], [](Session&) { throw RunEnd{42}; });
  m.InstallProgram(entry::kFileUtil);
  m.InstallProgram(entry::kMainMenu);
  st.ItemCaption = "Reconfigure Your System";
  st.MenuPath = "CB";
  m.files().CloseAll();
  // Taken after the programs are installed and the files are closed, so that a difference at the
  // end can only come from the module's own run.
  const Files before = m.Snapshot();
  screen::PrintAt(m.s(), 22, 1, std::string(79, ' '));  // no earlier answer left on view
  m.keys().Type("D{Enter}A{Enter}");
  EXPECT_TRUE(HeadlessSession::RunUntilIdle([&] { RunInProcess(m.s(), registry, entry::kFileUtil); })) << what;
  m.files().CloseAll();
  EXPECT_EQ(m.TextAt(22, 10, 61), "Net Worth, Net Income & Budget   were tested and are correct.") << what;
  EXPECT_EQ(m.Snapshot(), before) << what;
}

files::TransactionRecord Txn(int reg, Int date, Int reference, int status, int payee, Int link, int account,
                             double amount) {
  files::TransactionRecord t;
  t.register_account = reg;
  t.date = date;
  t.reference = reference;
  // Status and payee share one word: status 4 with payee 1 is stored as 4 * 1024 + 1 = 4097. Payee
  // numbers must stay below 1024 or they would spill into the status.
  t.status_payee = static_cast<Int>(status * 1024 + payee);
  t.link = link;
  t.account = account;
  t.amount = amount;
  return t;
}

// On a new diskette the eight entries take records 1 to 8 in this order, and the tests that change
// them rely on those numbers.
void EnterHousehold(Machine& m) {
  for (const Entry& e : Household()) books::Append(m.s(), e.draft);
}

// The rule on records held in memory: the cases a reader could get wrong.
TEST(PostingRule, WhatAStoredTransactionPosts) {
  // Element 0 of the record lists is a blank filler, so that a record number can be used as the
  // index. A link has the same meaning in transactions, distributions and memos: positive names a
  // distribution, negative names a memo, and 0 ends the chain.
  books::Books b;
  // DIS 1 (FOOD 120.00) -> MEM 1 -> DIS 2 (UTILITIES 30.00); MEM 2 alone.
  b.distributions = {files::DistributionRecord{}, {-1, kFood, 12000}, {0, kUtilities, 3000}};
  b.memos = {files::MemoRecord{}, {2, Memo26("GROCERIES")}, {0, Memo26("ALONE")}};
  struct Case {
    const char* what;
    files::TransactionRecord t;
    std::vector<books::Effect> effects;
  };
  // Two cases worth tracing: link -1 goes to MEM 1, whose link 2 leads to DIS 2, so only the 3000
  // for UTILITIES is posted and GIFTS is ignored. Link -2 goes to MEM 2, which ends the chain
  // without meeting a distribution, so the transaction's own account takes the whole amount.
  const std::vector<Case> cases = {
      {"a check", Txn(kChecking, 0, 101, 4, 0, 0, kFood, 500), {{kChecking, -500}, {kFood, 500}}},
      {"a deposit", Txn(kChecking, 0, -2, 2, 0, 0, kSalary, 700), {{kChecking, 700}, {kSalary, -700}}},
      {"a deposit to its own register", Txn(kChecking, 0, -2, 2, 0, 0, kChecking, 700), {{kChecking, 700}}},
      {"a split", Txn(kChecking, 0, 102, 4, 0, 1, kChecking, 15000),
       {{kChecking, -15000}, {kFood, 12000}, {kUtilities, 3000}}},
      {"a split behind a memo (its account byte not used)", Txn(kChecking, 0, 102, 4, 0, -1, kGifts, 3000),
       {{kChecking, -3000}, {kUtilities, 3000}}},
      {"one distribution with a memo", Txn(kChecking, 0, 0, 4, 0, -2, kFood, 900), {{kChecking, -900}, {kFood, 900}}},
      {"the link marker", Txn(kChecking, 0, 0, 4, 0, files::kLinkMarker, kFood, 900), {{kChecking, -900}, {kFood, 900}}},
      {"a void", Txn(kChecking, 0, 107, 1, 0, 0, kFood, 0), {{kChecking, 0}, {kFood, 0}}},
      {"a deleted transaction", Txn(kChecking, 0, 106, 0, 0, 1, kChecking, 15000), {}},
      {"a stored status of 16 reads as cleared", Txn(kChecking, 0, 103, 16, 0, 0, kFood, 100),
       {{kChecking, -100}, {kFood, 100}}},
  };
  // The order counts here: the register account comes first, then the lines as the chain gives
  // them.
  for (const Case& c : cases) EXPECT_EQ(books::EffectsOf(b, c.t), c.effects) << c.what;
  // The one-by-one form gives the same effects (the split lines first).
  auto sorted = [](std::vector<books::Effect> e) {
    std::sort(e.begin(), e.end(), [](const books::Effect& x, const books::Effect& y) {
      return std::pair(x.account, x.amount) < std::pair(y.account, y.amount);
    });
    return e;
  };
  for (const Case& c : cases) {
    std::vector<books::Effect> one_by_one;
    books::ForEachEffect(b, c.t, [&](const books::Effect& e) { one_by_one.push_back(e); });
    EXPECT_EQ(sorted(one_by_one), sorted(c.effects)) << c.what;
  }
  // A link past the distribution records: a split with no line posts as
  // its single distribution, in both forms.
  const files::TransactionRecord past = Txn(kChecking, 0, 108, 4, 0, 9, kFood, 500);
  EXPECT_EQ(books::EffectsOf(b, past), (std::vector<books::Effect>{{kChecking, -500}, {kFood, 500}}));
  std::vector<books::Effect> past_effects;
  books::ForEachEffect(b, past, [&](const books::Effect& e) { past_effects.push_back(e); });
  EXPECT_EQ(past_effects, (std::vector<books::Effect>{{kChecking, -500}, {kFood, 500}}));

  // Drafts: a split deposit's lines are credits; a draft of status 0 posts nothing.
  Draft deposit = Single(kSavings, 1, Date(1, 2), -2, 1000, kSalary);
  deposit.lines = {DraftLine{kSalary, 600, {}}, DraftLine{kGifts, 400, {}}};
  EXPECT_EQ(books::EffectsOf(deposit), (std::vector<books::Effect>{{kSavings, 1000}, {kSalary, -600}, {kGifts, -400}}));
  deposit.status = 0;
  EXPECT_EQ(books::EffectsOf(deposit), std::vector<books::Effect>{});
}

TEST(Posting, AHouseholdMonthPostsAsWorkedOutByHand) {
  Machine m;
  // A check before the first entry, so that a failure after T1 points to the writer and not to the
  // way the diskette was made.
  ExpectConsistent(m, "the new diskette");
  // Month 0 of an income-statement account means nothing: its bytes stay.
  const std::string odd = "\x12\x34\x56\x78";
  // The balances in an account record are four bytes each, and month j starts at byte 76 + 4 * j.
  // The odd bytes go into month 0 of SALARY and must still be there after all eight appends.
  m.Poke("ACT0.DAT", (files::AccountRecordNumber(kSalary) - 1) * files::kAccountLength + 76, odd);
  for (size_t i = 0; i < Household().size(); ++i) {
    const Entry& e = Household()[i];
    // Append returns the record number it used, which is one more than the position in the list.
    EXPECT_EQ(books::Append(m.s(), e.draft), static_cast<long>(i + 1)) << e.what;
    ExpectConsistent(m, std::string("after ") + e.what);
  }

  // The figures in full, by hand (cents, stored signs).
  //   CHECKING 100000 -10000 +200000 -15000 -30000 +6000 = 251000 in Jan, -8000 in Feb
  //   SAVINGS 50000 +30000 +25000; VISA -20000 -4500; equity -25000
  //   SALARY -200000, GIFTS -6000, FOOD 12000 + 4500 (+8000 Feb), UTILITIES 10000 + 3000
  //   net income 9999: Jan -(-200000 - 6000 + 16500 + 13000) = 176500, Feb on 168500
  //   net worth 19999: -(sum) - equity: start -130000, Jan -(331500) + 25000 = -306500,
  //   Feb on -(323500) + 25000 = -298500
  const Book want = Expected(AllBut({}));
  // Nothing is posted after February, so months 2 to 12 share one figure.
  const auto month = [](double start, double jan, double feb) {
    Figures f{};
    f[0] = start;
    f[1] = jan;
    for (size_t j = 2; j <= 12; ++j) f[j] = feb;
    return f;
  };
  // This holds Expected itself against the hand-made figures, before the files are compared with
  // it. A mistake shared by Expected and the writer would otherwise go unnoticed, here and in the
  // tests that rely on Expected.
  EXPECT_EQ(want.accounts.at(kChecking), month(100000, 251000, 243000));
  EXPECT_EQ(want.accounts.at(kSavings), month(50000, 105000, 105000));
  EXPECT_EQ(want.accounts.at(kVisa), month(-20000, -24500, -24500));
  EXPECT_EQ(want.accounts.at(kEquity), month(0, -25000, -25000));
  EXPECT_EQ(want.accounts.at(kSalary), month(0, -200000, -200000));
  EXPECT_EQ(want.accounts.at(kGifts), month(0, -6000, -6000));
  EXPECT_EQ(want.accounts.at(kFood), month(0, 16500, 24500));
  EXPECT_EQ(want.accounts.at(kUtilities), month(0, 13000, 13000));
  EXPECT_EQ(want.net_income, month(12345, 176500, 168500));
  EXPECT_EQ(want.net_worth, month(-130000, -306500, -298500));
  ExpectFigures(m, want, "the household");

  // The records. T3's chain: DIS 1 FOOD -> MEM 1 -> DIS 2 UTILITIES ->
  // MEM 2 -> MEM 3 (its own memo last); T5's memo is MEM 4.
  const std::vector<files::TransactionRecord> trn = {
      Txn(kChecking, Date(1, 5), 101, 4, kPower, 0, kUtilities, 10000),
      Txn(kChecking, Date(1, 15), -2, 2, 0, 0, kSalary, 200000),
      Txn(kChecking, Date(1, 20), 102, 4, 0, 1, kChecking, 15000),
      Txn(kChecking, Date(1, 22), 103, 4, 0, 0, kSavings, 30000),
      Txn(kVisa, Date(1, 23), 0, 4, 0, -4, kFood, 4500),
      Txn(kSavings, Date(1, 24), -2, 4, 0, 0, kEquity, 25000),
      Txn(kChecking, Date(2, 3), 104, 4, 0, 0, kFood, 8000),
      Txn(kChecking, Date(1, 30), -3, 4, 0, 0, kGifts, 6000)};
  for (size_t i = 0; i < trn.size(); ++i) EXPECT_EQ(m.Transaction(static_cast<long>(i + 1)), trn[i]) << "record " << i + 1;
  // The record after the last one is still blank, so the writer did not run past its eight
  // entries.
  EXPECT_EQ(m.Transaction(9), files::TransactionRecord{});
  EXPECT_EQ(m.Distribution(1), (files::DistributionRecord{-1, kFood, 12000}));
  EXPECT_EQ(m.Distribution(2), (files::DistributionRecord{-2, kUtilities, 3000}));
  EXPECT_EQ(m.Memo(1), (files::MemoRecord{2, Memo26("GROCERIES")}));
  EXPECT_EQ(m.Memo(2), (files::MemoRecord{-3, Memo26("WATER")}));
  EXPECT_EQ(m.Memo(3), (files::MemoRecord{0, Memo26("CORNER MARKET")}));
  EXPECT_EQ(m.Memo(4), (files::MemoRecord{0, Memo26("LUNCH")}));
  // Batches: CHECKING Jan (4), VISA Jan, SAVINGS Jan, CHECKING Feb, and
  // CHECKING Jan again (the last batch was February's).
  EXPECT_EQ(m.Batch(1), (files::BatchRecord{1, kChecking, 4, 4}));
  EXPECT_EQ(m.Batch(2), (files::BatchRecord{1, kVisa, 1, 1}));
  EXPECT_EQ(m.Batch(3), (files::BatchRecord{1, kSavings, 1, 1}));
  EXPECT_EQ(m.Batch(4), (files::BatchRecord{2, kChecking, 1, 1}));
  EXPECT_EQ(m.Batch(5), (files::BatchRecord{1, kChecking, 1, 1}));
  EXPECT_EQ(m.Batch(6), files::BatchRecord{});
  // Words 5 to 8 are the next free transaction, distribution, memo and batch: 8, 2, 4 and 5 are in
  // use, which gives 9, 3, 5 and 6. Words 9 to 14 are the capacities from the book description:
  // 12, 6, 8, 8, 5 and 12.
  const files::BatchHeader h = m.Header();
  const std::array<Int, 14> words = {1, 1, 1, 1, 9, 3, 5, 6, 12, 6, 8, 8, 5, 12};
  for (int w = 1; w <= 14; ++w) {
    EXPECT_EQ(h.Word(w), words[static_cast<size_t>(w - 1)]) << "header word " << w;
    // The shared state keeps its own copy of the header for the other modules, and it must move
    // together with the one in the file.
    EXPECT_EQ(m.state().BatchHeader[static_cast<size_t>(w)], words[static_cast<size_t>(w - 1)]) << "shared word " << w;
  }
  // The last check number of CHECKING; SAVINGS and VISA CARD wrote none.
  EXPECT_EQ(m.Account(kChecking).detail.word1, 104);
  EXPECT_EQ(m.Account(kSavings).detail.word1, 0);
  EXPECT_EQ(m.Account(kVisa).detail.word1, 0);
  // Postings change balances only; the budget figures beside them stay zero.
  EXPECT_EQ(m.Account(kFood).budget, Figures{});
  EXPECT_EQ(m.Peek("ACT0.DAT", (files::AccountRecordNumber(kSalary) - 1) * files::kAccountLength + 76, 4), odd);
  EXPECT_EQ(m.state().DataChanged, 1);
  for (const Entry& e : Household()) EXPECT_EQ(books::DraftProblem(books::LoadBooks(m.s()), e.draft), "") << e.what;

  ExpectTheModuleFindsItCorrect(m, "the household");

  // The export reads the same postings: nothing left unexplained, no
  // transaction out of balance, nothing skipped.
  {
    m.files().CloseAll();
    std::vector<std::string> warnings;
    const disktool::ExportBooks x = disktool::ReadExportBooks(m.DataDir(), "", "", warnings);
    EXPECT_EQ(warnings, std::vector<std::string>{});
    size_t transactions = 0;
    for (const disktool::ExportEntry& e : x.entries) {
      EXPECT_NE(e.kind, disktool::EntryKind::kAdjustment) << "month " << e.month;
      if (e.kind != disktool::EntryKind::kTransaction) continue;
      ++transactions;
      // Record 3 is the split and has three postings: the register and two lines. The others have
      // the register and one account.
      EXPECT_EQ(e.postings.size(), e.record == 3 ? 3u : 2u) << "record " << e.record;
    }
    EXPECT_EQ(transactions, 8u);
  }

  // Read back: the split with its lines' memos (its own memo follows the
  // last line's and reads as that line's); the charge's memo as its own.
  const books::Books b = books::LoadBooks(m.s());
  Draft split = Household()[2].draft;
  split.lines[1].memos = {"WATER", "CORNER MARKET"};
  split.memos = {};
  EXPECT_EQ(books::DraftOf(b, 3), split);
  EXPECT_EQ(books::DraftOf(b, 5), Household()[4].draft);
  EXPECT_EQ(books::DraftOf(b, 8), Household()[7].draft);
  for (long r = 1; r <= 8; ++r) {
    std::vector<books::Effect> want_effects;
    for (const auto& [index, mo, amount] : Household()[static_cast<size_t>(r - 1)].effects)
      want_effects.push_back({index, amount});
    EXPECT_EQ(books::EffectsOf(b, b.Transaction(r)), want_effects) << "record " << r;
    EXPECT_EQ(books::EffectsOf(Household()[static_cast<size_t>(r - 1)].draft), want_effects) << "draft " << r;
  }
}

// Each case starts from a fresh household and makes one change. The expected postings are those of
// a household entered that way from the start, so a trace of the old posting in any month shows up
// as a wrong balance.
TEST(Posting, ChangesUndoTheOldPostingExactly) {
  // Stays in February like the original T7, so the replacement can keep record 7 and its batch.
  Draft t7 = Single(kChecking, 2, Date(2, 4), 104, 9500, kUtilities);
  // Same content as T5 but in another month. A batch belongs to one register and one month, so
  // this one cannot stay where it is: the old record becomes deleted and the new one is added at
  // the end.
  Draft t5 = Household()[4].draft;
  t5.month = 2;
  t5.date = Date(2, 1);
  Draft t3 = Household()[2].draft;
  t3.amount = 15000;
  t3.lines = {DraftLine{kFood, 10000, {}}, DraftLine{kUtilities, 5000, {"POWER"}}};
  t3.memos = {};
  struct Case {
    // The postings say what the balances must be after the change, and the last function checks
    // the records that the balances do not show.
    const char* what;
    std::function<void(Session&)> change;
    std::vector<Effects> postings;
    std::function<void(const Machine&)> records;
  };
  const std::vector<Case> cases = {
      {"void T1", [](Session& s) { books::Void(s, 1); }, AllBut({0}),
       [](const Machine& m) {
         // A void sets the status to 1 and the amount to 0 and keeps the date, check number, payee
         // and account, so the check can still be found.
         EXPECT_EQ(m.Transaction(1), Txn(kChecking, Date(1, 5), 101, 1, kPower, 0, kUtilities, 0));
       }},
      {"void the split T3", [](Session& s) { books::Void(s, 3); }, AllBut({2}),
       [](const Machine& m) {
         // For a split the lines are set to 0 as well. The chain and its records stay in place, so
         // the next free distribution is still 3.
         EXPECT_EQ(m.Transaction(3), Txn(kChecking, Date(1, 20), 102, 1, 0, 1, kChecking, 0));
         EXPECT_EQ(m.Distribution(1), (files::DistributionRecord{-1, kFood, 0}));
         EXPECT_EQ(m.Distribution(2), (files::DistributionRecord{-2, kUtilities, 0}));
         EXPECT_EQ(m.Header().Word(6), 3);
       }},
      {"delete T6, the equity posting", [](Session& s) { books::Delete(s, 6); }, AllBut({5}),
       [](const Machine& m) { EXPECT_EQ(m.Transaction(6), Txn(kSavings, Date(1, 24), -2, 0, 0, 0, kEquity, 25000)); }},
      {"delete T5, the charge with a memo", [](Session& s) { books::Delete(s, 5); }, AllBut({4}),
       [](const Machine& m) {
         // Unlike a void, a delete changes the status alone. Amount, link and memo remain in the
         // files, and status 0 is what keeps the record from posting.
         EXPECT_EQ(m.Transaction(5), Txn(kVisa, Date(1, 23), 0, 0, 0, -4, kFood, 4500));
         EXPECT_EQ(m.Memo(4), (files::MemoRecord{0, Memo26("LUNCH")}));
       }},
      {"replace T7 in its month: 95.00 to UTILITIES", [t7](Session& s) { EXPECT_EQ(books::Replace(s, 7, t7), 7); },
       AllBut({6}, {{{kChecking, 2, -9500}, {kUtilities, 2, 9500}}}),
       [](const Machine& m) {
         // A replacement within the month overwrites the record, so neither the next free
         // transaction nor the batch count moves.
         EXPECT_EQ(m.Transaction(7), Txn(kChecking, Date(2, 4), 104, 4, 0, 0, kUtilities, 9500));
         EXPECT_EQ(m.Header().Word(5), 9);
         EXPECT_EQ(m.Batch(4), (files::BatchRecord{2, kChecking, 1, 1}));
       }},
      {"replace T5 into February", [t5](Session& s) { EXPECT_EQ(books::Replace(s, 5, t5), 9); },
       AllBut({4}, {{{kVisa, 2, -4500}, {kFood, 2, 4500}}}),
       [](const Machine& m) {
         EXPECT_EQ(m.Transaction(5).Status().status, 0);
         // The memo is written again as MEM 5 for the new record, while the deleted one keeps its
         // link to MEM 4. One transaction, one memo and one batch are taken, so header words 5 to
         // 8 go from 9, 3, 5, 6 to 10, 3, 6, 7.
         EXPECT_EQ(m.Transaction(9), Txn(kVisa, Date(2, 1), 0, 4, 0, -5, kFood, 4500));
         EXPECT_EQ(m.Memo(5), (files::MemoRecord{0, Memo26("LUNCH")}));
         EXPECT_EQ(m.Batch(6), (files::BatchRecord{2, kVisa, 1, 1}));
         const files::BatchHeader h = m.Header();
         EXPECT_EQ(std::make_tuple(h.Word(5), h.Word(6), h.Word(7), h.Word(8)), std::make_tuple(10, 3, 6, 7));
         EXPECT_EQ(m.state().BatchHeader[8], 7);
       }},
      {"replace the split T3 by other lines", [t3](Session& s) { EXPECT_EQ(books::Replace(s, 3, t3), 3); },
       AllBut({2}, {{{kChecking, 1, -15000}, {kFood, 1, 10000}, {kUtilities, 1, 5000}}}),
       [](const Machine& m) {
         // The new lines get new records, DIS 3 -> DIS 4 -> MEM 5, and the transaction now links
         // to DIS 3. The old chain is not used again.
         EXPECT_EQ(m.Transaction(3), Txn(kChecking, Date(1, 20), 102, 4, 0, 3, kChecking, 15000));
         EXPECT_EQ(m.Distribution(3), (files::DistributionRecord{4, kFood, 10000}));
         EXPECT_EQ(m.Distribution(4), (files::DistributionRecord{-5, kUtilities, 5000}));
         EXPECT_EQ(m.Memo(5), (files::MemoRecord{0, Memo26("POWER")}));
       }},
      {"replace T2 by the same draft with status T", [](Session& s) {
         // Only the status differs, from 2 to 6. Both post in the same way, so undoing the old
         // posting and making the new one must cancel out to the cent.
         Draft d = Household()[1].draft;
         d.status = 6;
         EXPECT_EQ(books::Replace(s, 2, d), 2);
       },
       AllBut({}),
       [](const Machine& m) {
         EXPECT_EQ(m.Transaction(2), Txn(kChecking, Date(1, 15), -2, 6, 0, 0, kSalary, 200000));
         EXPECT_EQ(m.Header().Word(5), 9);
       }},
      {"a lower check number leaves the last one", [](Session& s) {
         EXPECT_EQ(books::Append(s, Single(kChecking, 2, Date(2, 9), 99, 1000, kFood)), 9);
       },
       AllBut({}, {{{kChecking, 2, -1000}, {kFood, 2, 1000}}}),
       [](const Machine& m) {
         // The account keeps the highest check number so far. Check 99 is below 104 and does not
         // replace it.
         EXPECT_EQ(m.Account(kChecking).detail.word1, 104);
         // February already has batch 4 for CHECKING, but only the last batch can take another
         // transaction. That is batch 5, for January, so a sixth one is started.
         EXPECT_EQ(m.Batch(6), (files::BatchRecord{2, kChecking, 1, 1}));
       }},
      {"a posting to the equity account while it is not listed", [](Session& s) {
         // The list begins with its count, 7, followed by the accounts without equity. The posting
         // must still be accepted, although the refusal test turns away another account that is
         // not in the index.
         files::SaveIndexList(s, entry::kAccountIndex, {7, kChecking, kFood, kGifts, kSalary, kSavings, kUtilities, kVisa});
         EXPECT_EQ(books::Append(s, Single(kSavings, 2, Date(2, 9), -2, 1000, kEquity)), 9);
       },
       AllBut({}, {{{kSavings, 2, 1000}, {kEquity, 2, -1000}}}), [](const Machine&) {}},
      {"clear T1 and T7", [](Session& s) { books::SetStatuses(s, {{1, 2}, {7, 2}}); }, AllBut({}),
       [](const Machine& m) {
         // SetStatuses takes pairs of record number and new status. Going from 4 to 2 changes
         // nothing in the postings, so the full household is expected.
         EXPECT_EQ(m.Transaction(1), Txn(kChecking, Date(1, 5), 101, 2, kPower, 0, kUtilities, 10000));
         EXPECT_EQ(m.Transaction(7).Status().status, 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine m;
    EnterHousehold(m);
    c.change(m.s());
    // The figures are checked before ExpectConsistent, because the file test run there would
    // correct wrong totals in the files.
    ExpectFigures(m, Expected(c.postings), c.what);
    c.records(m);
    ExpectConsistent(m, c.what);
  }
}

TEST(Posting, RefusalsWriteNothing) {
  Draft split = Household()[2].draft;
  Draft wrong_sum = split;
  // 12000 + 2900 is 14900, which is 100 short of the amount of 15000.
  wrong_sum.lines[1].amount = 2900;
  struct Case {
    const char* what;
    std::function<void(Machine&)> prepare;
    std::function<void(Session&)> writer;
    std::string message;  // a part of it
  };
  const auto append = [](Draft d) { return [d](Session& s) { books::Append(s, d); }; };
  // A valid draft that the cases below spoil in one way each. It is for February while the last
  // batch is for January, so it also needs a new batch.
  const Draft check = Single(kChecking, 2, Date(2, 9), 105, 1000, kFood);
  // Copies the valid draft and lets the caller change it, so that the refusal has a single
  // possible cause.
  const auto with = [&](std::function<void(Draft&)> f) {
    Draft d = check;
    f(d);
    return d;
  };
  // Each full file is just too small for what the household leaves free: the split needs DIS 3 and
  // 4 with room for 3, and MEM 5 to 7 with room for 5. In the balance case the amount itself fits;
  // CHECKING stands at 243000 in March, so the deposit takes it to 2147483648, one cent too many.
  // Account 9 is the first slot not in use.
  const std::vector<Case> cases = {
      {"transactions full", [](Machine& m) { m.SetHeaderWord(9, 8); }, append(check), "TRN0.DAT is full - use Change File Sizes"},
      {"distributions full", [](Machine& m) { m.SetHeaderWord(10, 3); }, append(split), "DIS0.DAT is full - use Change File Sizes"},
      {"memos full", [](Machine& m) { m.SetHeaderWord(11, 5); }, append(split), "MEM0.DAT is full - use Change File Sizes"},
      {"batches full (a February check after January's batch needs a new one)",
       [](Machine& m) { m.SetHeaderWord(12, 5); }, append(check), "BAT0.IDX is full - use Change File Sizes"},
      {"a balance beyond 4 bytes", {}, append(Single(kChecking, 3, Date(3, 1), -2, 2147483647.0 - 243000 + 1, kSalary)),
       "does not fit"},
      {"an amount beyond 4 bytes", {}, append(with([](Draft& d) { d.amount = d.lines[0].amount = 2147483648.0; })),
       "does not fit"},
      {"status 0", {}, append(with([](Draft& d) { d.status = 0; })), "Status"},
      {"status 16", {}, append(with([](Draft& d) { d.status = 16; })), "Status"},
      {"payee 1000", {}, append(with([](Draft& d) { d.payee = 1000; })), "Payee"},
      {"a blank account slot", {}, append(with([](Draft& d) { d.lines[0].account = 9; })), "not on file"},
      {"the net-worth record as an account", {}, append(with([](Draft& d) { d.lines[0].account = 0; })), "not on file"},
      {"an account left out of the chart", [](Machine& m) { m.LeaveOutOfChart(kFood); }, append(check),
       "not on file"},
      {"an account not in the account index", [](Machine& m) { m.Poke("IAC0.IDX", 0, "\x06\x00"); },
       append(with([](Draft& d) { d.lines[0].account = kUtilities; })), "not on file"},
      {"no date", {}, append(with([](Draft& d) { d.date = 0; })), "Date"},
      {"reference -1", {}, append(with([](Draft& d) { d.reference = -1; })), "Reference"},
      {"a split that does not add up", {}, append(wrong_sum), "does not add up"},
      {"a single distribution to its own register", {}, append(with([](Draft& d) { d.lines[0].account = kChecking; })),
       "register account itself"},
      {"a replace with a bad draft", {}, [wrong_sum](Session& s) { books::Replace(s, 3, wrong_sum); }, "does not add up"},
      {"a void of a record not in use", {}, [](Session& s) { books::Void(s, 9); }, "not a transaction"},
      {"a status for a deleted transaction", [](Machine& m) { books::Delete(m.s(), 6); },
       [](Session& s) { books::SetStatuses(s, {{6, 2}}); }, "deleted"},
      {"a status 16 while reconciling", {}, [](Session& s) { books::SetStatuses(s, {{1, 2}, {2, 16}}); }, "Status"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine m;
    EnterHousehold(m);
    if (c.prepare) c.prepare(m);
    m.files().CloseAll();
    // Taken after the preparation, so that the lowered capacity, the changed chart or the deleted
    // record is not counted as something the writer wrote.
    const Files before = m.Snapshot();
    try {
      c.writer(m.s());
      ADD_FAILURE() << "not refused";
    } catch (const PostingRefused& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    m.files().CloseAll();
    // Nothing may be written before the whole request is checked. In the reconciling case the
    // first pair, {1, 2}, is valid, and it must not reach the file when the second is refused.
    EXPECT_EQ(m.Snapshot(), before);
  }
}

TEST(Posting, TotalsBeyondFourBytesTakeOverflowMultipliers) {
  Machine m;
  // 15,000,000.00 from SALARY into CHECKING and from GIFTS into SAVINGS:
  // net income 3,000,000,000 cents from January = 1 x 2100000999 + 899999001;
  // net worth -(130000 + 3,000,000,000) = -1 x 2100000999 - 900129001.
  books::Append(m.s(), Single(kChecking, 1, Date(1, 2), -2, 1500000000, kSalary));
  // CHECKING comes to 1500100000 and SAVINGS to 1500050000, which both still fit in four bytes.
  // Only the two totals, which add them together, go beyond.
  books::Append(m.s(), Single(kSavings, 1, Date(1, 2), -2, 1500000000, kGifts));
  const std::string ni = m.Record("ACT0.DAT", 1, files::kAccountLength);
  const std::string nw = m.Record("ACT0.DAT", 2, files::kAccountLength);
  // A "/" in byte 2 marks a record that has multipliers. Byte 3 + j holds the one for month j, and
  // the true figure is the multiplier times 2100000999 plus the stored amount.
  EXPECT_EQ(ni[2], '/');
  EXPECT_EQ(nw[2], '/');
  EXPECT_EQ(static_cast<uint8_t>(ni[3]), 0) << "month 0 needs no multiplier";
  EXPECT_EQ(static_cast<uint8_t>(nw[3]), 0);
  EXPECT_EQ(files::GetAmount(ni, 76), kPriorNetIncome);
  EXPECT_EQ(files::GetAmount(nw, 76), -130000);
  for (int j = 1; j <= 12; ++j) {
    EXPECT_EQ(static_cast<uint8_t>(ni[static_cast<size_t>(3 + j)]), 1) << j;
    EXPECT_EQ(files::GetAmount(ni, static_cast<size_t>(76 + 4 * j)), 899999001) << j;
    // 129 is 128 + 1: the high bit makes the multiplier negative. The net worth reads as
    // -2100000999 - 900129001 = -3000130000.
    EXPECT_EQ(static_cast<uint8_t>(nw[static_cast<size_t>(3 + j)]), 129) << j;
    EXPECT_EQ(files::GetAmount(nw, static_cast<size_t>(76 + 4 * j)), -900129001) << j;
  }
  ExpectConsistent(m, "totals with multipliers");
  ExpectTheModuleFindsItCorrect(m, "totals with multipliers");
  // Taking one back brings the figures under the unit: the bytes go to 0.
  books::Delete(m.s(), 2);
  const std::string ni2 = m.Record("ACT0.DAT", 1, files::kAccountLength);
  // Byte 4 and offset 80 belong to January. Without the GIFTS deposit, net income is 1500000000,
  // below 2100000999, so it is stored plainly again.
  EXPECT_EQ(static_cast<uint8_t>(ni2[4]), 0);
  EXPECT_EQ(files::GetAmount(ni2, 80), 1500000000);
  ExpectConsistent(m, "one taken back");
}

// The totals records are kept by the sign rule of their own account
// numbers: with a net-income record numbered as a liability (read negated),
// a net-worth record and an equity account numbered as assets (read as
// stored), fileutil's test still finds every posting's totals correct.
TEST(Posting, TotalsFollowTheSignsOfTheirOwnNumbers) {
  Machine m;
  // The account number is the first word of an account record, so only that word is overwritten.
  // The balances keep the signs of the old numbers for the moment.
  for (const auto& [index, number] : std::vector<std::pair<int, int>>{
           {files::kNetIncomeIndex, 19997}, {files::kNetWorthIndex, 9998}, {kEquity, 9000}}) {
    std::string word(2, '\0');
    files::PutWord(word, 0, number);
    m.Poke("ACT0.DAT", (files::AccountRecordNumber(index) - 1) * files::kAccountLength, word);
  }
  // The test first puts the totals right for these signs.
  ASSERT_TRUE(fileutil::NetWorthTest(m.s(), "Net Worth, Net Income & Budget "));
  EXPECT_EQ(m.TextAt(22, 10, 67), "Net Worth, Net Income & Budget   were tested and were corrected!(*)");
  m.files().CloseAll();
  for (const Entry& e : Household()) {
    books::Append(m.s(), e.draft);
    ASSERT_TRUE(fileutil::NetWorthTest(m.s(), "Net Worth, Net Income & Budget "));
    EXPECT_EQ(m.TextAt(22, 10, 61), "Net Worth, Net Income & Budget   were tested and are correct.") << e.what;
    m.files().CloseAll();
  }
  // By hand for January: net income read negated = 176500, so stored
  // -176500; net worth as stored + equity as stored = 331500 with equity
  // -25000, so stored 356500.
  EXPECT_EQ(m.Account(files::kNetIncomeIndex).balance[1], -176500);
  EXPECT_EQ(m.Account(files::kNetWorthIndex).balance[1], 356500);
  // T6 is the posting to equity, so undoing it tests the changed sign of the equity account as
  // well as that of the net worth record.
  books::Void(m.s(), 6);
  ASSERT_TRUE(fileutil::NetWorthTest(m.s(), "Net Worth, Net Income & Budget "));
  EXPECT_EQ(m.TextAt(22, 10, 61), "Net Worth, Net Income & Budget   were tested and are correct.") << "void T6";
}

// Two books hold the same: every part LoadBooks fills.
void ExpectSameBooks(const books::Books& got, const books::Books& want, const std::string& what) {
  // The sizes of the batch lists are asserted before the loop, because it uses the same index in
  // both. The first argument is what the writer left in memory and the second is what a new read
  // gives.
  EXPECT_EQ(got.header, want.header) << what;
  ASSERT_EQ(got.batches.size(), want.batches.size()) << what;
  for (size_t i = 0; i < want.batches.size(); ++i) {
    const books::Batch &g = got.batches[i], &w = want.batches[i];
    EXPECT_EQ(std::make_tuple(g.number, g.record, g.first, g.count), std::make_tuple(w.number, w.record, w.first, w.count))
        << what << ": batch " << i;
  }
  EXPECT_EQ(got.transactions, want.transactions) << what;
  EXPECT_EQ(got.distributions, want.distributions) << what;
  EXPECT_EQ(got.memos, want.memos) << what;
  EXPECT_EQ(got.memo_links, want.memo_links) << what;
  EXPECT_EQ(got.memo_text_bytes, want.memo_text_bytes) << what;
  EXPECT_EQ(got.accounts, want.accounts) << what;
  EXPECT_EQ(got.outline, want.outline) << what;
  EXPECT_EQ(got.payees, want.payees) << what;
}

// The books a writer hands back are the books read again, whatever they were
// read with: appends into a batch and into new ones, a split with memos, a
// replace in its month, one into another month and one with new lines; a
// refused save leaves them as they were.
TEST(Posting, TheBooksHandedBackAreTheBooksReadAgain) {
  Draft t5 = Household()[4].draft;
  t5.month = 2;
  t5.date = Date(2, 1);
  Draft t3 = Household()[2].draft;
  t3.lines = {DraftLine{kFood, 10000, {}}, DraftLine{kUtilities, 5000, {"POWER"}}};
  t3.memos = {};
  const Draft t7 = Single(kChecking, 2, Date(2, 4), 104, 9500, kUtilities);
  // Each set of options leaves different parts of the books unread. A writer has to update the
  // parts that were read and leave the others as a new read with the same options would.
  const std::vector<std::pair<const char*, books::LoadOptions>> reads = {
      {"everything", {}},
      {"as the entry screens read them", {.payees = true, .memo_texts_when_walked = true}},
      {"memo links only", {.memo_texts = false}},
      {"no chains", {.distributions = false}},
      {"with the kept batches", {.earlier_batches = true}},
      {"the batches only", {.batches_only = true}},
      {"the accounts only", {.transactions = false}},
  };
  for (const auto& [name, options] : reads) {
    SCOPED_TRACE(name);
    Machine m;
    // Loaded once. After this only the writers change it, so an update they miss stays visible in
    // the comparisons that follow.
    books::Books held = books::LoadBooks(m.s(), options);
    auto expect_read_again = [&](const std::string& what) {
      m.files().CloseAll();
      ExpectSameBooks(held, books::LoadBooks(m.s(), options), what);
    };
    for (const Entry& e : Household()) {
      books::Append(m.s(), e.draft, held);
      expect_read_again(e.what);
    }
    // The record numbers trace where each draft goes: 7 and 3 are overwritten in place, T5 moves
    // to another month and takes 9, and the next check is therefore 10.
    EXPECT_EQ(books::Replace(m.s(), 7, t7, held), 7);
    expect_read_again("replace T7 in its month");
    EXPECT_EQ(books::Replace(m.s(), 5, t5, held), 9);
    expect_read_again("replace T5 into February");
    EXPECT_EQ(books::Replace(m.s(), 3, t3, held), 3);
    expect_read_again("replace the split T3 by other lines");
    EXPECT_EQ(books::Append(m.s(), Single(kChecking, 2, Date(2, 9), 105, 1000, kFood), held), 10);
    expect_read_again("a check after the replaces");

    // Records 1 to 10 are in use, so with a capacity of 10 the next append has no room.
    m.SetHeaderWord(9, 10);  // TRN0.DAT full
    // A copy of the books in memory, to show that the refusal is decided before any part of them
    // is changed.
    const books::Books before = held;
    EXPECT_THROW(books::Append(m.s(), Single(kChecking, 2, Date(2, 9), 106, 1000, kFood), held), PostingRefused);
    ExpectSameBooks(held, before, "a refused save");
  }
}

// A batch holds at most 255 transactions: the 256th check of a register and
// month starts a new batch of its own.
TEST(Posting, TheTwoHundredFiftySixthTransactionStartsANewBatch) {
  std::string book(kBook);
  // The text replaced is 17 characters long, and its first occurrence is the capacity line. 300
  // leaves room for all 256 checks, where 12 would have the 13th refused.
  book.replace(book.find("transactions = 12"), 17, "transactions = 300");
  Machine m(book);
  for (int k = 1; k <= 256; ++k)
    ASSERT_EQ(books::Append(m.s(), Single(kChecking, 1, Date(1, 9), static_cast<Int>(1000 + k), 100, kFood)), k);
  // The first batch is full at 255 and check 256 stands alone in the second, although register and
  // month are the same. The next free batch is therefore 3 and the last check number 1256.
  EXPECT_EQ(m.Batch(1), (files::BatchRecord{1, kChecking, 255, 255}));
  EXPECT_EQ(m.Batch(2), (files::BatchRecord{1, kChecking, 1, 1}));
  EXPECT_EQ(m.Header().Word(5), 257);
  EXPECT_EQ(m.Header().Word(8), 3);
  EXPECT_EQ(m.Account(kChecking).detail.word1, 1256);
  ExpectFigures(m, Expected({{{kChecking, 1, -25600}, {kFood, 1, 25600}}}), "256 checks of 1.00");
  ExpectConsistent(m, "256 checks");
}

// A disk error on any operation of any file while a split is saved goes to
// the disk-error dialogue once; Retry repeats the operation and the books
// come out as without the error.
TEST(Posting, ADiskErrorOnAnyOperationIsRetriedToTheSameBooks) {
  // The split is saved after T1, so it joins a batch that exists and must update records already
  // in use.
  const Draft split = Household()[2].draft;
  const auto prepare = [](Machine& m) {
    books::Append(m.s(), Household()[0].draft);
    m.files().CloseAll();
  };
  const std::vector<std::string> names = {"ACT0.DAT", "TRN0.DAT", "DIS0.DAT", "MEM0.DAT", "BAT0.IDX", "IAC0.IDX"};
  Machine clean;
  prepare(clean);
  std::map<std::string, long> first, count;
  // The counts include the preparation, so they are noted before the save and subtracted
  // afterwards. What is left is the save's own operations, with those made by closing the files.
  for (const std::string& n : names) first[n] = clean.files().OperationCount(n);
  books::Append(clean.s(), split);
  clean.files().CloseAll();
  const Files after = clean.Snapshot();
  for (const std::string& n : names) {
    count[n] = clean.files().OperationCount(n) - first[n];
    // A file with no operations would be passed over without a word by the loops below.
    EXPECT_GT(count[n], 0) << n;
  }
  for (const std::string& n : names) {
    for (long k = 1; k <= count[n]; ++k) {
      SCOPED_TRACE(n + " operation " + std::to_string(k));
      Machine m;
      prepare(m);
      int asked = 0;
      // Takes the place of the dialogue and answers Retry. It counts the questions, as the error
      // must be shown once and not be swallowed or repeated.
      m.s().disk_error_handler = [&](Session&, const platform::FileError& e) {
        ++asked;
        EXPECT_EQ(e.code(), platform::dos_error::kWriteProtected);
        return diskerr::Answer::kRetry;
      };
      // The fault is placed by the total count of operations on the file. The preparation is the
      // same each time, so adding k to the count reached now hits the k-th operation of the save.
      m.files().InjectFault(n, m.files().OperationCount(n) + k, platform::dos_error::kWriteProtected);
      EXPECT_EQ(books::Append(m.s(), split), 2);
      // Closing comes before the checks because the chosen operation may be one that closing
      // performs.
      m.files().CloseAll();
      EXPECT_EQ(asked, 1);
      EXPECT_EQ(m.Snapshot(), after);
    }
  }
}

// Saving a split transaction stopped after every disk step, with and
// without a power cut: the next start-up leaves the diskette exactly as
// before the save or exactly as after it.
TEST(PostingCrash, SavingASplitIsAllOrNothing) {
  const Draft split = Household()[2].draft;
  const auto prepare = [](Machine& m) {
    books::Append(m.s(), Household()[0].draft);
    m.files().CloseAll();
  };
  Machine clean;
  prepare(clean);
  const Files before = clean.Snapshot();
  books::Append(clean.s(), split);
  clean.files().CloseAll();
  const Files after = clean.Snapshot();
  // If the two states were equal, the comparison after each crash could not fail and the test
  // would prove nothing.
  ASSERT_NE(before, after);
  for (bool power_cut : {false, true}) {
    bool finished = false;
    long steps = 0;
    // Each round lets one more disk step through, starting with none, until the save gets to its
    // end. The limit of 500 only stops the loop if that never happens.
    for (long n = 0; !finished && n < 500; ++n) {
      SCOPED_TRACE("crash after disk step " + std::to_string(n) + (power_cut ? " with a power cut" : ""));
      Machine m;
      prepare(m);
      m.files().CrashAfter(n, power_cut);
      try {
        books::Append(m.s(), split);
        m.files().CloseAll();
        // Reached when no crash came during the save and the closing, so n steps were enough.
        // There is nothing to recover, and the result must be the new books.
        finished = true;
        steps = n;
        EXPECT_EQ(m.Snapshot(), after);
        continue;
      } catch (const platform::SimulatedCrash&) {
      }
      const Files left = m.Snapshot();
      // The next start-up is a new machine that knows nothing of the stopped session. Its diskette
      // is made to match the one left behind: files missing there are removed and the rest are
      // overwritten.
      Machine next;
      for (const auto& e : std::filesystem::directory_iterator(next.DataDir()))
        if (!left.count(e.path().filename().string())) std::filesystem::remove(e.path());
      for (const auto& [name, bytes] : left) WriteBytes(next.DataDir() / name, bytes);
      EXPECT_NE(change::Recover(next.s(), 'B'), change::Outcome::kDamaged);
      next.files().CloseAll();
      const Files recovered = next.Snapshot();
      // Which of the two states comes back depends on how far the save got, so either is accepted.
      // A mixture of both fails.
      EXPECT_TRUE(recovered == before || recovered == after) << "neither the old nor the new books";
    }
    EXPECT_TRUE(finished);
    // Guards against a loop that ends at once because no crash was ever set off.
    EXPECT_GT(steps, 10) << "the save was stopped at many points";
  }
}

}  // namespace
}  // namespace tw::test
