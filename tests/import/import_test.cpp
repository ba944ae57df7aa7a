// tallywick-disk import over small books worked out by hand: a January
// OFX 1 download of the checking account (twice, then again with rules),
// a February OFX 2 of the savings account, a March QFX and an April CSV of
// the card; every balance and total record checked against the hand-worked
// figures, then fileutil's net-worth test and the trial balance. A second
// import of each file imports nothing. A statement that does not read, a
// rule that names no account and a full file post nothing at all.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fileutil/net_worth.h"
#include "framework/books/books.h"
#include "framework/files/encoding.h"
#include "framework/files/indexes.h"
#include "framework/import/plan.h"
#include "framework/files/records.h"
#include "framework/report/output.h"
#include "framework/text/text.h"
#include "tests/support/diskette.h"
#include "tests/support/headless_session.h"
#include "tests/support/report_lines.h"
#include "tools/disktool/cli.h"
#include "trialrpt/trial_balance.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;
using Figures = std::array<double, 13>;
using Files = std::map<std::string, std::string>;

fs::path Statements() { return fs::path(TALLYWICK_SOURCE_DIR) / "tests/import/statements"; }
std::string Statement(const char* name) { return (Statements() / name).string(); }

// Account indexes of statements/book.toml: equity 1, then in order.
constexpr int kEquity = 1, kChecking = 2, kSavings = 3, kVisa = 4, kSalary = 5, kInterest = 6, kUtilities = 7,
              kFood = 8, kBankCharges = 9, kFuel = 10;
constexpr int kCityPower = 1, kAcmePayroll = 2, kCornerMarket = 3;
constexpr int kElectronic = 10;

class Machine : public HeadlessSession {
 public:
  explicit Machine(const std::string& book = ReadBytes(Statements() / "book.toml"))
      : HeadlessSession(Options{.fill_block = FillLauncherBlock}) {
    MakeDiskette(book, DataDir(), "import");
    SharedState& st = state();
    st.TestMode = 1;
    st.MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1988";
    st.UserName = "IMPORT HOUSEHOLD";
    st.TodayDate = "Dec 31 88";
    SetCursorKeys(st);
  }

  struct Result {
    int status;
    std::string out, err;
  };
  Result Import(std::vector<std::string> args) {
    files().CloseAll();
    args.insert(args.begin(), {"import", DataDir().string()});
    std::ostringstream out, err;
    const int status = disktool::RunDiskTool(args, out, err);
    return {status, out.str(), err.str()};
  }

  Files Snapshot() const {
    Files files;
    for (const auto& e : fs::directory_iterator(DataDir())) files[e.path().filename().string()] = ReadBytes(e.path());
    return files;
  }
  books::Books Books() {
    files().CloseAll();
    books::LoadOptions o;
    o.payees = true;
    books::Books b = books::LoadBooks(session(), o);
    files().CloseAll();
    return b;
  }
};

// Figures from a starting balance and the change of each month: month j
// holds the start plus the changes of months 1..j.
Figures Running(double start, const std::map<int, double>& changes, bool income_statement = false) {
  Figures f{};
  double v = start;
  for (int j = 0; j <= 12; ++j) {
    if (changes.count(j)) v += changes.at(j);
    f[static_cast<size_t>(j)] = income_statement && j == 0 ? 0 : v;
  }
  return f;
}

// fileutil's net-worth test finds the totals correct, and the trial balance
// of several month ranges is in balance.
void ExpectConsistent(Machine& m, const std::string& what) {
  m.files().CloseAll();
  ASSERT_TRUE(fileutil::NetWorthTest(m.session(), "Net Worth, Net Income & Budget ")) << what;
  EXPECT_EQ(m.TextAt(22, 10, 61), "Net Worth, Net Income & Budget   were tested and are correct.") << what;
  m.files().CloseAll();
  for (const auto& [first, last] : std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 4}, {1, 12}}) {
    report::Report r(m.session(), report::ReportOptions{false, report::PageLinePlace::kColumn37, false});
    const books::Books b = books::LoadBooks(m.session());
    trialrpt::BuildTrialHeadings(m.session(), r, first, last);
    fs::remove(m.DataDir() / "TEST.PRN");
    m.state().OutputDevice = report::device::kDisk;
    m.state().DiskReportFile = "B:TEST.";
    r.PrepareDevice();
    r.AutoReport = report::AutoRun::kRunning;
    bool out = true;
    report::RunReport(r, 80, [&] {
      out = trialrpt::PrintTrialBalance(m.session(), r, b, books::ScanActivity(b, {first, last}), first, last);
    });
    const std::vector<std::string> lines = CrLfLines(ReadBytes(m.DataDir() / "TEST.PRN"), false);
    ASSERT_FALSE(LineStarting(lines, "TOTAL NET WORTH(-)").empty()) << what;
    EXPECT_FALSE(out) << what << ": months " << first << ".." << last;
    for (const std::string& l : lines) {
      EXPECT_EQ(l.find('*'), std::string::npos) << what << ": months " << first << ".." << last << ": " << l;
      EXPECT_EQ(l.find("Out of Balance"), std::string::npos) << what;
    }
    fs::remove(m.DataDir() / "TEST.PRN");
    m.files().CloseAll();
  }
}

std::vector<std::string> MemosOf(const books::Books& b, long record) {
  std::vector<std::string> memos;
  books::ForEachMemo(b, b.Transaction(record), [&](const files::MemoRecord& r) { memos.push_back(text::TrimRight(r.text)); });
  return memos;
}

TEST(Import, TheStatementsOfFourMonthsPostAsWorkedOutByHand) {
  Machine m;
  ExpectConsistent(m, "the new books");

  // January, CHECKING, without rules: check 101 to CITY POWER (its
  // automatic entry pays UTILITIES) and ACME PAYROLL's deposit (its last
  // transaction went to SALARY) are placed; CORNER MARKET (no entries, no
  // transaction) and SERVICE CHARGE (no payee) are skipped: status 10 + 2.
  Machine::Result r = m.Import({"--account", "checking", Statement("checking-ofx1.ofx")});
  EXPECT_EQ(r.status, 12) << r.out << r.err;
  EXPECT_NE(r.out.find("imported 2 of 4 transactions into CHECKING"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("2 without an account skipped"), std::string::npos) << r.out;
  // The same file with the checking rules: the two placed ones are
  // duplicates by their FITIDs, the other two placed by the rules.
  r = m.Import({"--account", "CHECKING", "--rules", Statement("checking.rules"), Statement("checking-ofx1.ofx")});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("imported 2 of 4 transactions into CHECKING: 2 duplicates"), std::string::npos) << r.out;
  // February, SAVINGS, OFX 2 with its rules: interest 3.75 in, 125.00 to CHECKING.
  r = m.Import({"--account", "savings", "--rules", Statement("savings.rules"), Statement("savings-ofx2.ofx")});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // March, VISA CARD, QFX with the card's rules: 35.20 FUEL, 61.10 FOOD, a credit of 15.00 to FOOD.
  r = m.Import({"--account", "visa card", "--rules", Statement("visa.rules"), Statement("visa-march.qfx")});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // April, VISA CARD, CSV: 20.00 FUEL, 30.25 FOOD, a payment of 100.00
  // from CHECKING; the line of January 1989 is outside the data year.
  r = m.Import({"--account", "visa card", "--rules", Statement("visa.rules"), Statement("visa-april.csv")});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("imported 3 of 4 transactions into VISA CARD: 0 duplicates, 1 outside the data year"),
            std::string::npos)
      << r.out;

  // Stored signs, debit positive. CHECKING: 1,000.00; January -100.00
  // +2,000.00 -45.67 -2.50 = +1,851.83 (the statement's closing balance
  // 2,851.83); February +125.00; April -100.00 (the card payment).
  // SAVINGS: 400.00; January +100.00 (the typed deposit); February +3.75
  // -125.00. VISA CARD owes 200.00: March -35.20 -61.10 +15.00 = -81.30
  // (the statement's -281.30); April -20.00 -30.25 +100.00 = +49.75.
  std::map<int, Figures> want = {
      {kEquity, Running(0, {})},
      {kChecking, Running(100000, {{1, 185183}, {2, 12500}, {4, -10000}})},
      {kSavings, Running(40000, {{1, 10000}, {2, 375 - 12500}})},
      {kVisa, Running(-20000, {{3, -8130}, {4, 4975}})},
      {kSalary, Running(0, {{1, -10000 - 200000}}, true)},
      {kInterest, Running(0, {{2, -375}}, true)},
      {kUtilities, Running(0, {{1, 10000}}, true)},
      {kFood, Running(0, {{1, 4567}, {3, 6110 - 1500}, {4, 3025}}, true)},
      {kBankCharges, Running(0, {{1, 250}}, true)},
      {kFuel, Running(0, {{3, 3520}, {4, 2000}}, true)},
  };
  const books::Books b = m.Books();
  for (const auto& [index, f] : want)
    for (size_t j = index >= kSalary ? 1 : 0; j <= 12; ++j)
      EXPECT_EQ(b.Account(index).balance[j], f[j]) << "account " << index << " month " << j;
  // The totals records as the file test reads them: net income = minus the
  // income-statement accounts; net worth = minus the balance-sheet accounts
  // but equity, less equity (0 here).
  for (size_t j = 1; j <= 12; ++j) {
    double income = 0, sheet = 0;
    for (int index : {kSalary, kInterest, kUtilities, kFood, kBankCharges, kFuel}) income += want[index][j];
    for (int index : {kChecking, kSavings, kVisa}) sheet += want[index][j];
    EXPECT_EQ(b.Account(files::kNetIncomeIndex).balance[j], -income) << "net income month " << j;
    EXPECT_EQ(b.Account(files::kNetWorthIndex).balance[j], -sheet) << "net worth month " << j;
  }
  // The month-end CHECKING balance of January is the statement's.
  EXPECT_EQ(b.Account(kChecking).balance[1], 285183);
  EXPECT_EQ(b.Account(kVisa).balance[3], -28130);

  // The records: transaction 1 is the book's own deposit; 2 and 3 the
  // first import, 4 and 5 the second, 6-7 savings, 8-10 March, 11-13 April.
  ASSERT_EQ(b.header.Word(5), 14);
  struct Want {
    long record;
    int reg;
    Int date, reference;
    int payee, account;
    double amount;
    std::vector<std::string> memos;
  };
  const std::vector<Want> records = {
      {2, kChecking, files::PackDate(1988, 1, 5), 101, kCityPower, kUtilities, 10000, {"ID 880105-1"}},
      {3, kChecking, files::PackDate(1988, 1, 15), -2, kAcmePayroll, kSalary, 200000, {"ID 880115-1"}},
      {4, kChecking, files::PackDate(1988, 1, 20), 0, kCornerMarket, kFood, 4567, {"ID 880120-1"}},
      {5, kChecking, files::PackDate(1988, 1, 31), 0, 0, kBankCharges, 250, {"SERVICE CHARGE", "ID 880131-1"}},
      {6, kSavings, files::PackDate(1988, 2, 29), -2, 0, kInterest, 375, {"INTEREST PAID", "ID SAV-0229-INT"}},
      {9, kVisa, files::PackDate(1988, 3, 5), 0, kCornerMarket, kFood, 6110, {"ID 2488301000000002"}},
      {10, kVisa, files::PackDate(1988, 3, 9), -2, 0, kFood, 1500, {"RETURNED GOODS", "ID 2488301000000003"}},
      {13, kVisa, files::PackDate(1988, 4, 9), -2, 0, kChecking, 10000, {"PAYMENT THANK YOU", "CARD PAYMENT", "ID A3"}},
  };
  for (const Want& w : records) {
    const files::TransactionRecord& t = b.Transaction(w.record);
    EXPECT_EQ(t.register_account, w.reg) << w.record;
    EXPECT_EQ(t.date, w.date) << w.record;
    EXPECT_EQ(t.reference, w.reference) << w.record;
    EXPECT_EQ(t.Status().status, kElectronic) << w.record;
    EXPECT_EQ(t.Status().payee, w.payee) << w.record;
    EXPECT_EQ(t.account, w.account) << w.record;
    EXPECT_EQ(t.amount, w.amount) << w.record;
    EXPECT_EQ(MemosOf(b, w.record), w.memos) << w.record;
  }
  // A FITID too long for a memo line is kept as its hash.
  const std::vector<std::string> transfer = MemosOf(b, 7);
  ASSERT_EQ(transfer.size(), 2u);
  EXPECT_EQ(transfer[1].substr(0, 3), "ID#");
  // The batches: one per register and month, in order of entry.
  ASSERT_EQ(b.batches.size(), 5u);
  const std::vector<std::pair<int, int>> batches = {{1, kSavings}, {1, kChecking}, {2, kSavings},
                                                    {3, kVisa},    {4, kVisa}};
  for (size_t k = 0; k < batches.size(); ++k) {
    EXPECT_EQ(b.batches[k].record.month, batches[k].first) << k;
    EXPECT_EQ(b.batches[k].record.register_account, batches[k].second) << k;
  }
  ExpectConsistent(m, "after the four statements");

  // Every file a second time: nothing new.
  const Files before = m.Snapshot();
  for (const auto& [account, rules, file] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {"CHECKING", "checking.rules", "checking-ofx1.ofx"},
           {"SAVINGS", "savings.rules", "savings-ofx2.ofx"},
           {"VISA CARD", "visa.rules", "visa-march.qfx"},
           {"VISA CARD", "visa.rules", "visa-april.csv"}}) {
    r = m.Import({"--account", account, "--rules", Statement(rules.c_str()), Statement(file.c_str())});
    EXPECT_EQ(r.status, 0) << file << r.err;
    EXPECT_NE(r.out.find("imported 0 of"), std::string::npos) << file << "\n" << r.out;
  }
  EXPECT_EQ(m.Snapshot(), before);
}

// How each line is placed, over the book: payee by the rules or by the
// bank's text (whole words from the start), account by the rules, the
// payee's automatic entries or its last transaction, each on the line's
// own side; the reference kinds; the data year; ids repeated.
TEST(Import, MatchingPayeesAndAccounts) {
  Machine m;
  files::LoadAccountList(m.session());
  files::LoadPayeeList(m.session());
  m.state().MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1988";
  const books::Books b = m.Books();
  struct Case {
    const char* what;
    import::StatementLine line;
    import::ItemState state;
    int payee, account;
    Int reference;
    const char* how;
    std::vector<std::string> memos;
  };
  auto L = [](const char* name, double cents, std::string rule_account = "", std::string rule_payee = "") {
    import::StatementLine l;
    l.year = 1988, l.month = 1, l.day = 9, l.amount = cents, l.name = name;
    l.rule_account = std::move(rule_account);
    l.rule_payee = std::move(rule_payee);
    return l;
  };
  import::StatementLine check = L("CITY POWER", -1000);
  check.check = 1234;
  import::StatementLine paid_in_with_check = L("ACME PAYROLL", 500);
  paid_in_with_check.check = 77;
  import::StatementLine next_year = L("CITY POWER", -1000);
  next_year.year = 1989;
  import::StatementLine with_id = L("CITY POWER", -1000);
  with_id.fitid = "X1";
  using S = import::ItemState;
  const std::vector<Case> cases = {
      {"a payee by its name, its automatic entry", L("CITY POWER", -1000), S::kPost, kCityPower, kUtilities, 0,
       "auto entry", {}},
      {"a payee whose name begins the bank's text", L("city power co 12", -1000), S::kPost, kCityPower, kUtilities, 0,
       "auto entry", {}},
      {"not in the middle of a word", L("CITY POWERS", -1000), S::kUnmatched, 0, 0, 0, "", {"CITY POWERS"}},
      {"a deposit by its payor's last deposit", L("ACME PAYROLL", 500), S::kPost, kAcmePayroll, kSalary, -2,
       "last transaction", {}},
      {"a payment to a payor with deposits only", L("ACME PAYROLL", -500), S::kUnmatched, kAcmePayroll, 0, 0, "", {}},
      {"money in from a payee whose entries pay out", L("CITY POWER", 300), S::kUnmatched, kCityPower, 0, -2, "", {}},
      {"the rules' account, names without case", L("SOMEWHERE", -100, "food"), S::kPost, 0, kFood, 0, "rule",
       {"SOMEWHERE"}},
      {"the rules' account before the payee's", L("CITY POWER", -100, "BANK CHARGES"), S::kPost, kCityPower,
       kBankCharges, 0, "rule", {}},
      {"the rules' payee", L("XYZ 123", -100, "FOOD", "CORNER MARKET"), S::kPost, kCornerMarket, kFood, 0, "rule", {}},
      {"a rule naming an account not there", L("XYZ", -100, "GASOLINE"), S::kRefused, 0, 0, 0, "", {"XYZ"}},
      {"a check keeps its number", check, S::kPost, kCityPower, kUtilities, 1234, "auto entry", {}},
      {"money in is a deposit whatever its check number", paid_in_with_check, S::kPost, kAcmePayroll, kSalary, -2,
       "last transaction", {}},
      {"outside the data year", next_year, S::kOutsideYear, 0, 0, 0, "", {}},
      {"an id", with_id, S::kPost, kCityPower, kUtilities, 0, "auto entry", {"ID X1"}},
      {"the same id again", with_id, S::kDuplicate, kCityPower, kUtilities, 0, "auto entry", {"ID X1"}},
  };
  import::Statement st;
  for (const Case& c : cases) st.lines.push_back(c.line);
  const std::vector<import::ImportItem> items = import::PlanImport(b, m.state(), kChecking, st);
  ASSERT_EQ(items.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const import::ImportItem& it = items[i];
    EXPECT_EQ(it.state, c.state) << c.what;
    if (c.state == S::kOutsideYear) continue;
    EXPECT_EQ(it.draft.payee, c.payee) << c.what;
    EXPECT_EQ(it.draft.lines.empty() ? 0 : it.draft.lines.front().account, c.account) << c.what;
    EXPECT_EQ(it.draft.reference, c.reference) << c.what;
    EXPECT_EQ(it.account_from, c.how) << c.what;
    EXPECT_EQ(it.draft.memos, c.memos) << c.what;
    EXPECT_EQ(it.draft.status, kElectronic) << c.what;
    EXPECT_EQ(it.draft.month, 1) << c.what;
  }
  EXPECT_EQ(items.back().duplicate_of, 0);  // earlier in the statement, not in the books
  // With an account for what nothing places: the unmatched lines take it.
  const std::vector<import::ImportItem> with =
      import::PlanImport(b, m.state(), kChecking, st, import::ImportOptions{10, kBankCharges});
  EXPECT_EQ(with[2].state, S::kPost);
  EXPECT_EQ(with[2].draft.lines.front().account, kBankCharges);
  EXPECT_EQ(with[2].account_from, "unmatched");
  EXPECT_EQ(with[9].state, S::kRefused);  // a rule's missing account is no unmatched line
}

// A data year from July 1987 to June 1988: which month each date is.
TEST(Import, TheMonthOfADateInTheDataYear) {
  SharedState st;
  st.MonthNames = "JulAugSepOctNovDecJanFebMarAprMayJun1987";
  const std::vector<std::tuple<int, int, int>> cases = {
      {1987, 7, 1}, {1987, 12, 6}, {1988, 1, 7}, {1988, 6, 12}, {1987, 6, 0}, {1988, 7, 0}, {1986, 7, 0}};
  for (const auto& [year, month, want] : cases) EXPECT_EQ(import::MonthOfDate(st, year, month), want) << year << "-" << month;
}

TEST(Import, AtransactionTypedBeforeIsADuplicateBySameDateAmountAndReference) {
  Machine m;
  TempDir dir("tallywick-import");
  // The book's own deposit of 100.00 on January 2 in SAVINGS, and a second
  // one of the same day and amount that the books do not have.
  WriteBytes(dir.path() / "savings.csv",
             "Date,Description,Amount\n1988-01-02,ACME PAYROLL,100.00\n1988-01-02,ACME PAYROLL,100.00\n");
  const Machine::Result r = m.Import({"--account", "SAVINGS", (dir.path() / "savings.csv").string()});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("line 2  1988-01-02       100.00  ACME PAYROLL  duplicate of transaction 1"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("imported 1 of 2 transactions into SAVINGS: 1 duplicates"), std::string::npos) << r.out;
  const books::Books b = m.Books();
  EXPECT_EQ(b.Account(kSavings).balance[1], 40000 + 10000 + 10000);
  EXPECT_EQ(b.Transaction(2).account, kSalary);  // ACME PAYROLL's last transaction
  ExpectConsistent(m, "after the savings import");
}

TEST(Import, UnmatchedLinesGoToTheNamedAccount) {
  Machine m;
  const Machine::Result r =
      m.Import({"--account", "CHECKING", "--unmatched", "BANK CHARGES", Statement("checking-ofx1.ofx")});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  const books::Books b = m.Books();
  EXPECT_EQ(b.Account(kBankCharges).balance[1], 4567 + 250);
  EXPECT_EQ(b.Account(kChecking).balance[1], 285183);
  ExpectConsistent(m, "with --unmatched");
}

// Each refusal leaves every file as it was, names the line and exits 1.
TEST(Import, AStatementThatDoesNotReadOrARefusalPostsNothing) {
  TempDir dir("tallywick-import");
  const fs::path bad_csv = dir.path() / "bad.csv", bad_ofx = dir.path() / "bad.ofx", bad_rules = dir.path() / "bad.rules";
  WriteBytes(bad_csv, "Date,Description,Amount\n1988-01-02,A,1.00\n1988-01-03,B,1.0x\n");
  std::string ofx = ReadBytes(Statements() / "checking-ofx1.ofx");
  ofx.erase(ofx.find("<TRNAMT>-45.67\r\n"), 16);
  WriteBytes(bad_ofx, ofx);
  WriteBytes(bad_rules, "if SERVICE\n  account GASOLINE\n");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"an amount that does not read", {"--account", "CHECKING", bad_csv.string()},
       "bad.csv: line 3: the amount \"1.0x\" is no amount; nothing was imported"},
      {"an OFX transaction without its amount", {"--account", "CHECKING", bad_ofx.string()},
       "bad.ofx: line 58: not OFX: start tag for \"TRNAMT\" omitted"},
      {"a rule naming an account that is not there",
       {"--account", "CHECKING", "--rules", bad_rules.string(), Statement("checking-ofx1.ofx")},
       "line 66: the account GASOLINE is not in the chart of accounts; nothing was imported"},
      {"a rules file that does not read", {"--account", "CHECKING", "--rules", bad_csv.string(), bad_csv.string()},
       "bad.csv: line 1: \"date,description,amount\" is no rule"},
      {"no such register", {"--account", "PIGGY BANK", Statement("checking-ofx1.ofx")},
       "no account is named PIGGY BANK; nothing was imported"},
      {"no such unmatched account", {"--account", "CHECKING", "--unmatched", "NONE", Statement("checking-ofx1.ofx")},
       "no account is named NONE"},
      {"a statement that is not there", {"--account", "CHECKING", (dir.path() / "missing.ofx").string()},
       "missing.ofx: cannot be read; nothing was imported"},
  };
  for (const Case& c : cases) {
    Machine m;
    const Files before = m.Snapshot();
    const Machine::Result r = m.Import(c.args);
    EXPECT_EQ(r.status, 1) << c.what << "\n" << r.out << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << "\n" << r.err;
    EXPECT_EQ(m.Snapshot(), before) << c.what;
  }
}

// Room for two more transactions, four to post: the third is refused by
// the posting writer and the two before it are undone with it.
TEST(Import, AFullFileRefusesTheWholeImport) {
  std::string book = ReadBytes(Statements() / "book.toml");
  book.replace(book.find("transactions = 40"), 17, "transactions = 3");
  Machine m(book);
  const Files before = m.Snapshot();
  const Machine::Result r =
      m.Import({"--account", "CHECKING", "--unmatched", "BANK CHARGES", Statement("checking-ofx1.ofx")});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("line 59: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("TRN0"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("nothing was imported"), std::string::npos) << r.err;
  EXPECT_EQ(m.Snapshot(), before);
}

}  // namespace
}  // namespace tw::test
