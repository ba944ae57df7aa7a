// Tallywick mainmenu: start-up and leaving a data diskette.
#include "framework/state/version.h"
#include "mainmenu/startup.h"

#include <algorithm>
#include <array>

#include "framework/change/change.h"
#include "framework/dates/dates.h"
#include "framework/files/indexes.h"
#include "framework/files/new_diskette.h"
#include "framework/files/transactions.h"
#include "framework/files/user_record.h"
#include "framework/screen/basic.h"
#include "framework/screen/input.h"
#include "framework/screen/menu.h"
#include "framework/screen/movement_keys.h"
#include "framework/state/loader.h"
#include "framework/state/module_table.h"
#include "mainmenu/password.h"
#include "mainmenu/time_log.h"
#include "platform/platform.h"

namespace tw::mainmenu {

using namespace screen;

namespace {

constexpr char kRuleChar = static_cast<char>(196);
constexpr int kInUse = 130, kProperExit = 129, kNeverUsed = 32;
constexpr int kNormalUse = 4;

// The set-up modules of a diskette whose set-up is not finished, by stage.
struct SetupStep {
  std::string_view title;  // handed over in HandoverText
  int module;
};
// Indexed by set-up stage less one: stage 1 gives Account Selection, stage 3 Payee/Payor Setup.
constexpr std::array<SetupStep, 3> kSetupSteps = {{
    {"Account Selection ", entry::kAccountSelection},
    {"Account Tailoring ", entry::kTailoring},
    {"Payee/Payor Setup ", entry::kPayeeSetup},
}};

// Batch-index capacities (header words 9..14) before the header is read.
constexpr std::array<Int, 6> kDefaultCapacities = {10000, 8000, 1500, 1016, 999, 255};
constexpr Int kBatchCapacity = 1016;

void PrintCentred(Session& s, int row, std::string_view text) { PrintAt(s, row, CentreColumn(text.size()), text); }

// Leaves normal colours in force for the text that follows, and does not touch column 80.
void BlankRow(Session& s, int row) {
  Normal(s);
  PrintAt(s, row, 1, std::string(79, ' '));
}

// --- Values of the user record that cannot be right ---------------------------------

bool AllCalendarNames(std::string_view names) {
  // Each name is tested by itself; neither the order of the months nor a repeated name is noticed.
  for (int m = 1; m <= 12; ++m)
    if (dates::CalendarMonth(dates::MonthName(names, m)) == 0) return false;
  return true;
}

// MonthNames of the record; when a name is not a month name (a damaged or
// short record) twelve calendar months from the first name that is one
// (January when none is), and a year that is not four digits becomes the
// year of the clock.
std::string SoundMonthNames(Session& s, const std::string& stored) {
  std::string names = stored;
  // 36 characters of names and four of year. The padding keeps the substr calls in range, and a
  // year lost from a short record becomes blanks, which fail the digit test below.
  names.resize(40, ' ');
  std::string year = names.substr(36, 4);
  if (!std::all_of(year.begin(), year.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    const std::string clock = s.clock().Date();  // MM-DD-YYYY
    year = clock.size() >= 10 ? clock.substr(6, 4) : std::string("1980");
  }
  if (!AllCalendarNames(names)) {
    // Only the first three characters choose the starting month. If they read as April, first is
    // 4: the rebuilt names begin at offset 9 of the calendar names, and the tenth wraps round
    // through (3 + 9) % 12 = 0 to January.
    int first = dates::CalendarMonth(names.substr(0, 3));
    if (first == 0) first = 1;
    std::string rebuilt;
    for (int m = 0; m < 12; ++m)
      rebuilt += dates::kCalendarNames.substr(static_cast<size_t>(3 * ((first - 1 + m) % 12)), 3);
    names = rebuilt;
  }
  return names.substr(0, 36) + year;
}

// Days of each month; a byte of 0 or above 31 becomes the calendar figure
// of that month (28 for February: the date field also takes the 29th).
std::array<Int, 12> SoundDays(const files::UserRecord& u, std::string_view month_names) {
  static constexpr std::array<Int, 12> kCalendarDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::array<Int, 12> days{};
  for (size_t i = 0; i < days.size(); ++i) {
    const int d = u.days[i];
    const int cal = dates::CalendarMonth(dates::MonthName(month_names, static_cast<int>(i) + 1));
    // The calendar figure follows the month's name, not its position: in a year starting in April,
    // a first byte of 0 becomes 30. The max keeps the index at 0 or above when the name is not
    // recognised.
    days[i] = static_cast<Int>(d >= 1 && d <= 31 ? d : kCalendarDays[static_cast<size_t>(std::max(cal, 1) - 1)]);
  }
  return days;
}

Int SoundMonth(int m, int fallback) { return static_cast<Int>(m >= 1 && m <= 12 ? m : fallback); }

// --- The start-up screen -------------------------------------------------------------

std::string EditionText(const SharedState& b) { return std::string(EditionVersion(b.Edition)); }

// Draws only from the shared state and run.user, so it can be called again after a change of
// colours. The prompts in row 18 are not part of it and must be printed again by their own loops.
void DrawStartUpScreen(Session& s, Run& run) {
  const SharedState& b = s.state;
  Normal(s);
  ClearScreen(s);
  PrintCentred(s, 5, "THE TALLYWICK");
  const std::string edition = EditionText(b);
  if (b.TestMode > 0) {
    constexpr std::string_view kTesting = " TESTING ";
    // Centres the edition, a blank and the marker as one text: 20 + 1 + 9 characters start at
    // column 25.
    Locate(s, 7, CentreColumn(edition.size() + 1 + kTesting.size()));
    Print(s, edition + " ");
    KeyLabel(s);
    Print(s, kTesting);
    Normal(s);
  } else {
    PrintCentred(s, 7, edition);
  }
  PrintCentred(s, 8, std::string(edition.size() + 4, kRuleChar));
  Bright(s);
  PrintCentred(s, 10, b.UserName);
  Normal(s);
  // Padding to 40 keeps substr(38, 2) in range; those two characters are the last two digits of
  // the year.
  const std::string names = b.MonthNames + std::string(40 - std::min<size_t>(40, b.MonthNames.size()), ' ');
  PrintCentred(s, 12, "Data for 12 Months Starting: " + names.substr(0, 3) + " " + names.substr(38, 2));
  // The 70 allows for the eleven characters of the label: a nine-character date gives column 30,
  // where CentreColumn would put the whole 20-character line.
  PrintAt(s, 14, std::max(1, (70 - static_cast<int>(b.TodayDate.size())) / 2), "Last Used: " + b.TodayDate);
  const long batch = LastBatchNumber(b);
  // The blank takes the place of a minus sign, since the difference of the two counters can be
  // negative.
  PrintAt(s, 15, 33, "Last Batch #:" + std::string(batch < 0 ? "" : " ") + std::to_string(batch));
  // Still the mark left by the previous run, because StartUp sets kInUse only after the prompts.
  if (run.user.in_use != kProperExit && run.user.in_use != kNeverUsed) {
    KeyLabel(s);
    PrintAt(s, 20, 20, " WARNING: Improper Exit When Last Used ");
    Normal(s);
  }
  if (b.BorderColor != 0) {
    s.screen().SetColor(15, 0);
    PrintAt(s, 21, 26, " (F4) - If you cannot read this ");
    Normal(s);
  }
  DoubleRule(s);
}

// --- The prompts of the start-up screen ---------------------------------------------

void AskTodaysDate(Session& s, Run& run) {
  SharedState& b = s.state;
  const std::string clock = dates::ClockDate(s);
  // The clock's date is offered first; without one, the date of last use from the user record.
  const std::string given = clock.empty() ? b.TodayDate : clock;
  for (;;) {
    BlankRow(s, 18);
    PrintAt(s, 18, 20, "   Please Enter Today's Date: " + given + "   ");
    ClearStatusRows(s);
    ShowKeyAt(s, 24, 30, b.EnterKey.label, " - After Entry");
    const dates::DateResult r = dates::DateField(s, 18, 50, given);
    // The redraw wipes the prompt, so the loop starts over and prints it again with the same
    // offered date.
    if (Is(r.key, b.PlainColoursKey)) {
      if (b.BorderColor == 1) SetPlainColours(s, run);
      DrawStartUpScreen(s, run);
      continue;
    }
    // Leaving here ends the run before StartUp has written the in-use mark.
    if (Is(r.key, b.LastMenuKey)) SystemExit(s);
    b.TodayDate = r.date;
    return;
  }
}

void AskOperator(Session& s, Run& run) {
  SharedState& b = s.state;
  if (b.TimeLogOff == 1) return;
  // OperatorDrive holds the time-log drive in its first two characters and the operator ID in the
  // next 26. StartUp has already brought it to 28, so this substr cannot run past the end.
  std::string given = b.OperatorDrive.substr(2, 26);
  const size_t last = given.find_last_not_of(' ');
  // Only trailing blanks become underscores, the padding the entry field uses: "JOB 12" keeps its
  // inner blank. An ID of blanks is filled from the first position.
  std::fill(given.begin() + static_cast<long>(last == std::string::npos ? 0 : last + 1), given.end(), '_');
  for (;;) {
    BlankRow(s, 18);
    PrintAt(s, 18, 7, "Enter Operator ID or Job No. for Time Log: " + given);
    ClearStatusRows(s);
    ShowKeyAt(s, 24, 4, b.LastMenuKey.label, " No Time Log");
    ShowKeyAt(s, 25, 4, b.EnterKey.label, " After Entry");
    const FieldEntryResult r = FieldEntry(s, run, 18, 50, 26, given);
    if (Is(r.key, b.PlainColoursKey)) {
      DrawStartUpScreen(s, run);
      continue;
    }
    if (Is(r.key, b.LastMenuKey)) break;  // no time log for this run
    std::string id = r.text;
    // Undoes the padding. Nothing but underscores leaves an empty ID, which switches the time log
    // off.
    const size_t end = id.find_last_not_of('_');
    id.erase(end == std::string::npos ? 0 : end + 1);
    if (id.empty()) b.TimeLogOff = 1;
    // Back to exactly 26 characters, so the replace below keeps the length of OperatorDrive at 28.
    id.resize(26, ' ');
    b.OperatorDrive.replace(2, 26, id);
    break;
  }
  BlankRow(s, 18);
  ClearStatusRows(s);
}

// Writes the user record of the diskette now in the drive only when it is
// the client's: otherwise asks for it.
void WaitForClientDiskette(Session& s, Run& run) {
  SharedState& b = s.state;
  for (;;) {
    // Read again on each pass, so a diskette changed during the wait is noticed. On return
    // run.user is the record of the client's own diskette, ready for the caller to alter and
    // write.
    ReadUserRecord(s, run);
    if (SameClient(run.user.user_name, b.UserName)) return;
    Beep(s);
    const auto draw = [&] {
      ClearStatusRows(s);
      const std::string text = " Please insert " + b.UserName + " Data Diskette ";
      KeyLabel(s);
      PrintAt(s, 25, CentreColumn(text.size()), text);
      Normal(s);
      ShowKeyAt(s, 25, 4, b.EnterKey.label, " Retry");
    };
    draw();
    // The drawing routine is handed over as well, so that the wait can put the message back.
    WaitForKey(s, {b.EnterKey.key}, draw);
    ClearStatusRows(s);
  }
}

void ShowBackupReminder(Session& s) {
  Normal(s);
  ClearScreen(s);
  PrintCentred(s, 9, "Please make a backup copy of your data disk");
  PrintCentred(s, 11, s.state.UserName);
  PrintCentred(s, 13, "Press any key to leave");
  // Drops keys typed ahead, which would otherwise dismiss the reminder before it is read.
  FlushKeys(s);
  GetKey(s);
}

// Whether drive `letter` holds a data diskette (its USR0.DAT is there).
bool HoldsDataDiskette(Session& s, char letter) {
  const std::string name = std::string{letter, ':'} + "USR0.DAT";
  try {
    s.files().Close(1);
    // Opening for input fails on a missing file instead of creating one. Any file error, not just
    // a missing file, counts as no data diskette.
    s.files().Open(1, name, platform::DosFiles::Mode::kInput);
    s.files().Close(1);
    return true;
  } catch (const platform::FileError&) {
    s.files().Close(1);
    return false;
  }
}

}  // namespace

// Replaces the whole of run.user; changes made to it but not yet written are lost.
void ReadUserRecord(Session& s, Run& run) { run.user = files::ReadUserRecord(s); }

// Also saves whatever the caller has set in run.user, such as in_use or operator_id.
void WriteUserRecord(Session& s, Run& run) {
  const SharedState& b = s.state;
  run.user.active_month = b.ActiveMonth;
  run.user.expert_mode = b.ExpertMode;
  run.user.cursor_control = b.CursorControl;
  run.user.last_use_date = files::PackDate(b.TodayDate);
  files::WriteUserRecord(s, run.user);
}

void BuildDataFileNames(Session& s, Run& run) {
  SharedState& b = s.state;
  const std::string drive =
      b.EntryState == -2 ? DriveLetterOf(b.ModuleTable[entry::kUser]) : run.client_drive;
  // run.client_drive and DriveLetterOf give the bare letter, so the colon is added here, but not
  // to an empty drive, which stands for the current one.
  SetDataDrive(b, drive.empty() ? std::string{} : drive + ":");
}

void SetMovementKeys(SharedState& b) { screen::SetMovementKeys(b); }

void StartUp(Session& s, Run& run) {
  SharedState& b = s.state;
  b.AccountQualifier.clear();
  b.CurrentAccount = 1;
  b.DataChanged = 0;
  SetStatusLine(b, StatusLine::kQuiet);
  for (size_t i = 0; i < kDefaultCapacities.size(); ++i) b.BatchHeader[9 + i] = kDefaultCapacities[i];
  b.BatchCapacity = kBatchCapacity;
  b.ModuleExtension = ".EXE";

  // The diskette is this run's, and an interrupted change is undone, before
  // anything is read from it.
  change::OpenDiskette(s);
  if (files::EmptyFolder(s)) {  // the configuration makes a new diskette there
    b.SetupStage = 0;
    SetMovementKeys(b);
    for (;;) ModuleLoad(s, entry::kConfiguration);
  }
  ReadUserRecord(s, run);
  const files::UserRecord& u = run.user;
  // A stage byte below 128 is no stage at all: the diskette is taken as set up.
  b.SetupStage = static_cast<Int>(u.setup_stage < 0 ? kNormalUse : u.setup_stage);
  b.UserName = u.user_name;
  b.MonthNames = SoundMonthNames(s, u.month_names);
  b.DaysInMonth = SoundDays(u, b.MonthNames);
  b.TodayDate = files::DateText(u.last_use_date);
  b.ActiveMonth = SoundMonth(u.active_month, 1);
  b.RangeStart = SoundMonth(u.range_start, b.ActiveMonth);
  b.RangeEnd = SoundMonth(u.range_end, b.ActiveMonth);
  if (u.output_device >= 1 && u.output_device <= 4) b.OutputDevice = static_cast<Int>(u.output_device);
  b.DiskReportFile = files::DiskReportStem(u.disk_report_file);
  run.password = DecodePassword(b, u.password);

  b.OperatorDrive.resize(28, ' ');
  if (b.EntryState == -2) {
    b.OperatorDrive.replace(2, 26, (u.operator_id + std::string(26, ' ')).substr(0, 26));
    const std::string& d = u.time_log_drive;
    if (b.OperatorDrive.substr(0, 2) == "  " && d.size() == 2 && d[0] >= 'A' && d[0] <= 'H' && d[1] == ':')
      b.OperatorDrive.replace(0, 2, d);
  }
  SetMovementKeys(b);

  files::ReadBatchHeader(s, true);
  files::LoadPayeeList(s);
  files::LoadAccountList(s);

  b.UserName = TrimRight(b.UserName);
  if (b.UserName.empty()) b.UserName = std::string(26, ' ');

  if (b.SetupStage == 0) {  // a new diskette: its configuration first
    if (const std::string clock = dates::ClockDate(s); !clock.empty()) b.TodayDate = clock;
    WriteUserRecord(s, run);
    SetStatusLine(b, StatusLine::kQuiet);
    for (;;) ModuleLoad(s, entry::kConfiguration);
  }

  const auto redraw = [&] { DrawStartUpScreen(s, run); };
  redraw();
  PasswordCheck(s, run, redraw);
  AskTodaysDate(s, run);
  AskOperator(s, run);

  run.user.in_use = kInUse;
  DoubleRule(s);
  if (b.EntryState == -2) run.user.operator_id = b.OperatorDrive.substr(2, 26);
  SetStatusLine(b, StatusLine::kMenuPath);
  WriteUserRecord(s, run);
  TimeLogStart(s, run);
  // Start-up is done: a later entry of mainmenu goes straight to the menu,
  // whichever first-entry mark the launcher gave.
  if (b.EntryState < 0) b.EntryState = 0;

  if (b.SetupStage >= kNormalUse) return;
  LoadSetupModule(s);
}

[[noreturn]] void LoadSetupModule(Session& s) {
  SharedState& b = s.state;
  const SetupStep& step = kSetupSteps[static_cast<size_t>(std::clamp<int>(b.SetupStage, 1, 3) - 1)];
  b.HandoverText = std::string(step.title);
  for (;;) ModuleLoad(s, step.module);
}

void ContinueSetUp(Session& s, Run& run) {
  SharedState& b = s.state;
  if (b.SetupStage >= kNormalUse) return;
  const SetupStep& step = kSetupSteps[static_cast<size_t>(std::clamp<int>(b.SetupStage, 1, 3) - 1)];
  if (b.HandoverText == step.title) {
    // The stage's module came back without moving the stage on: the user
    // left the set-up. The run ends; the next start resumes the stage.
    LeaveDiskette(s, run);
    ExitRun(s);
  }
  LoadSetupModule(s);
}

void LeaveDiskette(Session& s, Run& run) {
  SharedState& b = s.state;
  WaitForClientDiskette(s, run);
  if (b.EntryState == -1) b.EntryState = 0;
  files::UserRecord& u = run.user;
  u.output_device = b.OutputDevice;
  u.range_start = b.RangeStart;
  u.range_end = b.RangeEnd;
  std::string stem = b.DiskReportFile;
  if (const size_t dot = stem.find('.'); dot != std::string::npos) stem.erase(dot + 1);
  stem.resize(11, ' ');
  u.disk_report_file = stem;
  u.in_use = kProperExit;
  u.version_text = std::string(kRecordVersionText);
  WriteUserRecord(s, run);
  TimeLogFinish(s, run);
}

[[noreturn]] void ExitRun(Session& s) {
  s.state.UserName = TrimRight(s.state.UserName);
  if (s.state.DataChanged == 1) ShowBackupReminder(s);
  SystemExit(s);
}

bool ChooseNextDiskette(Session& s, Run& run, const std::string& path) {
  SharedState& b = s.state;
  // Stays '\0' when the user keeps the current drive; the text of the second screen depends on it.
  char letter = '\0';
  bool clear_status = true;  // the no-data-disk message stays up while the user answers
  for (;;) {  // which drive
    if (clear_status) ClearStatusRows(s);
    clear_status = true;
    BlankRow(s, 22);
    Locate(s, 22, 6);
    Print(s, "Which Drive do you want to use (A-H) OR Press ");
    ShowKey(s, b.EnterKey.label);
    Print(s, " for Current Drive.");
    ShowKeyAt(s, 25, 1, b.LastMenuKey.label, " Last Menu");
    Locate(s, 22, 76);
    CursorOn(s);
    const std::string key = GetKey(s);
    CursorOff(s);
    if (Is(key, b.LastMenuKey)) {
      // Back to the menu on the same diskette: it is in use again, and the
      // run's time-log record is open again.
      b.MenuPath = path;
      // run.user still carries the proper-exit mark from LeaveDiskette, which has to be taken back
      // before work goes on.
      run.user.in_use = kInUse;
      WriteUserRecord(s, run);
      TimeLogReopen(s, run);
      return false;
    }
    if (Is(key, b.EnterKey)) break;
    // Only a one-character key can be a drive letter, in either case.
    const char c = key.size() == 1 ? UpperCase(key[0]) : '\0';
    if (c >= 'A' && c <= 'H') {
      if (HoldsDataDiskette(s, c)) {
        letter = c;
        // Moves the module table to the new drive but leaves run.client_drive alone, so the way
        // back to the present client stays known.
        SetDataDrive(b, std::string{c, ':'});
        break;
      }
      KeyLabel(s);
      PrintAt(s, 24, 26, std::string(" No Data Disk in Drive ") + c + " ");
      Normal(s);
      for (int i = 0; i < 3; ++i) Beep(s);
      clear_status = false;
      continue;
    }
    KeyNotAvailable(s);
  }

  Normal(s);
  ClearScreen(s);
  MenuFrame(s, run.texts.Caption(3));
  if (letter) {
    PrintAt(s, 10, 24, "Please insert the Data Diskette");
    PrintAt(s, 12, 24, std::string("for the next client in Drive ") + letter + ".");
  } else {
    PrintAt(s, 10, 19,
            "Please remove " + b.UserName + " from " +
                (run.client_drive.empty() ? std::string("the current Drive") : "Drive " + run.client_drive));
    PrintAt(s, 12, 19, " and insert the next Client Data Diskette.");
  }
  PrintAt(s, 16, 24, "When you are ready, press (" + b.EnterKey.label + ") .");
  const auto status = [&] {
    ClearStatusRows(s);
    DoubleRule(s);
    ShowKeyAt(s, 24, 4, b.LastMenuKey.label, " to Continue with " + b.UserName);
    ShowKeyAt(s, 25, 4, b.EnterKey.label, " Next Data Diskette");
  };
  status();
  for (;;) {
    const std::string key = GetKey(s);
    BlankRow(s, 22);
    if (Is(key, b.LastMenuKey)) {  // keep the present client
      // The table may already name the drive chosen for the next client, so the old drive is
      // restored before the record is read.
      SetDataDrive(b, run.client_drive.empty() ? std::string{} : run.client_drive + ":");
      ReadUserRecord(s, run);
      if (SameClient(run.user.user_name, b.UserName)) {
        // The same client goes through the whole start-up again, password and prompts included,
        // and the result is true as for a new one.
        StartUp(s, run);
        return true;
      }
      Beep(s);
      PrintCentred(s, 22, " Please insert " + b.UserName + " Data Diskette ");
      status();
      continue;
    }
    if (Is(key, b.EnterKey)) {
      ReadUserRecord(s, run);
      if (SameClient(run.user.user_name, b.UserName)) {  // the old diskette is still there
        Beep(s);
        PrintAt(s, 22, 21, " Please insert the next Data Diskette ");
        status();  // reading the user record wrote over the status rows
        continue;
      }
      // The new drive becomes the client's only once another client's record has been found on it.
      run.client_drive = DriveLetterOf(b.ModuleTable[entry::kUser]);
      StartUp(s, run);
      return true;
    }
    KeyNotAvailable(s);
    status();
  }
}

// --- Small helpers of run.h -----------------------------------------------------------

std::string DriveLetterOf(std::string_view name) {
  // "B:USR0.DAT" gives "B"; "USR0.DAT" gives an empty string.
  return name.size() >= 2 && name[1] == ':' ? std::string(1, name[0]) : std::string{};
}

bool SameClient(std::string_view stored_name, std::string_view user_name) {
  return TrimRight(stored_name) == TrimRight(user_name);
}

// 19 characters start at column 31. From 80 characters on the formula would give 0 or less, so the
// column is held at 1.
int CentreColumn(size_t length) { return std::max(1, 40 - static_cast<int>(length) / 2); }

}  // namespace tw::mainmenu
