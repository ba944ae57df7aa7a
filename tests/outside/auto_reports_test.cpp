// The automatic-report set-up: the list on the diskette, the queue it
// builds, the set-up screen, and the unattended run's refusals.
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "framework/files/files.h"
#include "framework/state/module_table.h"
#include "outside/auto_reports.h"
#include "outside/unattended.h"
#include "tests/support/descriptions.h"
#include "tests/support/diskette.h"
#include "tests/support/headless_session.h"

namespace tw::outside {

namespace desc = tw::test::desc;

namespace {

namespace fs = std::filesystem;
using report::QueueEntry;

QueueEntry Entry(int module, int menu, int report, int device) {
  QueueEntry e;
  e.module = module;
  e.menu_code = menu;
  e.report = report;
  e.device = device;
  e.month = 3;
  e.range_first = 1;
  e.range_last = 3;
  return e;
}

TEST(AutoReportList, RoundTripsThroughRpt0AndDropsDamagedEntries) {
  test::HeadlessSession m;
  EXPECT_TRUE(ReadAutoReportList(m.session()).empty()) << "no RPT0.DAT yet: no list";

  QueueEntry a = Entry(1, 2, 13, 2);
  a.qualifier = "HOME";
  QueueEntry b = Entry(5, 7, 1, 3);
  b.account = 12;
  b.payee = 300;
  WriteAutoReportList(m.session(), {a, b});
  auto back = ReadAutoReportList(m.session());
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].qualifier, "HOME");
  EXPECT_EQ(back[0].report, 13);
  EXPECT_EQ(back[1].payee, 300);
  EXPECT_EQ(back[1].account, 12);

  // A damaged second entry (module code 9) is dropped, a count beyond the
  // file is cut to what is there.
  {
    std::fstream f(m.DataDir() / "RPT0.DAT", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(0);
    f.put(static_cast<char>(40));
    f.seekp(2 * 20);
    f.put(static_cast<char>(0x97));
  }
  back = ReadAutoReportList(m.session());
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].module, 1);
}

TEST(AutoReportQueue, EndsWithTheEndEntryAndATakenCountOfZero) {
  const std::vector<QueueEntry> list = {Entry(5, 7, 1, 3), Entry(1, 2, 13, 2)};
  const std::string q = BuildReportQueue(list);
  ASSERT_EQ(q.size(), 3 * 20 + 1u);
  EXPECT_EQ(q.substr(0, 20), report::EncodeEntry(list[0]));
  EXPECT_EQ(q.substr(40, 21), std::string(21, '\0'));

  SharedState state;
  state.ModuleTable = DefaultModuleTable();
  EXPECT_FALSE(PrepareQueue(state, {}));
  ASSERT_TRUE(PrepareQueue(state, list));
  EXPECT_EQ(state.ModuleTable[entry::kMainMenu], "TRLTWICK") << "entry 30 names the first report's module";
  EXPECT_EQ(state.FunctionCode, 59);
  EXPECT_EQ(state.ReportQueue, q);
}

TEST(AutoReportSetup, AddsAReportKeepsItAndStartsTheQueue) {
  test::HeadlessSession m;
  m.InstallAllPrograms();
  // Add: trial balance module, menu code 12, report 4 (the assets of the
  // all-accounts class menu), disk, month 3, range 1-3, no account, no
  // payee (the report reads neither), no qualifier; then print the list.
  m.keys().Type("A5{Enter}12{Enter}4{Enter}3{Enter}3{Enter}1{Enter}3{Enter}{Enter}P");
  try {
    AutoReportSetup(m.session());
    FAIL() << "the queue did not start";
  } catch (const ModuleSwitch& s) {
    EXPECT_EQ(s.entry, entry::kMainMenu);
  }
  EXPECT_EQ(m.state().ModuleTable[entry::kMainMenu], "TRLTWICK");
  EXPECT_EQ(m.state().FunctionCode, 18);
  const QueueEntry first = report::DecodeEntry(m.state().ReportQueue.substr(0, 20));
  EXPECT_EQ(first.module, 5);
  EXPECT_EQ(first.report, 4);
  EXPECT_EQ(first.device, 3);
  EXPECT_EQ(first.range_last, 3);
  const auto kept = ReadAutoReportList(m.session());
  ASSERT_EQ(kept.size(), 1u) << "the list stays on the diskette";
  EXPECT_EQ(kept[0].menu_code, 12);
}

TEST(AutoReportSetup, RefusesNumbersOutOfRangeAndPrintingAnEmptyList) {
  test::HeadlessSession m;
  m.InstallAllPrograms();
  m.keys().Type("P");  // nothing to print: a beep
  m.keys().Type("A9{Enter}");  // module 9 does not exist: a beep, asked again
  EXPECT_THROW(AutoReportSetup(m.session()), platform::ScriptEnded);
  EXPECT_EQ(m.Beeps(), 2u);
  EXPECT_NE(m.Row(21).find("Module:"), std::string::npos);
}

TEST(AutoReportSetup, RefusesAReportTheMenuDoesNotHold) {
  test::HeadlessSession m;
  m.InstallAllPrograms();
  // The balance-sheet menu has no report 4 (that is the income statement's):
  // a beep, and the question again.
  m.keys().Type("A1{Enter}2{Enter}4{Enter}");
  EXPECT_THROW(AutoReportSetup(m.session()), platform::ScriptEnded);
  EXPECT_EQ(m.Beeps(), 1u);
  EXPECT_NE(m.Row(21).find("Report number:"), std::string::npos) << m.Row(21);
}

// The numbers to choose from are shown with their names while each is asked.
TEST(AutoReportSetup, ShowsTheNamesToChooseFrom) {
  struct Case {
    std::string keys;
    std::vector<std::string> shown;  // rows that must be on the screen
    std::string absent;              // a name of another module's menu
  };
  const Case cases[] = {
      {"A", {"  1  Statements", "  2  Transactions", "  3  Lists", "  4  Assets", "  5  Trial Balance"}, ""},
      {"A1{Enter}",
       {"  1  Income Statement", "  2  Balance Sheet", " 11  Asset Cost Basis"},
       "Transactions by Account"},
      {"A1{Enter}2{Enter}",
       {"  5  Month & YTD Change in Net Worth", " 13  Balance Sheet Analysis", " 16  Asset Cost Basis"},
       "Summary Income Statement"},
      {"A3{Enter}5{Enter}", {"  5  Periodic Transactions-Date Order", "  8  Periodic Transactions-Set Order"}, ""},
      {"A5{Enter}7{Enter}", {"  8  Transactions by Account", "  9  Trial Balance"}, "Assets"},
      {"A1{Enter}2{Enter}13{Enter}", {"  3  Disk", "  4  Printer 2"}, ""},
      {"A2{Enter}6{Enter}10{Enter}", {"  3  C Cleared", " 13  P For Printing", " 15  F Future"}, ""},
  };
  for (const Case& c : cases) {
    test::HeadlessSession m;
    m.keys().Type(c.keys);
    EXPECT_THROW(AutoReportSetup(m.session()), platform::ScriptEnded);
    std::string screen;
    for (int row = 1; row <= 25; ++row) screen += m.Row(row) + "\n";
    EXPECT_NE(m.Row(4).find("Automatic Reports"), std::string::npos) << c.keys << ": the title stays\n" << screen;
    for (const std::string& line : c.shown)
      EXPECT_NE(screen.find(" " + line + " "), std::string::npos) << c.keys << ": " << line << "\n" << screen;
    if (!c.absent.empty()) {
      EXPECT_EQ(screen.find(c.absent), std::string::npos) << c.keys << "\n" << screen;
    }
  }
}

TEST(AutoReportSetup, ListFitsEightyColumnsAndTheMarkerStandsOnTheRunningEntry) {
  test::HeadlessSession m;
  m.InstallAllPrograms();
  // A full list of the widest entries: transactions by account for account
  // 255 or payee 999, each with a qualifier of twelve characters.
  std::vector<QueueEntry> list;
  for (int j = 1; j <= 11; ++j) {
    QueueEntry e = Entry(5, 7, j % 2 ? 8 : 9, 3);
    e.account = 255;
    e.payee = j % 2 ? 0 : 999;
    e.qualifier = "HOUSEHOLD123";
    list.push_back(e);
  }
  WriteAutoReportList(m.session(), list);
  m.state().MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1986";
  m.keys().Type("P");
  EXPECT_THROW(AutoReportSetup(m.session()), ModuleSwitch);

  // Entry j on row j + 8, whole, within the 80 columns (a line that ran past
  // the last column would go on at the start of the next row). Columns:
  // marker 1, number 2-3, module 5-10, report 12-42, device 44-52, months
  // 54-60, then the account or payee and the qualifier.
  for (int j = 1; j <= 11; ++j) {
    const std::string row = m.Row(j + 8);
    ASSERT_EQ(row.size(), 80u);
    char number[8];
    std::snprintf(number, sizeof number, " %2d ", j % 100);
    EXPECT_EQ(row.substr(0, 4), number) << row;
    EXPECT_EQ(row.substr(4, 6), "Trial ") << row;
    EXPECT_EQ(row.substr(11, 31), j % 2 ? "Transactions by Account        " : "Trial Balance                  ") << row;
    EXPECT_EQ(row.substr(43, 9), "Disk     ") << row;
    EXPECT_EQ(row.substr(53, 26), j % 2 ? "Jan-Mar #255 /HOUSEHOLD123" : "Jan-Mar P999 /HOUSEHOLD123") << row;
    EXPECT_EQ(row[79], ' ') << "column 80 stays free: " << row;
  }
  EXPECT_NE(m.Row(21).find("11 reports queued"), std::string::npos) << m.Row(21);

  // The report module takes entry 1, then entry 2: the marker moves from
  // row 9 to row 10, the rows of the entries that are running.
  report::Report r(m.session());
  report::TakeAutoReport(m.session(), r, report::module_code::kTrialRpt);
  EXPECT_EQ(m.Row(9).substr(0, 3), "\x10 1");
  EXPECT_EQ(m.Row(10)[0], ' ');
  report::TakeAutoReport(m.session(), r, report::module_code::kTrialRpt);
  EXPECT_EQ(m.Row(9).substr(0, 3), "  1") << "the marker has left entry 1";
  EXPECT_EQ(m.Row(10).substr(0, 3), "\x10 2");
}

class ReportListFile : public ::testing::Test {
 protected:
  std::string Load(const std::string& toml, std::vector<QueueEntry>& list) {
    const fs::path file = m.root() / "list.toml";
    std::ofstream(file) << toml;
    return LoadReportList(file, list);
  }
  test::HeadlessSession m;
};

TEST_F(ReportListFile, ReadsEntriesWithDefaults) {
  std::vector<QueueEntry> list;
  ASSERT_EQ(Load("[[report]]\nmodule = \"stmtrpt\"\nmenu = 2\nreport = 13\ndevice = \"printer\"\nmonth = 4\n"
                 "[[report]]\nmodule = \"trialrpt\"\nmenu = 7\nreport = 1\naccount = 3\nqualifier = \"HOME\"\n",
                 list),
            "");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].device, 2);
  EXPECT_EQ(list[0].month, 4);
  EXPECT_EQ(list[1].device, 3) << "disk unless said otherwise";
  EXPECT_EQ(list[1].range_first, 1);
  EXPECT_EQ(list[1].range_last, 12);
  EXPECT_EQ(list[1].qualifier, "HOME");
}

TEST_F(ReportListFile, NamesTheFaultyEntry) {
  struct Case {
    const char* toml;
    const char* message;
  } cases[] = {
      {"[[report]]\nmodule = \"ledger\"\nmenu = 1\nreport = 1\n", "report 1: module must be"},
      {"[[report]]\nmodule = \"stmtrpt\"\nmenu = 1\nreport = 1\n[[report]]\nmodule = \"stmtrpt\"\nmenu = 13\nreport = 1\n",
       "report 2: menu must be 1 to 12"},
      {"[[report]]\nmodule = \"txnrpt\"\nmenu = 6\nreport = 1\nfirst = 5\nlast = 2\n", "last comes before first"},
      {"[[report]]\nmodule = \"txnrpt\"\nmenu = 6\nreport = 1\ndevice = \"plotter\"\n", "device must be"},
      {"title = 1\n", "no [[report]] entries"},
      {"[[report]\n", "list.toml"},
  };
  for (const Case& c : cases) {
    std::vector<QueueEntry> list;
    const std::string err = Load(c.toml, list);
    EXPECT_NE(err.find(c.message), std::string::npos) << c.toml << " gave: " << err;
  }
}

TEST(Unattended, RefusesADisketteWithoutReportsOrSetUp) {
  test::HeadlessSession m;
  platform::MachineConfig machine = m.UnattendedMachine();
  std::string message;

  EXPECT_EQ(RunUnattended(m.state(), machine, {}, message), 1);
  EXPECT_NE(message.find("cannot read the data diskette (B:USR0.DAT: DOS error 53)"), std::string::npos) << message;

  files::UserRecord user = files::BlankUserRecord();
  user.setup_stage = 4;
  const auto [rec1, rec2] = files::EncodeUserRecord(user);
  std::ofstream(m.DataDir() / "USR0.DAT", std::ios::binary) << rec1 << rec2;
  for (const char* f : {"IAC0.IDX", "IPA0.IDX"}) std::ofstream(m.DataDir() / f, std::ios::binary) << std::string(2, '\0');
  std::ofstream(m.DataDir() / "BAT0.IDX", std::ios::binary) << std::string(32, '\0');
  EXPECT_EQ(RunUnattended(m.state(), machine, {}, message), 1);
  EXPECT_EQ(message, "no automatic reports are set up on this diskette");

  user.setup_stage = 2;
  const auto [r1, r2] = files::EncodeUserRecord(user);
  std::ofstream(m.DataDir() / "USR0.DAT", std::ios::binary) << r1 << r2;
  EXPECT_EQ(RunUnattended(m.state(), machine, {Entry(1, 2, 13, 2)}, message), 1);
  EXPECT_EQ(message, "the data diskette is not set up yet");
}

TEST(Unattended, PrintsTheListAcrossModulesToTheDiskFileAndEnds) {
  test::HeadlessSession m;
  m.InstallAllPrograms();
  tw::test::MakeSampleBooks(m.DataDir());
  platform::MachineConfig machine = m.UnattendedMachine();

  QueueEntry analysis = Entry(1, 2, 13, 1);  // meant for the screen: goes to the disk file
  analysis.month = 12;
  QueueEntry trial = Entry(5, 7, 9, 3);      // the trial balance over the whole year
  trial.range_first = 1;
  trial.range_last = 12;
  std::string message;
  EXPECT_EQ(RunUnattended(m.state(), machine, {analysis, trial}, message), 0) << message;
  EXPECT_EQ(message, "2 report(s) printed; written: " + (m.DataDir() / "REPORT.PRN").string());
  EXPECT_EQ(m.state().ModuleTable[entry::kMainMenu], "MNUTWICK") << "entry 30 names mainmenu again";

  fs::path report;
  for (const auto& e : fs::directory_iterator(m.DataDir()))
    if (e.path().extension() == ".PRN") report = e.path();
  ASSERT_FALSE(report.empty()) << "no report file on the data diskette";
  std::ifstream in(report, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  const size_t a = text.find("BALANCE SHEET ANALYSIS"), t = text.find("TRIAL BALANCE");
  EXPECT_NE(a, std::string::npos);
  EXPECT_NE(t, std::string::npos);
  EXPECT_LT(a, t) << "the reports come in the order of the list";
  EXPECT_EQ(text.find("\f"), std::string::npos) << "pages are padded, never fed";
}

TEST(Unattended, PrintsTheAssetReportsBetweenOtherModules) {
  test::HeadlessSession m;
  m.InstallAllPrograms();
  tw::test::MakeSampleBooks(m.DataDir());
  platform::MachineConfig machine = m.UnattendedMachine();

  QueueEntry analysis = Entry(1, 2, 13, 3);
  QueueEntry information = Entry(4, 9, 1, 3);  // Asset & Liability Information
  QueueEntry securities = Entry(4, 9, 2, 3);   // Marketable Securities Analysis
  for (QueueEntry* e : {&analysis, &information, &securities}) e->month = 12;
  std::string message;
  EXPECT_EQ(RunUnattended(m.state(), machine, {analysis, information, securities}, message), 0) << message;
  EXPECT_EQ(message, "3 report(s) printed; written: " + (m.DataDir() / "REPORT.PRN").string());
  EXPECT_EQ(m.state().ModuleTable[entry::kMainMenu], "MNUTWICK");

  std::ifstream in(m.DataDir() / "REPORT.PRN", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  const size_t a = text.find("BALANCE SHEET ANALYSIS"), i = text.find("Asset & Liability Information"),
               s = text.find("Marketable Securities Analysis");
  ASSERT_NE(i, std::string::npos);
  ASSERT_NE(s, std::string::npos);
  EXPECT_LT(a, i);
  EXPECT_LT(i, s) << "the reports come in the order of the list";
  EXPECT_NE(text.find("Fmt:Common Stocks", i), std::string::npos);
  EXPECT_NE(text.find("TOTAL ALL SECURITIES", s), std::string::npos);
}

TEST(Unattended, PrintsTheTransactionListingsOfEveryEntryMode) {
  test::HeadlessSession m;
  m.InstallAllPrograms();
  tw::test::MakeSampleBooks(m.DataDir());
  platform::MachineConfig machine = m.UnattendedMachine();

  QueueEntry distributions = Entry(2, 6, 2, 3);  // "Transaction Entries": FIRST NATIONAL CHECKING,
  distributions.account = 3;                     // the second account of the description
  QueueEntry all = Entry(2, 10, 1, 3);           // "All Accounts": the register of each
  std::string message;
  EXPECT_EQ(RunUnattended(m.state(), machine, {distributions, all}, message), 0) << message;
  EXPECT_EQ(message, "2 report(s) printed; written: " + (m.DataDir() / "REPORT.PRN").string());
  std::ifstream in(m.DataDir() / "REPORT.PRN", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  const size_t d = text.find("Transactions with Distributions"), r = text.find("Transactions Register");
  EXPECT_NE(d, std::string::npos);
  EXPECT_NE(r, std::string::npos);
  EXPECT_LT(d, r) << "the reports come in the order of the list";
  EXPECT_NE(text.find("BEGINNING BALANCE"), std::string::npos);
}

// A small book: CHECKING pays FOOD 10.00 in January; SAVINGS is never used.
const std::string kSmallBook = desc::Join({
    R"(
owner = "PAT SAMPLE"
first_month = 1
year = 1986

[capacity]
transactions = 10
distributions = 5
memos = 5
batches = 5
payees = 5
accounts = 8

)",
    desc::kOwnersEquity,
    "\n",
    desc::kCashCheckingSavings,
    R"([[group]]
number = 30100
name = "HOUSING"
[[category]]
number = 30104
name = "Food"

)",
    desc::kCheckingAndSavings,
    R"([[account]]
name = "FOOD"
category = 30104

[[payee]]
name = "CORNER MARKET"

[[batch]]
month = 1
register = "CHECKING"
transaction = [
  { date = "1986-01-05", check = 101, status = "C", payee = "CORNER MARKET", amount = 10.00, account = "FOOD" },
]
)"});

class UnattendedSmallBook : public ::testing::Test {
 protected:
  void SetUp() override {
    m.InstallAllPrograms();
    tw::test::MakeDiskette(kSmallBook, m.DataDir(), "small book");
    machine = m.UnattendedMachine("03-15-1986 10:30:00");
  }
  std::string Report() const {
    std::ifstream in(m.DataDir() / "REPORT.PRN", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  test::HeadlessSession m;
  platform::MachineConfig machine;
};

TEST_F(UnattendedSmallBook, ADeviceTheSettingsDoNotOfferIsRefusedByName) {
  m.state().PrinterCount = 1;  // no second printer
  QueueEntry analysis = Entry(1, 2, 13, 3);
  QueueEntry second = Entry(1, 2, 11, 4);
  std::string message;
  EXPECT_EQ(RunUnattended(m.state(), machine, {analysis, second}, message), 1);
  EXPECT_EQ(message, "report 2 (stmtrpt menu 2 report 11): the device printer2 is not offered by the settings");
  EXPECT_FALSE(fs::exists(m.DataDir() / "REPORT.PRN")) << "refused before anything prints";
}

// An entry naming no report of its menu prints nothing: it is not counted
// as printed, and the run ends with an error.
// An entry that names no report of its menu is refused before anything
// prints: the good report before it does not print either.
TEST_F(UnattendedSmallBook, AnEntryThatNamesNoReportIsRefusedBeforeTheOthersPrint) {
  QueueEntry analysis = Entry(1, 2, 13, 3);
  QueueEntry nothing = Entry(5, 7, 1, 3);  // trialrpt's main menu holds no report 1
  std::string message;
  EXPECT_EQ(RunUnattended(m.state(), machine, {analysis, nothing}, message), 1);
  EXPECT_EQ(message, "report 2 (trialrpt menu 7 report 1): names no item of its menu");
  EXPECT_EQ(Report().find("BALANCE SHEET ANALYSIS"), std::string::npos) << "nothing printed";
}

// Each way the disk report file or a printer can fail has its own closing
// message and ends the run with status 1: nobody is at the keyboard to
// answer the report's dialogue, so the run never stops to wait for a key.
// The balance sheet analysis goes to printer 1 (a spool file), then to the
// disk report file.
TEST_F(UnattendedSmallBook, EachFailureOfTheReportFileOrPrinterHasItsOwnMessage) {
  const fs::path spool = m.root() / "lpt1.out";
  const fs::path report = m.DataDir() / "REPORT.PRN";
  const std::string first = "report 1 (stmtrpt menu 2 report 13): ", second = "report 2 (stmtrpt menu 2 report 13): ";
  struct Case {
    std::string what;
    std::function<void()> arrange;                    // the diskette or the settings
    std::function<void(platform::DosFiles&)> fault;   // injected into the run
    std::string message;
    bool printed_first;  // the report on printer 1 printed before the failure
  };
  const auto fault = [](int error, long from) {
    return [error, from](platform::DosFiles& f) { f.InjectFault("REPORT.PRN", from, error, 1000000); };
  };
  const Case cases[] = {
      {"a write-protected diskette", [] {}, fault(70, 1),
       second + "the diskette of the report file " + report.string() + " is write-protected; 1 report(s) printed before it",
       true},
      {"a full diskette", [] {}, fault(61, 2),
       second + "the diskette of the report file " + report.string() +
           " is full (the report in it is incomplete); 1 report(s) printed before it",
       true},
      {"a report file that is a directory", [&] { fs::create_directory(report); }, {},
       second + "the report file " + report.string() + " is a directory", false},
      {"a report file that is a link", [&] { fs::create_symlink(m.root() / "elsewhere", report); }, {},
       second + "the report file " + report.string() + " is not a plain file (a link, a FIFO or a device)", false},
      {"a report name on a drive that is not set up",
       [&] {
         const std::string bytes = test::ReadBytes(m.DataDir() / "USR0.DAT");
         const size_t size = files::EncodeUserRecord(files::BlankUserRecord()).first.size();
         files::UserRecord user = files::DecodeUserRecord(bytes.substr(0, size), bytes.substr(size));
         user.disk_report_file = "E:MONTH.";
         const auto [r1, r2] = files::EncodeUserRecord(user);
         test::WriteBytes(m.DataDir() / "USR0.DAT", r1 + r2);
       },
       {}, second + "the report file name E:MONTH.PRN names a drive that is not set up or not there", false},
      {"a printer command that fails", [&] { machine.printer1 = "|false"; }, {},
       first + "printer 1 (|false) is not available (DOS error 25); 0 report(s) printed before it", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    fs::remove_all(report);
    fs::remove(spool);
    machine.printer1 = spool.string();
    m.state().PrinterCount = 1;
    c.arrange();
    std::string message;
    EXPECT_EQ(RunUnattended(m.state(), machine, {Entry(1, 2, 13, 2), Entry(1, 2, 13, 3)}, message, c.fault), 1)
        << message;
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(fs::exists(spool) && test::ReadBytes(spool).find("BALANCE SHEET ANALYSIS") != std::string::npos,
              c.printed_first);
  }
}

TEST_F(UnattendedSmallBook, NoActivityIsPrintedInTheFileAndNamedInTheSummary) {
  // Transactions by Account for SAVINGS (index 3), January to March.
  QueueEntry savings = Entry(5, 7, 8, 3);
  savings.account = 3;
  QueueEntry analysis = Entry(1, 2, 13, 3);
  std::string message;
  EXPECT_EQ(RunUnattended(m.state(), machine, {savings, analysis}, message), 0) << message;
  const std::string no_activity = "No Activity From:January 1986  To:March 1986";
  EXPECT_EQ(message, "2 report(s) printed; Transactions by Account: " + no_activity + "; written: " +
                         (m.DataDir() / "REPORT.PRN").string());
  const std::string text = Report();
  const size_t at = text.find("\r\n" + no_activity + "\r\n");
  ASSERT_NE(at, std::string::npos) << text.substr(0, 400);
  EXPECT_LT(at, text.find("BALANCE SHEET ANALYSIS")) << "in the order of the list";
}

// A report over a range without transactions: the set reports of trialrpt
// list only accounts with a transaction in the range, so they can run to
// their end without a line; they write no page and are named as having had
// nothing to print, which is no fault. The listings of txnrpt and trialrpt's
// single account print their "No Entries" or "No Activity" line and count as
// printed. Each case is followed by the balance sheet analysis, which prints.
// The book has one transaction, CHECKING to FOOD in January; no account
// carries a tax code.
TEST_F(UnattendedSmallBook, AReportWithNothingToPrintWritesNoPageAndIsNamed) {
  const fs::path spool = m.root() / "lpt1.out";
  struct Case {
    std::string what;
    int module, menu, report, device, first, last, account;
    std::string message;  // before "; written: "
    std::string listed;   // a text of the case's report in the file, or empty
  };
  const std::string apr_jun = "From:April 1986  To:June 1986";
  const Case cases[] = {
      {"all accounts, assets, April to June", 5, 12, 4, 3, 4, 6, 0,
       "1 report(s) printed of 2 (1 had nothing to print); report 1 (trialrpt menu 12 report 4): nothing to print", ""},
      {"all accounts, everything, April to June", 5, 12, 10, 3, 4, 6, 0,
       "1 report(s) printed of 2 (1 had nothing to print); report 1 (trialrpt menu 12 report 10): nothing to print", ""},
      {"all accounts, income, January to March: no income account", 5, 12, 6, 3, 1, 3, 0,
       "1 report(s) printed of 2 (1 had nothing to print); report 1 (trialrpt menu 12 report 6): nothing to print", ""},
      {"tax accounts, everything: no account has a tax code", 5, 11, 10, 3, 1, 3, 0,
       "1 report(s) printed of 2 (1 had nothing to print); report 1 (trialrpt menu 11 report 10): nothing to print", ""},
      {"all accounts, everything, April to June, on the printer", 5, 12, 10, 2, 4, 6, 0,
       "1 report(s) printed of 2 (1 had nothing to print); report 1 (trialrpt menu 12 report 10): nothing to print", ""},
      {"all accounts, expense, January to March: FOOD", 5, 12, 7, 3, 1, 3, 0, "2 report(s) printed", "FOOD"},
      {"transactions by account, SAVINGS", 5, 7, 8, 3, 1, 3, 3,
       "2 report(s) printed; Transactions by Account: No Activity From:January 1986  To:March 1986",
       "No Activity From:January 1986  To:March 1986"},
      {"txnrpt, every register, April to June", 2, 10, 1, 3, 4, 6, 0,
       "2 report(s) printed; Transactions Register: No Entries " + apr_jun, "No Entries " + apr_jun},
      {"txnrpt, CHECKING's register, April to June", 2, 6, 1, 3, 4, 6, 2,
       "2 report(s) printed; Transactions Register: No Entries " + apr_jun, "No Entries " + apr_jun},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    fs::remove(m.DataDir() / "REPORT.PRN");
    fs::remove(spool);
    machine.printer1 = spool.string();
    m.state().PrinterCount = 1;
    QueueEntry e = Entry(c.module, c.menu, c.report, c.device);
    e.range_first = c.first;
    e.range_last = c.last;
    e.account = c.account;
    std::string message;
    EXPECT_EQ(RunUnattended(m.state(), machine, {e, Entry(1, 2, 13, 3)}, message), 0) << message;
    std::string written = "; written: " + (m.DataDir() / "REPORT.PRN").string();
    if (c.device == 2) written += ", printer 1 " + spool.string();
    EXPECT_EQ(message, c.message + written);
    const std::string text = Report();
    const size_t analysis = text.find("BALANCE SHEET ANALYSIS");
    ASSERT_NE(analysis, std::string::npos) << "the other report printed";
    if (c.listed.empty()) {
      // No page of the empty report: the file's first page is the analysis.
      EXPECT_LT(analysis, text.find("Page 1")) << text.substr(0, 400);
      EXPECT_EQ(text.find("Transactions for"), std::string::npos);
      EXPECT_TRUE(!fs::exists(spool) || fs::file_size(spool) == 0) << "nothing went to the printer";
    } else {
      const size_t at = text.find(c.listed);
      ASSERT_NE(at, std::string::npos) << text.substr(0, 400);
      EXPECT_LT(at, analysis) << "in the order of the list";
    }
  }
}

// An entry naming no report is still an error beside one with nothing to
// print.
TEST_F(UnattendedSmallBook, AReportWithNothingToPrintIsSaidButNoFault) {
  QueueEntry empty = Entry(5, 12, 10, 3);  // every account, April to June
  empty.range_first = 4;
  empty.range_last = 6;
  std::string message;
  EXPECT_EQ(RunUnattended(m.state(), machine, {empty, Entry(1, 2, 13, 3)}, message), 0);
  EXPECT_EQ(message, "1 report(s) printed of 2 (1 had nothing to print); report 1 (trialrpt menu 12 report 10): "
                     "nothing to print; written: " +
                         (m.DataDir() / "REPORT.PRN").string());
}

TEST_F(UnattendedSmallBook, TransactionsByStatusAsksForTheStatus) {
  // Transactions, Transaction Entries, Transactions by Status, status P
  // (position 13), disk, month 3, range 1-3, the account SAVINGS by name
  // (index 3), no qualifier.
  m.keys().Type("A2{Enter}6{Enter}10{Enter}13{Enter}3{Enter}3{Enter}1{Enter}3{Enter}SAV{Enter}{Enter}");
  EXPECT_THROW(AutoReportSetup(m.session()), platform::ScriptEnded);
  const auto kept = ReadAutoReportList(m.session());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].report, 10);
  EXPECT_EQ(kept[0].status, 13);
  EXPECT_EQ(kept[0].device, 3);
  EXPECT_EQ(kept[0].account, 3);
}

// The account or payee of a report is chosen by name from the alphabetical
// index, typed or scanned; the list keeps the account index or the payee
// number. The book's accounts by index: 1 OWNERS EQUITY, 2 CHECKING,
// 3 SAVINGS, 4 FOOD (alphabetically CHECKING, FOOD, OWNERS EQUITY,
// SAVINGS); its names: 1 CORNER MARKET (a payee), 2 ACME PAYROLL (a payor).
TEST_F(UnattendedSmallBook, TheSetUpChoosesTheAccountOrPayeeByName) {
  std::string book(kSmallBook);
  book += "\n[[payee]]\nname = \"ACME PAYROLL\"\nkind = \"payor\"\n";
  struct Case {
    std::string what, keys;  // after the range months
    std::string entry;       // module, menu code, report and any status
    int account, payee;
    size_t beeps;
  };
  const Case cases[] = {
      {"trialrpt's account, typed", "SAV{Enter}", "5{Enter}7{Enter}8{Enter}", 3, 0, 0},
      {"trialrpt's account, typed in small letters", "fo{Enter}", "5{Enter}7{Enter}8{Enter}", 4, 0, 0},
      {"trialrpt's account, scanned right twice", "{Right}{Right}{Enter}", "5{Enter}7{Enter}8{Enter}", 4, 0, 0},
      {"trialrpt's account, scanned left once: the last name", "{Left}{Enter}", "5{Enter}7{Enter}8{Enter}", 3, 0, 0},
      {"a name not in the index, then one that is", "ZZ{Enter}CH{Enter}", "5{Enter}7{Enter}8{Enter}", 2, 0, 1},
      {"txnrpt's register of one account", "FOOD{Enter}", "2{Enter}6{Enter}1{Enter}", 4, 0, 0},
      {"transactions by payee", "CO{Enter}", "2{Enter}8{Enter}3{Enter}", 0, 1, 0},
      {"transactions by payor", "AC{Enter}", "2{Enter}8{Enter}4{Enter}", 0, 2, 0},
      {"a payor refused for transactions by payee", "AC{Enter}{Right}{Right}{Enter}", "2{Enter}8{Enter}3{Enter}",
       0, 1, 1},
      {"the trial balance reads neither", "", "5{Enter}7{Enter}9{Enter}", 0, 0, 0},
      {"a set report reads neither", "", "5{Enter}12{Enter}10{Enter}", 0, 0, 0},
      {"the balance sheet reads neither", "", "1{Enter}2{Enter}13{Enter}", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::HeadlessSession h;
    tw::test::MakeDiskette(book, h.DataDir(), "small book");
    test::SetScanKeys(h.state());  // as start-up sets them
    // Disk, month 3, range 1 to 3; the choice; no qualifier.
    h.keys().Type("A" + c.entry + "3{Enter}3{Enter}1{Enter}3{Enter}" + c.keys + "{Enter}");
    EXPECT_THROW(AutoReportSetup(h.session()), platform::ScriptEnded);
    const auto kept = ReadAutoReportList(h.session());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].account, c.account);
    EXPECT_EQ(kept[0].payee, c.payee);
    EXPECT_EQ(kept[0].range_last, 3);
    EXPECT_EQ(h.Beeps(), c.beeps);
    // The bytes the report modules read: byte 5 the account index, bytes 6
    // and 7 the payee number.
    const std::string rec = test::ReadBytes(h.DataDir() / "RPT0.DAT").substr(20, 20);
    EXPECT_EQ(static_cast<unsigned char>(rec[4]), c.account);
    EXPECT_EQ(static_cast<unsigned char>(rec[5]) * 256 + static_cast<unsigned char>(rec[6]), c.payee);
  }
}

TEST_F(UnattendedSmallBook, WithTheClockNotSetTheHeadingsCarryTheDateOfLastUse) {
  // The diskette was last used on March 10, 1986; the clock reads 01-01-1980.
  const std::string bytes = test::ReadBytes(m.DataDir() / "USR0.DAT");
  const size_t first = files::EncodeUserRecord(files::BlankUserRecord()).first.size();
  files::UserRecord user = files::DecodeUserRecord(bytes.substr(0, first), bytes.substr(first));
  user.last_use_date = files::PackDate(1986, 3, 10);
  const auto [r1, r2] = files::EncodeUserRecord(user);
  test::WriteBytes(m.DataDir() / "USR0.DAT", r1 + r2);
  machine.fixed_clock = "01-01-1980 00:00:00";
  std::string message;
  EXPECT_EQ(RunUnattended(m.state(), machine, {Entry(1, 2, 13, 3)}, message), 0) << message;
  // Heading entry 1: the full month name, the day, ", 19" and the year,
  // right-aligned to column 79.
  EXPECT_NE(Report().find("\r\n" + std::string(65, ' ') + "March 10, 1986\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tw::outside
