// One whole run of the real programs in tmux: start-up, Transactions, Enter
// April Transactions, Checking, a check with two distributions; then
// Reports, Transactions by Account, the trial balance to a disk file, in
// balance with the check in it; Exit.
#include <gtest/gtest.h>

#include "tests/agreement/agreement.h"
#include "tests/agreement/household.h"
#include "tests/support/diskette.h"
#include "tests/support/headless_session.h"
#include "tests/support/report_lines.h"
#include "tests/support/tmux_session.h"

namespace tw::agreement {
namespace {

namespace fs = std::filesystem;

// tmux key names for typed text.
std::string Typed(const std::string& text) {
  std::string keys;
  for (char c : text) {
    if (!keys.empty()) keys += ' ';
    if (c == ' ') keys += "Space";
    else keys += c;
  }
  return keys;
}

TEST(AgreementInTmux, ACheckWithTwoDistributionsThenTheTrialBalance) {
  if (!test::TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  test::TmuxSession tmux;
  const fs::path data = tmux.root() / "data";
  tw::test::MakeDiskette(ChartDescription(), data, "household");
  ASSERT_TRUE(tmux.StartAtMasterMenu(data, "05-01-1986 09:00:00"));
  tmux.Keys("A Enter");  // Transactions
  ASSERT_TRUE(tmux.WaitFor("Enter April Transactions")) << tmux.Capture();
  tmux.Keys("B Enter B Enter");  // Enter April Transactions, Checking
  ASSERT_TRUE(tmux.WaitFor("One Found")) << tmux.Capture();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("New Transaction")) << tmux.Capture();
  // Check 109 on April 5 to CORNER MARKET, 60.00: GROCERIES 45.00 with a
  // memo (Enter on the empty memo line offered next ends them), HOUSEHOLD
  // the remaining 15.00; outstanding; Enter on the status saves.
  tmux.Keys("Enter 5 Enter Enter " + Typed("109") + " Enter " + Typed("CORNER MARKET") + " Enter " + Typed("60") +
            " Enter " + Typed("GROCERIES") + " Enter " + Typed("45") + " Enter " + Typed("SOAP AND RICE") + " Enter Enter " +
            Typed("HOUSEHOLD") + " Enter Enter Enter O Enter");
  ASSERT_TRUE(tmux.WaitFor("CORNER MARKET")) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitFor(" 1,940.00")) << "the register's running balance: 2,000.00 - 60.00\n" << tmux.Capture();
  tmux.Keys("Escape");  // out of the form: the account kinds
  ASSERT_TRUE(tmux.WaitFor("Credit Cards")) << tmux.Capture();
  tmux.Keys("Escape Escape");
  ASSERT_TRUE(tmux.WaitFor("Master Menu")) << tmux.Capture();
  ASSERT_TRUE(tmux.TrialBalanceToDiskThenExit());

  // The trial balance over January to April (the diskette's report range).
  const Lines lines = test::CrLfLines(test::ReadBytes(data / "TBAL.PRN"));
  ASSERT_FALSE(lines.empty());
  ExpectTrialBalanceInBalance({1, 4}, lines);
  struct Want {
    const char* name;
    long long beginning, activity, ending;
  };
  // CHECKING 2,000.00 - 60.00; GROCERIES + 45.00, HOUSEHOLD + 15.00.
  for (const Want& w : {Want{"CHECKING", 200000, -6000, 194000}, Want{"GROCERIES", 0, 4500, 4500},
                        Want{"HOUSEHOLD", 0, 1500, 1500}}) {
    const std::string l = test::LineStarting(lines, w.name);
    ASSERT_FALSE(l.empty()) << w.name;
    EXPECT_EQ(Cents(test::Field(l, 28)), w.beginning) << l;
    EXPECT_EQ(Cents(test::Field(l, 41)), w.activity) << l;
    EXPECT_EQ(Cents(test::Field(l, 67)), w.ending) << l;
  }
  std::string shown;
  EXPECT_TRUE(FileTestCorrect(data, shown)) << shown;
}

}  // namespace
}  // namespace tw::agreement
