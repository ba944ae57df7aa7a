// Payee set-up through the real programs in an 80x25 tmux pane: from the
// master menu, Set Up Transactions adds a payee with a monthly payment due
// Mar 20 88 and a constant 45.00 to UTILITIES; Enter Transactions offers
// it, it is posted and shows in the register; listrpt's "Periodic
// Transactions-Date Order" shows its next due date, Apr 20 88.
#include <gtest/gtest.h>

#include "tests/payees/fixture.h"
#include "tests/support/tmux_session.h"
#include "tools/disktool/builder.h"
#include "tools/disktool/description.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

TEST(PayeeRun, APeriodicPaymentSetUpPostedFromEnterAndListedWithItsNextDate) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession tmux;
  const fs::path data = tmux.root() / "data";
  disktool::WriteDiskette(disktool::BuildDiskette(disktool::ParseDescription(kPayeeBook, "payees")), data, true);

  ASSERT_TRUE(tmux.StartAtMasterMenu(data));
  tmux.Keys("A Enter E Enter");  // Transactions, Set Up Transactions
  ASSERT_TRUE(tmux.WaitFor("Add a Payee/Payor")) << tmux.Capture();
  // GAS CO, a payee, for ACCT 9, periodic: Mar 20 88, monthly, every 1, set 2.
  tmux.Keys("A Enter G A S Space C O Enter P Enter A C C T Space 9 Enter Y M a r Enter 2 0 Enter 8 8 Enter 5 Enter 1 Enter 2");
  ASSERT_TRUE(tmux.WaitFor("Set Number:        2")) << tmux.Capture();
  tmux.Keys("NPage Escape");  // saved; Last Menu from the next, empty form
  ASSERT_TRUE(tmux.WaitFor("Automatic Entries")) << tmux.Capture();
  // Its automatic entries: line 1, Constant Amount charged to UTILITIES, 45.00.
  tmux.Keys("D Enter G A S Enter 1 C o n s Enter C Enter U T I L Enter 4 5 . 0 0 NPage");
  ASSERT_TRUE(tmux.WaitFor("Chg Constant Amount")) << tmux.Capture();
  tmux.Keys("Escape Y Escape Escape");  // saved; back to the Transactions menu
  ASSERT_TRUE(tmux.WaitFor("Reconcile March Statement")) << tmux.Capture();

  tmux.Keys("B Enter B Enter Enter");  // Enter, Checking, its one account
  ASSERT_TRUE(tmux.WaitFor("Enter GAS CO due Mar 20 88 (Y/N)?")) << tmux.Capture();
  // The date and check 1042 as offered, GAS CO, 45.00 (the constant's line
  // fills in); the save key.
  tmux.Keys("Y Enter Enter Enter Enter Enter 4 5 . 0 0 Enter NPage");
  ASSERT_TRUE(tmux.WaitFor("1042 Mar 20 88 GAS CO")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitFor("ENDING BALANCE                                                    895.00")) << tmux.Capture();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor("Money Market/Savings")) << tmux.Capture();
  tmux.Keys("Escape Escape D Enter E Enter");  // Reports, Payee/Payor Names
  ASSERT_TRUE(tmux.WaitFor("Periodic Transactions-Date Order")) << tmux.Capture();
  tmux.Keys("F Enter");
  ASSERT_TRUE(tmux.WaitFor("GAS CO")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitFor("Apr 20 88")) << tmux.Capture();
}

}  // namespace
}  // namespace tw::test
