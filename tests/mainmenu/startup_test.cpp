// mainmenu: start-up, the start-up screen, password, today's date, the
// operator, set-up stages and damaged user records.
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "framework/dates/dates.h"
#include "mainmenu/password.h"
#include "outside/block.h"
#include "outside/settings.h"
#include "tests/mainmenu/fixture.h"

namespace tw::mainmenu::test {
namespace {

using StartUpTest = MainMenuTest;

TEST_F(StartUpTest, TheStartUpScreenShowsEveryRowOfItsTable) {
  user.in_use = 130;  // the last run did not leave by Exit
  WriteDiskette();
  const Outcome o = Call("");  // stops at the date prompt
  ASSERT_TRUE(o.script_ended);
  EXPECT_EQ(m.TextAt(5, 34, 13), "THE TALLYWICK");
  EXPECT_EQ(m.TextAt(7, 28, 25), "Professional Version 1.1P");
  EXPECT_EQ(m.TextAt(8, 26, 29), std::string(29, '\xc4'));
  EXPECT_EQ(m.TextAt(10, 33, 15), kClient);
  // The low four bits of the attribute are the foreground colour. The mask leaves the background
  // out of the comparison.
  EXPECT_EQ(m.screen().Shown(10, 33).attr & 0x0F, m.state().BrightColor);
  EXPECT_EQ(m.TextAt(12, 23, 35), "Data for 12 Months Starting: Jan 88");
  EXPECT_EQ(m.TextAt(14, 30, 20), "Last Used: Mar 10 88");
  EXPECT_EQ(m.TextAt(15, 33, 15), "Last Batch #: 5");
  EXPECT_EQ(m.TextAt(20, 20, 39), " WARNING: Improper Exit When Last Used ");
  EXPECT_EQ(m.TextAt(21, 26, 32), " (F4) - If you cannot read this ");
  EXPECT_EQ(m.TextAt(23, 1, 79), std::string(79, '\xcd'));
  EXPECT_EQ(m.TextAt(18, 20, 42), "   Please Enter Today's Date: Mar 15 88   ");
  EXPECT_EQ(m.state().SetupStage, 4);
  EXPECT_EQ(m.state().UserName, kClient);
  EXPECT_EQ(m.state().ModuleExtension, ".EXE");
  EXPECT_EQ(m.state().BatchCapacity, 1016);
  EXPECT_EQ(m.state().AccountList.size(), 9u);
}

TEST_F(StartUpTest, TheWarningAndTheColourHintFollowTheirConditions) {
  struct Case {
    int in_use;
    Int border;
    Int test_mode;
    Int edition;
    bool warning, hint;
    const char* edition_row;
  };
  // The warning comes with in-use 130 and 0 but not with 129 or 32. The hint follows the border
  // colour alone, and the edition row depends on both the edition and the test mode. The rows mix
  // these so that no condition can stand in for another.
  const Case cases[] = {
      {129, 1, 0, 1, false, true, "Professional Version 1.1P"},
      {32, 0, 0, 0, false, false, "Personal Version 1.2"},
      {130, 0, 1, 0, true, false, "Personal Version 1.2  TESTING "},
      {0, 1, 0, 1, true, true, "Professional Version 1.1P"},
  };
  for (const Case& c : cases) {
    Machine t;  // a fresh machine per case
    t.user.in_use = c.in_use;
    t.WriteDiskette();
    t.m.state().BorderColor = c.border;
    t.m.state().TestMode = c.test_mode;
    t.m.state().Edition = c.edition;
    t.Call("");
    const std::string where = "in-use " + std::to_string(c.in_use) + " border " + std::to_string(c.border);
    EXPECT_EQ(t.m.Row(20).find("WARNING: Improper Exit") != std::string::npos, c.warning) << where;
    EXPECT_EQ(t.m.Row(21).find("(F4) - If you cannot read this") != std::string::npos, c.hint) << where;
    EXPECT_NE(t.m.Row(7).find(c.edition_row), std::string::npos) << where << ": " << t.m.Row(7);
  }
}

TEST_F(StartUpTest, PlainColoursAtTheDatePromptAreSetAndWrittenToTheUserRecord) {
  WriteDiskette();
  WriteTimeLog();
  ASSERT_EQ(m.state().BorderColor, 1);
  // F4 comes before the start keys, so it is pressed while the date prompt waits. The colours are
  // then checked in the shared state and in byte 94 of the stored record, because a change in
  // memory alone would be lost to the next run.
  Call(std::string("{F4}") + kStartKeys);
  EXPECT_EQ(m.state().BorderColor, 0);
  EXPECT_EQ(m.state().BackColor, 0);
  EXPECT_EQ(m.Row(21).find("(F4)"), std::string::npos) << "the hint goes with the colours";
  EXPECT_EQ(static_cast<unsigned char>(UserBytes()[94]), 0) << "colour flag";
}

TEST_F(StartUpTest, TheDateAndOperatorAreTakenAndTheDiskIsMarkedInUse) {
  user.in_use = 32;
  WriteDiskette();
  WriteTimeLog();
  // Date: month "Apr", day "2", year kept; operator "JOB 17".
  const Outcome o = Call("Apr{Enter}2{Enter}{Enter}JOB 17{Enter}");
  ASSERT_TRUE(o.script_ended) << "the master menu waits";
  EXPECT_NE(m.Row(4).find("Master Menu"), std::string::npos);
  // The day is right-aligned in two places, so "2" gives two spaces after "Apr". PackDate below
  // needs the same form.
  EXPECT_EQ(m.state().TodayDate, "Apr  2 88");
  // The operator starts at index 2 and is padded to 26 characters, which makes 28 in all. The user
  // record stores the 26 without the two in front.
  EXPECT_EQ(m.state().OperatorDrive, "  JOB 17                    ");
  EXPECT_EQ(m.state().EntryState, 0);
  EXPECT_EQ(m.state().StatusLineMode, 3);
  const files::UserRecord u = files::DecodeUserRecord(UserBytes());
  // The record started at 32, so 130 shows that getting past the prompts marks the disk as in use.
  // If the run then breaks off, the next start-up finds 130 and warns.
  EXPECT_EQ(u.in_use, 130);
  EXPECT_EQ(u.last_use_date, files::PackDate("Apr  2 88"));
  EXPECT_EQ(u.operator_id, "JOB 17                    ") << "stored on the first entry";
}

TEST_F(StartUpTest, LastMenuAtTheDatePromptEndsTheRun) {
  WriteDiskette();
  const Outcome o = Call("{Esc}");
  ASSERT_TRUE(o.run_end);
  EXPECT_EQ(*o.run_end, 0);
  // The in-use mark is not yet set at the date prompt. Leaving here keeps 129, so the next
  // start-up shows no warning.
  EXPECT_EQ(files::DecodeUserRecord(UserBytes()).in_use, 129) << "nothing written";
}

TEST_F(StartUpTest, AnOperatorLeftAllUnderscoresSwitchesTheTimeLogOffWithoutADialogue) {
  // With no stored ID the operator field starts out as underscores, and the fourth Enter accepts
  // it untouched. No time log is written beforehand, so the check for the missing file also shows
  // that the run did not create one.
  user.operator_id = "";
  WriteDiskette();
  Call("{Enter}{Enter}{Enter}{Enter}");
  EXPECT_EQ(m.state().TimeLogOff, 1);
  EXPECT_FALSE(std::filesystem::exists(m.SystemDir() / "TIMELOG.CSV"));
  EXPECT_NE(m.Row(4).find("Master Menu"), std::string::npos);
}

TEST_F(StartUpTest, TheOperatorFieldErasesWithUnderscoresAndRefusesOtherCharacters) {
  WriteDiskette();
  WriteTimeLog();
  // "~" is not in this set, which is why it is refused with a beep and leaves the field as it was.
  // The erase then takes the second "n" of "Ann", not the "~", and "a" makes "Ana".
  m.state().EntryChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // "Ann" typed, "~" refused, one character erased, "a" added.
  Call("{Enter}{Enter}{Enter}Ann~{Bksp}a{Enter}");
  EXPECT_EQ(m.state().OperatorDrive.substr(2), "Ana" + std::string(23, ' '));
  EXPECT_EQ(m.Beeps(), 1u) << "the refused character";
}

// --- The password ------------------------------------------------------------

struct PasswordCase {
  const char* stored;  // plain text stored with the block's offsets; nullptr: no password
  const char* typed;   // keys at the password prompt
  bool passes_first_time;
};

TEST_F(StartUpTest, PasswordCases) {
  const PasswordCase cases[] = {
      {"SECRET", "SECRET{Enter}", true},
      {"SECRET", "secret{Enter}", true},      // lower case matches
      {"AB12", "ab12{Enter}", true},          // digits too
      {"SECRET", "SECRE{Enter}", false},      // too short
      {"SECRET", "{Enter}", false},           // nothing typed
      {"SECRET", "SECRETX{Enter}", false},    // one too many
      {"SECRET", "SECRE{Bksp}{Bksp}{Enter}", false},  // erased back to "SEC"
      {"SECRET", "SECX{Bksp}RET{Enter}", true},       // the erased X does not count
  };
  for (const PasswordCase& c : cases) {
    Machine t;
    // The password is scrambled with the offsets of the same machine that will decode it. Other
    // offsets would make even the right password fail.
    t.user.password = ScramblePassword(t.m.state(), c.stored);
    t.WriteDiskette();
    t.Call(c.typed);
    const bool at_date = t.m.Row(18).find("Please Enter Today's Date") != std::string::npos;
    // Row 18 shows either the date prompt or the refusal. Both are checked, so a run that stopped
    // at some other screen fails whichever result the case expects.
    const bool refused = t.m.Row(18).find("________ was not accepted, press any key to try again.") != std::string::npos;
    EXPECT_EQ(at_date, c.passes_first_time) << "typed " << c.typed << ": " << t.m.Row(18);
    EXPECT_EQ(refused, !c.passes_first_time) << "typed " << c.typed;
  }
}

TEST_F(StartUpTest, AWrongPasswordIsAskedAgainUntilItIsRight) {
  user.password = ScramblePassword(m.state(), "OPEN");
  WriteDiskette();
  // The "x" is used up by the "press any key" message and does not count as the first letter of
  // the next try. The empty field checked below shows this.
  Call("SHUT{Enter}x");  // refused; any key asks again
  EXPECT_EQ(m.Beeps(), 1u);
  EXPECT_EQ(m.TextAt(18, 15, 54), "      Please enter your password now : ________       ");
  EXPECT_NE(m.Row(24).find(" - After Entry"), std::string::npos);
  Call("OPEN{Enter}");
  EXPECT_NE(m.Row(18).find("Please Enter Today's Date"), std::string::npos);
}

TEST_F(StartUpTest, ThePasswordIsNotEchoedAndLastMenuEndsTheRun) {
  user.password = ScramblePassword(m.state(), "OPEN");
  WriteDiskette();
  Call("OP");
  // The prompt text starts in column 15 and has 39 characters before the field, so the field
  // starts in column 54. It still shows eight underscores after two letters, so not even the
  // length typed is given away.
  EXPECT_EQ(m.TextAt(18, 54, 8), "________");
  const Outcome o = Call("{Esc}");
  EXPECT_TRUE(o.run_end);
}

TEST_F(StartUpTest, EightUnderscoresOrABlankFieldMeanNoPassword) {
  for (const char* stored : {"________", "        "}) {
    Machine t;
    // These values go into the record as they are, without ScramblePassword, since the stored
    // bytes themselves are what mean "no password".
    t.user.password = stored;
    t.WriteDiskette();
    t.Call("");
    EXPECT_NE(t.m.Row(18).find("Please Enter Today's Date"), std::string::npos) << '"' << stored << '"';
  }
}

TEST(PasswordScrambling, UsesTheOffsetsOfTheBlockPerPosition) {
  SharedState b;
  b.PasswordOffsets = {1, 2, 3, 4, 5, 6, 7, 8};
  // The text is padded with spaces to eight characters and each gets the offset of its position:
  // "A" + 1 is "B", "B" + 2 is "D", "C" + 3 is "F". The five spaces (code 32) with offsets 4 to 8
  // become codes 36 to 40, which are "$%&'(".
  EXPECT_EQ(ScramblePassword(b, "ABC"), std::string("BDF$%&'("));
  EXPECT_EQ(DecodePassword(b, "BDF$%&'("), std::optional<std::string>("ABC     "));
  EXPECT_EQ(DecodePassword(b, "________"), std::nullopt);
  SharedState d;
  // Letters come back in upper case, so the case typed when a password is set is not kept. The
  // padding stays in the decoded text and has to be allowed for in comparisons.
  EXPECT_EQ(DecodePassword(d, ScramblePassword(d, "zq9")), std::optional<std::string>("ZQ9     "));
}

TEST(PasswordScrambling, TheOffsetsAreASettingOfTheLauncher) {
  // The process ID in the name keeps test runs at the same time from overwriting each other's
  // file.
  const auto file = std::filesystem::temp_directory_path() / ("tw-offsets-" + std::to_string(::getpid()) + ".toml");
  {
    // The unnamed stream is closed at the end of the statement, so the line is on disk before the
    // settings are loaded.
    std::ofstream(file) << "password_offsets = [1, 2, 3, 4, 5, 6, 7, 8]\n";
  }
  outside::Settings settings = outside::DefaultSettings();
  // An empty string means success here and for FillBlock. Otherwise the result is the error text.
  EXPECT_EQ(outside::LoadSettingsFile(file, settings), "");
  SharedState b;
  EXPECT_EQ(outside::FillBlock(settings, b), "");
  // Eight different values show a wrong order as well as a wrong value.
  EXPECT_EQ(b.PasswordOffsets, (std::array<Int, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
  {
    std::ofstream(file) << "password_offsets = [1, 2, 3]\n";
  }
  // A list of three is refused, and the message has to name the setting so that the user can find
  // it.
  EXPECT_NE(outside::LoadSettingsFile(file, settings).find("password_offsets"), std::string::npos);
  std::filesystem::remove(file);
  SharedState defaults;
  ASSERT_EQ(outside::FillBlock(outside::DefaultSettings(), defaults), "");
  EXPECT_EQ(defaults.PasswordOffsets, SharedState{}.PasswordOffsets) << "the documented default";
}

// --- Set-up stages ------------------------------------------------------------

TEST_F(StartUpTest, StageZeroSkipsTheScreenTakesTheClockDateAndLoadsTheConfiguration) {
  user.setup_stage = 0;
  user.last_use_date = 0;
  WriteDiskette();
  // The empty script is enough, as stage 0 asks nothing before it hands over to the configuration.
  const Outcome o = Call("");
  ASSERT_TRUE(o.switched_to);
  EXPECT_EQ(*o.switched_to, entry::kConfiguration);
  EXPECT_EQ(m.Row(5).find("THE TALLYWICK"), std::string::npos) << "no start-up screen";
  EXPECT_EQ(m.state().TodayDate, "Mar 15 88");
  EXPECT_EQ(files::DecodeUserRecord(UserBytes()).last_use_date, files::PackDate("Mar 15 88"));
  EXPECT_EQ(m.state().EntryState, -2) << "start-up runs again when the configuration returns";
}

TEST_F(StartUpTest, StageTwoLoadsAccountTailoringAfterThePrompts) {
  user.setup_stage = 2;
  WriteDiskette();
  WriteTimeLog();
  // Unlike stage 0, stage 2 needs the start keys, because its prompts come before the hand-over.
  // EntryState is 0 at the end and not -2, so start-up counts as done when the module returns.
  const Outcome o = Call(kStartKeys);
  ASSERT_TRUE(o.switched_to);
  EXPECT_EQ(*o.switched_to, entry::kTailoring);
  EXPECT_EQ(m.state().HandoverText, "Account Tailoring ");
  EXPECT_EQ(m.state().EntryState, 0);
}

// Stage 0: the configuration's set-up menu (its last entry goes on), then
// start-up again at stage 1 and the account selection. (The whole set-up
// from an empty folder is in tests/config.)
TEST_F(StartUpTest, ASetUpGoesFromTheConfigurationToTheAccountSelection) {
  user.setup_stage = 0;
  WriteDiskette();
  WriteTimeLog();
  // The session follows the switches from module to module on one script. It ends with kExitStatus
  // because the keys run out while the account selection waits, not because the user left.
  EXPECT_EQ(RunSession(std::string("F{Enter}") + kStartKeys), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(m.state().SetupStage, 1);
  EXPECT_NE(m.Row(4).find("Account Selection"), std::string::npos) << m.ScreenDump();
}

TEST_F(StartUpTest, EntryStateMinusOneRunsTheStartUpOnlyOnce) {
  WriteDiskette();
  WriteTimeLog();
  m.state().EntryState = -1;  // the operator ID is not taken from the user record then
  Call("{Enter}{Enter}{Enter}Lee{Enter}");
  // The 0 left here is what lets the second Call below go straight to the menu. A further start
  // record would make the log four records long.
  EXPECT_EQ(m.state().EntryState, 0);
  EXPECT_EQ(TimeLogRecords().size(), 3u);
  // Coming back from a module: straight to the menu, no second start record.
  Call("");
  EXPECT_NE(m.Row(4).find("Master Menu"), std::string::npos);
  EXPECT_EQ(TimeLogRecords().size(), 3u);
}

// --- Damaged user records ---------------------------------------------------------

TEST_F(StartUpTest, AMissingUserRecordGivesTheDiskErrorDialogue) {
  WriteDiskette();
  // The rest of the diskette stays in place, so the dialogue can come from nothing but the missing
  // user record.
  std::filesystem::remove(m.DataDir() / "USR0.DAT");
  const Outcome o = Call("");
  EXPECT_TRUE(o.script_ended);
  EXPECT_NE(m.Row(24).find("PLEASE PUT DATA DISK IN DRIVE B:"), std::string::npos) << m.Row(24);
  EXPECT_NE(m.Row(25).find(" Retry"), std::string::npos);
}

TEST_F(StartUpTest, ImpossibleValuesOfTheUserRecordAreTakenAsAUserExpects) {
  struct Case {
    const char* what;
    // The damage works on the raw bytes, since a cut or empty file cannot be expressed through the
    // fields of a record. The check reads the shared state, where the repaired values have to
    // arrive.
    std::function<void(std::string&)> damage;
    std::function<void(const SharedState&)> check;
  };
  const Case cases[] = {
      {"active month 0", [](std::string& r) { r[93] = 0; },
       [](const SharedState& b) { EXPECT_EQ(b.ActiveMonth, 1); }},
      {"active month 13", [](std::string& r) { r[93] = 13; },
       [](const SharedState& b) { EXPECT_EQ(b.ActiveMonth, 1); }},
      {"stage byte below 128", [](std::string& r) { r[0] = 0x20; },
       [](const SharedState& b) { EXPECT_EQ(b.SetupStage, 4); }},
      {"month lengths 0", [](std::string& r) { std::fill(r.begin() + 39, r.begin() + 51, '\0'); },
       [](const SharedState& b) {
         // The twelve length bytes are 39 to 50 of the record. The array counts from 0, so index 1
         // is February and index 3 is April.
         EXPECT_EQ(b.DaysInMonth[0], 31);
         EXPECT_EQ(b.DaysInMonth[1], 28);
         EXPECT_EQ(b.DaysInMonth[3], 30);
       }},
      {"truncated to 60 bytes", [](std::string& r) { r.resize(60); },
       [](const SharedState& b) {
         // The name lies within the 60 bytes that are left and survives. The active month is byte
         // 93, beyond the cut, and falls back to 1.
         EXPECT_EQ(b.UserName, kClient);
         EXPECT_EQ(b.MonthNames, "JanFebMarAprMayJunJulAugSepOctNovDec1988");
         EXPECT_EQ(b.ActiveMonth, 1);
       }},
      {"empty file", [](std::string& r) { r.clear(); },
       [](const SharedState& b) {
         // With nothing to read, the name becomes 26 spaces, its full width, and not an empty
         // string.
         EXPECT_EQ(b.UserName, std::string(26, ' '));
         EXPECT_EQ(b.MonthNames, "JanFebMarAprMayJunJulAugSepOctNovDec1988");
         EXPECT_EQ(b.SetupStage, 4);
       }},
      {"range months 0 and 99", [](std::string& r) { r[157] = 0; r[158] = 99; },
       [](const SharedState& b) {
         // 0 and 99 both lie outside 1 to 12, so neither end of the range is kept.
         EXPECT_EQ(b.RangeStart, 3);
         EXPECT_EQ(b.RangeEnd, 3);
       }},
  };
  for (const Case& c : cases) {
    // The checks inside the lambdas do not say which case they belong to. The trace adds its name
    // to each failure.
    SCOPED_TRACE(c.what);
    Machine t;
    t.WriteDiskette();
    t.WriteTimeLog();
    std::string bytes = t.UserBytes();
    c.damage(bytes);
    // A sound record is written first, then read, damaged and put back. Truncating matters for the
    // shortened cases, as the old tail would otherwise stay in the file and hide the damage.
    std::ofstream(t.m.DataDir() / "USR0.DAT", std::ios::binary | std::ios::trunc) << bytes;
    // The start keys take each damaged record through the whole start-up. It has to reach the
    // master menu as well as show the repaired values.
    const Outcome o = t.Call(kStartKeys);
    EXPECT_TRUE(o.script_ended);
    EXPECT_NE(t.m.Row(4).find("Master Menu"), std::string::npos) << t.m.ScreenDump();
    c.check(t.m.state());
  }
}

}  // namespace
}  // namespace tw::mainmenu::test
