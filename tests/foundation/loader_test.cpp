// The entry check, the loader's missing-program dialogue and the end of the
// run, on the headless platform.
#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>

#include "framework/state/loader.h"
#include "tests/support/headless_session.h"

namespace tw {
namespace {

// Checks how a module program starts, how it hands over to the next one and how the run ends. The
// outcome is mostly an exception: RunEnd ends the run, ModuleSwitch names the program to go to,
// and ScriptEnded means a dialogue was still waiting when the typed keys ran out. ModuleLoad
// returns normally only when the user gives up on a missing program after set-up. Each session
// starts with a valid hand-over and version, so a test spoils just the part it is about, and
// InstallProgram decides which programs are found.
TEST(EntryCheck, WithoutHandOverTheModuleTouchesNothing) {
  test::HeadlessSession m;
  m.state().HandoverMarker = 0;
  const std::string before = m.ScreenDump();
  try {
    EntryCheck(m.session());
    FAIL() << "the module went on";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.status, 0);
  }
  EXPECT_EQ(m.ScreenDump(), before);
  // The check has to come before any use of the data files, so the user record must not have been
  // touched at all.
  EXPECT_EQ(m.files().OperationCount("USR0.DAT"), 0);
}

TEST(EntryCheck, AnotherVersionStopsWithTheMessageOnRow23) {
  test::HeadlessSession m;
  // Any stamp other than the session's own would do; the hand-over marker stays valid, so it is
  // the version that stops the run.
  m.state().VersionStamp = 11;
  EXPECT_THROW(EntryCheck(m.session()), RunEnd);
  EXPECT_EQ(m.TextAt(23, 1, 24), "Error: Not same version ");
}

TEST(EntryCheck, TheRightVersionGoesOn) {
  test::HeadlessSession m;
  EXPECT_NO_THROW(EntryCheck(m.session()));
}

TEST(ModuleLoad, APresentProgramIsSwitchedToWithTheChosenPath) {
  test::HeadlessSession m;
  m.InstallProgram(entry::kTrialRpt);
  const std::string path = "BJ";
  try {
    ModuleLoad(m.session(), entry::kTrialRpt, LoadOptions{.chosen_path = &path});
    FAIL() << "no switch";
  } catch (const ModuleSwitch& s) {
    EXPECT_EQ(s.entry, entry::kTrialRpt);
  }
  // The path has to be in the shared state before the switch is thrown, since nothing after the
  // throw runs in this module.
  EXPECT_EQ(m.state().MenuPath, "BJ");
  EXPECT_EQ(m.TextAt(25, 31, 17), " Loading Program ");
  // The presence test opens the program file, and must not leave file number 1 in use for the next
  // program.
  EXPECT_FALSE(m.files().IsOpen(1));
}

TEST(ModuleLoad, ThePresenceTestReadsNothingFromTheProgramFile) {
  test::HeadlessSession m;
  m.InstallProgram(entry::kTrialRpt);
  std::string name = m.state().ModuleTable[entry::kTrialRpt];
  // The module table has the name in capitals, while the file on the host, where case matters, is
  // in small letters.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The kernel reports every open, read and close of the file.
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  // The watch must be in place before ModuleLoad, because earlier events are not reported.
  ASSERT_GE(::inotify_add_watch(watch, (m.ProgramDir() / name).c_str(), IN_OPEN | IN_ACCESS | IN_CLOSE_NOWRITE), 0);
  EXPECT_THROW(ModuleLoad(m.session(), entry::kTrialRpt), ModuleSwitch);
  uint32_t seen = 0;
  alignas(inotify_event) char buf[4096];
  for (ssize_t n; (n = ::read(watch, buf, sizeof buf)) > 0;)
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
      seen |= e->mask;
      // Events vary in length: a fixed head and then len bytes of name. Stepping by the head alone
      // would misread the next event if a name were present.
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  ::close(watch);
  EXPECT_TRUE(seen & IN_OPEN) << "the file was opened";
  EXPECT_TRUE(seen & IN_CLOSE_NOWRITE) << "and closed";
  EXPECT_FALSE(seen & IN_ACCESS) << "but never read";
}

// An expert value of 1 turns expert mode on, and 7 stands for off. Stages below 4 are set-up,
// where there is no menu to go back to.
struct MissingCase {
  Int stage;
  Int expert;
  const char* word;  // the way out offered with the Last Menu key
  bool line_shown;   // the expert-mode line naming the entry
};

class MissingProgram : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingProgram, AsksForTheDiskAndGivesUpAsTheStageSays) {
  const MissingCase c = GetParam();
  test::HeadlessSession m;
  // Ending the run looks for the exit module too; if that were missing, its own dialogue would add
  // a beep to the two expected.
  m.InstallProgram(entry::kExitModule);
  m.state().SetupStage = c.stage;
  m.state().ExpertMode = c.expert;
  // An old path shows that the new one really replaces it.
  m.state().MenuPath = "old";
  m.keys().Type("x{Esc}");  // a key without meaning, then Last Menu
  const std::string path = "BB";
  bool ended = false;
  try {
    ModuleLoad(m.session(), entry::kStmtRpt, LoadOptions{.chosen_path = &path});
  } catch (const RunEnd&) {
    ended = true;
  } catch (const ModuleSwitch&) {
    FAIL() << "the program is not there";
  }
  EXPECT_EQ(m.Beeps(), 2u) << "one for the dialogue, one for the wrong key";
  if (c.stage < 4) {
    EXPECT_TRUE(ended) << "during set-up Last Menu ends the run";
    EXPECT_EQ(m.Row(1), std::string(80, ' ')) << "the run ends with a clear screen";
  } else {
    EXPECT_FALSE(ended);
    EXPECT_EQ(m.state().MenuPath, "BB") << "giving up leaves the chosen path for the menu";
  }
}

INSTANTIATE_TEST_SUITE_P(StagesAndExpertMode, MissingProgram,
                         ::testing::Values(MissingCase{1, 7, " DOS", false}, MissingCase{1, 1, " DOS", true},
                                           MissingCase{4, 7, " Menu", false}, MissingCase{4, 1, " Menu", true}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores and must
                           // differ, so the name is built from the two numbers that tell the cases
                           // apart.
                           return "Stage" + std::to_string(info.param.stage) +
                                  (info.param.expert == 1 ? "ExpertOn" : "ExpertOff");
                         });

TEST(ModuleLoad, TheMissingProgramDialogueShowsDiskKeysAndExpertLine) {
  for (const MissingCase& c : {MissingCase{1, 7, " DOS", false}, MissingCase{1, 1, " DOS", true},
                               MissingCase{4, 7, " Menu", false}, MissingCase{4, 1, " Menu", true}}) {
    SCOPED_TRACE("stage " + std::to_string(c.stage) + " expert " + std::to_string(c.expert));
    test::HeadlessSession m;
    m.state().SetupStage = c.stage;
    m.state().ExpertMode = c.expert;
    // The script runs out while the dialogue waits: the screen shows it.
    EXPECT_THROW(ModuleLoad(m.session(), entry::kStmtRpt), platform::ScriptEnded);
    EXPECT_EQ(m.TextAt(24, 24, 37), "  Please Put in The REPORT Disk.     ");
    EXPECT_EQ(m.TextAt(24, 4, 5 + std::string(c.word).size()), "(Esc)" + std::string(c.word));
    EXPECT_EQ(m.TextAt(25, 4, 11), "(\x11\xc4\xd9) Retry");
    const std::string expert_line = "{ Missing Program STMTWICK }";
    // Comparing the match with line_shown checks both ways: the line must be there in expert mode
    // and absent without it.
    EXPECT_EQ(m.TextAt(25, 24, expert_line.size()) == expert_line, c.line_shown);
  }
}

TEST(ModuleLoad, RetryFindsTheProgramOnceTheDiskIsIn) {
  test::HeadlessSession m;
  m.state().SetupStage = 4;
  m.keys().Type("{Enter}");
  // The first presence test fails, the retry finds the program.
  m.files().InjectFault("STMTWICK.EXE", 1, 53);
  m.InstallProgram(entry::kStmtRpt);
  EXPECT_THROW(ModuleLoad(m.session(), entry::kStmtRpt), ModuleSwitch);
  EXPECT_EQ(m.Beeps(), 1u);
}

TEST(SystemExit, EndsWhenTheExitModuleIsPresent) {
  test::HeadlessSession m;
  m.InstallProgram(entry::kExitModule);
  // Text on row 1 makes the blank row below prove that the screen was cleared.
  m.screen().Write("something");
  EXPECT_THROW(SystemExit(m.session()), RunEnd);
  EXPECT_EQ(m.Row(1), std::string(80, ' '));
  EXPECT_EQ(m.Beeps(), 0u);
}

TEST(SystemExit, AsksForTheExitDiskAndLastMenuLeavesWithoutIt) {
  test::HeadlessSession m;
  m.state().ExpertMode = 1;
  // Enter tries again and beeps because the program is still missing; q has no meaning here and
  // beeps too. Then the script runs out with the dialogue still on the screen.
  m.keys().Type("{Enter}q");
  EXPECT_THROW(SystemExit(m.session()), platform::ScriptEnded);
  EXPECT_EQ(m.TextAt(24, 24, 34), "  Please Put In The SYSTEM Disk   ");
  EXPECT_EQ(m.TextAt(25, 24, 28), "{ Missing Program EXTTWICK }");
  EXPECT_EQ(m.Beeps(), 3u) << "dialogue, retry (still missing), wrong key";

  // A new session, since the first one was stopped in the middle of its dialogue.
  test::HeadlessSession again;
  again.keys().Type("{Esc}");
  EXPECT_THROW(SystemExit(again.session()), RunEnd);
  EXPECT_EQ(again.Row(24), std::string(80, ' '));
}

}  // namespace
}  // namespace tw
