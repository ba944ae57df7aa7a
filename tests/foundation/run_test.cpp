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

#include "framework/state/handover.h"
#include "framework/state/loader.h"
#include "outside/block.h"
#include "platform/program.h"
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

// Starts `program` with a hand-over as a module switch does; returns what it
// printed and its exit status.
std::pair<std::string, int> StartWithHandover(const fs::path& program, const std::string& handover) {
  int out[2];
  if (::pipe(out) != 0) return {"", -1};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    ::close(out[0]);
    platform::ExecWithHandover(program, handover);
    ::_exit(127);
  }
  ::close(out[1]);
  std::string text;
  char buf[512];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return {text, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(Programs, ABlockOfAnotherVersionIsRefusedOnRow23) {
  SharedState block;
  ASSERT_EQ(outside::FillBlock(outside::DefaultSettings(), block), "");
  const fs::path exe = fs::path(TALLYWICK_BIN_DIR) / "mnutwick";

  Handover h;
  h.block = EncodeBlock(block);
  h.block[5] ^= 0x33;  // another release's block layout
  auto [text, status] = StartWithHandover(exe, EncodeHandover(h));
  EXPECT_EQ(text, "\x1b[23;1HError: Not same version\r\n");
  EXPECT_EQ(status, 1);

  block.VersionStamp = 11;  // same layout, another version stamp
  h.block = EncodeBlock(block);
  std::tie(text, status) = StartWithHandover(exe, EncodeHandover(h));
  EXPECT_EQ(text, "\x1b[23;1HError: Not same version\r\n");

  block.VersionStamp = 12;
  block.HandoverMarker = 0;  // not handed over: silent
  h.block = EncodeBlock(block);
  std::tie(text, status) = StartWithHandover(exe, EncodeHandover(h));
  EXPECT_EQ(text, "");
  EXPECT_EQ(status, 0);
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
