// assetrpt: whole sessions in one process, from the module's entry to the
// return entry, as mainmenu starts it for "Asset/Liability Reports".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assetrpt/assetrpt.h"
#include "framework/report/autoreport.h"
#include "framework/report/output.h"
#include "framework/state/session.h"
#include "outside/standins.h"
#include "tests/support/descriptions.h"
#include "tests/support/diskette.h"
#include "tests/support/headless_session.h"
#include "tests/support/records.h"

namespace tw::test {
namespace {

// The books: a data year January to December 1984, reported as of December.
//   CHECKING (Bank Accounts) 500.00 with an account number and a balance.
//   ALPHA CORP (Common Stocks) 100 shares at 12.50 = its balance 1,250.00,
//     cost 1,000.00, bought 1 July 1984, valued 30 December 1984.
//   GAMMA CO (Common Stocks) 100 at 12.50 against a balance of 1,200.00,
//     cost 1,000.00, bought 2 January 1984, never valued.
//   RENTAL HOUSE/RE (Long Term Investment) 80,000.00, basis 50,000.00, cash
//     flow 4,000.00, bought 15 March 1982.
//   CAR LOAN (Long Term Loans) with nothing in its detail area.
const std::string kBook = desc::Join({
    R"(
owner = "PAT SAMPLE"
first_month = 1
year = 1984
active_month = 12

[capacity]
transactions = 10
distributions = 5
memos = 5
batches = 5
payees = 5
accounts = 12

)",
    desc::kOwnersEquity,
    R"(
[[group]]
number = 100
name = "CASH"
[[category]]
number = 101
name = "Bank Accounts"
[[group]]
number = 200
name = "INVESTMENTS"
[[category]]
number = 201
name = "Common Stocks"
[[category]]
number = 202
name = "Real Estate"
[[group]]
number = 10100
name = "LOANS"
[[category]]
number = 10101
name = "Car Loans"

[[account]]
name = "CHECKING"
category = 101
kind = 2
start = 500.00
detail = { text = "ACCT 77", amount1 = 500.00 }
[[account]]
name = "ALPHA CORP"
category = 201
kind = 7
start = 1250.00
detail = { text = "AAA", amount1 = 1000.00, rate1 = 12.5, rate2 = 100, date3 = 1984-07-01, date2 = 1984-12-30 }
[[account]]
name = "GAMMA CO"
category = 201
kind = 7
start = 1200.00
detail = { amount1 = 1000.00, rate1 = 12.5, rate2 = 100, date3 = 1984-01-02 }
[[account]]
name = "RENTAL HOUSE/RE"
category = 202
kind = 12
start = 80000.00
detail = { amount1 = 50000.00, amount3 = 4000.00, date3 = 1982-03-15 }
[[account]]
name = "CAR LOAN"
category = 10101
kind = 33
start = 3000.00
)"});

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Text at 1-based columns, without trailing blanks.
struct At {
  int column;
  std::string text;
};
std::string Line(std::initializer_list<At> parts) {
  std::string line;
  for (const At& p : parts) {
    const size_t at = static_cast<size_t>(p.column - 1);
    if (line.size() < at + p.text.size()) line.resize(at + p.text.size(), ' ');
    line.replace(at, p.text.size(), p.text);
  }
  return TrimRight(line);
}

size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == line) return i;
  return lines.size();
}

class AssetSession : public ::testing::Test {
 protected:
  AssetSession() : m(HeadlessSession::Options{.fill_block = FillLauncherBlock, .printer_files = true}) {
    MakeDiskette(kBook, m.DataDir());
    SharedState& st = m.state();
    st.TestMode = 1;  // scripted keys are never flushed
    st.MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1984";
    st.DaysInMonth = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    st.UserName = "PAT SAMPLE";
    st.TodayDate = "Jan  5 85";
    st.ActiveMonth = 12;
    st.FunctionCode = 34;
    st.ItemCaption = "Asset/Liability Reports";
    st.EntryState = 0;
    st.SetupStage = 4;
    st.MenuPath = "CI";  // the master-menu path of the entry
    st.PrinterCount = 1;  // device menu: Screen, Disk, Printer
    SetCursorKeys(st);
    registry.Add(st.ModuleTable[entry::kAssetRpt], &assetrpt::AssetRpt);
    registry.Add(st.ModuleTable[entry::kReturn], &outside::ReturnEntry);
    registry.Add(st.ModuleTable[entry::kMainMenu], &MenuReached);
    m.InstallProgram(entry::kAssetRpt);
    m.InstallProgram(entry::kReturn);
    m.InstallProgram(entry::kMainMenu);
  }
  int Run(std::string_view keys) {
    m.keys().Type(keys);
    try {
      return RunInProcess(m.session(), registry, entry::kAssetRpt);
    } catch (const platform::ScriptEnded&) {
      return platform::ScriptEnded::kExitStatus;
    }
  }
  std::vector<std::string> DiskLines(const std::string& name) const {
    std::vector<std::string> lines = CrLfLines(ReadBytes(m.DataDir() / name), false);
    for (std::string& l : lines) l = TrimRight(l);
    return lines;
  }
  HeadlessSession m;
  ModuleRegistry registry;
};

// Menu letters: A Select Another Month, B output, C qualifier, D Long-Term,
// E Marketable Securities, F Asset & Liability Information. Device menu: A
// Screen, B Disk, C Printer.

TEST_F(AssetSession, AssetInformationToADiskFile) {
  EXPECT_EQ(Run("B{Enter}B{Enter}INFO{Enter}F{Enter}{Enter}{Esc}"), kMenuReached);
  EXPECT_EQ(m.state().MenuPath, "CI") << "left with the path it was entered with";
  const std::vector<std::string> lines = DiskLines("INFO.PRN");
  ASSERT_EQ(lines.size(), 66u) << "one printed page";
  // Heading "  4  1  2  3  0": today's date to column 79, the user centred
  // on 39, the title centred on the page, a blank line.
  EXPECT_EQ(lines[1], Line({{64, "January  5, 1985"}}));
  EXPECT_EQ(lines[2], Line({{35, "PAT SAMPLE"}}));  // 39 - 10 / 2 blanks
  EXPECT_EQ(lines[3], Line({{26, "Asset & Liability Information"}}));  // 79 / 2 - 29 / 2 blanks
  EXPECT_EQ(lines[4], "");
  const std::vector<std::string> body(lines.begin() + 5, lines.begin() + 5 + 22);
  const std::vector<std::string> expected = {
      "",
      Line({{38, "ASSETS"}}),  // 40 - 6 / 2 blanks
      Line({{27, std::string(28, '-')}}),
      Line({{11, "CASH"}}),
      Line({{15, "Bank Accounts"}}),
      Line({{1, "CHECKING"}, {28, "Fmt:Bank Accounts"}, {55, "Acct#:ACCT 77"}}),
      Line({{1, "Bank Balance     500.00"}, {28, "Bank Bal Date..."}, {55, "End Date........"}}),
      Line({{1, "ATM Code..........      0"}, {28, "Payment....$        .00"}, {55, "Minimum Bal$        .00"}}),
      Line({{1, "Last Check Number....   0"}, {28, "Last Entry Date."}, {55, "Interest Rate....      0%"}}),
      "",
      "",
      Line({{11, "INVESTMENTS"}}),
      Line({{15, "Common Stocks"}}),
      Line({{1, "ALPHA CORP"}, {28, "Fmt:Common Stocks"}, {55, "Sym/#:AAA"}}),
      Line({{1, "Cost Basis.$   1,000.00"}, {28, "Date Acquired...Jul  1 84"}, {55, "Date Sold......."}}),
      Line({{1, "Number of Shares..    100"}, {28, "Dividend...$        .00"}, {55, "Proceeds...$        .00"}}),
      Line({{1, "Check Number.........   0"}, {28, "Valuation Date..Dec 30 84"}, {55, "Price Per Share..$   12.5"}}),
      "",
      Line({{1, "GAMMA CO"}, {28, "Fmt:Common Stocks"}, {55, "Sym/#:"}}),
      Line({{1, "Cost Basis.$   1,000.00"}, {28, "Date Acquired...Jan  2 84"}, {55, "Date Sold......."}}),
      Line({{1, "Number of Shares..    100"}, {28, "Dividend...$        .00"}, {55, "Proceeds...$        .00"}}),
      Line({{1, "Check Number.........   0"}, {28, "Valuation Date.."}, {55, "Price Per Share..$   12.5"}}),
  };
  EXPECT_EQ(body, expected);
  // RENTAL HOUSE follows; CAR LOAN has an empty detail area, so LIABILITIES
  // and its group and category do not show.
  EXPECT_LT(IndexOf(lines, Line({{15, "Real Estate"}})), lines.size());
  EXPECT_EQ(IndexOf(lines, Line({{11, "LOANS"}})), lines.size());
  EXPECT_EQ(lines[65 - 6 - 1], Line({{37, "Page 1"}}));
}

TEST_F(AssetSession, MarketableSecuritiesForTwoMonths) {
  // E for December; then A, Up, Enter: November, and E again.
  EXPECT_EQ(Run("B{Enter}B{Enter}SEC{Enter}E{Enter}{Enter}A{Enter}{Up}{Enter}E{Enter}{Enter}{Esc}"), kMenuReached);
  EXPECT_EQ(m.state().ActiveMonth, 12) << "the report month is the module's own";
  const std::vector<std::string> lines = DiskLines("SEC.PRN");
  ASSERT_EQ(lines.size(), 2 * 66u);
  // Heading "  8  1  2  3 20  0 18 19  7".
  EXPECT_EQ(lines[3], Line({{25, "Marketable Securities Analysis"}}));
  EXPECT_EQ(lines[4], Line({{28, "As of: December 31, 1984"}}));
  EXPECT_EQ(lines[66 + 4], Line({{28, "As of: November 30, 1984"}}));
  EXPECT_EQ(lines[9], "Common Stocks");
  // December: ALPHA's price x quantity is its balance (no mark), held 182
  // days from 1 July to its valuation on 30 December: long-term.
  EXPECT_EQ(lines[10], Line({{1, "    100"}, {9, "ALPHA CORP"}, {36, "Jul  1 84"}, {45, "     1,000"},
                             {56, "     1,250"}, {66, "  51.0%"}, {73, "  51.0%"}}));
  EXPECT_EQ(lines[11].substr(0, 70), Line({{1, "   12.5"}, {9, "AAA"}, {36, "Dec 30 84"}, {56, "       250"},
                                           {68, "*LT"}}));
  // GAMMA without valuation date: its balance and "*Bal".
  EXPECT_EQ(lines[14].substr(0, 70), Line({{1, "   12.5"}, {36, "Dec 31 84"}, {51, "*Bal"}, {56, "       200"},
                                           {68, "*ST"}}));
  // November: valued after the report month, ALPHA is held to 30 November,
  // 152 days: short-term; the lists were built again for the new month.
  EXPECT_EQ(lines[66 + 11].substr(0, 70), Line({{1, "   12.5"}, {9, "AAA"}, {36, "Dec 30 84"},
                                                {56, "       250"}, {68, "*ST"}}));
}

TEST_F(AssetSession, QualifierInTheTitleAndTheListsBuiltAgain) {
  // C: qualifier RE; E to disk; C and the Space Bar remove it; E again.
  EXPECT_EQ(Run("B{Enter}B{Enter}QUAL{Enter}C{Enter}RE{Enter}E{Enter}{Enter}C{Enter}{Space}E{Enter}{Enter}{Esc}"),
            kMenuReached);
  const std::vector<std::string> lines = DiskLines("QUAL.PRN");
  ASSERT_EQ(lines.size(), 2 * 66u);
  // The title with "/" and the qualifier, centred on the whole: 79 / 2 - 33 / 2.
  EXPECT_EQ(lines[3], Line({{24, "Marketable Securities Analysis/RE"}}));
  // No security's name carries "/RE": the report total with zeros only.
  EXPECT_EQ(lines[9], Line({{45, "---------- ----------        ------"}}));
  EXPECT_EQ(lines[10], Line({{9, "TOTAL ALL SECURITIES"}, {45, "         0"}, {56, "         0"}, {74, "100.0%"}}));
  EXPECT_EQ(lines[13], Line({{9, "TOTAL GAIN/LOSS(-):SHORT-TERM"}, {56, "         0"}, {68, "*ST"}, {73, "    .0%"}}));
  // Without the qualifier the securities are there again.
  EXPECT_EQ(lines[66 + 3], Line({{25, "Marketable Securities Analysis"}}));
  EXPECT_EQ(lines[66 + 9], "Common Stocks");
  EXPECT_TRUE(m.state().AccountQualifier.empty());
}

TEST_F(AssetSession, LongTermReportOnThePrinter) {
  // B, C: Report to Printer; D: Long-Term Investment Report, paper ready.
  EXPECT_EQ(Run("B{Enter}C{Enter}D{Enter}{Enter}{Esc}"), kMenuReached);
  const std::vector<std::string> lines = CrLfLines(ReadBytes(m.PrinterPath(1)), false);
  ASSERT_EQ(lines.size(), 66u);
  EXPECT_EQ(TrimRight(lines[3]), Line({{27, "Long-Term Investment Report"}}));
  EXPECT_EQ(TrimRight(lines[6]), Line({{30, "DATE       TAX     CURRENT             CASH FLOW %"}}));
  EXPECT_EQ(TrimRight(lines[15]), Line({{1, "TOTAL LONG TERM INVESTMENTS"}, {37, "    50,000"}, {48, "    80,000"},
                                        {59, "     4,000"}, {73, "   5.0%"}}));
}

TEST_F(AssetSession, ScreenReportShowsTheFootLegend) {
  // E on the screen: a first page, Page Ahead, then the rest with the
  // legend above the closing prompt.
  EXPECT_EQ(Run("E{Enter}{PgDn}"), platform::ScriptEnded::kExitStatus);
  bool legend = false;
  for (int row = 1; row <= 24; ++row)
    legend = legend || m.Row(row).starts_with("Capital Gain: *ST=Short-term, *LT=Long-term");
  EXPECT_TRUE(legend);
}

TEST_F(AssetSession, PersonalEditionMenuHasNoQualifier) {
  m.state().TestMode = 0;
  m.state().Edition = 0;
  EXPECT_EQ(Run(""), platform::ScriptEnded::kExitStatus);
  std::string screen;
  for (int row = 1; row <= 22; ++row) screen += m.Row(row) + "\n";
  EXPECT_EQ(screen.find("Choose or Remove Account Qualifier"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Long-Term Investment Report"), std::string::npos) << screen;
}

TEST_F(AssetSession, AutomaticLongTermReportThenTheEndOfTheQueue) {
  SharedState& st = m.state();
  report::QueueEntry e;
  e.module = report::module_code::kAssetRpt;
  e.menu_code = 9;  // Asset/Liability Reports
  e.report = 3;     // Long-Term Investment Report
  e.device = report::device::kDisk;
  e.month = 12;
  st.DiskReportFile = "B:AUTO.";
  st.ReportQueue = report::EncodeEntry(e) + std::string(report::kEntryBytes, '\0') + std::string(1, '\0');
  EXPECT_EQ(Run(""), kMenuReached);
  EXPECT_EQ(st.ModuleTable[entry::kMainMenu].substr(0, 3), "MNU");
  const std::vector<std::string> lines = DiskLines("AUTO.PRN");
  ASSERT_EQ(lines.size(), 66u);
  EXPECT_EQ(lines[3], Line({{27, "Long-Term Investment Report"}}));
  EXPECT_EQ(lines[9], "Real Estate");
  EXPECT_EQ(lines[10], Line({{1, "RENTAL HOUSE/RE"}, {28, "Mar 15 82"}, {37, "    50,000"}, {48, "    80,000"},
                             {59, "     4,000"}, {73, "   5.0%"}}));
  EXPECT_EQ(lines[12], Line({{3, "Total Real Estate"}, {37, "    50,000"}, {48, "    80,000"}, {59, "     4,000"},
                             {73, "   5.0%"}}));
}

TEST_F(AssetSession, QueueEntryNamingTheMonthEntryWaitsForNobody) {
  // Entry 4 is "Select Another Month", not a report: the queue goes on to
  // its end without the month screen waiting for a key.
  SharedState& st = m.state();
  report::QueueEntry e;
  e.module = report::module_code::kAssetRpt;
  e.menu_code = 9;
  e.report = 4;
  e.device = report::device::kDisk;
  e.month = 3;
  st.ReportQueue = report::EncodeEntry(e) + std::string(report::kEntryBytes, '\0') + std::string(1, '\0');
  EXPECT_EQ(Run(""), kMenuReached);
  EXPECT_EQ(st.ActiveMonth, 12);
}

}  // namespace
}  // namespace tw::test
