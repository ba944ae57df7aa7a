// The terminal backend run for real: terminal_probe in a detached tmux
// session, keys typed with send-keys, the picture read with capture-pane.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace tw::platform {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs a shell command and returns what it printed.
std::string Run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

bool HaveTmux() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

std::string RightTrim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.pop_back();
  return s;
}

// All whitespace runs as one blank, so wrapped text reads as one line.
std::string Squeeze(const std::string& s) {
  std::istringstream in(s);
  std::string word, out;
  while (in >> word) out += (out.empty() ? "" : " ") + word;
  return out;
}

// One probe in its own tmux server. The probe runs under a small shell that
// compares the tty modes before and after it and reports its exit status
// as "exit=N modes=same|changed", then keeps the pane open so its state can
// be read. The shell ignores Ctrl-C; the probe puts it back to default.
class ProbePane {
 public:
  ProbePane(int cols, int rows, const std::string& env, const std::string& probe_args) {
    static std::atomic<int> counter{0};
    socket_ = "tw-term-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    char dir[] = "/tmp/tw-term-XXXXXX";
    dir_ = mkdtemp(dir) ? dir : "/tmp";
    const std::string probe = std::string(TALLYWICK_BIN_DIR) + "/terminal_probe";
    const std::string script =
        "trap '' INT; before=$(stty -g); env " + env + " " + probe + " " + probe_args + " --pid-file " +
        dir_ + "/pid; s=$?; after=$(stty -g); "
        "if [ \"$before\" = \"$after\" ]; then m=same; else m=changed; fi; echo \"exit=$s modes=$m\"; "
        "exec sleep 600";
    Tmux("start-server \\; set -g remain-on-exit on \\; new-session -d -s probe -x " + std::to_string(cols) +
         " -y " + std::to_string(rows) + " /bin/sh -c " + Quote(script));
  }
  ~ProbePane() {
    Tmux("kill-server");
    std::error_code ec;
    if (dir_ != "/tmp") std::filesystem::remove_all(dir_, ec);
  }

  std::string Tmux(const std::string& args) const {
    // The socket lives in the test's own folder, so nothing is left behind.
    return Run("env -u TMUX TMUX_TMPDIR=" + dir_ + " tmux -u -L " + socket_ + " -f /dev/null " + args + " 2>&1");
  }
  std::string Screen(bool escapes = false) const {
    return Tmux(std::string("capture-pane -p ") + (escapes ? "-e " : "") + "-t probe");
  }
  std::string Row(int row, bool escapes = false) const {
    std::istringstream in(Screen(escapes));
    std::string line;
    for (int i = 0; i < row && std::getline(in, line);) ++i;
    return RightTrim(line);
  }
  std::string Format(const std::string& format) const {
    return RightTrim(Tmux("display-message -p -t probe " + Quote(format)));
  }
  void Send(const std::string& key) const { Tmux("send-keys -t probe " + Quote(key)); }

  // Polls the screen until `ok` holds; false after `timeout`.
  bool WaitFor(const std::function<bool()>& ok, milliseconds timeout = milliseconds(5000)) const {
    const auto end = steady_clock::now() + timeout;
    while (steady_clock::now() < end) {
      if (ok()) return true;
      std::this_thread::sleep_for(milliseconds(20));
    }
    return ok();
  }
  bool WaitForRow(int row, const std::string& text) const {
    return WaitFor([&] { return Row(row) == text; });
  }
  bool WaitForText(const std::string& text) const {
    return WaitFor([&] { return Squeeze(Screen()).find(text) != std::string::npos; });
  }

  int ProbePid() const {
    int pid = 0;
    WaitFor([&] {
      std::ifstream in(dir_ + "/pid");
      return static_cast<bool>(in >> pid);
    });
    return pid;
  }

 private:
  std::string socket_;
  std::string dir_;
};

// CPU time (clock ticks) a process has used so far.
long CpuTicks(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

const char kUtf8Box[] = "╔═══╗ ↑↓► probe";

// ---------------------------------------------------------------------------
// Drawing and keys, across terminal types, locales and read modes.

struct TerminalSetup {
  const char* name;
  const char* env;
  const char* args;
  const char* row1;     // the box, arrows and triangle as the pane shows them
  const char* bright;   // escapes before "Bright" (yellow on blue)
  const char* reverse;  // escapes before " Reverse" (black on light grey)
  bool utf8;            // typed UTF-8 reaches the probe as code page 437
};

void PrintTo(const TerminalSetup& setup, std::ostream* os) { *os << setup.name; }

class TerminalKeys : public ::testing::TestWithParam<TerminalSetup> {};

TEST_P(TerminalKeys, DrawsThePageAndReadsDosKeys) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const TerminalSetup& setup = GetParam();
  ProbePane pane(80, 25, setup.env, setup.args);
  ASSERT_TRUE(pane.WaitForRow(1, setup.row1)) << pane.Screen();
  const std::string row2 = pane.Row(2, true);
  EXPECT_NE(row2.find(std::string(setup.bright) + "Bright"), std::string::npos) << row2;
  EXPECT_NE(row2.find(std::string(setup.reverse) + " Reverse"), std::string::npos) << row2;

  struct Press {
    const char* tmux;  // send-keys name
    Key key;           // the DOS key the probe must read; none: dropped
  };
  const Key e_acute(1, static_cast<char>(UnicodeToCp437(U'é')));
  const Press presses[] = {
      {"Escape", Key(1, kEscape)},
      {"F1", FunctionKey(1)},
      {"F10", FunctionKey(10)},
      {"F12", FunctionKey(12)},
      {"Up", ExtendedKey(scan::kUp)},
      {"Down", ExtendedKey(scan::kDown)},
      {"Left", ExtendedKey(scan::kLeft)},
      {"Right", ExtendedKey(scan::kRight)},
      {"Home", ExtendedKey(scan::kHome)},
      {"End", ExtendedKey(scan::kEnd)},
      {"IC", ExtendedKey(scan::kIns)},
      {"DC", ExtendedKey(scan::kDel)},
      {"PPage", ExtendedKey(scan::kPgUp)},
      {"NPage", ExtendedKey(scan::kPgDn)},
      {"Enter", Key(1, kEnter)},
      {"C-j", Key(1, kEnter)},
      {"BSpace", Key(1, kBackspace)},
      {"C-h", Key(1, kBackspace)},
      {"Tab", Key(1, kTab)},
      {"M-x", AltKey('x')},
      {"M-Q", AltKey('q')},
      {"C-Up", Key{}},  // no DOS meaning
      {"é", setup.utf8 ? e_acute : Key{}},
      {"a", Key("a")},  // shows right after the last key that counted
  };
  int count = 0;
  for (const Press& press : presses) {
    SCOPED_TRACE(press.tmux);
    const auto start = steady_clock::now();
    pane.Send(press.tmux);
    if (press.key.empty()) continue;  // the count of the next key shows it was dropped
    const std::string expected = "key " + std::to_string(++count) + ": " + Cp437ToUtf8(KeyName(press.key));
    ASSERT_TRUE(pane.WaitForRow(3, expected)) << pane.Screen();
    // A lone Esc must not wait out curses' default one-second escape delay.
    if (press.key == Key(1, kEscape)) {
      EXPECT_LT(steady_clock::now() - start, milliseconds(600));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminalKeys,
    ::testing::Values(
        TerminalSetup{"Xterm256", "TERM=xterm-256color LC_ALL=C.UTF-8", "", kUtf8Box, "\x1b[93m\x1b[44m",
              "\x1b[30m\x1b[47m", true},
        TerminalSetup{"Tmux256Polled", "TERM=tmux-256color LC_ALL=C.UTF-8", "--poll", kUtf8Box, "\x1b[93m\x1b[44m",
              "\x1b[30m\x1b[47m", true},
        // Eight colours: bright foreground becomes bold.
        TerminalSetup{"Xterm8", "TERM=xterm LC_ALL=C.UTF-8", "", kUtf8Box, "\x1b[1m\x1b[33m\x1b[44m", "\x1b[30m\x1b[47m", true},
        // No UTF-8: boxes, rules and arrows in plain ASCII.
        TerminalSetup{"ScreenNoUtf8", "TERM=screen-256color LC_ALL=C", "", "+===+ ^v> probe", "\x1b[93m\x1b[44m",
              "\x1b[30m\x1b[47m", false},
        TerminalSetup{"Monochrome", "TERM=xterm-256color LC_ALL=C.UTF-8", "--mono", kUtf8Box, "\x1b[1m",
                      "7m\x1b[39m\x1b[49m", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Waiting for a key costs no CPU time.
TEST(Terminal, WaitsWithoutSpinning) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  ProbePane pane(80, 25, "TERM=xterm-256color LC_ALL=C.UTF-8", "");
  ASSERT_TRUE(pane.WaitForRow(1, kUtf8Box)) << pane.Screen();
  const int pid = pane.ProbePid();
  ASSERT_GT(pid, 0);
  const long before = CpuTicks(pid);
  std::this_thread::sleep_for(milliseconds(1000));
  EXPECT_LE(CpuTicks(pid) - before, 5);  // 5 ticks = 50 ms of the second
}

// ---------------------------------------------------------------------------
// Every way out gives the shell its terminal back: tty modes as before,
// normal screen, visible cursor, normal cursor keys.

struct Exit {
  const char* name;
  const char* key;  // typed to end the probe, or nullptr
  int signal;       // else sent to the probe
  int status;       // the shell's $? afterwards
};

void PrintTo(const Exit& exit, std::ostream* os) { *os << exit.name; }

class TerminalExits : public ::testing::TestWithParam<Exit> {};

TEST_P(TerminalExits, RestoresTheTerminal) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const Exit& exit = GetParam();
  ProbePane pane(80, 25, "TERM=xterm-256color LC_ALL=C.UTF-8", "");
  ASSERT_TRUE(pane.WaitForRow(1, kUtf8Box)) << pane.Screen();
  EXPECT_EQ(pane.Format("#{alternate_on}"), "1");
  if (exit.key) {
    pane.Send(exit.key);
  } else {
    const int pid = pane.ProbePid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, exit.signal), 0);
  }
  const std::string report = "exit=" + std::to_string(exit.status) + " modes=same";
  EXPECT_TRUE(pane.WaitForText(report)) << pane.Screen();
  EXPECT_EQ(pane.Format("#{alternate_on} #{cursor_flag} #{keypad_cursor_flag}"), "0 1 0");
}

INSTANTIATE_TEST_SUITE_P(
    WaysOut, TerminalExits,
    ::testing::Values(Exit{"QuitKey", "q", 0, 0}, Exit{"CtrlC", "C-c", 0, 128 + SIGINT},
                      Exit{"Sigterm", nullptr, SIGTERM, 128 + SIGTERM},
                      Exit{"Sighup", nullptr, SIGHUP, 128 + SIGHUP},
                      Exit{"UncaughtException", "x", 0, 128 + SIGABRT}, Exit{"ExitCall", "e", 0, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// A module switch: the probe hands over and execs a fresh copy of itself,
// which draws the whole page, reads keys, and on its way out still gives
// the shell the modes it had before the first one started.
TEST(Terminal, HandOverToTheNextProgram) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  ProbePane pane(80, 25, "TERM=tmux-256color LC_ALL=C.UTF-8", "");
  ASSERT_TRUE(pane.WaitForRow(1, kUtf8Box)) << pane.Screen();
  pane.Send("h");
  ASSERT_TRUE(pane.WaitForRow(1, std::string(kUtf8Box) + " second")) << pane.Screen();
  EXPECT_EQ(pane.Row(2), "Bright Reverse");
  pane.Send("F1");
  EXPECT_TRUE(pane.WaitForRow(3, "key 1: {F1}")) << pane.Screen();
  pane.Send("q");
  EXPECT_TRUE(pane.WaitForText("exit=0 modes=same")) << pane.Screen();
  EXPECT_EQ(pane.Format("#{alternate_on} #{cursor_flag} #{keypad_cursor_flag}"), "0 1 0");
}

// Below 80x25 the page gives way to a message; once the terminal is large
// enough again the page comes back whole, at the top-left of a larger one.
TEST(Terminal, AsksForALargerTerminal) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const auto message = [](int cols, int rows) {
    return "Tallywick needs a terminal of at least 80 columns and 25 rows; this one has " + std::to_string(cols) +
           " x " + std::to_string(rows) + ". Please enlarge it.";
  };
  ProbePane pane(60, 20, "TERM=xterm-256color LC_ALL=C.UTF-8", "");
  EXPECT_TRUE(pane.WaitForText(message(60, 20))) << pane.Screen();
  EXPECT_EQ(pane.Screen().find("probe"), std::string::npos);

  pane.Tmux("resize-window -t probe -x 100 -y 30");
  ASSERT_TRUE(pane.WaitForRow(1, kUtf8Box)) << pane.Screen();
  EXPECT_EQ(pane.Row(2), "Bright Reverse");
  EXPECT_EQ(Squeeze(pane.Screen()).find("Tallywick needs"), std::string::npos) << pane.Screen();
  pane.Send("Up");
  EXPECT_TRUE(pane.WaitForRow(3, "key 1: {Up}")) << pane.Screen();

  pane.Tmux("resize-window -t probe -x 79 -y 25");
  EXPECT_TRUE(pane.WaitForText(message(79, 25))) << pane.Screen();
  // A key typed while the message is up is not acted on: the next key
  // after the page is back is the second one read.
  pane.Send("Down");
  std::this_thread::sleep_for(milliseconds(300));
  pane.Tmux("resize-window -t probe -x 80 -y 25");
  ASSERT_TRUE(pane.WaitForRow(1, kUtf8Box)) << pane.Screen();
  pane.Send("Left");
  EXPECT_TRUE(pane.WaitForRow(3, "key 2: {Left}")) << pane.Screen();
}

}  // namespace
}  // namespace tw::platform
