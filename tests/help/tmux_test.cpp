// Help through the real programs in an 80x25 tmux pane, on the demo books:
// F1 in the master menu, in the chart of accounts and in the entry form
// shows each screen's page and F1 again puts the screen back; then Exit.
#include <gtest/gtest.h>

#include "tests/support/tmux_session.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

TEST(HelpRun, F1ShowsEachScreensPageAndPutsTheScreenBack) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession tmux;
  const fs::path data = tmux.root() / "data";
  CreateSampleDiskette(data);
  ASSERT_TRUE(tmux.StartAtMasterMenu(data, "05-01-1986 09:00:00"));
  ASSERT_TRUE(tmux.WaitFor("(F1 ) Help")) << tmux.Capture();
  ASSERT_TRUE(tmux.Steps({
      {"F1", "Using the Menus"},
      {"F1", "Data Diskette Swap"},  // the master menu again
      {"E Enter", "S Starting Balance"},  // Chart of Accounts
      {"F1", "The Chart of Accounts"},
      {"F1", "S Starting Balance"},
      {"Escape", "Data Diskette Swap"},
      {"A Enter B Enter B Enter Enter", "New Transaction"},  // Transactions, Enter, Checking
      {"F1", "Entering a Transaction"},
      {"F1", "Save Transaction"},
  }));
  const std::string screen = tmux.Capture();
  EXPECT_EQ(screen.find("H E L P"), std::string::npos) << screen;
  EXPECT_NE(screen.find("(F1 ) Help"), std::string::npos) << screen;
  // Out of the form, the account chooser and the menus; nothing changed, so
  // no backup reminder on the way out.
  tmux.Keys("Escape Escape Escape Escape G Enter");
  ASSERT_TRUE(tmux.WaitFor("EXIT-STATUS=0")) << tmux.Capture();
}

}  // namespace
}  // namespace tw::test
