// stmtrpt: whole sessions in one process: the menus, the month selection,
// a printed balance sheet analysis, automatic reports.
#include <gtest/gtest.h>

#include <fstream>

#include "framework/report/autoreport.h"
#include "framework/state/module_table.h"
#include "tests/stmtrpt/book.h"

namespace tw::stmtrpt::test {
namespace {

namespace fs = std::filesystem;

Book SmallBook() {
  Book b;
  b.Class(0, "ASSETS")
      .Group(100, "CASH")
      .Account({101, "CHECKING", Book::Flat(25000)})
      .Group(700, "INVESTMENTS")
      .Account({701, "BONDS", Book::Flat(75000), {}, 8, 70000})
      .Class(10000, "LIABILITIES")
      .Group(10100, "LOANS")
      .Account({10101, "VISA", Book::Flat(20000)})
      .Class(20000, "INCOME")
      .Group(20100, "EARNINGS")
      .Account({20101, "SALARY", Book::Cumulative(100000), Book::Cumulative(100000)})
      .Class(30000, "EXPENSES")
      .Group(30100, "LIVING")
      .Account({30101, "FOOD", Book::Cumulative(45000), Book::Cumulative(50000)});
  b.equity = Book::Flat(50000);
  return b;
}

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SmallBook().Write(m.h);
    m.b().TestMode = 0;  // keys are polled between lines as in a real run
    m.b().OutputDevice = 1;
    m.h.InstallProgram(entry::kReturn);
    m.h.InstallProgram(entry::kStmtRpt);
    programs.Add(m.b().ModuleTable[entry::kStmtRpt], &StmtRpt);
  }
  // Runs stmtrpt until it leaves (the return entry has no entry function
  // here, so the run ends with 127) or the key script is used up (3).
  int RunModule(const std::string& keys) {
    m.h.keys().Type(keys);
    try {
      return RunInProcess(m.s(), programs, entry::kStmtRpt);
    } catch (const platform::ScriptEnded&) {
      return platform::ScriptEnded::kExitStatus;
    }
  }
  std::vector<std::string> ReadFile(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
  Machine m;
  ModuleRegistry programs;
};

// Reports, Balance Sheet; a month, the printer and "Balance Sheet
// Analysis"; back with Last Menu.
TEST_F(SessionTest, TypicalRequestPrintsTheAnalysisOnThePrinter) {
  const fs::path printer = m.h.root() / "lpt1.txt";
  m.h.files().SetPrinter(1, printer.string());
  m.b().MenuPath = "DC";
  m.b().FunctionCode = 61;
  // A: Select Another Month (Down to April), B then C: output to the
  // printer (the device menu lists Screen, Disk, Printer), E: the analysis,
  // Enter at the readiness prompt, then Last Menu.
  EXPECT_EQ(RunModule("A{Enter}{Down}{Enter}B{Enter}C{Enter}E{Enter}{Enter}{Esc}"), 127);
  EXPECT_EQ(m.b().MenuPath, "DC");
  EXPECT_EQ(m.b().StatusLineMode, 3);
  EXPECT_EQ(m.b().OutputDevice, 2);
  EXPECT_EQ(m.b().ActiveMonth, 3);  // the report month is the module's own

  const std::vector<std::string> lines = ReadFile(printer);
  ASSERT_EQ(lines.size(), 66u);
  const std::vector<std::string> expected_top = {
      "",  // the printer set-up string
      std::string(65, ' ') + "March 15, 1988",
      std::string(34, ' ') + "PAT SAMPLE",
      std::string(28, ' ') + "BALANCE SHEET ANALYSIS",
  };
  for (size_t i = 0; i < expected_top.size(); ++i) EXPECT_EQ(lines[i], expected_top[i]) << "line " << i + 1;
  EXPECT_NE(lines[4].find("As of: April 30,1988"), std::string::npos) << lines[4];
  EXPECT_EQ(lines[5], std::string(60, ' ') + "--- PERCENT OF ---");
  // The column heading names the class from column 8.
  EXPECT_EQ(lines[7], std::string(10, ' ') + "ASSETS" + std::string(34, ' ') + "BALANCE     ASSETS   ASSETS");
  // The class title centred in 28 columns, its rule in 24.
  EXPECT_EQ(lines[9], std::string(11, ' ') + "ASSETS");
  EXPECT_EQ(lines[10], std::string(7, ' ') + "----------");
  EXPECT_EQ(lines[11], "CASH");
  EXPECT_NE(FindLine(lines, "TOTAL LIABILITIES AND NET WORTH").find("1,000"), std::string::npos);
  // Lines 56-58 the empty footer (no footer text set), the page line, six
  // empty lines, the 66th line.
  for (size_t i = 55; i < 58; ++i) EXPECT_EQ(lines[i], "") << "line " << i + 1;
  EXPECT_EQ(lines[58], std::string(36, ' ') + "Page 1");
  for (size_t i = 59; i < 66; ++i) EXPECT_EQ(lines[i], "") << "line " << i + 1;
}

TEST_F(SessionTest, MenusFollowTheFunctionCodeAndTheEdition) {
  const struct {
    Int function_code;
    Int edition;
    std::string title;
    std::string first_caption;
    std::string last_caption;
    int entries;
  } cases[] = {
      {61, 1, "Balance Sheet", "Select Another Month", "Income Statement", 11},
      {60, 1, "Income Statement", "Select Another Month", "Balance Sheet", 9},
      {61, 0, "Balance Sheet", "Select Another Month", "Income Statement", 10},
  };
  for (const auto& c : cases) {
    Machine fresh;
    SmallBook().Write(fresh.h);
    fresh.b().TestMode = 0;
    fresh.b().Edition = c.edition;
    fresh.b().FunctionCode = c.function_code;
    fresh.b().OutputDevice = 1;
    fresh.h.keys().Type("");
    try {
      StmtRpt(fresh.s());
    } catch (const platform::ScriptEnded&) {
    }
    const int top = 12 - c.entries / 2;
    EXPECT_NE(fresh.h.Row(4).find(c.title), std::string::npos) << c.title;
    EXPECT_NE(fresh.h.Row(top + 1).find(c.first_caption), std::string::npos) << fresh.h.ScreenDump();
    EXPECT_NE(fresh.h.Row(top + c.entries).find(c.last_caption), std::string::npos) << fresh.h.ScreenDump();
    EXPECT_EQ(fresh.h.Row(top + c.entries + 1).find("("), std::string::npos) << "only " << c.entries << " entries";
    bool qualifier = false;
    for (int r = 1; r <= 25; ++r) qualifier |= fresh.h.Row(r).find("Account Qualifier") != std::string::npos;
    EXPECT_EQ(qualifier, c.edition == 1) << "edition " << c.edition;
  }
}

TEST_F(SessionTest, MonthSelectionScreen) {
  m.b().FunctionCode = 61;
  EXPECT_EQ(RunModule("A{Enter}"), platform::ScriptEnded::kExitStatus);
  // The names start at column 34 of rows 8 to 19.
  EXPECT_EQ(m.h.TextAt(8, 33, 9), " January ");
  EXPECT_EQ(m.h.TextAt(19, 34, 8), "December");
  EXPECT_EQ(m.h.TextAt(10, 22, 10), std::string(" Active ") + '\x1a' + " ");
  // The bar on the report month (March, row 10), from the name's column.
  EXPECT_EQ(m.h.screen().Shown(10, 34).attr, m.h.screen().Shown(10, 22).attr);
  EXPECT_NE(m.h.screen().Shown(10, 33).attr, m.h.screen().Shown(10, 34).attr);
}

TEST_F(SessionTest, ChosenMonthRenamesTheMenuEntries) {
  m.b().FunctionCode = 61;
  // Up from March to February.
  EXPECT_EQ(RunModule("A{Enter}{Up}{Enter}"), platform::ScriptEnded::kExitStatus);
  bool found = false;
  for (int r = 1; r <= 25; ++r) found |= m.h.Row(r).find("February Balance Sheet Analysis") != std::string::npos;
  EXPECT_TRUE(found) << m.h.ScreenDump();
}

TEST_F(SessionTest, TwelveMonthReportsAreForThePrinterOnly) {
  Statements st(m.s());
  st.group = Group::kBalance;
  const size_t before = m.h.Beeps();
  EXPECT_EQ(st.Run(rpt::kTwelveMonth), report::ReportOutcome::kBackToMenu);
  EXPECT_EQ(m.h.Row(25).substr(0, 46), std::string(32, ' ') + " PRINTER ONLY ");
  EXPECT_EQ(m.h.Beeps() - before, 3u);
}

// --- Automatic reports ------------------------------------------------------------------------------

std::string Queue(std::initializer_list<report::QueueEntry> entries) {
  std::string q;
  for (const report::QueueEntry& e : entries) q += report::EncodeEntry(e);
  q += report::EncodeEntry(report::QueueEntry{});  // the end entry
  q += '\0';                                      // taken count
  return q;
}

report::QueueEntry Entry(int menu_code, int number, int month, std::string qualifier = {}) {
  report::QueueEntry e;
  e.module = report::module_code::kStmtRpt;
  e.menu_code = menu_code;
  e.report = number;
  e.device = 3;
  e.month = month;
  e.qualifier = std::move(qualifier);
  return e;
}

TEST_F(SessionTest, AutomaticReportsOfBothGroups) {
  m.b().FunctionCode = 60;
  m.b().ReportQueue = Queue({Entry(1, rpt::kMonthAndYtd, 2), Entry(2, rpt::kAnalysis, 3, "AUTO"), Entry(11, 0, 3)});
  EXPECT_EQ(RunModule(""), 127);  // no key needed: no menu, no readiness prompt
  const std::vector<std::string> lines = m.TakeReport();
  ASSERT_EQ(lines.size(), 3u * 66u);
  EXPECT_TRUE(Contains(PageBody(lines, 1), "INCOME STATEMENT"));
  EXPECT_TRUE(Contains(PageBody(lines, 1), "February & YTD Income Statement"));
  EXPECT_TRUE(Contains(PageBody(lines, 2), "BALANCE SHEET ANALYSIS/AUTO"));
  EXPECT_TRUE(Contains(PageBody(lines, 2), "TOTAL NET WORTH/AUTO"));
  // Menu code 11: the asset cost basis of the balance sheet menu.
  // The entry's own (empty) qualifier replaces the last one.
  EXPECT_TRUE(Contains(PageBody(lines, 3), "ASSET COST BASIS"));
  EXPECT_FALSE(Contains(PageBody(lines, 3), "/AUTO"));
  EXPECT_TRUE(m.b().AccountQualifier.empty());
  EXPECT_EQ(m.b().FunctionCode, 61);
  EXPECT_EQ(m.b().ModuleTable[entry::kMainMenu].substr(0, 3), "MNU");
  EXPECT_EQ(static_cast<unsigned char>(m.b().ReportQueue.back()), 3u);
}

TEST_F(SessionTest, AutomaticReportOfAnotherModuleHandsOver) {
  m.b().FunctionCode = 61;
  report::QueueEntry e = Entry(4, 1, 3);
  e.module = report::module_code::kListRpt;
  m.b().ReportQueue = Queue({e});
  EXPECT_EQ(RunModule(""), 127);
  EXPECT_EQ(m.b().ModuleTable[entry::kMainMenu].substr(0, 3), "LST");
  EXPECT_EQ(m.b().FunctionCode, 54);
  EXPECT_TRUE(m.TakeReport().empty());
}

}  // namespace
}  // namespace tw::stmtrpt::test
