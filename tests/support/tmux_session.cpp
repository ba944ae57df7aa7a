// Test support: the real programs in an 80x25 tmux pane.
#include "tests/support/tmux_session.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace tw::test {

namespace fs = std::filesystem;

// Drives the real programs by running shell commands: each tmux call goes through Shell, which
// returns the command's standard output as text and drops its exit status, so a failed popen and a
// silent command both give "". A session owns a scratch folder holding the socket of its own tmux
// server. Start launches a command there, Keys types into it, and WaitFor polls Capture until a
// text appears. Steps alternates the last two, and the longer dialogues are lists of steps, so a
// session must be started before they run.
std::string Shell(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf{};
  while (size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  ::pclose(p);
  return out;
}

bool TmuxInstalled() { return !Shell("command -v tmux").empty(); }

void CreateSampleDiskette(const fs::path& data) {
  Shell((fs::path(TALLYWICK_BIN_DIR) / "tallywick-disk").string() + " create " TALLYWICK_SOURCE_DIR
        "/samples/household.toml " + data.string() + " >/dev/null 2>&1");
}

TmuxSession::TmuxSession() {
  std::string templ = (fs::temp_directory_path() / "tallywick-tmux-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so `templ` names the real folder only after this call.
  if (!::mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  root_ = templ;
  socket_ = root_ / "tmux.sock";
}

TmuxSession::~TmuxSession() {
  // The server goes first, because its socket lives in the folder removed next; the error_code
  // overload keeps a failed removal from throwing out of the destructor.
  Tmux("kill-server 2>/dev/null");
  std::error_code ec;
  fs::remove_all(root_, ec);
}

std::string TmuxSession::Tmux(const std::string& args) { return Shell("tmux -S " + socket_.string() + " " + args); }

void TmuxSession::Start(const std::string& command) {
  // A user's terminal speaks UTF-8, whatever locale the tests run under.
  Tmux("new-session -d -x 80 -y 25 'export LC_ALL=C.UTF-8; " + command + "; sleep 30'");
}

std::string TmuxSession::Capture() { return Tmux("capture-pane -p"); }

// tmux ends the value with a line feed, hence "1\n".
bool TmuxSession::CursorVisible() { return Tmux("display-message -p '#{cursor_flag}'") == "1\n"; }

void TmuxSession::Keys(const std::string& keys) {
  std::istringstream in(keys);
  // Extraction splits at white space, so an empty string sends nothing and makes a step that only
  // waits.
  for (std::string key; in >> key;) {
    Tmux("send-keys " + key);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
}

void TmuxSession::KeysAtOnce(const std::string& keys) { Tmux("send-keys " + keys); }

bool TmuxSession::WaitFor(const std::string& text) {
  // 100 tries 100 ms apart give the ten seconds. The whole pane is searched, so a text still
  // standing from an earlier screen matches at once.
  for (int i = 0; i < 100; ++i) {
    if (Capture().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

std::string TmuxSession::LauncherCommand(const fs::path& data, const std::string& clock,
                                         const std::string& options) const {
  const std::string xdg = (root_ / "xdg").string();
  std::string command = "XDG_DATA_HOME=" + xdg + " XDG_CONFIG_HOME=" + xdg + " " +
                        (fs::path(TALLYWICK_BIN_DIR) / "tallywick").string() + " --clock \"" + clock + "\"";
  if (!options.empty()) command += " " + options;
  return command + " --data " + data.string();
}

::testing::AssertionResult TmuxSession::Steps(const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    Keys(step.keys);
    if (!WaitFor(step.wait_for))
      return ::testing::AssertionFailure() << "no \"" << step.wait_for << "\" on the screen after \"" << step.keys
                                           << "\":\n" << Capture();
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult TmuxSession::StartAtMasterMenu(const fs::path& data, const std::string& clock,
                                                         const std::string& options) {
  // Start wraps the command in single quotes, so $? reaches the pane's shell unexpanded and gives
  // the launcher's status there.
  Start(LauncherCommand(data, clock, options) + "; echo EXIT-STATUS=$?");
  return Steps({{"", "Please Enter Today's Date:"}, {"Enter Enter Enter", "Enter Operator ID"}, {"O P Enter", "Master Menu"}});
}

::testing::AssertionResult TmuxSession::ExitWithStatusZero(const std::string& keys) {
  return Steps({{keys, "Please make a backup copy"}, {"Enter", "EXIT-STATUS=0"}});
}

::testing::AssertionResult TmuxSession::TrialBalanceToDiskThenExit() {
  const ::testing::AssertionResult printed = Steps({
      {"D Enter G Enter", "Trial Balance"},              // Reports, Transactions by Account
      {"B Enter B Enter T B A L Enter", "Trial Balance"},  // output to the disk file TBAL
      {"F Enter", "Disk in and Ready"},
      {"Enter", "Trial Balance"},
  });
  // Returned as it is, to keep the failing step's screen in the message.
  if (!printed) return printed;
  return ExitWithStatusZero("Escape Escape G Enter");
}

}  // namespace tw::test
