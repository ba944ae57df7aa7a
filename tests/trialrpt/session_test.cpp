// trialrpt: whole sessions in one process, from the module's entry to the
// return entry, as mainmenu starts it for "Transactions by Account".
#include <gtest/gtest.h>

#include "framework/report/autoreport.h"
#include "framework/state/session.h"
#include "outside/standins.h"
#include "tests/support/records.h"
#include "tests/trialrpt/books_fixture.h"
#include "trialrpt/trialrpt.h"

namespace tw::test {
namespace {

class TrialSession : public ::testing::Test {
 protected:
  TrialSession() {
    const SharedState& st = m.state();
    registry.Add(st.ModuleTable[entry::kTrialRpt], &trialrpt::TrialRpt);
    registry.Add(st.ModuleTable[entry::kReturn], &outside::ReturnEntry);
    registry.Add(st.ModuleTable[entry::kMainMenu], &MenuReached);
    m.InstallProgram(entry::kTrialRpt);
    m.InstallProgram(entry::kReturn);
    m.InstallProgram(entry::kMainMenu);
    m.state().MenuPath = "CG";  // the master-menu path of the chosen entry
    m.state().PrinterCount = 1;  // device menu: Screen, Disk, Printer
  }
  int Run(std::string_view keys) {
    m.keys().Type(keys);
    try {
      return RunInProcess(m.session(), registry, entry::kTrialRpt);
    } catch (const platform::ScriptEnded&) {
      return platform::ScriptEnded::kExitStatus;
    }
  }
  TrialMachine m{kFixtureBook, true};
  ModuleRegistry registry;
};

// Keys that halt a running report with the Space Bar and go on again, once
// for each of `polls` key polls; then `last` is pressed at the next poll.
// The trial balance polls at the printer set-up line (paper only) and at
// each of its 8 heading lines; the scan then polls before each of the
// fixture's four batches. The tests halt at the scan's second poll, so a
// scan that did not poll would halt at the second account line instead.
std::string HaltsThen(int polls, std::string_view last) {
  std::string keys;
  for (int i = 0; i < polls; ++i) keys += "{Busy}{Space}{Space}";
  return keys + "{Busy}" + std::string(last);
}
constexpr int kTrialHeadingLines = 8;
constexpr std::string_view kTrialRules =
    "    -----------------      ------------ ------------ ------------ ------------";

TEST_F(TrialSession, TrialBalanceToADiskFileThenBackToTheMenu) {
  // B: change output, B: Report to Disk, name; F: Trial Balance, ready; Esc leaves.
  EXPECT_EQ(Run("B{Enter}B{Enter}TBAL{Enter}F{Enter}{Enter}{Esc}"), kMenuReached);
  EXPECT_EQ(m.state().MenuPath, "CG") << "left with the path it was entered with";
  EXPECT_EQ(m.state().StatusLineMode, 3);
  EXPECT_EQ(m.state().OutputDevice, report::device::kDisk);
  const std::vector<std::string> lines = m.DiskLines("TBAL.PRN");
  ASSERT_FALSE(lines.empty());
  ExpectGolden(lines, "trialrpt/golden/session_trial_balance.prn");
}

TEST_F(TrialSession, AccountWithoutActivityAndUnknownName) {
  // C: Transactions by Account; SAVINGS has no transaction in Feb..Mar.
  EXPECT_EQ(Run("C{Enter}SAV{Enter}"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(m.TextAt(24, 19, 45), "No Activity From:February 1986  To:March 1986");
  EXPECT_NE(m.Row(25).find(" - Menu"), std::string::npos);

  EXPECT_EQ(Run("C{Enter}ZZZ{Enter}"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(m.TextAt(19, 29, 21), "ZZZ Account NOT found");
  EXPECT_GE(m.Beeps(), 1u);
}

TEST_F(TrialSession, AccountChosenByScanning) {
  // Right steps through the alphabetical index; Enter takes the account shown.
  EXPECT_EQ(Run("B{Enter}B{Enter}ACCT{Enter}C{Enter}{Right}{Enter}{Enter}{Esc}"), kMenuReached);
  const std::vector<std::string> lines = m.DiskLines("ACCT.PRN");
  ASSERT_FALSE(lines.empty());
  // The first account of the index in name order is CHECKING.
  EXPECT_FALSE(LineStarting(lines, "     CHECKING").empty());
}

TEST_F(TrialSession, RangeSelectionKeepsTheFinishNotBeforeTheStart) {
  struct Case {
    std::string keys;
    int start, finish;
  };
  const std::vector<Case> cases = {
      {"A{Enter}{Down}{Down}{Enter}{Enter}{Esc}", 4, 4},          // start Apr: the finish moves up to it
      {"A{Enter}{Up}{Up}{Up}{Enter}{Down}{Enter}{Esc}", 1, 4},   // Up stops at January
      {"A{Enter}{Enter}{Up}{Up}{Enter}{Esc}", 2, 2},             // the finish can not go above the start
      {"A{Enter}{Esc}{Esc}", 2, 3},                               // Last Menu leaves it as it was
  };
  for (const Case& c : cases) {
    m.state().RangeStart = 2;
    m.state().RangeEnd = 3;
    m.state().MenuPath = "CG";
    EXPECT_EQ(Run(c.keys), kMenuReached) << c.keys;
    EXPECT_EQ(m.state().RangeStart, c.start) << c.keys;
    EXPECT_EQ(m.state().RangeEnd, c.finish) << c.keys;
  }
}

TEST_F(TrialSession, AutomaticClassReportThenTheEndOfTheQueue) {
  SharedState& st = m.state();
  report::QueueEntry e;
  e.module = report::module_code::kTrialRpt;
  e.menu_code = 12;  // "Transactions for All Accounts"
  e.report = 10;     // stored for class-menu entry 26, "All Accounts"
  e.device = report::device::kDisk;
  e.range_first = 3;
  e.range_last = 3;
  st.DiskReportFile = "B:AUTO.";
  st.ReportQueue = report::EncodeEntry(e) + std::string(report::kEntryBytes, '\0') + std::string(1, '\0');
  EXPECT_EQ(Run(""), kMenuReached);
  EXPECT_EQ(st.RangeStart, 3);
  EXPECT_EQ(st.ModuleTable[entry::kMainMenu].substr(0, 3), "MNU");
  const std::vector<std::string> lines = m.DiskLines("AUTO.PRN");
  ASSERT_FALSE(lines.empty());
  EXPECT_FALSE(LineStarting(lines, "     CHECKING").empty());
  EXPECT_FALSE(LineStarting(lines, "     UTILITIES").empty());
  bool titled = false;
  for (const std::string& l : lines) titled = titled || l.find("Transactions for All Accounts") != std::string::npos;
  EXPECT_TRUE(titled);
}

TEST_F(TrialSession, HaltDuringTheTrialBalanceScanShowsTheEnginesPrompt) {
  m.state().TestMode = 0;  // keys are read between lines only outside test mode
  // F: Trial Balance on the screen; the halt comes at the first poll of the scan.
  EXPECT_EQ(Run("F{Enter}" + HaltsThen(kTrialHeadingLines + 1, "{Space}")), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(m.TextAt(25, 32, 15), " Screen Halted ");
  EXPECT_NE(m.Row(25).find(" Continue"), std::string::npos);
  EXPECT_NE(m.Row(24).find(" Menu"), std::string::npos);
  EXPECT_NE(m.Row(3).find("TRIAL BALANCE"), std::string::npos) << "the heading stands before the scan";
  EXPECT_EQ(m.Row(8).substr(0, kTrialRules.size()), kTrialRules) << "the whole heading";
  EXPECT_EQ(m.Row(9).find_first_not_of(' '), std::string::npos) << "no account line yet: halted in the scan";
}

TEST_F(TrialSession, PrinterReportAbandonedDuringTheScanEndsWithTheTerminatedFooter) {
  m.state().TestMode = 0;
  m.state().PrinterSetup1 = "SETUP";
  // B: change output, C: Report to Printer; F: Trial Balance, ready; Last
  // Menu at the first poll of the scan; Esc leaves the module.
  EXPECT_EQ(Run("B{Enter}C{Enter}F{Enter}{Enter}" + HaltsThen(1 + kTrialHeadingLines + 1, "{Esc}") + "{Esc}"),
            kMenuReached);
  const std::vector<std::string> lines = CrLfLines(ReadBytes(m.PrinterPath(1)));
  ASSERT_EQ(lines.size(), 66u) << "one whole printed page";
  EXPECT_EQ(lines[0], "SETUP");
  EXPECT_EQ(lines[3], std::string(32, ' ') + "TRIAL BALANCE");
  EXPECT_EQ(lines[8], kTrialRules) << "the whole heading";
  for (size_t i = 9; i < 55; ++i) EXPECT_EQ(lines[i], "") << "line " << i + 1 << ": no body line was printed";
  EXPECT_EQ(lines[55], std::string(76, '*'));
  EXPECT_EQ(lines[56], "");
  EXPECT_EQ(lines[57], std::string(17, ' ') + "WARNING : REPORT TERMINATED PREMATURELY !!");
  EXPECT_EQ(lines[58], std::string(36, ' ') + "Page 1");
  for (size_t i = 59; i < 66; ++i) EXPECT_EQ(lines[i], "") << "line " << i + 1;
}

}  // namespace
}  // namespace tw::test
