// fileutil: whole runs from start-up on the demo books with one damaged
// totals record: Utilities, Reconfigure Your System, Test & Correct Files,
// Net Worth, Net Income & Budget, then the trial balance of the same
// diskette, in one process and through the real programs in tmux.
#include <gtest/gtest.h>

#include "framework/files/encoding.h"
#include "outside/programs.h"
#include "tests/support/diskette.h"
#include "tests/support/headless_session.h"
#include "tests/support/tmux_session.h"

namespace tw::fileutil::test {
namespace {

namespace fs = std::filesystem;
using tw::test::ReadBytes;
using tw::test::WriteBytes;

constexpr const char* kOutOfBalance = "* Note: Accounts Are Out of Balance";

// The demo books with December's net income in the net-income record
// (record 1, area B amount 12 at offset 76 + 48) off by 123.45.
void MakeDamagedBooks(const fs::path& dir) {
  tw::test::MakeSampleBooks(dir);
  std::string act = ReadBytes(dir / "ACT0.DAT");
  files::PutAmount(act, 76 + 48, files::GetAmount(act, 76 + 48) + 12345);
  WriteBytes(dir / "ACT0.DAT", act);
}

// Start-up (date and operator), then the master menu.
constexpr const char* kStart = "{Enter}{Enter}{Enter}OP{Enter}{Enter}";
// Reports, Transactions by Account, output to the disk file `name`, Trial
// Balance, ready; back to the master menu.
std::string TrialBalance(const std::string& name) {
  return "D{Enter}G{Enter}B{Enter}B{Enter}" + name + "{Enter}F{Enter}{Enter}{Esc}{Esc}";
}
// Utilities, Reconfigure Your System, Test & Correct Files, the net-worth
// test, its closing prompt, out of fileutil and back to the master menu.
constexpr const char* kCorrect = "C{Enter}B{Enter}D{Enter}A{Enter}{Enter}{Esc}{Esc}{Esc}";
// Exit, and a key at the reminder to back up the changed diskette.
constexpr const char* kExit = "G{Enter}{Enter}";

TEST(RunTest, TheCorrectedBooksAreInBalanceForTheTrialBalance) {
  tw::test::HeadlessSession m(tw::test::HeadlessSession::Options{.fill_block = tw::test::FillLauncherBlock,
                                                                 .record_frames = true});
  m.InstallAllPrograms();
  MakeDamagedBooks(m.DataDir());
  const std::string act = ReadBytes(m.DataDir() / "ACT0.DAT");
  m.keys().Type(std::string(kStart) + TrialBalance("BEFORE") + kCorrect + TrialBalance("AFTER") + kExit);
  EXPECT_EQ(RunInProcess(m.session(), outside::AllPrograms(), entry::kMainMenu), 0) << m.ScreenDump();

  // The damage shows in the trial balance first.
  const std::string before = ReadBytes(m.DataDir() / "BEFORE.PRN");
  ASSERT_NE(before.find("TOTAL"), std::string::npos);
  EXPECT_NE(before.find(kOutOfBalance), std::string::npos);

  // The test marked December's net income and corrected the record.
  const platform::TextScreen* shown = nullptr;
  for (const platform::TextScreen& f : m.frames())
    if (f.RowText(22).find("were tested and were corrected!(*)") != std::string::npos) shown = &f;
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->RowText(20).substr(14, 3), "Dec");
  EXPECT_EQ(shown->RowText(20).substr(51, 1), "*");
  EXPECT_EQ(shown->RowText(19).substr(51, 1), " ");
  const std::string fixed = ReadBytes(m.DataDir() / "ACT0.DAT");
  EXPECT_EQ(files::GetAmount(fixed, 76 + 48), files::GetAmount(act, 76 + 48) - 12345);
  EXPECT_EQ(fixed.substr(128), act.substr(128)) << "only the net-income record changed";

  const std::string after = ReadBytes(m.DataDir() / "AFTER.PRN");
  ASSERT_NE(after.find("TOTAL"), std::string::npos);
  EXPECT_EQ(after.find(kOutOfBalance), std::string::npos) << after;
}

TEST(RunTest, TheTrialBalanceReadsTheSameBooksAfterTheFilesAreResized) {
  tw::test::HeadlessSession m;
  m.InstallAllPrograms();
  tw::test::MakeSampleBooks(m.DataDir());
  // Transactions 10000 -> 3000, distributions 8000 -> 8100, accounts 255 ->
  // 200, payees 999 -> 100; then out of fileutil to the master menu.
  const std::string resize = "C{Enter}B{Enter}B{Enter}YY3000{Enter}8100{Enter}{Enter}{Enter}200{Enter}100{Enter}Y"
                             "{Enter}{Esc}{Esc}";
  m.keys().Type(std::string(kStart) + TrialBalance("BEFORE") + resize + TrialBalance("AFTER") + kExit);
  EXPECT_EQ(RunInProcess(m.session(), outside::AllPrograms(), entry::kMainMenu), 0) << m.ScreenDump();
  EXPECT_EQ(ReadBytes(m.DataDir() / "TRN0.DAT").size(), 3000u * 14);
  EXPECT_EQ(ReadBytes(m.DataDir() / "DIS0.DAT").size(), 8100u * 7);
  EXPECT_EQ(ReadBytes(m.DataDir() / "ACT0.DAT").size(), 202u * 128);
  EXPECT_EQ(ReadBytes(m.DataDir() / "PAY0.DAT").size(), 101u * 64);
  const std::string header = ReadBytes(m.DataDir() / "BAT0.IDX").substr(0, 32);
  EXPECT_EQ(files::GetWord(header, 16), 3000);
  EXPECT_EQ(files::GetWord(header, 18), 8100);
  EXPECT_EQ(files::GetWord(header, 24), 100);
  EXPECT_EQ(files::GetWord(header, 26), 200);
  const std::string before = ReadBytes(m.DataDir() / "BEFORE.PRN");
  ASSERT_NE(before.find("TOTAL"), std::string::npos);
  EXPECT_EQ(ReadBytes(m.DataDir() / "AFTER.PRN"), before);
}

TEST(RunInTmux, TestAndCorrectThenTheTrialBalanceThroughTheRealPrograms) {
  if (!tw::test::TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  tw::test::TmuxSession tmux;
  const fs::path data = tmux.root() / "data";
  MakeDamagedBooks(data);
  const std::string before = ReadBytes(data / "ACT0.DAT");
  ASSERT_TRUE(tmux.StartAtMasterMenu(data));
  tmux.Keys("C Enter B Enter");  // Utilities, Reconfigure Your System
  ASSERT_TRUE(tmux.WaitFor("Test & Correct Files")) << tmux.Capture();
  tmux.Keys("D Enter A Enter");  // Test & Correct Files, Net Worth, Net Income & Budget
  ASSERT_TRUE(tmux.WaitFor("were tested and were corrected!(*)")) << tmux.Capture();
  const std::string screen = tmux.Capture();
  tmux.Keys("Enter Escape Escape");  // the closing prompt, the menus, back to mainmenu
  ASSERT_TRUE(tmux.WaitFor("Reconfigure Your System")) << tmux.Capture();
  tmux.Keys("Escape");  // the master menu
  ASSERT_TRUE(tmux.TrialBalanceToDiskThenExit());

  // December's row (row 20) carries the mark at column 52.
  size_t start = 0;
  for (int row = 1; row < 20; ++row) start = screen.find('\n', start) + 1;
  const std::string row20 = screen.substr(start, screen.find('\n', start) - start);
  EXPECT_NE(row20.find("Dec"), std::string::npos) << screen;
  EXPECT_NE(row20.find('*'), std::string::npos) << screen;
  const std::string after = ReadBytes(data / "ACT0.DAT");
  EXPECT_EQ(files::GetAmount(after, 76 + 48), files::GetAmount(before, 76 + 48) - 12345);
  const std::string report = ReadBytes(data / "TBAL.PRN");
  ASSERT_NE(report.find("TOTAL"), std::string::npos) << "the trial balance was written";
  EXPECT_EQ(report.find(kOutOfBalance), std::string::npos);
}

}  // namespace
}  // namespace tw::fileutil::test
