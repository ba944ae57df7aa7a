// mainmenu: the time log, Exit and Data Diskette Swap.
#include <deque>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "framework/dates/dates.h"
#include "mainmenu/mainmenu.h"
#include "mainmenu/time_log.h"
#include "outside/block.h"
#include "outside/settings.h"
#include "platform/headless.h"
#include "tests/mainmenu/fixture.h"

namespace tw::mainmenu::test {
namespace {

using TimeLogTest = MainMenuTest;
using LeaveTest = MainMenuTest;

// Positions 1-based, as the record layout counts them.
std::string At(const std::string& record, size_t from, size_t to) { return record.substr(from - 1, to - from + 1); }

// Layout of the 128 bytes: four quoted fields, then the figures in positions 91 to 112, 14 blanks,
// and CR LF in 127 and 128. The headings share these widths, which keeps the columns aligned.
TEST_F(TimeLogTest, RecordsHaveTheirSeparatorsAndEndInCrLf) {
  TimeLogFields f{"Household Books", "Mar 15 88", "10:30", "Pat", "88", 3, 0, 40, std::nullopt};
  const std::string r = EncodeTimeLogRecord(f);
  ASSERT_EQ(r.size(), 128u);
  EXPECT_EQ(r, "\"Household Books                       \",\"Mar 15 88\",\"10:30\",\"Pat                       \","
               "88, 3,    0,   40,@NA " + std::string(14, ' ') + "\r\n");
  const std::string h = TimeLogHeadings();
  EXPECT_EQ(h, "\"TALLYWICK USER NAME                   \",\"   DATE  \",\"TIME \",\"   OPERATOR/JOB NUMBER    \","
               "YR,MO,BATCH,TRANS,DUR " + std::string(14, ' ') + "\r\n");
  const TimeLogFields back = DecodeTimeLogRecord(r);
  EXPECT_EQ(back.start_time, "10:30");
  EXPECT_EQ(back.trans, 40);
  // The missing duration was written as @NA and has to come back as missing, not as 0.
  EXPECT_FALSE(back.duration);
}

// The first call stops in the dialogue and proves that nothing is created yet. The second starts
// over on the same machine, and its extra Enter is the Retry that creates the log.
TEST_F(TimeLogTest, AMissingLogOnTheFirstEntryIsCreatedAfterTheDialogue) {
  WriteDiskette();
  // The setup string makes the title record recognisable: 3 bytes of setup, 123 blanks and CR LF
  // fill the 128.
  m.state().PrinterSetup1Wide = "\x1b" "W1";
  Call(kStartKeys);
  EXPECT_EQ(m.TextAt(18, 3, 74), "Insert Disk with Time Log in the Drive or enter Drive for Time Log (A-H): ");
  EXPECT_NE(m.Row(24).find(" No Time Log"), std::string::npos);
  EXPECT_NE(m.Row(25).find(" Retry"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(m.SystemDir() / "TIMELOG.CSV"));

  Call(std::string(kStartKeys) + "{Enter}");
  const std::vector<std::string> log = TimeLogRecords();
  // The title, the headings and the record opened for this run.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "\x1b" "W1" + std::string(123, ' ') + "\r\n");
  EXPECT_EQ(log[1], TimeLogHeadings());
  EXPECT_EQ(At(log[2], 2, 39), "Household Books" + std::string(23, ' '));
  EXPECT_EQ(At(log[2], 43, 51), "Mar 15 88");
  EXPECT_EQ(At(log[2], 55, 59), "10:30");
  EXPECT_EQ(At(log[2], 63, 88), "Pat" + std::string(23, ' '));
  EXPECT_EQ(At(log[2], 91, 112), "88, 3,    0,   40,@NA ");
  EXPECT_NE(m.Row(4).find("Master Menu"), std::string::npos);
}

// From 10:30 to 11:45 is 75 minutes. BATCH shows the last batch number, word 8 less one, so it is
// 5 although nothing was entered, while TRANS is the difference from the start and is 0.
TEST_F(TimeLogTest, ARunOf75MinutesWithoutTransactionsIsCompletedAtExit) {
  WriteDiskette();
  WriteTimeLog();
  Call(kStartKeys);
  // The clock has to move between the two calls: the first stamps the start time, the second works
  // out the duration.
  m.session().clock().Fix("03-15-1988 11:45:00");
  const Outcome o = Call("G{Enter}");  // Exit
  ASSERT_TRUE(o.run_end);
  const std::vector<std::string> log = TimeLogRecords();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(At(log[2], 55, 59), "10:30") << "the start time is kept";
  EXPECT_EQ(At(log[2], 97, 101), "    5");
  EXPECT_EQ(At(log[2], 103, 107), "    0");
  EXPECT_EQ(At(log[2], 109, 111), " 75");
  // The open record's @NA reached into position 112, so this also shows that its last character
  // was overwritten.
  EXPECT_EQ(At(log[2], 112, 126), std::string(15, ' '));
  EXPECT_EQ(At(log[2], 127, 128), "\r\n");
}

TEST_F(TimeLogTest, TransactionsAndBatchesEnteredDuringTheRunAreCounted) {
  WriteDiskette();
  WriteTimeLog();
  Call(kStartKeys);
  m.state().BatchHeader[5] += 7;  // the transaction module posted 7 transactions in 2 batches
  m.state().BatchHeader[8] += 2;
  m.state().ActiveMonth = 4;
  m.session().clock().Fix("03-15-1988 10:39:00");
  Call("G{Enter}");
  const std::string r = TimeLogRecords().at(2);
  // BATCH is 6 + 2 - 1 = 7. TRANS is 41 + 7 - 1 = 47 less the 40 noted at the start, also 7. The
  // month is the one active at exit, and 10:30 to 10:39 gives 9.
  EXPECT_EQ(At(r, 91, 111), "88, 4,    7,    7,  9");
}

TEST_F(TimeLogTest, NoTimeLogSwitchesItOffAndALetterChoosesTheDrive) {
  {
    // Each half has its own machine, since TimeLogOff and the drive chosen in one would carry over
    // into the other.
    Machine t;
    t.WriteDiskette();
    t.Call(std::string(kStartKeys) + "{Esc}");
    EXPECT_EQ(t.m.state().TimeLogOff, 1);
    EXPECT_FALSE(std::filesystem::exists(t.m.SystemDir() / "TIMELOG.CSV"));
    EXPECT_NE(t.m.Row(4).find("Master Menu"), std::string::npos);
  }
  {
    Machine t;
    t.WriteDiskette();
    const auto logs = t.m.root() / "logs";
    std::filesystem::create_directories(logs);
    t.m.files().SetDrive('C', logs);
    // The letter acts at once, without Enter, and is accepted in lower case.
    t.Call(std::string(kStartKeys) + "Zc");  // Z is refused with a beep, c taken as C:
    EXPECT_EQ(t.m.Beeps(), 1u);
    EXPECT_TRUE(std::filesystem::exists(logs / "TIMELOG.CSV"));
    EXPECT_EQ(t.m.state().OperatorDrive.substr(0, 2), "C:");
    // Offset 214 counts from 0, so these are bytes 215 and 216 of the record.
    EXPECT_EQ(t.UserBytes().substr(214, 2), "C:") << "the time-log drive goes into the user record";
  }
}

TEST_F(TimeLogTest, AfterTheFirstEntryAMissingLogIsNotCreated) {
  WriteDiskette();
  // Marks the call as a later entry into the module. Retry on a missing log then asks again, where
  // on the first entry it would create the file.
  m.state().EntryState = -1;
  const Outcome o = Call("{Enter}{Enter}{Enter}Lee{Enter}{Enter}");  // prompts, then Retry once
  EXPECT_TRUE(o.script_ended);
  EXPECT_NE(m.Row(18).find("Insert Disk with Time Log"), std::string::npos) << "asked again";
  EXPECT_FALSE(std::filesystem::exists(m.SystemDir() / "TIMELOG.CSV"));
}

// --- The data diskette after the time-log dialogue ---------------------------------

// A keyboard that runs an action before it hands out each key: the test
// changes the diskettes while the program waits, as a user swapping them.
class ActingKeyboard : public platform::Keyboard {
 public:
  // `before` may be left empty. When set, it runs while the program is already waiting, so it sees
  // the finished screen and can change files before the key has any effect.
  struct Step {
    platform::Key key;
    std::function<void()> before;
  };
  std::deque<Step> steps;
  // Hands out an empty key and uses up no step, so the script advances only when the program
  // really waits.
  platform::Key Poll() override { return {}; }
  platform::Key Wait() override {
    // Running out of steps ends the run in the same way as the end of a typed script.
    if (steps.empty()) throw platform::ScriptEnded{};
    Step st = std::move(steps.front());
    steps.pop_front();
    if (st.before) st.before();
    return st.key;
  }
};

TEST_F(TimeLogTest, AfterTheDialogueTheDataDisketteMustBeBack) {
  WriteDiskette();
  // Taken before the run, so these bytes still carry the in-use value 129; the last assertion
  // depends on that.
  const std::string own = UserBytes();
  files::UserRecord other = user;
  other.user_name = "Time Log Diskette";
  const auto [other_bytes, unused] = files::EncodeUserRecord(other);

  // A machine of its own over the same folders, with the acting keyboard.
  SharedState state;
  ASSERT_EQ(outside::FillBlock(outside::DefaultSettings(), state), "");
  ActingKeyboard keys;
  platform::NullDisplay display;
  platform::SoundRecorder sound;
  platform::Console console(display, keys, sound);
  platform::DosFiles files;
  // The same folders as the fixture's machine, so that UserBytes() and SystemDir() show what this
  // run writes.
  files.SetDrive('A', m.SystemDir());
  files.SetDrive('B', m.DataDir());
  files.SetCurrentDrive('A');
  files.SetProgramDir(m.ProgramDir());
  platform::Clock clock;
  clock.Fix("03-15-1988 10:30:00");
  platform::Platform machine{console, files, clock};
  Session session{state, machine};

  // The temporary stream is closed at the end of the statement, so the bytes are on disk before
  // the program gets its key. Truncating matters because `other_bytes` is one record and `own` is
  // two.
  const auto put_user = [&](const std::string& bytes) {
    std::ofstream(m.DataDir() / "USR0.DAT", std::ios::binary | std::ios::trunc) << bytes;
  };
  std::string row18;
  // Read from the state after FillBlock() has filled it.
  const platform::Key enter = state.EnterKey.key;
  // The row is copied in the step that delivers x, while the request for the data diskette is on
  // the screen; by the end of the run the menu has replaced it.
  keys.steps = {
      {enter, {}}, {enter, {}}, {enter, {}}, {enter, {}},  // date and operator
      {enter, [&] { put_user(other_bytes); }},            // Retry, with the time-log diskette in B:
      {"x", [&] { row18 = console.Screen().RowText(18); }},  // not Retry: a beep
      {enter, [&] { put_user(own); }},                       // the data diskette back, Retry
  };
  try {
    // Ends by exception once the steps are used up, with the program waiting at the Master Menu.
    MainMenu(session);
  } catch (const platform::ScriptEnded&) {
  }
  files.CloseAll();
  EXPECT_NE(row18.find(" Please Insert Household Books"), std::string::npos) << row18;
  EXPECT_NE(console.Screen().RowText(4).find("Master Menu"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(m.SystemDir() / "TIMELOG.CSV"));
  const files::UserRecord u = files::DecodeUserRecord(UserBytes());
  EXPECT_EQ(u.user_name.substr(0, 15), kClient);
  // The restored bytes said 129, so 130 must have been written after the data diskette came back.
  EXPECT_EQ(u.in_use, 130);
}

// --- Exit -----------------------------------------------------------------------

TEST_F(LeaveTest, ExitWritesTheUserRecordBackAndShowsNoReminderWithoutChanges) {
  // These fields are given distinctive contents so that losing or blanking them on the way through
  // the module would show.
  user.carried_131 = "KEPT BY THE CONFIGURATION";
  user.record2_number = "300";  // a record 2 that mainmenu only carries
  user.raw2 = std::string(254, 'R');
  user.record2_text = std::string(79, 'Q');
  WriteDiskette();
  WriteTimeLog();
  // Taken before start-up, so the comparison covers what start-up writes as well as what Exit
  // writes.
  const std::string before = UserBytes();
  Call(kStartKeys);
  // Changed in the state after start-up; finding them in the file shows that Exit takes the
  // current settings, not those it once read.
  m.state().OutputDevice = 3;
  m.state().DiskReportFile = "B:MYREPORT.";
  const Outcome o = Call("G{Enter}");
  ASSERT_TRUE(o.run_end);
  EXPECT_EQ(*o.run_end, 0);
  const std::string after = UserBytes();
  ASSERT_EQ(after.size(), 508u);
  const files::UserRecord u = files::DecodeUserRecord(after.substr(0, 254), after.substr(254));
  EXPECT_EQ(u.in_use, 129);
  EXPECT_EQ(u.version_text, "1.1P ");
  EXPECT_EQ(u.output_device, 3);
  EXPECT_EQ(u.disk_report_file, "B:MYREPORT.");
  EXPECT_EQ(u.last_use_date, files::PackDate("Mar 15 88"));
  EXPECT_EQ(u.carried_131, "KEPT BY THE CONFIGURATION ");
  EXPECT_EQ(after.substr(254), before.substr(254)) << "record 2 goes back as it was";
  // Every byte that mainmenu does not own is as it was.
  for (size_t i = 0; i < 254; ++i) {
    // Offsets count from 0, while the failure message counts bytes from 1. The range 170 to 180,
    // for example, is the 11 characters of the report file name.
    const bool owned = i == 91 || i == 92 || i == 93 || i == 95 || i == 156 || i == 157 || i == 158 ||
                       (i >= 170 && i <= 180) || i == 207 || i == 208 || (i >= 209 && i <= 213);
    if (!owned) {
      EXPECT_EQ(after[i], before[i]) << "byte " << i + 1;
    }
  }
}

TEST_F(LeaveTest, ExitAfterChangesShowsTheBackupReminder) {
  WriteDiskette();
  WriteTimeLog();
  Call(kStartKeys);
  // This flag alone decides the reminder here: the run stops at a key instead of ending, as it did
  // in the test without changes.
  m.state().DataChanged = 1;
  const Outcome o = Call("G{Enter}");
  ASSERT_TRUE(o.script_ended) << "the reminder waits for a key";
  EXPECT_EQ(m.TextAt(9, 19, 43), "Please make a backup copy of your data disk");
  EXPECT_EQ(m.TextAt(11, 33, 15), kClient);
  EXPECT_EQ(m.TextAt(13, 29, 22), "Press any key to leave");
  // The diskette is already released while the reminder waits, so leaving the machine at that
  // point loses nothing of the user record.
  EXPECT_EQ(files::DecodeUserRecord(UserBytes()).in_use, 129) << "written before the reminder";
}

TEST_F(LeaveTest, TheWrongDisketteAtExitIsNeverWrittenTo) {
  WriteDiskette();
  WriteTimeLog();
  Call(kStartKeys);
  files::UserRecord other = user;
  other.user_name = "Another Client";
  // Replaces USR0.DAT while the program sits at the menu, as if the diskettes had been changed.
  // The records differ in the user name.
  WriteUser(m.DataDir(), other);
  const std::string before = UserBytes();
  const Outcome o = Call("G{Enter}x");  // Exit; x is not Retry
  ASSERT_TRUE(o.script_ended);
  EXPECT_NE(m.Row(25).find(" Please insert Household Books Data Diskette "), std::string::npos) << m.Row(25);
  EXPECT_NE(m.Row(25).find(" Retry"), std::string::npos);
  EXPECT_EQ(UserBytes(), before);
  // An open duration shows that Exit checks the diskette before it completes the log.
  EXPECT_EQ(At(TimeLogRecords().at(2), 109, 112), "@NA ") << "the time log is not completed either";
  EXPECT_GE(m.Beeps(), 2u);  // the wrong diskette, and the key that is not available
}

// --- Data Diskette Swap ----------------------------------------------------------

TEST_F(LeaveTest, SwapWithTheSameDisketteStillInTheDriveIsRefused) {
  WriteDiskette();
  WriteTimeLog();
  Call(kStartKeys);
  // The last Enter claims that the next diskette is in, but B: still holds the same client, so the
  // request stays up.
  const Outcome o = Call("F{Enter}{Enter}{Enter}");  // swap, current drive, next diskette
  ASSERT_TRUE(o.script_ended);
  EXPECT_EQ(m.TextAt(22, 21, 38), " Please insert the next Data Diskette ");
  EXPECT_EQ(m.TextAt(10, 19, 42), "Please remove Household Books from Drive B");
  EXPECT_EQ(m.TextAt(12, 19, 42), " and insert the next Client Data Diskette.");
  EXPECT_EQ(m.state().UserName, kClient);
  // The client is signed off before the request appears, because the diskette may be taken out
  // from then on.
  EXPECT_EQ(files::DecodeUserRecord(UserBytes()).in_use, 129);
  EXPECT_EQ(m.state().ModuleTable[entry::kUser], "B:USR0.DAT");
  // The status rows are drawn again after the user record was read.
  EXPECT_NE(m.Row(24).find(" to Continue with " + std::string(kClient)), std::string::npos) << m.Row(24);
  EXPECT_NE(m.Row(25).find(" Next Data Diskette"), std::string::npos) << m.Row(25);
  EXPECT_EQ(m.Row(25).find("Working"), std::string::npos) << m.Row(25);
}

TEST_F(LeaveTest, SwapToAnotherDriveStartsItsClient) {
  WriteDiskette();
  WriteTimeLog();
  const auto other_dir = m.root() / "other";
  std::filesystem::create_directories(other_dir);
  // The first diskette is already written, so changing `user` now affects only the one made in
  // `other_dir`.
  user.user_name = "Smith Family";
  // The table starts in July, so active month 9 counts Jul, Aug, Sep and so on to Mar, which is
  // why the menu heading says March.
  user.month_names = "JulAugSepOctNovDecJanFebMarAprMayJun1987";
  user.active_month = 9;
  WriteDiskette(other_dir);
  m.files().SetDrive('C', other_dir);
  Call(kStartKeys);
  // D has no diskette and costs three beeps, then C is taken; the new client goes through the
  // start-up prompts again.
  const Outcome o = Call(std::string("F{Enter}D") + "C{Enter}" + kStartKeys);
  ASSERT_TRUE(o.script_ended);
  EXPECT_EQ(m.Beeps(), 3u) << "three beeps for the drive without a data diskette";
  EXPECT_EQ(m.state().UserName, "Smith Family");
  EXPECT_EQ(m.state().ModuleTable[entry::kAccounts], "C:ACT0.DAT");
  EXPECT_EQ(m.state().ActiveMonth, 9);
  EXPECT_NE(m.Row(6).find("Smith Family for March"), std::string::npos) << m.Row(6);
  EXPECT_EQ(files::DecodeUserRecord(UserBytes()).in_use, 129) << "the first client's diskette was left";
  EXPECT_EQ(files::DecodeUserRecord(UserBytes(other_dir)).in_use, 130);
  // Title, headings and two run records.
  EXPECT_EQ(TimeLogRecords().size(), 4u) << "one record per client";
  const auto locks = m.files().Locks();
  ASSERT_EQ(locks.size(), 1u) << "the run holds the new client's diskette only";
  // The lock is listed under the resolved path, so the expected folder is resolved too before
  // comparing.
  EXPECT_EQ(locks.begin()->first, std::filesystem::weakly_canonical(other_dir));
}

TEST_F(LeaveTest, NoDataDiskInADriveIsToldAndAskedAgain) {
  WriteDiskette();
  WriteTimeLog();
  Call(kStartKeys);
  // No folder was given to drive D, which stands for an empty drive.
  Call("F{Enter}D");
  EXPECT_EQ(m.TextAt(24, 26, 25), " No Data Disk in Drive D ");
  EXPECT_EQ(m.Beeps(), 3u);
  EXPECT_NE(m.Row(22).find("Which Drive do you want to use (A-H) OR Press "), std::string::npos);
}

TEST_F(LeaveTest, LastMenuAtTheDriveQuestionGoesBackToTheMenuWithTheDiskInUse) {
  WriteDiskette();
  WriteTimeLog();
  Call(kStartKeys);
  // Esc leaves the swap at its first question, before any other drive is chosen, so the same run
  // has to go on: the diskette is in use again and no second log record is added.
  const Outcome o = Call("F{Enter}{Esc}");
  ASSERT_TRUE(o.script_ended);
  EXPECT_NE(m.Row(4).find("Master Menu"), std::string::npos);
  EXPECT_EQ(files::DecodeUserRecord(UserBytes()).in_use, 130);
  const std::vector<std::string> log = TimeLogRecords();
  ASSERT_EQ(log.size(), 3u) << "one run, one line";
  EXPECT_EQ(At(log[2], 97, 101), "    0") << "BATCH as in the start record";
  EXPECT_EQ(At(log[2], 109, 112), "@NA ") << "the run's record is open again";

  // Three transactions later the run ends: its one line counts them.
  m.state().BatchHeader[5] += 3;
  m.session().clock().Fix("03-15-1988 10:50:00");
  ASSERT_TRUE(Call("G{Enter}").run_end);
  const std::vector<std::string> done = TimeLogRecords();
  ASSERT_EQ(done.size(), 3u);
  EXPECT_EQ(At(done[2], 55, 59), "10:30");
  EXPECT_EQ(At(done[2], 97, 111), "    5,    3, 20") << "BATCH, TRANS entered, DUR: " << done[2];
}

TEST_F(LeaveTest, KeepingThePresentClientStartsItAgain) {
  WriteDiskette();
  WriteTimeLog();
  Call(kStartKeys);
  // Enter accepts the current drive and Esc keeps the present client. Unlike Esc at the drive
  // question, this goes through the start-up prompts again, hence the second set of start keys.
  const Outcome o = Call(std::string("F{Enter}{Enter}{Esc}") + kStartKeys);
  ASSERT_TRUE(o.script_ended);
  EXPECT_NE(m.Row(4).find("Master Menu"), std::string::npos);
  EXPECT_EQ(files::DecodeUserRecord(UserBytes()).in_use, 130);
}

}  // namespace
}  // namespace tw::mainmenu::test
