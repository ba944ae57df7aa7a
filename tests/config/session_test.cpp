// Whole runs from an empty folder through the first set-up to the master
// menu, each stage left and resumed at the next start, and every
// configuration item read back by the part of the system that uses it.
#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "config/settings_file.h"
#include "framework/files/records.h"
#include "outside/block.h"
#include "outside/programs.h"
#include "outside/settings.h"
#include "tests/support/headless_session.h"

namespace tw::config::test {
namespace {

namespace fs = std::filesystem;
using tw::test::HeadlessSession;
using tw::test::ReadBytes;

// The new-diskette dialogue: Y, the owner, first month 7, year 1987, the
// six sizes as offered (Page Down takes the answers), then Y to make it.
constexpr const char* kNewDiskette = "yPAT HENDERSON{Enter}7{Enter}1987{PgDn}y";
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
    FillFromSettings();
    m.keys().Type(keys);
    try {
      return RunInProcess(m.session(), outside::AllPrograms(), entry::kMainMenu);
    } catch (const platform::ScriptEnded&) {
      m.files().CloseAll();
      return platform::ScriptEnded::kExitStatus;
    }
  }
  // The block as the launcher fills it from the settings file the
  // configuration writes (the test machine has two printer files).
  void FillFromSettings() {
    outside::Settings s = outside::DefaultSettings();
    s.printer_count = 2;
    if (fs::exists(settings_)) {
      EXPECT_EQ(outside::LoadSettingsFile(settings_, s), "");
    }
    ASSERT_EQ(outside::FillBlock(s, m.state()), "");
    if (!s.lpt1.empty()) m.files().SetPrinter(1, s.lpt1);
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
  // The dialogue on the empty folder; nothing is written before the answers.
  EXPECT_EQ(Run("y"), 3);
  EXPECT_TRUE(ScreenHas("A New Data Diskette")) << m.ScreenDump();
  EXPECT_TRUE(ScreenHas(m.DataDir().string())) << m.ScreenDump();
  EXPECT_TRUE(ScreenHas("Owner (your report title):")) << "the form follows the Y";
  EXPECT_TRUE(fs::is_empty(m.DataDir()));

  // Stage 0: the diskette made, the configuration's set-up menu on view.
  EXPECT_EQ(Run(kNewDiskette), 3);
  EXPECT_TRUE(ScreenHas("First Set-Up of Your Data Diskette")) << m.ScreenDump();
  EXPECT_TRUE(ScreenHas("PAT HENDERSON for July")) << m.ScreenDump();
  EXPECT_EQ(Stage(), 0);
  EXPECT_EQ(User().substr(51, 40), "JulAugSepOctNovDecJanFebMarAprMayJun1987");
  EXPECT_EQ(User().substr(91, 2), "\x6f\x10") << "the clock's Mar 15 88 = 15 + 32 x 3 + 512 x 8";

  // Stage 0 again at the next start: no start-up screen, the set-up menu.
  EXPECT_EQ(Run(""), 3);
  EXPECT_TRUE(ScreenHas("First Set-Up of Your Data Diskette")) << m.ScreenDump();
  EXPECT_FALSE(AnyFrameHas("Please Enter Today's Date"));

  // On to account selection: the start-up prompts, then stage 1's module.
  EXPECT_EQ(Run(std::string(kGoOn) + kStartKeys), 3);
  EXPECT_TRUE(AnyFrameHas("Please Enter Today's Date: Mar 15 88"));
  EXPECT_TRUE(ScreenHas("Account Selection")) << m.ScreenDump();
  EXPECT_EQ(Stage(), 1);

  // Left there (the run killed) and resumed: stage 1 again; left with Last
  // Menu (the chart kept), account tailoring follows (stage 2).
  EXPECT_EQ(Run(std::string(kStartKeys) + "{Esc}"), 3);
  EXPECT_TRUE(ScreenHas("Account Tailoring")) << m.ScreenDump();
  EXPECT_EQ(Stage(), 2);
  // Resumed at account tailoring; left, payee set-up follows at once (its
  // menu; stage 3 until it is left).
  EXPECT_EQ(Run(std::string(kStartKeys) + "{Esc}"), 3);
  EXPECT_TRUE(ScreenHas("Payee/Payor Setup")) << m.ScreenDump();
  EXPECT_EQ(Stage(), 3);
  // Resumed at payee set-up; left with Last Menu, the master menu.
  EXPECT_EQ(Run(std::string(kStartKeys) + "{Esc}"), 3);
  EXPECT_EQ(Stage(), 4);
  EXPECT_TRUE(ScreenHas("Master Menu")) << m.ScreenDump();
  EXPECT_TRUE(ScreenHas("PAT HENDERSON for July"));

  // The books of the new diskette pass the file tests: the net worth and
  // the three indexes are correct and nothing is rewritten.
  const std::string act = ReadBytes(m.DataDir() / "ACT0.DAT");
  const std::string iac = ReadBytes(m.DataDir() / "IAC0.IDX");
  const std::string igr = ReadBytes(m.DataDir() / "IGR0.IDX");
  EXPECT_EQ(Run(std::string(kStartKeys) + "C{Enter}B{Enter}D{Enter}A{Enter}"), 3);
  EXPECT_TRUE(ScreenHas("Net Worth, Net Income & Budget   were tested and are correct.")) << m.ScreenDump();
  for (const char* test : {"B", "C", "D"}) {
    EXPECT_EQ(Run(std::string(kStartKeys) + "C{Enter}B{Enter}D{Enter}" + test + "{Enter}"), 3);
    EXPECT_TRUE(ScreenHas("was tested and is correct")) << test << "\n" << m.ScreenDump();
  }
  EXPECT_EQ(ReadBytes(m.DataDir() / "ACT0.DAT"), act);
  EXPECT_EQ(ReadBytes(m.DataDir() / "IAC0.IDX"), iac);
  EXPECT_EQ(ReadBytes(m.DataDir() / "IGR0.IDX"), igr);

  // Exit: the in-use byte says a proper exit.
  EXPECT_EQ(Run(std::string(kStartKeys) + "G{Enter}{Enter}"), 0) << m.ScreenDump();
  EXPECT_EQ(static_cast<unsigned char>(User().at(208)), 129);
}

TEST_F(SetUpTest, LeavingTheSetUpMenuEndsTheRunAndTheNextStartResumesIt) {
  // The title changed, then Last Menu and Y: the run ends at stage 0.
  EXPECT_EQ(Run(std::string(kNewDiskette) + "B{Enter}ROBIN'S BOOKS{Enter}y{Enter}{Esc}y"), 0) << m.ScreenDump();
  EXPECT_EQ(Stage(), 0);
  EXPECT_EQ(User().substr(1, 38), "ROBIN'S BOOKS" + std::string(25, ' '));
  // The next start: the set-up menu with the new title.
  EXPECT_EQ(Run(""), 3);
  EXPECT_TRUE(ScreenHas("ROBIN'S BOOKS for July")) << m.ScreenDump();
  // Last Menu and N stays in the menu.
  EXPECT_EQ(Run("{Esc}n"), 3);
  EXPECT_TRUE(ScreenHas("First Set-Up of Your Data Diskette")) << m.ScreenDump();
}

TEST_F(SetUpTest, CursorControlChangedInTheSetUpMovesTheSetUpMenuAtOnce) {
  // E: cursor control, B: the function keys; back in the set-up menu on E,
  // F10 moves the bar to F.
  EXPECT_EQ(Run(std::string(kNewDiskette) + "E{Enter}B{Enter}{F10}"), 3);
  EXPECT_TRUE(ScreenHas("The configuration is done: choose your accounts next")) << m.ScreenDump();
  EXPECT_TRUE(ScreenHas("(F10) Down")) << m.ScreenDump();
  EXPECT_EQ(static_cast<unsigned char>(User().at(156)), 0);
}

TEST_F(SetUpTest, AFolderOfOtherFilesIsNoNewDiskettesPlace) {
  tw::test::WriteBytes(m.DataDir() / "letter.txt", "Dear Pat");
  EXPECT_EQ(Run(""), 3);
  EXPECT_FALSE(AnyFrameHas("A New Data Diskette"));
  EXPECT_TRUE(ScreenHas("PLEASE PUT DATA DISK IN DRIVE B:")) << m.ScreenDump();
}

TEST_F(SetUpTest, DecliningTheNewDisketteEndsTheRunWritingNothing) {
  EXPECT_EQ(Run("n"), 0);
  EXPECT_TRUE(fs::is_empty(m.DataDir()));
  // Last Menu in the owner's field goes back to the question.
  EXPECT_EQ(Run("y{Esc}n"), 0);
  EXPECT_TRUE(fs::is_empty(m.DataDir()));
}

TEST_F(SetUpTest, SizesBeyondTheFileLimitsAreRefusedAndAskedAgain) {
  // Accounts 256: refused with the limit, then 40 taken.
  EXPECT_EQ(Run("yPAT{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}256{Enter}"), 3);
  EXPECT_TRUE(ScreenHas(" Accounts must be 1 to 255, not 256 ")) << m.ScreenDump();
  EXPECT_GE(m.Beeps(), 1u);
  EXPECT_TRUE(fs::is_empty(m.DataDir()));
  EXPECT_EQ(Run("yPAT{Enter}13{Enter}"), 3);
  EXPECT_TRUE(ScreenHas(" The first month must be 1 to 12 ")) << m.ScreenDump();
  EXPECT_EQ(Run("yPAT{Enter}{Enter}2044{Enter}"), 3);
  EXPECT_TRUE(ScreenHas(" The data year must fall within 1980 to 2079, and not in 2044 ")) << m.ScreenDump();
  EXPECT_EQ(Run("y{Enter}"), 3);
  EXPECT_TRUE(ScreenHas(" The owner's name is empty ")) << m.ScreenDump();
  // Page Down checks every field before it takes them.
  EXPECT_EQ(Run("yPAT{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}256{PgDn}"), 3);
  EXPECT_TRUE(ScreenHas(" Accounts must be 1 to 255, not 256 ")) << m.ScreenDump();
  EXPECT_EQ(Run("yPAT{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}40{PgDn}y"), 3);
  EXPECT_EQ(ReadBytes(m.DataDir() / "ACT0.DAT").size(), 42u * 128);
}

TEST_F(SetUpTest, AWriteProtectedFolderIsSaidAndNothingIsWritten) {
  // The first operation on ACT0.DAT creates it.
  m.files().InjectFault("ACT0.DAT", 1, platform::dos_error::kWriteProtected, 1000);
  EXPECT_EQ(Run(kNewDiskette), 3);
  EXPECT_TRUE(ScreenHas("Nothing was written: the folder is write-protected."))
      << m.ScreenDump();
  EXPECT_TRUE(ScreenHas("DOS"));
  EXPECT_TRUE(fs::is_empty(m.DataDir()));
  // Retry once the protection is off makes it.
  m.files().ClearFaults();
  EXPECT_EQ(Run(std::string(kNewDiskette)), 3);
  EXPECT_TRUE(ScreenHas("First Set-Up of Your Data Diskette")) << m.ScreenDump();
}

TEST_F(SetUpTest, AReadOnlyFolderIsSaidAndNothingIsWritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into a read-only folder";
  fs::permissions(m.DataDir(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(Run(kNewDiskette), 3);
  fs::permissions(m.DataDir(), fs::perms::owner_all);
  EXPECT_TRUE(ScreenHas("Nothing was written: the folder is write-protected.")) << m.ScreenDump();
  EXPECT_TRUE(fs::is_empty(m.DataDir()));
}

// --- The items, each read back where it is used -------------------------------------

class ItemTest : public SetUpTest {
 protected:
  void SetUp() override {
    SetUpTest::SetUp();
    // A new diskette taken through the set-up to the master menu.
    ASSERT_EQ(Run(std::string(kNewDiskette) + kGoOn + kStartKeys + "{Esc}{Esc}{Esc}"), 3);
    ASSERT_TRUE(ScreenHas("Master Menu")) << m.ScreenDump();
    ASSERT_EQ(Stage(), 4);
  }
  // Reports, Transactions by Account, output to the printer, Trial Balance,
  // printer ready: printer 1's file.
  std::vector<std::string> PrintTrialBalance(const std::string& before) {
    fs::remove(m.PrinterPath(1));
    EXPECT_EQ(Run(before + "D{Enter}G{Enter}B{Enter}C{Enter}F{Enter}{Enter}"), 3);
    return tw::test::CrLfLines(ReadBytes(m.PrinterPath(1)), false);
  }
  // Utilities, then item `letter` of its configuration entries (E to I).
  static std::string Item(char letter) { return std::string(kStartKeys) + "C{Enter}" + letter + "{Enter}"; }
};

TEST_F(ItemTest, AReportTitleIsTheNameInThePrintedHeading) {
  EXPECT_EQ(Run(Item('F') + "ROBIN'S BOOKS{Enter}"), 3);
  // The preview: the heading line as printed, centred on column 38 (13
  // characters: 38 - 6.5 rounds to 32 blanks before it).
  EXPECT_EQ(m.Row(16), std::string(32, ' ') + "ROBIN'S BOOKS" + std::string(35, ' ')) << m.ScreenDump();
  EXPECT_EQ(Run(Item('F') + "ROBIN'S BOOKS{Enter}y{Enter}"), 3);
  EXPECT_EQ(User().substr(1, 38), "ROBIN'S BOOKS" + std::string(25, ' '));
  EXPECT_EQ(m.state().UserName, "ROBIN'S BOOKS");
  // The next start and its report.
  const std::vector<std::string> lines = PrintTrialBalance(kStartKeys);
  ASSERT_GT(lines.size(), 5u) << m.ScreenDump();
  EXPECT_EQ(User().substr(1, 38), "ROBIN'S BOOKS" + std::string(25, ' ')) << "kept by the start-up's rewrite";
  // Centred as the preview showed it: 32 blanks before the 13 characters.
  bool found = false;
  for (const std::string& l : lines) found = found || l == std::string(32, ' ') + "ROBIN'S BOOKS";
  EXPECT_TRUE(found);
  for (const std::string& l : lines) EXPECT_EQ(l.find("PAT HENDERSON"), std::string::npos) << l;
  // A blank title is refused.
  EXPECT_EQ(Run(Item('F') + "{Space}"), 3);
  EXPECT_TRUE(ScreenHas(" The report title cannot be blank ")) << m.ScreenDump();
}

TEST_F(ItemTest, APrinterTypesSetUpStringStartsThePrintedFile) {
  const std::string target = m.PrinterPath(1).string();
  // Printer 1, type B (ESC/P), printing to the file, saved.
  // The field offers the machine's printer 1, the file: Enter takes it.
  EXPECT_EQ(Run(Item('G') + "1B{Enter}y{Enter}"), 3);
  EXPECT_TRUE(AnyFrameHas("Set-up: <ESC>@<ESC>CB")) << m.ScreenDump();
  EXPECT_EQ(m.state().PrinterSetup1, "\x1b@\x1b\x43\x42");
  EXPECT_EQ(m.state().PrinterSetup1Wide, "\x1b@\x1b\x43\x42\x0f");
  // The settings the launcher reads at the next start.
  const outside::Settings s = LauncherSettings();
  EXPECT_EQ(s.lpt1, target);
  EXPECT_EQ(s.printer_setup1, "\x1b@\x1b\x43\x42");
  EXPECT_EQ(s.printer_setup1_wide, "\x1b@\x1b\x43\x42\x0f");
  EXPECT_EQ(s.printer_type1, "escp");
  EXPECT_EQ(s.printer_count, 2) << "printer 2 is still there";
  // The next start's report begins with it.
  PrintTrialBalance(kStartKeys);
  const std::vector<std::string> lines = tw::test::CrLfLines(ReadBytes(m.PrinterPath(1)), false);
  ASSERT_FALSE(lines.empty()) << m.ScreenDump();
  EXPECT_EQ(lines[0], "\x1b@\x1b\x43\x42");
  // A target that is no whole path is refused.
  EXPECT_EQ(Run(Item('G') + "1Aprinter.txt{Enter}"), 3);
  EXPECT_TRUE(ScreenHas("Give the whole path (from /) of the device or file, or | and a command.")) << m.ScreenDump();
}

TEST_F(ItemTest, APasswordIsAskedAtTheNextStartAndAWrongOneRefused) {
  EXPECT_EQ(Run(Item('H') + "SECRET1{Enter}secret1{Enter}"), 3);
  EXPECT_TRUE(ScreenHas("Your password is set: it is asked for at every start.")) << m.ScreenDump();
  // Offsets 29 7 41 13 37 19 3 23 added: S+29 = p, E+7 = L, C+41 = l,
  // R+13 = _, E+37 = j, T+19 = g, 1+3 = 4, blank+23 = 7.
  EXPECT_EQ(User().substr(96, 8), "pLl_jg47");
  // The next start asks; a wrong one is refused, the right one (in lower
  // case too) lets the start-up go on.
  EXPECT_EQ(Run("WRONG{Enter}"), 3);
  EXPECT_TRUE(ScreenHas(" was not accepted, press any key to try again.")) << m.ScreenDump();
  EXPECT_FALSE(ScreenHas("Please Enter Today's Date"));
  EXPECT_EQ(Run("WRONG{Enter}{Enter}secret1{Enter}"), 3);
  EXPECT_TRUE(ScreenHas("Please Enter Today's Date")) << m.ScreenDump();
  // Changing it asks for the present one first.
  EXPECT_EQ(Run("secret1{Enter}" + Item('H') + "NOPE{Enter}"), 3);
  EXPECT_TRUE(ScreenHas("was not accepted: the password is unchanged.")) << m.ScreenDump();
  EXPECT_EQ(User().substr(96, 8), "pLl_jg47");
  // Two entries that differ change nothing.
  EXPECT_EQ(Run("secret1{Enter}" + Item('H') + "SECRET1{Enter}ABC{Enter}ABD{Enter}"), 3);
  EXPECT_TRUE(ScreenHas("The two entries differ: the password is unchanged.")) << m.ScreenDump();
  EXPECT_EQ(User().substr(96, 8), "pLl_jg47");
  // Removed: no prompt at the next start.
  EXPECT_EQ(Run("secret1{Enter}" + Item('H') + "SECRET1{Enter}{Enter}{Enter}"), 3);
  EXPECT_EQ(User().substr(96, 8), "________");
  EXPECT_EQ(Run(""), 3);
  EXPECT_TRUE(ScreenHas("Please Enter Today's Date")) << m.ScreenDump();
  // Never on the screen.
  EXPECT_FALSE(AnyFrameHas("SECRET"));
  EXPECT_FALSE(AnyFrameHas("secret"));
  EXPECT_FALSE(AnyFrameHas("WRONG"));
}

TEST_F(ItemTest, CursorControlOnTheFunctionKeysMovesTheMenuBarWithF10) {
  EXPECT_EQ(Run(Item('I') + "B{Enter}{Esc}{F10}"), 3);
  EXPECT_EQ(m.state().CursorControl, 0);
  EXPECT_EQ(m.state().DownKey.label, "F10");
  // Back at Utilities (C) in the master menu, F10 moved the bar to D.
  EXPECT_TRUE(ScreenHas("Print or display reports")) << m.ScreenDump();
  const size_t beeps = m.Beeps();
  m.keys().Type("{Down}");
  EXPECT_TRUE(HeadlessSession::RunUntilIdle([&] { RunInProcess(m.session(), outside::AllPrograms(), entry::kMainMenu); }));
  EXPECT_GT(m.Beeps(), beeps) << "the arrow key is no movement key now";
  EXPECT_EQ(static_cast<unsigned char>(User().at(156)), 0);
  EXPECT_EQ(LauncherSettings().cursor_control, 0);
  // The next start keeps them: F10 moves the bar from A to B.
  EXPECT_EQ(Run(std::string(kStartKeys) + "{F10}"), 3);
  EXPECT_TRUE(ScreenHas("Update budgets, balances, marketable securities")) << m.ScreenDump();
  // And back to the key pad.
  EXPECT_EQ(Run(Item('I') + "A{Enter}{Esc}{Down}"), 3);
  EXPECT_TRUE(ScreenHas("Print or display reports")) << m.ScreenDump();
  EXPECT_EQ(LauncherSettings().cursor_control, 1);
}

TEST_F(ItemTest, TheMonitorChoiceIsPreviewedThenKeptForTheLauncher) {
  // B previews monochrome: the screen is drawn in its set (7 on 0).
  EXPECT_EQ(Run(Item('E') + "B"), 3);
  EXPECT_EQ(m.Attr(14, 12), 0x07) << m.ScreenDump();
  EXPECT_EQ(m.state().BorderColor, 0);
  // Last Menu: the colours as they were, nothing kept.
  EXPECT_EQ(Run(Item('E') + "B{Esc}"), 3);
  EXPECT_EQ(m.state().BorderColor, 1);
  EXPECT_EQ(static_cast<unsigned char>(User().at(94)), 1);
  // Enter keeps it: the user record's colour flag and the settings.
  EXPECT_EQ(Run(Item('E') + "B{Enter}"), 3);
  EXPECT_EQ(m.state().BorderColor, 0);
  EXPECT_EQ(static_cast<unsigned char>(User().at(94)), 0);
  EXPECT_TRUE(LauncherSettings().monochrome);
  // The next start is in monochrome; back to colour.
  m.display().frames.clear();
  EXPECT_EQ(Run(kStartKeys), 3);
  EXPECT_EQ(m.state().BorderColor, 0);
  EXPECT_TRUE(AnyFrameHas("Please Enter Today's Date"));
  EXPECT_FALSE(AnyFrameHas("(F4) - If you cannot read this")) << "the hint of a colour screen";
  EXPECT_EQ(static_cast<unsigned char>(User().at(94)), 0) << "kept by the start-up's rewrite";
  EXPECT_EQ(Run(Item('E') + "A{Enter}"), 3);
  EXPECT_FALSE(LauncherSettings().monochrome);
  EXPECT_EQ(static_cast<unsigned char>(User().at(94)), 1);
}

TEST_F(ItemTest, AModuleBackAtTheStageItWasLoadedForEndsTheRun) {
  // As the real set-up modules come back when the user leaves them: the
  // stage unchanged, its title still handed over.
  files::UserRecord u = files::DecodeUserRecord(User());
  u.setup_stage = 2;
  tw::test::WriteBytes(m.DataDir() / "USR0.DAT", files::EncodeUserRecord(u).first);
  FillFromSettings();
  m.state().EntryState = 0;
  m.state().SetupStage = 2;
  m.state().UserName = "PAT HENDERSON";
  m.state().TimeLogOff = 1;  // as this run's start-up left it (no operator given)
  m.state().HandoverText = "Account Tailoring ";
  m.keys().Type("{Enter}");  // the backup reminder
  int status = -1;
  try {
    status = RunInProcess(m.session(), outside::AllPrograms(), entry::kMainMenu);
  } catch (const platform::ScriptEnded&) {
  }
  EXPECT_EQ(status, 0) << m.ScreenDump();
  EXPECT_EQ(Stage(), 2) << "resumed at the next start";
  EXPECT_EQ(static_cast<unsigned char>(User().at(208)), 129) << "left as at Exit";
}

}  // namespace
}  // namespace tw::config::test
