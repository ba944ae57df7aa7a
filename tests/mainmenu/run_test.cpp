// mainmenu: whole runs, in one process and through the real programs in an
// 80x25 tmux pane.
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "framework/files/records.h"
#include "tests/mainmenu/fixture.h"
#include "tests/support/tmux_session.h"

namespace tw::mainmenu::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the CR LF pairs as they are, so the offsets and sizes checked below are those
// on disk. A file that cannot be opened gives an empty string, which the size assertions of the
// callers catch before anything is indexed.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

using WholeRunTest = MainMenuTest;

TEST_F(WholeRunTest, StartUpAModuleAndBackThenExit) {
  WriteDiskette();
  // Start-up with a new time log, Transactions / Set Up Transactions (the
  // payee set-up module), Last Menu there, back in the Transactions menu,
  // Last Menu, Exit.
  const int status = RunSession(std::string(kStartKeys) + "{Enter}" + "A{Enter}E{Enter}" + "{Esc}" + "{Esc}G{Enter}");
  EXPECT_EQ(status, 0);
  // No key may be left over: a run that ended too soon could still return status 0.
  EXPECT_EQ(m.keys().Remaining(), 0u);
  // 129 is the in-use value after a proper exit. While the master menu is up the record holds 130.
  EXPECT_EQ(files::DecodeUserRecord(UserBytes()).in_use, 129);
  const std::vector<std::string> log = TimeLogRecords();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[2].substr(96, 16), "    5,    0,  0 ") << log[2];
}

// --- Through the real programs ------------------------------------------------

class TmuxRunTest : public ::testing::Test {
 protected:
  // The skip returns from here at once, so neither folder is made and the test body does not run.
  // The two folders keep the books apart from what the launcher writes for itself.
  void SetUp() override {
    if (!tw::test::TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    root_ = tmux.root();
    fs::create_directories(root_ / "data");
    fs::create_directories(root_ / "xdg");
  }
  std::string Capture() { return tmux.Capture(); }
  void Keys(const std::string& keys) { tmux.Keys(keys); }
  bool WaitFor(const std::string& text) { return tmux.WaitFor(text); }
  tw::test::TmuxSession tmux;
  fs::path root_;
};

TEST_F(TmuxRunTest, DateOperatorReportsAndBackThenExit) {
  // The demo books when the disk tool is built, else the test diskette.
  const fs::path tool = fs::path(TALLYWICK_BIN_DIR) / "tallywick-disk";
  const fs::path sample = fs::path(TALLYWICK_SOURCE_DIR) / "samples" / "household.toml";
  bool demo = false;
  if (fs::exists(tool) && fs::exists(sample)) {
    // The status of the tool is not looked at. Whether USR0.DAT exists afterwards decides between
    // the demo books and the test diskette.
    tw::test::Shell(tool.string() + " create " + sample.string() + " " + (root_ / "data").string() + " >/dev/null 2>&1");
    demo = fs::exists(root_ / "data" / "USR0.DAT");
  }
  if (!demo) {
    Machine maker;
    maker.WriteDiskette(root_ / "data");
  }
  const fs::path launcher = fs::path(TALLYWICK_BIN_DIR) / "tallywick";
  // Both XDG folders lie under the session's root, so the run stays out of the user's own settings
  // and data. The fixed clock makes the offered date and the logged duration predictable. The
  // echoed command holds "$?" and not "0", so the last wait cannot match the command line itself.
  const std::string cmd = "XDG_DATA_HOME=" + (root_ / "xdg").string() + " XDG_CONFIG_HOME=" + (root_ / "xdg").string() +
                          " " + launcher.string() + " --clock \"03-15-1988 10:30:00\" --data " +
                          (root_ / "data").string() + "; echo EXIT-STATUS=$?";
  tmux.Start(cmd);

  // Each group of keys waits for its prompt, as the programs run in their own process and draw in
  // their own time.
  ASSERT_TRUE(WaitFor("Please Enter Today's Date: Mar 15 88")) << Capture();
  EXPECT_NE(Capture().find("THE TALLYWICK"), std::string::npos);
  EXPECT_NE(Capture().find(demo ? "PAT & ROBIN HENDERSON" : kClient), std::string::npos) << Capture();
  RecordProperty("diskette", demo ? "demo books" : "test diskette");
  // Three Enters accept the offered month, day and year in turn.
  Keys("Enter Enter Enter");
  ASSERT_TRUE(WaitFor("Enter Operator ID or Job No. for Time Log:")) << Capture();
  // tmux takes key names parted by spaces, so the ID goes letter by letter.
  Keys("T E S T E R Enter");
  // A new system folder: the launcher has made its time log, so no dialogue.
  ASSERT_TRUE(WaitFor("Master Menu")) << Capture();
  EXPECT_EQ(Capture().find("Insert Disk with Time Log"), std::string::npos) << Capture();
  Keys("D Enter");
  ASSERT_TRUE(WaitFor("Income Statement")) << Capture();
  EXPECT_NE(Capture().find("Transactions by Payee or Payor"), std::string::npos);
  Keys("Escape");
  ASSERT_TRUE(WaitFor("Data Diskette Swap")) << Capture();
  Keys("G Enter");
  ASSERT_TRUE(WaitFor("EXIT-STATUS=0")) << Capture();

  const std::string user = ReadAll(root_ / "data" / "USR0.DAT");
  ASSERT_GE(user.size(), 254u);
  // Without the cast a signed char would give -127 instead of 129.
  EXPECT_EQ(static_cast<unsigned char>(user[208]), 129) << "in-use byte after a proper exit";
  const std::string log = ReadAll(root_ / "xdg" / "tallywick" / "system" / "TIMELOG.CSV");
  ASSERT_EQ(log.size(), 3u * 128) << "title, headings and one run";
  // Records are 128 bytes with their line end, so 2 x 128 = 256 skips the title and headings.
  // Bytes 126 and 127 of the run are then its CR LF.
  const std::string run = log.substr(256);
  EXPECT_EQ(run.substr(62, 6), "TESTER");
  EXPECT_EQ(run.substr(108, 4), "  0 ") << "completed: DUR 0 under a fixed clock";
  EXPECT_EQ(run.substr(126, 2), "\r\n");
}

}  // namespace
}  // namespace tw::mainmenu::test
