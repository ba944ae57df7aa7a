// The first use in a real terminal: the launcher on a folder that is not
// there yet, a new data diskette, the configuration, every set-up stage
// through the real programs, the master menu and a printed report.
#include <gtest/gtest.h>

#include "framework/files/records.h"
#include "tests/support/headless_session.h"
#include "tests/support/tmux_session.h"

namespace tw::config::test {
namespace {

namespace fs = std::filesystem;
using tw::test::ReadBytes;

class FirstUseInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!tw::test::TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  }
  int Stage() const {
    const std::string user = ReadBytes(books_ / "USR0.DAT");
    return user.empty() ? -1 : static_cast<unsigned char>(user[0]) - 128;
  }
  tw::test::TmuxSession tmux;
  fs::path books_ = tmux.root() / "books";
  fs::path printer_ = tmux.root() / "printer.txt";
};

TEST_F(FirstUseInTmux, FromAMissingFolderToTheMasterMenuABalanceSheetAndAPrintedReport) {
  tmux.Start(tmux.LauncherCommand(books_, "07-04-1987 10:00:00", "--lpt1 " + printer_.string()) +
             "; echo EXIT-STATUS=$?");
  ASSERT_TRUE(tmux.WaitFor("Make a new data diskette in this folder? (Y/N)")) << tmux.Capture();
  EXPECT_NE(tmux.Capture().find(books_.string()), std::string::npos) << tmux.Capture();
  EXPECT_TRUE(fs::is_directory(books_)) << "the launcher made the folder";
  EXPECT_TRUE(fs::is_empty(books_));

  // The answers: the owner, July 1987, the sizes as offered.
  ASSERT_TRUE(tmux.Steps({
      {"y", "Owner (your report title):"},
      {"P A T Space H E N D E R S O N Enter 7 Enter 1 9 8 7 Enter", "Calendar year it starts in:"},
      {"NPage", "Make the new data diskette with these answers? (Y/N)"},
      {"y", "First Set-Up of Your Data Diskette"},
  }));
  EXPECT_EQ(Stage(), 0);
  EXPECT_EQ(ReadBytes(books_ / "TRN0.DAT").size(), 10000u * 14);
  EXPECT_FALSE(fs::exists(books_ / ".tallywick-journal"));

  // Configuration: the report title, then printer 1 as an ESC/P printer
  // writing to the file the launcher was given.
  ASSERT_TRUE(tmux.Steps({
      {"B Enter", "Your report title, the owner's name"},
      {"R O B I N S Space B O O K S Enter", "Is this title correct? (Y/N)"},
      {"y", "Your report title has been changed."},
      {"Enter", "First Set-Up of Your Data Diskette"},
      {"C Enter", "Which printer (1 or 2)?"},
      {"1", "Printer 1 is of type (A-D):"},
      {"B", "Print to"},
      {"Enter", "Save this printer? (Y/N)"},
      {"y", "Printer 1 is set: Epson ESC/P Dot-Matrix."},
      {"Enter", "First Set-Up of Your Data Diskette"},
  }));
  EXPECT_NE(ReadBytes(tmux.root() / "xdg" / "tallywick" / "settings.toml").find("escp"), std::string::npos);

  // On: the start-up screen, then each stage's module in turn.
  ASSERT_TRUE(tmux.Steps({
      {"F Enter", "Please Enter Today's Date: Jul  4 87"},
      {"Enter Enter Enter", "Enter Operator ID or Job No. for Time Log:"},
      {"O P Enter", "Account Selection"},
  }));
  EXPECT_EQ(Stage(), 1);
  // The household chart, shown whole, then put in place; account tailoring
  // follows with it, then the payee set-up.
  ASSERT_TRUE(tmux.Steps({
      {"A", "Household Chart of Accounts"},
      {"Enter", "Replace your accounts with the Household chart? (Y/N)"},
      {"y", "Your chart of accounts is now the Household chart."},
      {"Enter", "Account Tailoring"},
  }));
  EXPECT_EQ(Stage(), 2);
  EXPECT_NE(tmux.Capture().find("CHECKING"), std::string::npos) << tmux.Capture();
  ASSERT_TRUE(tmux.Steps({{"Escape", "Payee/Payor Setup"}}));
  EXPECT_EQ(Stage(), 3);
  ASSERT_TRUE(tmux.Steps({{"Escape", "Master Menu"}}));
  EXPECT_EQ(Stage(), 4);
  EXPECT_NE(tmux.Capture().find("ROBINS BOOKS for July"), std::string::npos) << tmux.Capture();

  // A first transaction: Transactions, Enter July Transactions, Checking,
  // CHECKING; the date, reference and payee as offered, 100.00 to
  // GROCERIES, saved at the status; the register's balance is -100.00.
  tmux.Keys("A Enter B Enter B Enter Enter");
  ASSERT_TRUE(tmux.WaitFor("New Transaction")) << tmux.Capture();
  tmux.Keys("Enter Enter Enter Enter Enter 1 0 0 Enter G R O C E R I E S Enter Enter Enter Enter");
  ASSERT_TRUE(tmux.WaitFor("-100.00")) << tmux.Capture();
  tmux.Keys("Escape Escape Escape");
  ASSERT_TRUE(tmux.WaitFor("Master Menu")) << tmux.Capture();

  // The balance sheet of the new books on the screen, under the new title.
  ASSERT_TRUE(tmux.Steps({
      {"D Enter C Enter", "Balance Sheet Analysis"},
      {"E Enter", "BALANCE SHEET ANALYSIS"},
  }));
  EXPECT_NE(tmux.Capture().find("ROBINS BOOKS"), std::string::npos) << tmux.Capture();
  EXPECT_NE(tmux.Capture().find("TOTAL WORKING ASSETS"), std::string::npos) << tmux.Capture();
  EXPECT_NE(tmux.Capture().find("CHECKING"), std::string::npos) << tmux.Capture();

  // The trial balance on printer 1: the set-up string first, the title
  // centred in the heading (12 characters on column 38: 32 blanks).
  ASSERT_TRUE(tmux.Steps({
      {"Escape", "Balance Sheet Analysis"},
      {"Escape G Enter", "Trial Balance"},
      {"B Enter C Enter", "Trial Balance"},
      {"F Enter", "Printer"},
      {"Enter", "Trial Balance"},
  }));
  const std::vector<std::string> lines = tw::test::CrLfLines(ReadBytes(printer_), false);
  ASSERT_GT(lines.size(), 3u) << tmux.Capture();
  EXPECT_EQ(lines[0], "\x1b@\x1b\x43\x42");
  bool titled = false;
  for (const std::string& l : lines) titled = titled || l == std::string(32, ' ') + "ROBINS BOOKS";
  EXPECT_TRUE(titled);
  EXPECT_TRUE(tmux.ExitWithStatusZero("Escape Escape G Enter"));
  EXPECT_EQ(static_cast<unsigned char>(ReadBytes(books_ / "USR0.DAT").at(208)), 129);
}

}  // namespace
}  // namespace tw::config::test
