// Tallywick mainmenu: the time log.
#include "mainmenu/time_log.h"

#include "framework/change/change.h"
#include "framework/diskerr/diskerr.h"
#include "framework/files/data_file.h"
#include "framework/files/records.h"
#include "framework/files/user_record.h"
#include "framework/screen/basic.h"
#include "framework/screen/input.h"
#include "mainmenu/startup.h"
#include "platform/platform.h"

namespace tw::mainmenu {

using namespace screen;
using platform::DosFiles;

namespace {

// Logs each run as one fixed-length line of a file that also carries a title and a headings line.
// TimeLogStart appends an open record, TimeLogFinish completes the last record with duration,
// batch and transactions, and TimeLogReopen turns it back into an open one when the user stays on
// the diskette. These three go through OnTimeLog, which repeats a failed operation after asking
// the user, or sets TimeLogOff, which makes later calls return at once. The drive comes from the
// first two characters of OperatorDrive.
constexpr char kQuote = '"';
// Stands in DUR while a run is open. DecodeTimeLogRecord recognises an open record by exactly
// these four characters, so the width must stay that of kDuration.
constexpr std::string_view kNotAvailable = "@NA ";
constexpr int kChannel = files::channel::kTimeLog;

// Places (1-based first position, width) of the fields of a run's record.
struct Place {
  size_t at, width;
};
// The gaps between the places belong to kSeparators: the user name fills 2 to 39, its separator 40
// to 42, and the date starts at 43. Moving or widening one field means shifting both tables from
// there on.
constexpr Place kUserName{2, 38}, kDate{43, 9}, kTime{55, 5}, kOperator{63, 26}, kYear{91, 2}, kMonth{94, 2},
    kBatch{97, 5}, kTrans{103, 5}, kDuration{109, 4};
// Separators: quote, comma, quote around the quoted fields, then commas.
constexpr std::array<std::pair<size_t, std::string_view>, 10> kSeparators = {{
    {1, "\""}, {40, "\",\""}, {52, "\",\""}, {60, "\",\""}, {89, "\","}, {93, ","}, {96, ","}, {102, ","}, {108, ","},
    {127, "\r\n"},
}};

std::string BlankRecord() {
  std::string r(kTimeLogRecord, ' ');
  for (const auto& [at, text] : kSeparators) r.replace(at - 1, text.size(), text);
  return r;
}

// Cuts long text and pads short text to the exact width, so a field cannot overwrite the
// separators beside it or change the record's length.
void Put(std::string& record, Place p, std::string_view text) {
  std::string t(text.substr(0, std::min(text.size(), p.width)));
  t.resize(p.width, ' ');
  record.replace(p.at - 1, p.width, t);
}

std::string Get(std::string_view record, Place p) {
  // A record too short to hold the field reads as blanks, where substr could throw or return a
  // shorter text.
  if (record.size() < p.at - 1 + p.width) return std::string(p.width, ' ');
  return std::string(record.substr(p.at - 1, p.width));
}

// Minutes since midnight of "HH:MM".
int Minutes(std::string_view hhmm) {
  // "09:30" gives 9 * 60 + 30 = 570; a text too short to hold a time counts as midnight.
  if (hhmm.size() < 5) return 0;
  return static_cast<int>(files::TextNumber(hhmm.substr(0, 2)) * 60 + files::TextNumber(hhmm.substr(3, 2)));
}

std::string Now(Session& s) { return s.clock().Time().substr(0, 5); }

std::string TimeLogDrive(const SharedState& b) {
  const std::string d = b.OperatorDrive.substr(0, std::min<size_t>(2, b.OperatorDrive.size()));
  // A blank drive gives an empty prefix, so TimeLogName then returns the module-table name as it
  // stands.
  return d.find_first_not_of(' ') == std::string::npos ? std::string{} : d;
}

// The missing-time-log dialogue. Returns true to try again, false when the
// user answers " No Time Log".
bool MissingTimeLog(Session& s) {
  SharedState& b = s.state;
  Click(s);
  ClearStatusRows(s);
  FlushKeys(s);
  ShowKeyAt(s, 24, 4, b.LastMenuKey.label, " No Time Log");
  ShowKeyAt(s, 25, 4, b.EnterKey.label, " Retry");
  const std::string drive = TimeLogDrive(b);
  const std::string prompt = "Insert Disk with Time Log in " + (drive.empty() ? std::string("the Drive") : "Drive " + drive) +
                             " or enter Drive for Time Log (A-H): ";
  Normal(s);
  PrintAt(s, 18, 1, std::string(79, ' '));
  PrintAt(s, 18, 3, prompt);
  const int answer_col = 3 + static_cast<int>(prompt.size());
  bool retry = false;
  for (;;) {
    Locate(s, 18, answer_col);
    CursorOn(s);
    const std::string key = GetKey(s);
    if (Is(key, b.LastMenuKey)) break;
    if (Is(key, b.EnterKey)) {
      retry = true;
      break;
    }
    const char c = key.size() == 1 ? UpperCase(key[0]) : '\0';
    if (c >= 'A' && c <= 'H') {
      // Only the drive part is replaced; the operator ID from position 2 on stays. The next
      // attempt uses the new letter because OnTimeLog builds the name again on each pass.
      b.OperatorDrive.replace(0, 2, std::string{c, ':'});
      PrintAt(s, 18, answer_col, b.OperatorDrive.substr(0, 2));
      retry = true;
      break;
    }
    Beep(s);
  }
  CursorOff(s);
  PrintAt(s, 18, 1, std::string(79, ' '));
  ClearStatusRows(s);
  return retry;
}

// Runs `routine` (the whole open-transfer-close of one time-log operation)
// until it succeeds; every failure goes to the missing-time-log dialogue,
// so the time log never stops the run. Returns false when the user switched
// the time log off. `dialogue` is set when the dialogue was shown.
template <class Routine>
bool OnTimeLog(Session& s, int operation, bool& dialogue, Routine&& routine) {
  for (;;) {
    diskerr::FileStep(s, entry::kTimeLog, operation);
    try {
      routine(TimeLogName(s.state));
      // Also covers routines that return early with the channel still open, as TimeLogFinish does
      // when there is no run record.
      s.files().Close(kChannel);
      return true;
    } catch (const platform::FileError&) {
      s.files().Close(kChannel);
      // Set before the question is asked and seen by the routine on its next pass: TimeLogStart
      // creates a new log only once this is true.
      dialogue = true;
      if (!MissingTimeLog(s)) {
        s.state.TimeLogOff = 1;
        return false;
      }
    }
  }
}

// The existence test before the random-access open.
void ProveExists(Session& s, const std::string& name) {
  // Opening for input throws when the file is missing, whereas a random-access open would create
  // an empty one. The channel is closed again so that the caller can open it in the mode it needs.
  s.files().Close(kChannel);
  s.files().Open(kChannel, name, DosFiles::Mode::kInput);
  s.files().Close(kChannel);
}

// After the dialogue the user may have taken the data diskette out: wait
// until its user record names the client again.
void DataDisketteBack(Session& s) {
  SharedState& b = s.state;
  for (;;) {
    // Read afresh on each pass, as the user may have changed diskettes while the prompt was up.
    const files::UserRecord u = files::ReadUserRecord(s);
    if (SameClient(u.user_name, b.UserName)) break;
    Beep(s);
    const std::string text = " Please Insert " + b.UserName;
    Normal(s);
    PrintAt(s, 18, 1, std::string(79, ' '));
    PrintAt(s, 18, CentreColumn(text.size()), text);
    ClearStatusRows(s);
    ShowKeyAt(s, 25, 4, b.EnterKey.label, " Retry");
    while (!Is(GetKey(s), b.EnterKey)) Beep(s);
  }
  Normal(s);
  PrintAt(s, 18, 1, std::string(79, ' '));
  ClearStatusRows(s);
}

}  // namespace

std::string TimeLogTitle(const SharedState& state) {
  std::string r(kTimeLogRecord, ' ');
  // The title is cut at 126 characters to leave positions 127 and 128 for the line end.
  r.replace(0, std::min<size_t>(state.PrinterSetup1Wide.size(), 126), state.PrinterSetup1Wide.substr(0, 126));
  r.replace(126, 2, "\r\n");
  return r;
}

std::string TimeLogHeadings() {
  std::string r = BlankRecord();
  Put(r, kUserName, "TALLYWICK USER NAME");
  Put(r, kDate, "   DATE");
  Put(r, kTime, "TIME ");
  Put(r, kOperator, "   OPERATOR/JOB NUMBER");
  Put(r, kYear, "YR");
  Put(r, kMonth, "MO");
  Put(r, kBatch, "BATCH");
  Put(r, kTrans, "TRANS");
  Put(r, kDuration, "DUR");
  return r;
}

std::string EncodeTimeLogRecord(const TimeLogFields& f) {
  std::string r = BlankRecord();
  Put(r, kUserName, f.user_name);
  Put(r, kDate, f.date);
  Put(r, kTime, f.start_time);
  Put(r, kOperator, f.operator_id);
  Put(r, kYear, f.year);
  Put(r, kMonth, RightAligned(f.month, 2));
  Put(r, kBatch, RightAligned(f.batch, 5));
  Put(r, kTrans, RightAligned(f.trans, 5));
  // The number is aligned to three places and Put adds a blank as the fourth, so a finished
  // duration cannot be mistaken for the open mark.
  Put(r, kDuration, f.duration ? RightAligned(*f.duration, 3) : std::string(kNotAvailable));
  return r;
}

TimeLogFields DecodeTimeLogRecord(std::string_view record) {
  TimeLogFields f;
  f.user_name = Get(record, kUserName);
  f.date = Get(record, kDate);
  f.start_time = Get(record, kTime);
  f.operator_id = Get(record, kOperator);
  f.year = Get(record, kYear);
  f.month = static_cast<int>(files::TextNumber(Get(record, kMonth)));
  f.batch = files::TextNumber(Get(record, kBatch));
  f.trans = files::TextNumber(Get(record, kTrans));
  const std::string dur = Get(record, kDuration);
  // An open record leaves duration unset, which is what TimeLogReopen tests.
  if (dur != kNotAvailable) f.duration = static_cast<int>(files::TextNumber(dur));
  return f;
}

// Widened to long before subtracting. The result can be negative, and DrawStartUpScreen allows for
// that sign.
long LastBatchNumber(const SharedState& b) { return static_cast<long>(b.BatchHeader[8]) - b.BatchHeader[4]; }
long TransactionsOnDiskette(const SharedState& b) { return static_cast<long>(b.BatchHeader[5]) - b.BatchHeader[1]; }

std::string TimeLogName(const SharedState& b) {
  return TimeLogDrive(b) + b.ModuleTable[entry::kTimeLog];
}

void TimeLogStart(Session& s, Run& run) {
  SharedState& b = s.state;
  if (b.TimeLogOff == 1) return;
  // StartUp resets a negative EntryState only after this call; resetting it earlier would prevent
  // a new log from being created and its drive from being remembered.
  const bool first_entry = b.EntryState == -2;
  TimeLogFields f;
  f.user_name = run.user.user_name;
  f.date = b.TodayDate;
  f.start_time = Now(s);
  f.operator_id = b.OperatorDrive.size() > 2 ? b.OperatorDrive.substr(2) : std::string{};
  f.year = b.MonthNames.size() >= 40 ? b.MonthNames.substr(38, 2) : std::string("  ");
  f.month = b.ActiveMonth;
  f.batch = 0;
  // An open record holds the count at the start; TimeLogFinish later replaces it with the
  // difference.
  f.trans = TransactionsOnDiskette(b);
  run.start_trans = f.trans;
  // Encoded once, outside the retried routine, so time spent in the dialogue does not move the
  // start time.
  const std::string record = EncodeTimeLogRecord(f);

  bool dialogue = false;
  const bool written = OnTimeLog(s, diskerr::op::kWrite, dialogue, [&](const std::string& name) {
    change::Change change(s, entry::kTimeLog, {name});
    bool create = false;
    try {
      ProveExists(s, name);
    } catch (const platform::FileError& e) {
      // A new time log only on the first entry, once the user has had the
      // chance to put the diskette with the old one in.
      if (!(first_entry && dialogue && e.code() == platform::dos_error::kFileNotFound)) throw;
      create = true;
    }
    s.files().Open(kChannel, name, DosFiles::Mode::kRandom, kTimeLogRecord);
    // One past the last whole record: five records give 6. An incomplete record at the end is
    // overwritten, as the division drops it.
    long n = s.files().Lof(kChannel) / kTimeLogRecord + 1;
    if (create) {
      s.files().Put(kChannel, 1, TimeLogTitle(b));
      s.files().Put(kChannel, 2, TimeLogHeadings());
      // Records 1 and 2 are the title and the headings, so the first run is record 3.
      n = 3;
    }
    s.files().Put(kChannel, n, record);
    s.files().Close(kChannel);
    change.Commit();
  });
  if (!dialogue) return;
  // The user record is written below, so the client's own diskette has to be back in the drive
  // first.
  DataDisketteBack(s);
  if (written && first_entry) {
    // Keeps a drive chosen in the dialogue; StartUp takes it up at a first entry when
    // OperatorDrive names none.
    run.user.time_log_drive = b.OperatorDrive.substr(0, 2);
    WriteUserRecord(s, run);
  }
}

void TimeLogFinish(Session& s, Run& /*run*/) {
  SharedState& b = s.state;
  if (b.TimeLogOff == 1) return;
  bool dialogue = false;
  OnTimeLog(s, diskerr::op::kWrite, dialogue, [&](const std::string& name) {
    change::Change change(s, entry::kTimeLog, {name});
    ProveExists(s, name);
    s.files().Open(kChannel, name, DosFiles::Mode::kRandom, kTimeLogRecord);
    // No + 1 here: this is the last record, taken to be the one TimeLogStart appended.
    const long n = s.files().Lof(kChannel) / kTimeLogRecord;
    if (n < 3) return;  // no run record to complete
    TimeLogFields f = DecodeTimeLogRecord(s.files().Get(kChannel, n));
    int duration = Minutes(Now(s)) - Minutes(f.start_time);
    // From 23:50 to 00:10 gives 10 - 1430 = -1420, and adding 1440 makes it 20. Whole days cannot
    // be told from the times, so a longer run counts only the part beyond them.
    if (duration < 0) duration += 24 * 60;  // the run went past midnight
    // DUR has room for three digits, so anything above 999 minutes (16 hours 39) is stored as 999.
    f.duration = std::min(duration, 999);
    f.year = b.MonthNames.size() >= 40 ? b.MonthNames.substr(38, 2) : std::string("  ");
    f.month = b.ActiveMonth;
    f.batch = LastBatchNumber(b);
    // Needs the record in its start form: 120 at the start and 135 now gives 15. On a finished
    // record the 15 would be subtracted instead.
    f.trans = TransactionsOnDiskette(b) - f.trans;
    s.files().Put(kChannel, n, EncodeTimeLogRecord(f));
    s.files().Close(kChannel);
    change.Commit();
  });
  if (dialogue) DataDisketteBack(s);
}

void TimeLogReopen(Session& s, Run& run) {
  SharedState& b = s.state;
  if (b.TimeLogOff == 1) return;
  bool dialogue = false;
  OnTimeLog(s, diskerr::op::kWrite, dialogue, [&](const std::string& name) {
    ProveExists(s, name);
    s.files().Open(kChannel, name, DosFiles::Mode::kRandom, kTimeLogRecord);
    const long n = s.files().Lof(kChannel) / kTimeLogRecord;
    if (n < 3) return;
    TimeLogFields f = DecodeTimeLogRecord(s.files().Get(kChannel, n));
    // Without this test an open record's starting count would be taken for a difference and
    // spoilt.
    if (!f.duration) return;  // still open
    // Back to the start form: TRANS the count at the start, no BATCH or DUR.
    f.trans = TransactionsOnDiskette(b) - f.trans;
    f.batch = 0;
    f.duration.reset();
    // The subtraction undoes the one in TimeLogFinish: 135 now less the stored 15 gives back 120.
    run.start_trans = f.trans;
    s.files().Put(kChannel, n, EncodeTimeLogRecord(f));
  });
  if (dialogue) DataDisketteBack(s);
}

// Works without a session or dialogue and returns true only when it has written a new log. The
// name is the module table's own, without the drive from OperatorDrive.
bool CreateMissingTimeLog(DosFiles& files, const SharedState& b) {
  const std::string& name = b.ModuleTable[entry::kTimeLog];
  try {
    files.Open(kChannel, name, DosFiles::Mode::kInput);
    files.Close(kChannel);
    return false;
  } catch (const platform::FileError& e) {
    files.Close(kChannel);
    // Only a missing file leads to creation; after another error, such as an unreadable drive, a
    // log may exist and must not have its first two records overwritten.
    if (e.code() != platform::dos_error::kFileNotFound) return false;
  }
  try {
    files.Open(kChannel, name, DosFiles::Mode::kRandom, kTimeLogRecord);
    files.Put(kChannel, 1, TimeLogTitle(b));
    files.Put(kChannel, 2, TimeLogHeadings());
    files.Close(kChannel);
    return true;
  } catch (const platform::FileError&) {
    files.Close(kChannel);
    return false;
  }
}

}  // namespace tw::mainmenu
