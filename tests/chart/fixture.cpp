// Tests of the chart-of-accounts writers: the book and the checks.
#include "tests/chart/fixture.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "fileutil/index_tests.h"
#include "fileutil/net_worth.h"
#include "framework/books/books.h"
#include "framework/books/walk.h"
#include "framework/files/encoding.h"
#include "framework/report/output.h"
#include "listrpt/lists.h"
#include "outside/unattended.h"
#include "tests/support/descriptions.h"
#include "tests/support/diskette.h"
#include "tests/support/report_lines.h"
#include "tools/disktool/export_books.h"
#include "trialrpt/trial_balance.h"

namespace tw::test::chart {

namespace fs = std::filesystem;

// Builds a small book on a diskette, reads its raw records back, and runs the programs' own checks
// and reports over the result. The text below goes through MakeDiskette in the Machine
// constructor; the accessors then read bytes from the data directory, so they see what was written
// rather than what a session holds in memory. ExpectSound ties these together: it takes one
// snapshot, runs the readers one after another and compares against that snapshot. Other tests
// replace the exact text "accounts = 7" to gain slots, so its spelling matters.
const std::string_view kBook = R"(
owner = "LEE HOUSEHOLD"
first_month = 1
year = 1988
active_month = 1

[capacity]
transactions = 6
distributions = 4
memos = 4
batches = 4
payees = 3
accounts = 7

[equity]
name = "OWNERS EQUITY"
number = 19998
start = 0.00

[[group]]
number = 100
name = "CASH"
[[category]]
number = 102
name = "Checking"
[[category]]
number = 103
name = "Savings"

[[group]]
number = 10100
name = "CURRENT LIABILITIES"
[[category]]
number = 10101
name = "Credit Cards"

[[group]]
number = 20100
name = "EARNED INCOME"
[[category]]
number = 20101
name = "Salaries"
tax = 1

[[group]]
number = 30100
name = "HOUSING"
[[category]]
number = 30103
name = "Utilities"

[[account]]
name = "CHECKING"
category = 102
kind = "Bank Accounts"
start = 1000.00
[[account]]
name = "VISA CARD"
category = 10101
start = 200.00
[[account]]
name = "SALARY"
category = 20101
tax = 1
[[account]]
name = "POWER"
category = 30103
budget = 50.00
[[account]]
name = "WATER"
category = 30103
budget = 10.00

[[payee]]
name = "CITY POWER"

[[batch]]
month = 1
register = "CHECKING"
transaction = [
  { date = 1988-01-05, check = 101, payee = "CITY POWER", amount = 40.00, account = "POWER", status = "O" },
  { date = 1988-01-20, deposit = true, amount = 40.00, account = "POWER", status = "C" },
]
)";

Machine::Machine(std::string_view book, bool record_frames)
    : HeadlessSession(Options{.fill_block = FillLauncherBlock, .record_frames = record_frames}) {
  MakeDiskette(book, DataDir(), "chart");
  SharedState& st = state();
  st.TestMode = 1;
  // Twelve names of three letters, then the year: month m starts at offset 3 x (m - 1), so March
  // is at 6 and the year at 36. The values set here agree with kBook and are not taken from the
  // `book` argument.
  st.MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1988";
  st.UserName = "LEE HOUSEHOLD";
  st.TodayDate = "Jan 31 88";
  SetCursorKeys(st);
}

Files Machine::Snapshot() const { return test::BookFiles(DataDir()); }

std::string Machine::File(const std::string& name) const { return ReadBytes(DataDir() / name); }

// Records count from 1 and have a fixed length: record 3 of a file with 128-byte records starts at
// byte 256. Pass the length that belongs to the file, or the offset falls inside another record.
std::string Machine::Record(const std::string& file, long record, int length) const {
  return Peek(file, (record - 1) * length, static_cast<size_t>(length));
}

// Takes an account index, not a record number; the two differ, as index 7 lies in record 9. Index
// 0 reaches the net-worth record.
files::AccountRecord Machine::Account(int index) const {
  const long r = files::AccountRecordNumber(index);
  return files::DecodeAccount(Record("ACT0.DAT", r, files::kAccountLength), r);
}

files::Outline Machine::Outline() const { return files::DecodeOutline(File("IGR0.IDX")); }

std::vector<int> Machine::Index() const {
  const std::string f = File("IAC0.IDX");
  std::vector<int> out;
  // Word 0 holds the number of entries and entry k lies at byte 2k, so the first is at byte 2.
  // With a count of 0 the result is empty.
  for (int k = 1; k <= files::GetWord(f, 0); ++k) out.push_back(files::GetWord(f, static_cast<size_t>(k) * 2));
  return out;
}

// New or altered files come first in name order, then the files that vanished, also in name order.
// An expected list must follow that order, since callers compare whole vectors.
std::vector<std::string> Changed(const Files& before, const Files& after) {
  std::vector<std::string> out;
  for (const auto& [name, bytes] : after)
    if (name != std::string(platform::kJournalName) && (!before.count(name) || before.at(name) != bytes)) out.push_back(name);
  for (const auto& [name, bytes] : before)
    if (!after.count(name)) out.push_back(name);
  return out;
}

// Pads with blanks or cuts: a name of 8 characters gains 18 blanks, and one of 30 loses its last
// 4.
std::string Name26(std::string_view name) {
  std::string n(name);
  n.resize(26, ' ');
  return n;
}

namespace {

// Prints one report to a file and returns its lines. An old TEST.PRN is removed first so that the
// lines can only come from this run, and the new one is removed afterwards so that it does not
// show up as a change in ExpectSound's last comparison. The files are closed before reading, so
// the report is complete on disk.
std::vector<std::string> RunToDisk(Machine& m, const std::function<void(report::Report&)>& body) {
  m.files().CloseAll();
  std::filesystem::remove(m.DataDir() / "TEST.PRN");
  report::Report r(m.s(), report::ReportOptions{false, report::PageLinePlace::kColumn37, false});
  // The device and the file name must be in the shared state before PrepareDevice is called on the
  // report.
  m.state().OutputDevice = report::device::kDisk;
  m.state().DiskReportFile = "B:TEST.";
  r.PrepareDevice();
  r.AutoReport = report::AutoRun::kRunning;
  report::RunReport(r, 80, [&] { body(r); });
  m.files().CloseAll();
  std::vector<std::string> lines = CrLfLines(ReadBytes(m.DataDir() / "TEST.PRN"), false);
  std::filesystem::remove(m.DataDir() / "TEST.PRN");
  return lines;
}

}  // namespace

// Leaves the machine's files closed between steps, so that each check starts from the diskette. A
// failed ASSERT ends only this function, and the calling test goes on; `what` labels the failures
// so that several calls in one test can be told apart.
void ExpectSound(Machine& m, const std::string& what) {
  SCOPED_TRACE(what);
  m.files().CloseAll();
  const Files before = m.Snapshot();
  ASSERT_TRUE(fileutil::NetWorthTest(m.s(), "Net Worth, Net Income & Budget "));
  EXPECT_EQ(m.TextAt(22, 10, 61), "Net Worth, Net Income & Budget   were tested and are correct.");
  m.files().CloseAll();
  ASSERT_TRUE(fileutil::AccountIndexTest(m.s(), "Account Alphabetical Index      "));
  EXPECT_EQ(m.TextAt(22, 10, 54), "Account Alphabetical Index   was tested and is correct");
  m.files().CloseAll();
  ASSERT_TRUE(fileutil::ChartIndexTest(m.s(), "Chart of Accounts Index         "));
  EXPECT_EQ(m.TextAt(22, 10, 51), "Chart of Accounts Index   was tested and is correct");
  m.files().CloseAll();
  // The three tests above are able to correct what they find, so a passing message is not enough:
  // the bytes must also be unchanged.
  EXPECT_EQ(Changed(before, m.Snapshot()), std::vector<std::string>{}) << "the tests corrected something";

  for (const auto& [first, last] : std::vector<std::pair<int, int>>{{1, 1}, {1, 12}, {2, 12}, {12, 12}}) {
    // Starts as true so that a report body that never runs fails the check below instead of
    // passing as balanced.
    bool out = true;
    const std::vector<std::string> lines = RunToDisk(m, [&](report::Report& r) {
      const books::Books b = books::LoadBooks(m.s());
      trialrpt::BuildTrialHeadings(m.s(), r, first, last);
      out = trialrpt::PrintTrialBalance(m.s(), r, b, books::ScanActivity(b, {first, last}), first, last);
    });
    EXPECT_FALSE(LineStarting(lines, "TOTAL NET WORTH(-)").empty()) << first << ".." << last;
    EXPECT_FALSE(out) << "out of balance, months " << first << ".." << last;
    for (const std::string& l : lines) EXPECT_EQ(l.find('*'), std::string::npos) << first << ".." << last << ": " << l;
  }

  // The chart lists of listrpt show every listed account by name.
  const listrpt::ListBooks lb = listrpt::LoadListBooks(m.s());
  const std::vector<std::string> master = RunToDisk(m, [&](report::Report& r) {
    r.Headings = listrpt::ListHeadings(m.state(), "Master Chart of Accounts", false);
    r.HeadingLayout = "  6  1  2  3  0 31 32";
    listrpt::ChartBody(r, lb, true);
  });
  const std::vector<std::string> numerical = RunToDisk(m, [&](report::Report& r) {
    r.Headings = listrpt::ListHeadings(m.state(), "Accounts in Numerical Order", false);
    r.HeadingLayout = "  7  1  2  3  0 16 17  7";
    listrpt::AccountListBody(r, lb, true);
  });
  const std::string iac = m.File("IAC0.IDX");
  // Walks the alphabetical index rather than the account slots, so free slots are not looked for
  // in the lists.
  for (int k = 1; k <= files::GetWord(iac, 0); ++k) {
    const int index = files::GetWord(iac, static_cast<size_t>(k) * 2);
    std::string name = m.Account(index).name;
    // Cuts the blanks that pad the stored name, because the lists are searched for the bare name.
    // For a name of blanks alone, npos + 1 wraps to 0 and everything is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    bool in_master = false, in_numerical = false;
    // Includes the index, as in "WATER  (6)", so an account whose name ends in another's name is
    // not mistaken for it. The equity account is excused from this list below, but not from the
    // numerical one.
    for (const std::string& l : master) in_master = in_master || l.find(name + "  (" + std::to_string(index) + ")") != std::string::npos;
    for (const std::string& l : numerical) in_numerical = in_numerical || l.find(name) != std::string::npos;
    EXPECT_TRUE(in_master || index == kEquity) << "Master Chart lacks " << name;
    EXPECT_TRUE(in_numerical) << "Accounts in Numerical Order lacks " << name;
  }

  // A report of every report module runs to its end, unattended: the
  // income statement and the balance sheet analysis, the trial balance, the
  // register of every account, the asset information, the master chart.
  auto entry = [](int module, int menu, int report) {
    report::QueueEntry e;
    e.module = module;
    e.menu_code = menu;
    e.report = report;
    e.device = 1;
    e.month = 12;
    e.range_first = 1;
    e.range_last = 12;
    return e;
  };
  namespace code = report::module_code;
  m.files().CloseAll();
  std::string message;
  // A full copy, put back after the unattended run, so that whatever the installed programs and
  // reports leave in the shared state does not reach the caller's next steps.
  const SharedState kept = m.state();
  m.InstallAllPrograms();
  m.files().ReleaseLocksExcept();  // a session before this one holds the diskette
  EXPECT_EQ(outside::RunUnattended(m.state(), m.UnattendedMachine(),
                                   {entry(code::kStmtRpt, 1, 4), entry(code::kStmtRpt, 2, 13), entry(code::kTrialRpt, 7, 9),
                                    entry(code::kTxnRpt, 10, 1), entry(code::kAssetRpt, 9, 1), entry(code::kListRpt, 4, 4)},
                                   message),
            0)
      << message;
  EXPECT_NE(message.find("report(s) printed"), std::string::npos) << message;
  m.state() = kept;
  // The printed output would otherwise count as a new file in the comparison at the end.
  std::filesystem::remove(m.DataDir() / "REPORT.PRN");

  // The export reads the books to their end without a warning.
  std::vector<std::string> warnings;
  m.files().CloseAll();
  EXPECT_NO_THROW(disktool::ReadExportBooks(m.DataDir(), "", "", warnings));
  EXPECT_EQ(warnings, std::vector<std::string>{});
  // Compares with the snapshot taken at the start, so it covers the trial balances, lists,
  // unattended reports and export together; a failure here does not tell which of them wrote.
  EXPECT_EQ(Changed(before, m.Snapshot()), std::vector<std::string>{}) << "a reader wrote";
}

}  // namespace tw::test::chart
