// Chart of Accounts through the real programs in an 80x25 tmux pane: from
// the master menu a new savings account SAVINGS (category 103, 250.00 to
// start); a check of 100.00 from CHECKING to it; the trial balance to a
// disk file, in balance, with the new account's figures.
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/chart/fixture.h"
#include "tests/support/diskette.h"
#include "tests/support/report_lines.h"
#include "tests/support/tmux_session.h"

namespace tw::test::chart {
namespace {

namespace fs = std::filesystem;

TEST(ChartRun, AnAccountAddedThenATransactionToItThenTheTrialBalance) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession tmux;
  const fs::path data = tmux.root() / "data";
  MakeDiskette(kBook, data, "chart");

  ASSERT_TRUE(tmux.StartAtMasterMenu(data, "01-15-1988 10:30:00"));
  tmux.Keys("E Enter");  // Chart of Accounts
  ASSERT_TRUE(tmux.WaitFor("Class, Group, Category and Account")) << tmux.Capture();
  tmux.Keys("A Y 1 0 3 Enter S A V I N G S Enter Enter 2 Enter 2 5 0 NPage");
  ASSERT_TRUE(tmux.WaitFor("SAVINGS (7)")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitFor("250.00")) << tmux.Capture();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor("Master Menu")) << tmux.Capture();

  // Transactions, Enter January Transactions, Checking, CHECKING: the date,
  // check 102 (one more than the register's highest) and no payee as
  // offered, 100.00 to SAVINGS, saved at the status.
  tmux.Keys("A Enter B Enter B Enter Enter");
  ASSERT_TRUE(tmux.WaitFor("New Transaction")) << tmux.Capture();
  tmux.Keys("Enter Enter Enter Enter Enter 1 0 0 Enter S A V I N G S Enter Enter Enter Enter");
  ASSERT_TRUE(tmux.WaitFor("900.00")) << tmux.Capture();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor("Money Market/Savings")) << tmux.Capture();
  tmux.Keys("Escape Escape");
  ASSERT_TRUE(tmux.WaitFor("Master Menu")) << tmux.Capture();
  ASSERT_TRUE(tmux.TrialBalanceToDiskThenExit()) << tmux.Capture();

  std::ifstream in(data / "TBAL.PRN", std::ios::binary);
  const std::string printed((std::istreambuf_iterator<char>(in)), {});
  const std::vector<std::string> lines = CrLfLines(printed);
  auto fields = [&](std::string_view name) {
    std::vector<std::string> out;
    std::istringstream words(LineStarting(lines, name).substr(name.size()));
    for (std::string w; words >> w;) out.push_back(w);
    return out;
  };
  using Fields = std::vector<std::string>;
  // January: SAVINGS 250.00 + 100.00; CHECKING 1,000.00 - 40.00 + 40.00 - 100.00.
  EXPECT_EQ(fields("SAVINGS"), (Fields{"250.00", "100.00", ".00", "350.00"})) << printed;
  EXPECT_EQ(fields("CHECKING"), (Fields{"1,000.00", "-100.00", ".00", "900.00"})) << printed;
  EXPECT_EQ(fields("TOTAL    "), (Fields{".00", ".00", ".00", ".00"})) << printed;
  EXPECT_EQ(printed.find('*'), std::string::npos) << "no account out of balance: " << printed;
}

}  // namespace
}  // namespace tw::test::chart
