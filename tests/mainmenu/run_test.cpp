// mainmenu: whole runs, in one process and through the real programs in an
// 80x25 tmux pane.
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "framework/files/records.h"
#include "tests/mainmenu/fixture.h"

namespace tw::mainmenu::test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

using WholeRunTest = MainMenuTest;

TEST_F(WholeRunTest, StartUpAModuleAndBackThenExit) {
  WriteDiskette();
  // Start-up with a new time log, Transactions / Set Up Transactions (an
  // outside module's stand-in), a key there, back in the Transactions menu,
  // Last Menu, Exit.
  const int status = RunSession(std::string(kStartKeys) + "{Enter}" + "A{Enter}E{Enter}" + "{Enter}" + "{Esc}G{Enter}");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(m.keys().Remaining(), 0u);
  EXPECT_EQ(files::DecodeUserRecord(UserBytes()).in_use, 129);
  const std::vector<std::string> log = TimeLogRecords();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[2].substr(96, 16), "    5,    0,  0 ") << log[2];
}

// --- Through the real programs ------------------------------------------------

std::string Shell(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf{};
  while (size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  ::pclose(p);
  return out;
}

class TmuxRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    root_ = fs::temp_directory_path() / ("tallywick-mnu-tmux-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "data");
    fs::create_directories(root_ / "xdg");
    socket_ = "tw-mnu-" + std::to_string(::getpid());
  }
  void TearDown() override {
    Shell("tmux -L " + socket_ + " kill-server 2>/dev/null");
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string Capture() { return Shell("tmux -L " + socket_ + " capture-pane -p"); }
  // One key at a time: a prompt flushes keys typed ahead of it.
  void Keys(const std::string& keys) {
    std::istringstream in(keys);
    for (std::string key; in >> key;) {
      Shell("tmux -L " + socket_ + " send-keys " + key);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
  }
  bool WaitFor(const std::string& text) {
    for (int i = 0; i < 100; ++i) {
      if (Capture().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  fs::path root_;
  std::string socket_;
};

TEST_F(TmuxRunTest, DateOperatorReportsAndBackThenExit) {
  // The demo books when the disk tool is built, else the test diskette.
  const fs::path tool = fs::path(TALLYWICK_BIN_DIR) / "tallywick-disk";
  const fs::path sample = fs::path(TALLYWICK_SOURCE_DIR) / "samples" / "household.toml";
  bool demo = false;
  if (fs::exists(tool) && fs::exists(sample)) {
    Shell(tool.string() + " create " + sample.string() + " " + (root_ / "data").string() + " >/dev/null 2>&1");
    demo = fs::exists(root_ / "data" / "USR0.DAT");
  }
  if (!demo) {
    Machine maker;
    maker.WriteDiskette(root_ / "data");
  }
  const fs::path launcher = fs::path(TALLYWICK_BIN_DIR) / "tallywick";
  const std::string cmd = "XDG_DATA_HOME=" + (root_ / "xdg").string() + " XDG_CONFIG_HOME=" + (root_ / "xdg").string() +
                          " " + launcher.string() + " --clock \"03-15-1988 10:30:00\" --data " +
                          (root_ / "data").string() + "; echo EXIT-STATUS=$?; sleep 30";
  Shell("tmux -L " + socket_ + " new-session -d -x 80 -y 25 '" + cmd + "'");

  ASSERT_TRUE(WaitFor("Please Enter Today's Date: Mar 15 88")) << Capture();
  EXPECT_NE(Capture().find("THE TALLYWICK"), std::string::npos);
  EXPECT_NE(Capture().find(demo ? "PAT & ROBIN HENDERSON" : kClient), std::string::npos) << Capture();
  RecordProperty("diskette", demo ? "demo books" : "test diskette");
  Keys("Enter Enter Enter");
  ASSERT_TRUE(WaitFor("Enter Operator ID or Job No. for Time Log:")) << Capture();
  Keys("T E S T E R Enter");
  // A new system folder has no time log yet: the dialogue, and Retry creates it.
  ASSERT_TRUE(WaitFor("Insert Disk with Time Log in the Drive")) << Capture();
  Keys("Enter");
  ASSERT_TRUE(WaitFor("Master Menu")) << Capture();
  Keys("D Enter");
  ASSERT_TRUE(WaitFor("Income Statement")) << Capture();
  EXPECT_NE(Capture().find("Transactions by Payee or Payor"), std::string::npos);
  Keys("Escape");
  ASSERT_TRUE(WaitFor("Data Diskette Swap")) << Capture();
  Keys("G Enter");
  ASSERT_TRUE(WaitFor("EXIT-STATUS=0")) << Capture();

  const std::string user = ReadAll(root_ / "data" / "USR0.DAT");
  ASSERT_GE(user.size(), 254u);
  EXPECT_EQ(static_cast<unsigned char>(user[208]), 129) << "in-use byte after a proper exit";
  const std::string log = ReadAll(root_ / "xdg" / "tallywick" / "system" / "TIMELOG.CSV");
  ASSERT_EQ(log.size(), 3u * 128) << "title, headings and one run";
  const std::string run = log.substr(256);
  EXPECT_EQ(run.substr(62, 6), "TESTER");
  EXPECT_EQ(run.substr(108, 4), "  0 ") << "completed: DUR 0 under a fixed clock";
  EXPECT_EQ(run.substr(126, 2), "\r\n");
}

}  // namespace
}  // namespace tw::mainmenu::test
