// Whole runs from an empty folder through the first set-up to the master
// menu, each stage left and resumed at the next start, and every
// configuration item read back by the part of the system that uses it.
#include <cstdlib>

#include <gtest/gtest.h>

#include "config/settings_file.h"
#include "framework/files/records.h"
#include "outside/programs.h"
#include "outside/settings.h"
#include "tests/support/headless_session.h"

namespace tw::config::test {
namespace {

namespace fs = std::filesystem;
using tw::test::HeadlessSession;
using tw::test::ReadBytes;

// The new-diskette dialogue: Y, the owner, first month 7, year 1987, the
// six sizes as offered, then Y for "all correct".
constexpr const char* kNewDiskette =
    "yPAT HENDERSON{Enter}7{Enter}1987{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}y";
// The start-up prompts with their defaults: the date (three fields) and
// the operator.
constexpr const char* kStartKeys = "{Enter}{Enter}{Enter}{Enter}";
// The set-up menu's last entry.
constexpr const char* kGoOn = "F{Enter}";

class SetUpTest : public ::testing::Test {
 protected:
  SetUpTest() : m({.fill_block = tw::test::FillLauncherBlock, .record_frames = true, .printer_files = true}) {}
  void SetUp() override {
    m.InstallAllPrograms();
    ::setenv(kSettingsVariable, settings_.c_str(), 1);
  }
  void TearDown() override { ::unsetenv(kSettingsVariable); }

  // A run from the launcher's block: 3 when it stopped waiting for a key
  // after the script (the run killed there), else its exit status.
  int Run(const std::string& keys) {
    tw::test::FillLauncherBlock(m.state());
    m.keys().Type(keys);
    try {
      return RunInProcess(m.session(), outside::AllPrograms(), entry::kMainMenu);
    } catch (const platform::ScriptEnded&) {
      m.files().CloseAll();
      return platform::ScriptEnded::kExitStatus;
    }
  }
  bool ScreenHas(std::string_view text) const {
    for (int r = 1; r <= 25; ++r)
      if (m.Row(r).find(text) != std::string::npos) return true;
    return false;
  }
  bool AnyFrameHas(std::string_view text) const {
    for (const auto& f : m.frames())
      for (int r = 1; r <= 25; ++r)
        if (f.RowText(r).find(text) != std::string::npos) return true;
    return false;
  }
  std::string User() const { return ReadBytes(m.DataDir() / "USR0.DAT"); }
  int Stage() const { return static_cast<unsigned char>(User().at(0)) - 128; }
  outside::Settings LauncherSettings() const {
    outside::Settings s = outside::DefaultSettings();
    EXPECT_EQ(outside::LoadSettingsFile(settings_, s), "");
    return s;
  }

  HeadlessSession m;
  tw::test::TempDir config_dir_;
  fs::path settings_ = config_dir_.path() / "settings.toml";
};

TEST_F(SetUpTest, FromAnEmptyFolderThroughEveryStageToTheMasterMenu) {
  // The dialogue on the empty folder; nothing is written before the answers.
  EXPECT_EQ(Run("y"), 3);
  EXPECT_TRUE(ScreenHas("A New Data Diskette")) << m.ScreenDump();
  EXPECT_TRUE(ScreenHas(m.DataDir().string())) << m.ScreenDump();
  EXPECT_TRUE(ScreenHas("Owner (your report title):"));
  EXPECT_TRUE(fs::is_empty(m.DataDir()));

  // Stage 0: the diskette made, the configuration's set-up menu on view.
  EXPECT_EQ(Run(kNewDiskette), 3);
  EXPECT_TRUE(ScreenHas("First Set-Up of Your Data Diskette")) << m.ScreenDump();
  EXPECT_TRUE(ScreenHas("PAT HENDERSON for July")) << m.ScreenDump();
  EXPECT_EQ(Stage(), 0);
  EXPECT_EQ(User().substr(51, 40), "JulAugSepOctNovDecJanFebMarAprMayJun1987");
  EXPECT_EQ(User().substr(91, 2), "\x6f\x10") << "the clock's Mar 15 88 = 15 + 32 x 3 + 512 x 8";

  // Stage 0 again at the next start: no start-up screen, the set-up menu.
  EXPECT_EQ(Run(""), 3);
  EXPECT_TRUE(ScreenHas("First Set-Up of Your Data Diskette")) << m.ScreenDump();
  EXPECT_FALSE(AnyFrameHas("Please Enter Today's Date"));

  // On to account selection: the start-up prompts, then stage 1's module
  // (a stand-in that moves the stage on as it starts).
  EXPECT_EQ(Run(std::string(kGoOn) + kStartKeys), 3);
  EXPECT_TRUE(AnyFrameHas("Please Enter Today's Date: Mar 15 88"));
  EXPECT_TRUE(ScreenHas("Account Selection")) << m.ScreenDump();
  EXPECT_EQ(Stage(), 2);

  // Left there (the run killed) and resumed: stage 2, account tailoring;
  // back from it, payee set-up follows at once.
  EXPECT_EQ(Run(std::string(kStartKeys) + "{Enter}"), 3);
  EXPECT_TRUE(AnyFrameHas("Account Tailoring"));
  EXPECT_TRUE(ScreenHas("Payee/Payor Setup")) << m.ScreenDump();
  EXPECT_EQ(Stage(), 4);
  // Back from that, the master menu.
  EXPECT_EQ(Run(std::string(kStartKeys)), 3);
  EXPECT_TRUE(ScreenHas("Master Menu")) << m.ScreenDump();
  EXPECT_TRUE(ScreenHas("PAT HENDERSON for July"));

  // The books of the new diskette pass the file tests: the net worth and
  // the three indexes are correct and nothing is rewritten.
  const std::string act = ReadBytes(m.DataDir() / "ACT0.DAT");
  const std::string iac = ReadBytes(m.DataDir() / "IAC0.IDX");
  const std::string igr = ReadBytes(m.DataDir() / "IGR0.IDX");
  EXPECT_EQ(Run(std::string(kStartKeys) + "C{Enter}B{Enter}D{Enter}A{Enter}"), 3);
  EXPECT_TRUE(ScreenHas("Net Worth, Net Income & Budget   were tested and are correct.")) << m.ScreenDump();
  for (const char* test : {"B", "C", "D"}) {
    EXPECT_EQ(Run(std::string(kStartKeys) + "C{Enter}B{Enter}D{Enter}" + test + "{Enter}"), 3);
    EXPECT_TRUE(ScreenHas("was tested and is correct")) << test << "\n" << m.ScreenDump();
  }
  EXPECT_EQ(ReadBytes(m.DataDir() / "ACT0.DAT"), act);
  EXPECT_EQ(ReadBytes(m.DataDir() / "IAC0.IDX"), iac);
  EXPECT_EQ(ReadBytes(m.DataDir() / "IGR0.IDX"), igr);

  // Exit: the in-use byte says a proper exit.
  EXPECT_EQ(Run(std::string(kStartKeys) + "G{Enter}{Enter}"), 0) << m.ScreenDump();
  EXPECT_EQ(static_cast<unsigned char>(User().at(208)), 129);
}

TEST_F(SetUpTest, LeavingTheSetUpMenuEndsTheRunAndTheNextStartResumesIt) {
  // The title changed, then Last Menu and Y: the run ends at stage 0.
  EXPECT_EQ(Run(std::string(kNewDiskette) + "B{Enter}ROBIN'S BOOKS{Enter}y{Enter}{Esc}y"), 0) << m.ScreenDump();
  EXPECT_EQ(Stage(), 0);
  EXPECT_EQ(User().substr(1, 38), "ROBIN'S BOOKS" + std::string(25, ' '));
  // The next start: the set-up menu with the new title.
  EXPECT_EQ(Run(""), 3);
  EXPECT_TRUE(ScreenHas("ROBIN'S BOOKS for July")) << m.ScreenDump();
  // Last Menu and N stays in the menu.
  EXPECT_EQ(Run("{Esc}n"), 3);
  EXPECT_TRUE(ScreenHas("First Set-Up of Your Data Diskette")) << m.ScreenDump();
}

TEST_F(SetUpTest, DecliningTheNewDisketteEndsTheRunWritingNothing) {
  EXPECT_EQ(Run("n"), 0);
  EXPECT_TRUE(fs::is_empty(m.DataDir()));
  // Last Menu in the owner's field goes back to the question.
  EXPECT_EQ(Run("y{Esc}n"), 0);
  EXPECT_TRUE(fs::is_empty(m.DataDir()));
}

TEST_F(SetUpTest, SizesBeyondTheFileLimitsAreRefusedAndAskedAgain) {
  // Accounts 256: refused with the limit, then 40 taken.
  EXPECT_EQ(Run("yPAT{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}256{Enter}"), 3);
  EXPECT_TRUE(ScreenHas("Accounts must be 1 to 255, not 256.")) << m.ScreenDump();
  EXPECT_GE(m.Beeps(), 1u);
  EXPECT_TRUE(fs::is_empty(m.DataDir()));
  EXPECT_EQ(Run("yPAT{Enter}13{Enter}"), 3);
  EXPECT_TRUE(ScreenHas("The first month must be 1 to 12.")) << m.ScreenDump();
  EXPECT_EQ(Run("yPAT{Enter}{Enter}2044{Enter}"), 3);
  EXPECT_TRUE(ScreenHas("The data year must fall within 1980 to 2079, and not in 2044.")) << m.ScreenDump();
  EXPECT_EQ(Run("y {Enter}"), 3);
  EXPECT_TRUE(ScreenHas("The owner's name is empty.")) << m.ScreenDump();
  EXPECT_EQ(Run("yPAT{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}40{Enter}y"), 3);
  EXPECT_EQ(ReadBytes(m.DataDir() / "ACT0.DAT").size(), 42u * 128);
}

TEST_F(SetUpTest, AWriteProtectedFolderIsSaidAndNothingIsWritten) {
  // Operations 1 to 3 on ACT0.DAT are the presence tests of start-up, of
  // the configuration and of the creation; the 4th creates it.
  m.files().InjectFault("ACT0.DAT", 4, platform::dos_error::kWriteProtected, 1000);
  EXPECT_EQ(Run(kNewDiskette), 3);
  EXPECT_TRUE(ScreenHas("Nothing was written: the folder is write-protected."))
      << m.ScreenDump();
  EXPECT_TRUE(ScreenHas("DOS"));
  EXPECT_TRUE(fs::is_empty(m.DataDir()));
  // Retry once the protection is off makes it.
  m.files().ClearFaults();
  EXPECT_EQ(Run(std::string(kNewDiskette)), 3);
  EXPECT_TRUE(ScreenHas("First Set-Up of Your Data Diskette")) << m.ScreenDump();
}

}  // namespace
}  // namespace tw::config::test
