// newyear: whole runs on the demo books: start-up, Utilities, Begin a New
// Year, then the trial balance of the new diskette and the deletion of last
// year's kept transactions in fileutil, in one process; and the dialogue
// through the real programs in tmux.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "framework/files/encoding.h"
#include "framework/files/records.h"
#include "outside/programs.h"
#include "tests/support/diskette.h"
#include "tests/support/headless_session.h"
#include "tests/support/report_lines.h"
#include "tests/support/tmux_session.h"

namespace tw::newyear::test {
namespace {

namespace fs = std::filesystem;
using tw::test::ReadBytes;

constexpr const char* kOutOfBalance = "* Note: Accounts Are Out of Balance";

void MakeDemoBooks(const fs::path& dir) {
  tw::test::MakeSampleBooks(dir);
}

files::BatchHeader Header(const fs::path& dir) {
  return files::DecodeBatchHeader(ReadBytes(dir / "BAT0.IDX").substr(0, files::kBatchHeaderLength));
}

// Start-up (date and operator), then the master menu.
constexpr const char* kStart = "{Enter}{Enter}{Enter}OP{Enter}{Enter}";
// Reports, Transactions by Account, output to the disk file `name`, Trial
// Balance, ready; back to the master menu.
std::string TrialBalance(const std::string& name) {
  return "D{Enter}G{Enter}B{Enter}B{Enter}" + name + "{Enter}F{Enter}{Enter}{Esc}{Esc}";
}
// Utilities, Begin a New Year: a new year, keeping the uncleared
// transactions, last year's budget; the closing prompt; out of Utilities.
constexpr const char* kNewYear = "C{Enter}C{Enter}YYYYY1Y{Enter}{Esc}";
// Utilities, Reconfigure Your System, Delete Last Year's Transactions, both
// questions, the closing prompt; out of fileutil and Utilities.
constexpr const char* kDeleteLastYear = "C{Enter}B{Enter}C{Enter}YY{Enter}{Esc}{Esc}";
constexpr const char* kExit = "G{Enter}{Enter}";
// Reports, Balance Sheet, output to the disk file `name`, Balance Sheet
// Analysis, ready; back to the master menu.
std::string BalanceSheet(const std::string& name) {
  return "D{Enter}C{Enter}B{Enter}B{Enter}" + name + "{Enter}E{Enter}{Enter}{Esc}{Esc}";
}

TEST(RunTest, TheNewYearsBooksAreInBalanceAndTheirKeptTransactionsCanBeDeleted) {
  tw::test::HeadlessSession m(tw::test::HeadlessSession::Options{.fill_block = tw::test::FillLauncherBlock});
  m.InstallAllPrograms();
  MakeDemoBooks(m.DataDir());
  const files::BatchHeader last_year = Header(m.DataDir());
  ASSERT_GT(last_year.Word(8), 1);

  m.keys().Type(std::string(kStart) + TrialBalance("BEFORE") + kNewYear + TrialBalance("AFTER") + BalanceSheet("SHEET") + kExit);
  ASSERT_EQ(RunInProcess(m.session(), outside::AllPrograms(), entry::kMainMenu), 0) << m.ScreenDump();

  const std::string before = ReadBytes(m.DataDir() / "BEFORE.PRN");
  ASSERT_NE(before.find("TOTAL"), std::string::npos);
  EXPECT_EQ(before.find(kOutOfBalance), std::string::npos);
  // The new year: 1987, the kept transactions in front of an empty year.
  const std::string usr = ReadBytes(m.DataDir() / "USR0.DAT");
  EXPECT_EQ(usr.substr(51, 40), "JanFebMarAprMayJunJulAugSepOctNovDec1987");
  EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(usr[93])), 1) << "the active month";
  const files::BatchHeader h = Header(m.DataDir());
  EXPECT_EQ(h.Word(4), h.Word(8)) << "no batch of the new year yet";
  EXPECT_EQ(h.Word(1), h.Word(5));
  EXPECT_EQ(h.Word(15), h.Word(4) - 1);
  EXPECT_EQ(h.Word(16), h.Word(1) - 1);
  ASSERT_GT(h.Word(16), 0) << "the demo books have transactions that are not cleared";

  const std::string after = ReadBytes(m.DataDir() / "AFTER.PRN");
  ASSERT_NE(after.find("TOTAL"), std::string::npos) << after;
  EXPECT_EQ(after.find(kOutOfBalance), std::string::npos) << after;
  // The new year begins where the old one ended, with no activity yet; last
  // year's net income is now the prior years'.
  const auto old_lines = tw::test::CrLfLines(before), new_lines = tw::test::CrLfLines(after);
  using tw::test::Field;
  using tw::test::FindLine;
  for (const char* total : {"TOTAL ASSETS(+)", "TOTAL LIABILITIES(-)", "TOTAL NET WORTH(-)"}) {
    SCOPED_TRACE(total);
    ASSERT_FALSE(FindLine(new_lines, total).empty());
    EXPECT_EQ(Field(FindLine(new_lines, total), 28), Field(FindLine(old_lines, total), 67));
    EXPECT_EQ(Field(FindLine(new_lines, total), 41), "         .00");
    EXPECT_EQ(Field(FindLine(new_lines, total), 67), Field(FindLine(old_lines, total), 67));
  }
  EXPECT_EQ(Field(FindLine(old_lines, "ACCUMULATED-PRIOR YEARS(-)"), 28), "         .00");
  EXPECT_EQ(Field(FindLine(new_lines, "ACCUMULATED-PRIOR YEARS(-)"), 28),
            Field(FindLine(old_lines, "NET INCOME-CURRENT YEAR(-)"), 67));
  EXPECT_EQ(Field(FindLine(new_lines, "TOTAL INCOME(-)"), 67), "         .00");
  EXPECT_EQ(Field(FindLine(new_lines, "TOTAL EXPENSES(+)"), 67), "         .00");

  // The balance sheet of the new year's first month: in balance, the
  // assets at last year's end (152,488.84 in whole dollars: 146,038.84 in
  // cash, the bank accounts apart from the loan repayments, the shares, the
  // IRA and the property; 5,000.00 in the CD, 850.00 in escrow, 500.00
  // still owed on the loan to Jamie, and the 100.00 Jamie repaid into
  // checking), last year's net income among the prior years', the current
  // year's 0.
  const auto sheet = tw::test::CrLfLines(ReadBytes(m.DataDir() / "SHEET.PRN"));
  EXPECT_NE(FindLine(sheet, "As of: January 31,1987").size(), 0u);
  const std::string assets = Field(FindLine(sheet, "TOTAL ASSETS  "), 49, 11);
  EXPECT_EQ(assets, "$   152,489");
  EXPECT_EQ(Field(FindLine(sheet, "TOTAL LIABILITIES AND NET WORTH"), 49, 11), assets);
  EXPECT_EQ(Field(FindLine(sheet, "ACCUMULATED-PRIOR YEARS"), 49, 11), "     24,270");
  EXPECT_EQ(Field(FindLine(sheet, "CURRENT YEAR"), 49, 11), "          0");
  // Once reconciled, last year's transactions go: the year starts at record 1.
  tw::test::HeadlessSession again(tw::test::HeadlessSession::Options{.fill_block = tw::test::FillLauncherBlock});
  again.InstallAllPrograms();
  fs::remove_all(again.DataDir());
  fs::copy(m.DataDir(), again.DataDir(), fs::copy_options::recursive);
  again.keys().Type(std::string(kStart) + kDeleteLastYear + kExit);
  ASSERT_EQ(RunInProcess(again.session(), outside::AllPrograms(), entry::kMainMenu), 0) << again.ScreenDump();
  const files::BatchHeader cleared = Header(again.DataDir());
  for (int w : {1, 4, 5, 8}) EXPECT_EQ(cleared.Word(w), 1) << w;
}

// Waits until `text` is no longer on the screen.
bool WaitGone(tw::test::TmuxSession& tmux, const std::string& text) {
  for (int i = 0; i < 200; ++i) {
    if (tmux.Capture().find(text) == std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(RunInTmux, TheDialogueThroughTheRealProgramsWithLastMenuTwice) {
  if (!tw::test::TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  tw::test::TmuxSession tmux;
  const fs::path data = tmux.root() / "data";
  MakeDemoBooks(data);
  ASSERT_TRUE(tmux.StartAtMasterMenu(data));
  tmux.Keys("C Enter C Enter");  // Utilities, Begin a New Year
  ASSERT_TRUE(tmux.WaitFor("Do you want to start a data diskette for a new year?")) << tmux.Capture();
  tmux.Keys("Y");
  ASSERT_TRUE(tmux.WaitFor("Have you made a copy of your data diskette?")) << tmux.Capture();
  tmux.Keys("Y");
  ASSERT_TRUE(tmux.WaitFor("start the new tax year in Jan?")) << tmux.Capture();
  tmux.Keys("N");
  ASSERT_TRUE(tmux.WaitFor("Enter the starting month of the new tax year:")) << tmux.Capture();
  tmux.Keys("M a r Enter");
  ASSERT_TRUE(tmux.WaitFor("start the new tax year in Mar?")) << tmux.Capture();
  tmux.Keys("Y");
  ASSERT_TRUE(tmux.WaitFor("Do you want your new tax year to be 1987?")) << tmux.Capture();
  // Last Menu: back to the start month, which is January again.
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor("start the new tax year in Jan?")) << tmux.Capture();
  ASSERT_TRUE(WaitGone(tmux, "tax year to be")) << tmux.Capture();
  tmux.Keys("Y");
  ASSERT_TRUE(tmux.WaitFor("Do you want your new tax year to be 1987?")) << tmux.Capture();
  tmux.Keys("Y");
  ASSERT_TRUE(tmux.WaitFor("are not cleared? (Y/N)")) << tmux.Capture();
  // Last Menu again: back to the tax year.
  tmux.Keys("Escape");
  ASSERT_TRUE(WaitGone(tmux, "are not cleared?")) << tmux.Capture();
  tmux.Keys("Y");
  ASSERT_TRUE(tmux.WaitFor("are not cleared? (Y/N)")) << tmux.Capture();
  tmux.Keys("Y");
  ASSERT_TRUE(tmux.WaitFor("Press the number corresponding to your choice:")) << tmux.Capture();
  tmux.Keys("1");
  ASSERT_TRUE(tmux.WaitFor("diskette now? (Y/N)")) << tmux.Capture();
  tmux.Keys("Y");
  ASSERT_TRUE(tmux.WaitFor("Your diskette is now ready to use for 1987")) << tmux.Capture();
  tmux.Keys("Enter");  // back to the Utilities menu
  ASSERT_TRUE(tmux.WaitFor("Begin a New Year")) << tmux.Capture();
  ASSERT_TRUE(WaitGone(tmux, "Your diskette is now ready")) << tmux.Capture();
  ASSERT_TRUE(tmux.ExitWithStatusZero("Escape G Enter"));

  const std::string usr = ReadBytes(data / "USR0.DAT");
  EXPECT_EQ(usr.substr(51, 40), "JanFebMarAprMayJunJulAugSepOctNovDec1987");
  EXPECT_GT(Header(data).Word(16), 0) << "the uncleared transactions were kept";
}

}  // namespace
}  // namespace tw::newyear::test
