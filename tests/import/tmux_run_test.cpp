// The in-program import through the real programs in an 80x25 tmux pane:
// start-up, Transactions, Enter, CHECKING, the Import key on the date, the
// January OFX download and its rules file by DOS name, the preview, the
// one posting; then Reports, Transactions by Account, the trial balance to
// a disk file, in balance with the imported figures.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/diskette.h"
#include "tests/support/headless_session.h"
#include "tests/support/report_lines.h"
#include "tests/support/tmux_session.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

TEST(ImportRun, AnOfxDownloadImportedFromTheEntryFormThenTheTrialBalanceInBalance) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession tmux;
  const fs::path data = tmux.root() / "data";
  const fs::path statements = fs::path(TALLYWICK_SOURCE_DIR) / "tests/import/statements";
  MakeDiskette(ReadBytes(statements / "book.toml"), data, "import");
  fs::copy_file(statements / "checking-ofx1.ofx", data / "JAN.OFX");
  fs::copy_file(statements / "checking.rules", data / "JAN.RUL");

  ASSERT_TRUE(tmux.StartAtMasterMenu(data));
  ASSERT_TRUE(tmux.Steps({
      {"A Enter B Enter B Enter Enter", "New Transaction"},  // Transactions, Enter, Checking, CHECKING
      {"F9", "Statement file:"},
      {"B : J A N . O F X Enter", "Rules file:"},
      // CITY POWER and ACME PAYROLL by the books, the other two by the rules.
      {"B : J A N . R U L Enter", "Post 4  Duplicates 0  Other years 0  No account 0  Dropped 0  Balance 2,851.83"},
      {"S", "Post 4 transactions to CHECKING? (Y/N)"},
      {"Y", "4 TRANSACTIONS POSTED"},
      {"Enter", "New Transaction"},
  }));
  EXPECT_TRUE(tmux.WaitFor("ENDING BALANCE                                                  2,851.83")) << tmux.Capture();
  // The same file again: four duplicates, nothing to post.
  ASSERT_TRUE(tmux.Steps({
      {"F9", "Statement file:"},
      {"B : J A N . O F X Enter", "Rules file:"},
      {"B : J A N . R U L Enter", "Post 0  Duplicates 4"},
      {"S", "NOTHING TO POST"},
      {"Enter", "Post 0  Duplicates 4"},
      {"Escape", "Statement file:"},
      {"Escape", "New Transaction"},
      {"Escape", "Money Market/Savings"},
      {"Escape Escape", "Transactions"},
  }));
  ASSERT_TRUE(tmux.TrialBalanceToDiskThenExit());

  const std::vector<std::string> lines = CrLfLines(ReadBytes(data / "TBAL.PRN"));
  auto fields = [&](std::string_view name) {
    std::vector<std::string> out;
    std::istringstream words(LineStarting(lines, name).substr(name.size()));
    for (std::string w; words >> w;) out.push_back(w);
    return out;
  };
  ASSERT_FALSE(fields("CHECKING").empty()) << ReadBytes(data / "TBAL.PRN");
  // CHECKING 1,000.00 - 100.00 + 2,000.00 - 45.67 - 2.50 = 2,851.83.
  EXPECT_EQ(fields("CHECKING").back(), "2,851.83");
  EXPECT_EQ(fields("BANK CHARGES").back(), "2.50");
  EXPECT_EQ(fields("FOOD").back(), "45.67");
  EXPECT_EQ(fields("TOTAL    "), (std::vector<std::string>{".00", ".00", ".00", ".00"}));
  EXPECT_EQ(ReadBytes(data / "TBAL.PRN").find('*'), std::string::npos);
}

}  // namespace
}  // namespace tw::test
