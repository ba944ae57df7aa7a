// Test support: the real programs in an 80x25 tmux pane.
// Each session has its own tmux server (a socket in its own folder), so
// tests run side by side and leave nothing behind.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tw::test {

// Runs a shell command and returns what it printed.
std::string Shell(const std::string& command);
bool TmuxInstalled();
// Makes the demo books of samples/household.toml in `data` with the real
// diskette tool; the caller checks that they are there.
void CreateSampleDiskette(const std::filesystem::path& data);

class TmuxSession {
 public:
  TmuxSession();
  ~TmuxSession();  // kills the server and removes the folder

  // A scratch folder for the test (data diskettes, XDG folders).
  const std::filesystem::path& root() const { return root_; }
  // Starts `command` in a detached 80x25 pane under a UTF-8 locale; the pane
  // stays open 30 s after the command ends, so its last words can be read.
  void Start(const std::string& command);
  std::string Capture();
  // Sends tmux key names one at a time ("A Enter Escape"), pausing between
  // them: a prompt flushes keys typed ahead of it.
  void Keys(const std::string& keys);
  // The same keys in one send-keys, as fast as a person types ahead.
  void KeysAtOnce(const std::string& keys);
  // Waits until the pane shows `text` (at most ten seconds).
  bool WaitFor(const std::string& text);
  // Whether the pane shows its text cursor now.
  bool CursorVisible();

  // The launcher's command line: the clock pinned at `clock`, `options`
  // (such as "--lpt1 FILE") and the data diskette `data`; its XDG folders
  // are root()/xdg.
  std::string LauncherCommand(const std::filesystem::path& data, const std::string& clock = "03-15-1988 10:30:00",
                              const std::string& options = "") const;
  // One step of a dialogue: the keys to type, then the text to wait for.
  struct Step {
    std::string keys;
    std::string wait_for;
  };
  // Runs the steps in order; fails with the screen at the first text that
  // does not come.
  ::testing::AssertionResult Steps(const std::vector<Step>& steps);
  // Starts LauncherCommand(...), which echoes EXIT-STATUS=<status> when it
  // ends, takes the offered date (Enter three times), signs in as operator
  // OP and waits for the master menu. Fails with the screen where a step
  // does not come.
  ::testing::AssertionResult StartAtMasterMenu(const std::filesystem::path& data,
                                               const std::string& clock = "03-15-1988 10:30:00",
                                               const std::string& options = "");
  // Types `keys`, which choose Exit, takes the backup reminder and waits for
  // the run to end with status 0.
  ::testing::AssertionResult ExitWithStatusZero(const std::string& keys);
  // From the master menu: Reports, Transactions by Account, the trial
  // balance to the disk file TBAL (TBAL.PRN on the data diskette), then back
  // to the master menu and ExitWithStatusZero.
  ::testing::AssertionResult TrialBalanceToDiskThenExit();

 private:
  std::string Tmux(const std::string& args);
  std::filesystem::path root_;
  std::filesystem::path socket_;
};

}  // namespace tw::test
