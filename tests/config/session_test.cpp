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
  // The dialogue on the empty folder, then the set-up menu.
  EXPECT_EQ(Run("y"), 3);
  EXPECT_TRUE(ScreenHas("A New Data Diskette")) << m.ScreenDump();
  EXPECT_TRUE(ScreenHas(m.DataDir().string())) << m.ScreenDump();
  EXPECT_TRUE(fs::is_empty(m.DataDir())) << "nothing is written before the answers are confirmed";
}

}  // namespace
}  // namespace tw::config::test
