// acctinfo through the real programs in an 80x25 tmux pane: from the
// master menu to Account Information, SALARY's budget of 1,000.00 a year
// spread over the months and saved; back through the return entry; then
// fileutil's Net Worth, Net Income & Budget test finds both totals records
// correct; the run ends.
#include <gtest/gtest.h>

#include "tests/acctinfo/fixture.h"
#include "tests/support/headless_session.h"
#include "tests/support/tmux_session.h"
#include "tools/disktool/builder.h"
#include "tools/disktool/description.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

TEST(InfoRun, ABudgetSavedFromTheMasterMenuKeepsTheTotalsCorrect) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession tmux;
  const fs::path data = tmux.root() / "data";
  disktool::WriteDiskette(disktool::BuildDiskette(disktool::ParseDescription(kInfoBook, "acctinfo")), data, true);

  ASSERT_TRUE(tmux.StartAtMasterMenu(data));
  tmux.Keys("B Enter");  // Account Information
  ASSERT_TRUE(tmux.WaitFor("Budgets and Account Details")) << tmux.Capture();
  tmux.Keys("A Enter S A L A R Y Enter");
  ASSERT_TRUE(tmux.WaitFor("How would you like to enter the budget?")) << tmux.Capture();
  tmux.Keys("A 1 0 0 0 Enter");  // an annual amount
  ASSERT_TRUE(tmux.WaitFor("83.37")) << tmux.Capture();  // December takes the cents left over
  EXPECT_TRUE(tmux.WaitFor("1,000.00")) << tmux.Capture();
  tmux.Keys("NPage");
  ASSERT_TRUE(tmux.WaitFor("The budget of SALARY is saved.")) << tmux.Capture();
  tmux.Keys("Enter Escape");  // the closing prompt, then out of the account chooser
  ASSERT_TRUE(tmux.WaitFor("Marketable Securities")) << tmux.Capture();
  tmux.Keys("Escape");  // back through the return entry
  ASSERT_TRUE(tmux.WaitFor("Chart of Accounts")) << tmux.Capture();
  tmux.Keys("C Enter B Enter D Enter A Enter");  // Utilities, the file test
  ASSERT_TRUE(tmux.WaitFor("were tested and are correct.")) << tmux.Capture();
  tmux.Keys("Enter Escape Escape Escape G Enter");
  ASSERT_TRUE(tmux.WaitFor("Please make a backup copy")) << tmux.Capture();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("EXIT-STATUS=0")) << tmux.Capture();

  // SALARY's December (record 7, offset 72): -100,000 = FE FF 60 79.
  const std::string act = ReadBytes(data / "ACT0.DAT");
  ASSERT_GE(act.size(), 7u * 128);
  EXPECT_EQ(act.substr(6 * 128 + 72, 4), std::string("\xFE\xFF\x60\x79", 4));
}

}  // namespace
}  // namespace tw::test
