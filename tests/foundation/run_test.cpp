// Whole runs: launcher -> mainmenu -> a module -> mainmenu -> exit, in one
// process on the headless platform and through the real programs in tmux.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "framework/state/loader.h"
#include "outside/programs.h"
#include "tests/support/headless_session.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

TEST(InProcessRun, GoesThroughAStandInAndBackToTheExit) {
  test::HeadlessSession m;
  m.InstallAllPrograms();
  // Configuration (a set-up stand-in) then back, then Exit.
  m.keys().Type("F{Enter}{Enter}G{Enter}");
  std::ofstream(m.DataDir() / "USR0.DAT", std::ios::binary) << std::string(1, '\x81') << std::string(253, ' ');
  const int status = RunInProcess(m.session(), outside::AllPrograms(), entry::kMainMenu);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(m.state().EntryState, 0);
  EXPECT_EQ(m.state().SetupStage, 2) << "the configuration stand-in moved the set-up stage on";
  std::ifstream in(m.DataDir() / "USR0.DAT", std::ios::binary);
  EXPECT_EQ(in.get(), 0x82);
  EXPECT_EQ(m.keys().Remaining(), 0u);
}

TEST(InProcessRun, AMissingModuleGivesTheDiskDialogueAndTheUserStaysInTheMenu) {
  test::HeadlessSession m;
  m.InstallProgram(entry::kMainMenu);
  m.InstallProgram(entry::kExitModule);
  m.keys().Type("B{Enter}{Esc}G{Enter}");  // Reports: no report program installed
  EXPECT_EQ(RunInProcess(m.session(), outside::AllPrograms(), entry::kMainMenu), 0);
  EXPECT_EQ(m.Beeps(), 1u);
}

// --- The real programs --------------------------------------------------

std::string Shell(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf{};
  while (size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  ::pclose(p);
  return out;
}

TEST(Programs, AModuleStartedByHandEndsAtOnceWithoutOutput) {
  for (const char* program : {"mnutwick", "rettwick", "cfgtwick"}) {
    const fs::path exe = fs::path(TALLYWICK_BIN_DIR) / program;
    ASSERT_TRUE(fs::exists(exe)) << exe;
    const std::string out = Shell("env -u TALLYWICK_HANDOVER " + exe.string() + " 2>&1; echo status=$?");
    EXPECT_EQ(out, "status=0\n") << program;
  }
}

class TmuxRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    root_ = fs::temp_directory_path() / ("tallywick-tmux-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "data");
    fs::create_directories(root_ / "xdg");
    socket_ = "tw-test-" + std::to_string(::getpid());
  }
  void TearDown() override {
    Shell("tmux -L " + socket_ + " kill-server 2>/dev/null");
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string Capture() { return Shell("tmux -L " + socket_ + " capture-pane -p"); }
  void Keys(const std::string& keys) { Shell("tmux -L " + socket_ + " send-keys " + keys); }
  // Waits until the pane shows `text` (or a few seconds pass).
  bool WaitFor(const std::string& text) {
    for (int i = 0; i < 50; ++i) {
      if (Capture().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  fs::path root_;
  std::string socket_;
};

TEST_F(TmuxRun, TheLauncherStartsTheMenuSwitchesProgramsAndLeaves) {
  const fs::path launcher = fs::path(TALLYWICK_BIN_DIR) / "tallywick";
  const std::string cmd = "XDG_DATA_HOME=" + (root_ / "xdg").string() + " " + launcher.string() + " --data " +
                          (root_ / "data").string() + "; echo EXIT-STATUS=$?; sleep 20";
  Shell("tmux -L " + socket_ + " new-session -d -x 80 -y 25 '" + cmd + "'");
  ASSERT_TRUE(WaitFor("Master Menu")) << Capture();
  EXPECT_NE(Capture().find("\u2550\u2550\u2550\u2550"), std::string::npos) << "the double rule in Unicode";
  Keys("A Enter");  // Transactions: a stand-in program
  ASSERT_TRUE(WaitFor("This function is not part of this installation.")) << Capture();
  Keys("Enter");
  ASSERT_TRUE(WaitFor("Master Menu")) << Capture();
  Keys("G Enter");  // Exit
  ASSERT_TRUE(WaitFor("EXIT-STATUS=0")) << Capture();
}

}  // namespace
}  // namespace tw
