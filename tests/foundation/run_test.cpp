// Whole runs: launcher -> mainmenu -> a module -> mainmenu -> exit, in one
// process on the headless platform and through the real programs in tmux.
#include <sys/stat.h>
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
#include "tests/support/headless_session.h"
#include "tests/support/tmux_session.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// --- The real programs --------------------------------------------------

TEST(Programs, AModuleStartedByHandEndsAtOnceWithoutOutput) {
  for (const char* program : {"mnutwick", "rettwick", "cfgtwick"}) {
    const fs::path exe = fs::path(TALLYWICK_BIN_DIR) / program;
    ASSERT_TRUE(fs::exists(exe)) << exe;
    const std::string out = test::Shell("env -u TALLYWICK_HANDOVER " + exe.string() + " 2>&1; echo status=$?");
    EXPECT_EQ(out, "status=0\n") << program;
  }
}

// Starts `program` with a hand-over as a module switch does; returns what it
// printed and its exit status.
// `term`, when given, is the TERM the program sees.
std::pair<std::string, int> StartWithHandover(const fs::path& program, const std::string& handover,
                                              const char* term = nullptr) {
  int out[2];
  if (::pipe(out) != 0) return {"", -1};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    ::close(out[0]);
    if (term) ::setenv("TERM", term, 1);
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

// A hand-over that does not decode (cut, forged, far too long, or on a
// descriptor that is no memory file) is refused with the version message;
// nothing hangs and nothing aborts.
TEST(Programs, AHandOverThatDoesNotDecodeIsRefused) {
  SharedState block;
  ASSERT_EQ(outside::FillBlock(outside::DefaultSettings(), block), "");
  const fs::path exe = fs::path(TALLYWICK_BIN_DIR) / "mnutwick";
  Handover h;
  h.block = EncodeBlock(block);
  const std::string good = EncodeHandover(h);
  std::string huge = good;
  huge[5 + 3] = '\x7f';  // the block's length: far more than follows
  std::string forged_machine = good;
  const std::string machine = h.machine.Serialize();
  const size_t at = forged_machine.find(machine);
  ASSERT_NE(at, std::string::npos);
  forged_machine.replace(at, 5, "lpt1\n");  // a raw line end forged into the settings
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"cut", good.substr(0, good.size() / 2)},
      {"huge length", huge},
      {"forged machine line", forged_machine},
      {"longer than any hand-over", good + std::string(static_cast<size_t>(platform::kMaxHandover), 'x')},
  };
  for (const Case& c : cases) {
    auto [text, status] = StartWithHandover(exe, c.bytes);
    EXPECT_EQ(text, "\x1b[23;1HError: Not same version\r\n") << c.what;
    EXPECT_EQ(status, 1) << c.what;
  }
  // A descriptor on /dev/zero: refused at once, not read for ever.
  const std::string out = test::Shell("exec 9</dev/zero; TALLYWICK_HANDOVER=9 timeout 10 " + exe.string() +
                                      " 2>&1; echo status=$?");
  EXPECT_EQ(out, "\x1b[23;1HError: Not same version\r\nstatus=1\n");
}

// A program that cannot have the terminal says why and ends; it does not abort.
TEST(Programs, AnUnknownOrEmptyTermIsSaidPlainly) {
  SharedState block;
  ASSERT_EQ(outside::FillBlock(outside::DefaultSettings(), block), "");
  block.HandoverMarker = 1;
  Handover h;
  h.block = EncodeBlock(block);
  const fs::path exe = fs::path(TALLYWICK_BIN_DIR) / "mnutwick";
  struct Case {
    const char* term;
    const char* message;
  } cases[] = {
      {"no-such-terminal-type", "tallywick: the terminal type TERM=no-such-terminal-type is not known here"},
      {"", "tallywick: TERM is not set"},
  };
  for (const Case& c : cases) {
    auto [text, status] = StartWithHandover(exe, EncodeHandover(h), c.term);
    EXPECT_NE(text.find(c.message), std::string::npos) << c.term << ": " << text;
    EXPECT_EQ(status, 1) << c.term;
  }
}

// The launcher ends with a message and exit status 2 on what it cannot use.
TEST(Launcher, RefusesWhatItCannotUseWithAMessage) {
  const std::string launcher = (fs::path(TALLYWICK_BIN_DIR) / "tallywick").string();
  const fs::path root = fs::temp_directory_path() / ("tw-launcher-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "keys.dir");
  fs::create_directories(root / "xdg");
  const std::string xdg = "XDG_CONFIG_HOME=" + (root / "xdg").string() + " XDG_DATA_HOME=" + (root / "xdg").string();
  struct Case {
    std::string command;
    std::string message;
  } cases[] = {
      {xdg + " " + launcher + " --headless --keys " + (root / "keys.dir").string(),
       "tallywick: the key script " + (root / "keys.dir").string() + " is not a readable file"},
      {"mkdir " + (root / "gone").string() + " && cd " + (root / "gone").string() + " && rmdir " +
           (root / "gone").string() + " && env -u HOME -u XDG_CONFIG_HOME -u XDG_DATA_HOME " + launcher +
           " --headless --keys -",
       "tallywick: no home folder"},
      {xdg + " " + launcher + " --clock \"02-30-1988 10:00:00\" --headless --keys -",
       "tallywick: --clock takes a real date and time \"MM-DD-YYYY HH:MM:SS\": 02-30-1988 10:00:00"},
      {"printf 'clock = \"03-15-1988 25:61:00\"\\n' > " + (root / "bad.toml").string() + " && " + xdg + " " +
           launcher + " --settings " + (root / "bad.toml").string() + " --headless --keys -",
       "tallywick: " + (root / "bad.toml").string() + ": clock takes a real date and time"},
      {"printf 'printer_timeout = 0\\n' > " + (root / "timeout.toml").string() + " && " + xdg + " " + launcher +
           " --settings " + (root / "timeout.toml").string() + " --headless --keys -",
       "tallywick: " + (root / "timeout.toml").string() + ": printer_timeout must be 1 to 3600 seconds"},
      {"printf 'printer_timeout = \"30\"\\n' > " + (root / "timeout.toml").string() + " && " + xdg + " " + launcher +
           " --settings " + (root / "timeout.toml").string() + " --headless --keys -",
       "tallywick: " + (root / "timeout.toml").string() + ": printer_timeout must be a whole number"},
  };
  for (const Case& c : cases) {
    const std::string out = test::Shell("(" + c.command + ") </dev/null 2>&1; echo status=$?");
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_NE(out.find("\nstatus=2\n"), std::string::npos) << out;
  }
  fs::remove_all(root);
}

// The folders the launcher makes (the user's data folder, the system
// folder) and the screen it writes follow the umask, with group and other
// write removed: umask 0 gives 0755 and 0644, umask 077 0700 and 0600.
TEST(Launcher, ItsNewFoldersAndFilesGiveNoGroupOrOtherWrite) {
  const std::string launcher = (fs::path(TALLYWICK_BIN_DIR) / "tallywick").string();
  const fs::path root = fs::temp_directory_path() / ("tw-umask-" + std::to_string(::getpid()));
  const auto mode = [](const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
  };
  struct Case {
    const char* umask;
    int folder, file;
  } cases[] = {{"000", 0755, 0644}, {"077", 0700, 0600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.umask);
    fs::remove_all(root);
    fs::create_directories(root / "data");
    const fs::path xdg = root / "xdg";
    const std::string out = test::Shell(
        "(umask " + std::string(c.umask) + " && XDG_CONFIG_HOME=" + xdg.string() + " XDG_DATA_HOME=" + xdg.string() +
        " " + launcher + " --data " + (root / "data").string() + " --headless --keys - --screen-out " +
        (root / "screen.txt").string() + ") </dev/null 2>&1; echo status=$?");
    EXPECT_EQ(mode(xdg), c.folder) << out;
    EXPECT_EQ(mode(xdg / "tallywick"), c.folder) << out;
    EXPECT_EQ(mode(xdg / "tallywick" / "system"), c.folder) << out;
    EXPECT_EQ(mode(root / "screen.txt"), c.file) << out;
  }
  fs::remove_all(root);
}

// The launcher starts mainmenu on the demo books; the payee set-up program and a
// report program are switched to and back by exec, and the run ends.
TEST(TmuxRun, TheLauncherSwitchesBetweenRealProgramsAndLeaves) {
  if (!test::TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  test::TmuxSession tmux;
  const fs::path data = tmux.root() / "data";
  test::CreateSampleDiskette(data);
  ASSERT_TRUE(fs::exists(data / "USR0.DAT")) << "the demo books could not be made";
  ASSERT_TRUE(tmux.StartAtMasterMenu(data));
  EXPECT_NE(tmux.Capture().find("\u2550\u2550\u2550\u2550"), std::string::npos) << "the double rule in Unicode";

  tmux.Keys("A Enter E Enter");  // Transactions, Set Up Transactions: the payee set-up program
  ASSERT_TRUE(tmux.WaitFor("Add a Payee/Payor")) << tmux.Capture();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor("Transactions")) << tmux.Capture();
  tmux.Keys("Escape D Enter C Enter");  // Reports, Balance Sheet: the statement program
  ASSERT_TRUE(tmux.WaitFor("Balance Sheet Analysis")) << tmux.Capture();
  tmux.Keys("Escape");  // back through the return entry to the Reports menu
  ASSERT_TRUE(tmux.WaitFor("Income Statement")) << tmux.Capture();
  tmux.Keys("Escape G Enter");
  ASSERT_TRUE(tmux.WaitFor("EXIT-STATUS=0")) << tmux.Capture();
}

// Entry fields show the text cursor and menus hide it, whatever the
// terminal; without a UTF-8 locale the boxes and rules are plain ASCII.
TEST(TmuxRun, EntryFieldsShowTheCursorAndBoxesFitTheLocale) {
  if (!test::TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    const char* term;
    const char* locale;
  };
  const Case cases[] = {{"screen-256color", "C.UTF-8"}, {"tmux-256color", "C.UTF-8"},
                        {"xterm-256color", "C.UTF-8"}, {"screen-256color", "C"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " " + c.locale);
    test::TmuxSession tmux;
    const fs::path data = tmux.root() / "data";
    test::CreateSampleDiskette(data);
    ASSERT_TRUE(fs::exists(data / "USR0.DAT")) << "the demo books could not be made";
    tmux.Start(std::string("TERM=") + c.term + " LC_ALL=" + c.locale + " " + tmux.LauncherCommand(data));
    ASSERT_TRUE(tmux.WaitFor("Please Enter Today's Date:")) << tmux.Capture();
    EXPECT_TRUE(tmux.CursorVisible()) << "the date field";
    tmux.Keys("Enter Enter Enter");
    ASSERT_TRUE(tmux.WaitFor("Enter Operator ID")) << tmux.Capture();
    EXPECT_TRUE(tmux.CursorVisible()) << "the operator field";
    tmux.Keys("O P Enter");
    ASSERT_TRUE(tmux.WaitFor("Master Menu")) << tmux.Capture();
    EXPECT_FALSE(tmux.CursorVisible()) << "a menu";
    const std::string screen = tmux.Capture();
    if (std::string(c.locale) == "C") {
      EXPECT_NE(screen.find("===================="), std::string::npos) << screen;
      EXPECT_EQ(screen.find("qqqq"), std::string::npos) << screen;
    } else {
      EXPECT_NE(screen.find("\u2550\u2550\u2550\u2550"), std::string::npos) << screen;
    }
  }
}

}  // namespace
}  // namespace tw
