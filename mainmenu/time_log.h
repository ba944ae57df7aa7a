// Tallywick mainmenu: the time log.
// A file of 128-byte records, each one comma-separated text line ending in
// CR LF: the printer set-up line, the column headings, then one record per
// run, written at the end of start-up and completed when the diskette is
// left. It sits on the time-log drive (characters 1-2 of OperatorDrive), or
// on the current drive when none is set.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/state/session.h"
#include "mainmenu/run.h"

namespace tw::mainmenu {

inline constexpr int kTimeLogRecord = 128;

// The fields of one run's record.
struct TimeLogFields {
  std::string user_name;    // 38 characters as stored in the user record
  std::string date;         // 9
  std::string start_time;   // "HH:MM"
  std::string operator_id;  // 26
  std::string year;         // 2
  int month = 0;
  long batch = 0;
  long trans = 0;
  std::optional<int> duration;  // minutes; none in the start record ("@NA ")
};

std::string TimeLogTitle(const SharedState& state);  // record 1
std::string TimeLogHeadings();                        // record 2
std::string EncodeTimeLogRecord(const TimeLogFields& fields);
TimeLogFields DecodeTimeLogRecord(std::string_view record);

// Counters of the batch-index header in the block.
long LastBatchNumber(const SharedState& state);        // word 8 - word 4
long TransactionsOnDiskette(const SharedState& state);  // word 5 - word 1

// The time log's DOS name: the time-log drive and module-table entry 44.
std::string TimeLogName(const SharedState& state);

// The start record of this run (unless the time log is off). On the first
// entry of the system a time log that is still missing after the
// missing-disk dialogue is created anew.
void TimeLogStart(Session& s, Run& run);
// Completes the last record: BATCH, TRANS entered during the run, DUR.
void TimeLogFinish(Session& s, Run& run);
// Opens the completed last record again, when the user goes back to the
// menu from Data Diskette Swap: the run goes on, and still leaves one line,
// completed when the diskette is left for good.
void TimeLogReopen(Session& s, Run& run);

// On the first use of a system folder: a time log with its title and heading
// records on the current drive when there is none, so that the missing-time-log
// dialogue is kept for a chosen time-log drive that is really missing. True
// when it was created; an existing file or any failure leaves things as they are.
bool CreateMissingTimeLog(platform::DosFiles& files, const SharedState& state);

}  // namespace tw::mainmenu
