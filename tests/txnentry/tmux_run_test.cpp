// txnentry through the real programs in an 80x25 tmux pane: start-up on the
// household book, Transactions, Enter Transactions, Checking, a check with
// two distributions; then Reports, Transactions by Account, the trial
// balance to a disk file, which is in balance.
#include <fstream>
#include <sstream>
#include <iterator>

#include <gtest/gtest.h>

#include "tests/support/report_lines.h"
#include "tests/support/tmux_session.h"
#include "tests/txnentry/fixture.h"
#include "tools/disktool/builder.h"
#include "tools/disktool/description.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

TEST(TxnEntryRun, ACheckWithTwoDistributionsThenTheTrialBalanceInBalance) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession tmux;
  const fs::path data = tmux.root() / "data";
  disktool::WriteDiskette(disktool::BuildDiskette(disktool::ParseDescription(kHouseholdBook, "household")), data, true);

  ASSERT_TRUE(tmux.StartAtMasterMenu(data));
  tmux.Keys("A Enter B Enter B Enter Enter");  // Transactions, Enter, Checking, its one account
  ASSERT_TRUE(tmux.WaitFor("New Transaction")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitFor("Enter March Transactions - CHECKING")) << tmux.Capture();
  // Check 1042 as offered, CORNER MARKET, 150.00: FOOD 120.00 GROCERIES,
  // HOUSEHOLD the remaining 30.00 SOAP, each memo line ended by Enter on
  // the empty one offered next; Enter at the status saves it.
  tmux.Keys("Enter Enter Enter Enter C O R N E R Enter 1 5 0 Enter");
  tmux.Keys("F O O D Enter 1 2 0 Enter G R O C E R I E S Enter Enter");
  tmux.Keys("H O U S E Enter Enter S O A P Enter Enter Enter");
  // 2,940.00 less 150.00; check 1043 offered next.
  ASSERT_TRUE(tmux.WaitFor("1042 Mar 15 88 CORNER MARKET               C             150.00      2,790.00"))
      << tmux.Capture();
  EXPECT_TRUE(tmux.WaitFor("ENDING BALANCE                                                  2,790.00")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitFor("1043")) << tmux.Capture();
  tmux.Keys("Escape");  // out of the form: the menu it came from
  ASSERT_TRUE(tmux.WaitFor("Money Market/Savings")) << tmux.Capture();
  tmux.Keys("Escape Escape D Enter G Enter");  // the master menu, Reports, Transactions by Account
  ASSERT_TRUE(tmux.WaitFor("Trial Balance")) << tmux.Capture();
  tmux.Keys("B Enter B Enter T B A L Enter");  // output to the disk file TBAL
  ASSERT_TRUE(tmux.WaitFor("TBAL.PRN")) << tmux.Capture();
  tmux.Keys("F Enter");
  ASSERT_TRUE(tmux.WaitFor("Disk in and Ready")) << tmux.Capture();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Trial Balance")) << tmux.Capture();
  tmux.Keys("Escape Escape G Enter");
  ASSERT_TRUE(tmux.WaitFor("Please make a backup copy")) << tmux.Capture();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("EXIT-STATUS=0")) << tmux.Capture();

  std::ifstream in(data / "TBAL.PRN", std::ios::binary);
  const std::string printed((std::istreambuf_iterator<char>(in)), {});
  ASSERT_NE(printed.find("TOTAL"), std::string::npos) << printed;
  // The figures of the accounts the check touched, January to March:
  // CHECKING 1,000.00 + 2,000.00 - 60.00 - 150.00; FOOD 120.00; HOUSEHOLD
  // 30.00; no change the transactions do not explain.
  const std::vector<std::string> lines = CrLfLines(printed);
  auto fields = [&](std::string_view name) {
    std::vector<std::string> out;
    std::istringstream words(LineStarting(lines, name).substr(name.size()));
    for (std::string w; words >> w;) out.push_back(w);
    return out;
  };
  using Fields = std::vector<std::string>;
  EXPECT_EQ(fields("CHECKING"), (Fields{"1,000.00", "1,790.00", ".00", "2,790.00"}));
  EXPECT_EQ(fields("FOOD"), (Fields{".00", "120.00", ".00", "120.00"}));
  EXPECT_EQ(fields("HOUSEHOLD"), (Fields{".00", "30.00", ".00", "30.00"}));
  EXPECT_EQ(fields("TOTAL    "), (Fields{".00", ".00", ".00", ".00"}));
  EXPECT_EQ(printed.find('*'), std::string::npos) << "no account out of balance: " << printed;
}

// Keys typed ahead in expert mode (which keeps type-ahead): a whole check
// and, before its save is drawn, a whole second one, in one burst. Each
// key goes to its field in order: both are saved as typed.
TEST(TxnEntryRun, KeysTypedAheadAcrossASaveGoToTheNextFormInOrder) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession tmux;
  const fs::path data = tmux.root() / "data";
  disktool::WriteDiskette(disktool::BuildDiskette(disktool::ParseDescription(kHouseholdBook, "household")), data, true);
  ASSERT_TRUE(tmux.StartAtMasterMenu(data));
  tmux.Keys("F2");
  ASSERT_TRUE(tmux.WaitFor("EXPERT")) << tmux.Capture();
  tmux.Keys("A B B Enter");  // letters choose at once in expert mode
  ASSERT_TRUE(tmux.WaitFor("New Transaction")) << tmux.Capture();
  // Check 1042 to CORNER MARKET, 150.00 split FOOD 120.00 (GROCERIES) and
  // HOUSEHOLD 30.00 (SOAP), saved; check 1043, no payee, 25.50 to FOOD,
  // saved.
  tmux.KeysAtOnce(
      "Enter Enter Enter Enter C O R N E R Enter 1 5 0 Enter F O O D Enter 1 2 0 Enter G R O C E R I E S Enter Enter "
      "H O U S E Enter Enter S O A P Enter Enter Enter "
      "Enter Enter Enter Enter Enter 2 5 . 5 0 Enter F O O D Enter Enter Enter Enter");
  // 2,940.00 less 150.00, less 25.50; check 1044 offered next.
  ASSERT_TRUE(tmux.WaitFor("1042 Mar 15 88 CORNER MARKET               C             150.00      2,790.00"))
      << tmux.Capture();
  ASSERT_TRUE(tmux.WaitFor("25.50      2,764.50")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitFor("ENDING BALANCE                                                  2,764.50")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitFor("1044")) << tmux.Capture();
  const std::string screen = tmux.Capture();
  EXPECT_NE(screen.find("1043 Mar 15 88"), std::string::npos) << screen;
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor("Money Market/Savings")) << tmux.Capture();
  EXPECT_TRUE(tmux.ExitWithStatusZero("Escape Escape G")) << tmux.Capture();
}

}  // namespace
}  // namespace tw::test
