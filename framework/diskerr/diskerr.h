// Tallywick framework: disk errors.
// Every file routine has a fixed identity, the pair (file identity, operation
// number). Run() records the pair, runs the routine and, when the platform
// reports a disk error, lets the disk-error dialogue decide: Retry runs the
// same routine again from its beginning; file code never draws the dialogue
// itself.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "framework/state/session.h"
#include "platform/dos_files.h"

namespace tw::diskerr {

// Operation numbers.
namespace op {
inline constexpr int kOpen = 1;
inline constexpr int kRead = 2;
inline constexpr int kWrite = 3;
inline constexpr int kClose = 4;
inline constexpr int kReadHeader = 5;
inline constexpr int kWriteHeader = 6;
}  // namespace op

// Thrown when the user gives up a routine in the dialogue (only the help
// files offer that): the caller goes on without the data.
struct FileAbandoned {
  int file;
  int operation;
};

// Records the pair and, unless StatusLineMode is 4, shows " Working With
// Disk " in bar colours at row 25, column 30 after clearing the status rows.
void FileStep(Session& s, int file, int operation);

enum class Answer { kRetry, kGiveUp };

// The dialogue for a failed routine of the recorded pair (s.step). Returns
// kRetry to run it again, kGiveUp (help files only) to abandon it. For the
// file layer's own refusals of a write (a record beyond the file, 63; a
// value beyond its field, 6) it shows what was refused and also offers the
// Last Menu key, which loads the master menu (a module switch).
Answer DiskErrorDialogue(Session& s, const platform::FileError& error);

// Runs `routine` as the file routine (file, operation). Returns what it
// returns.
template <class Routine>
auto Run(Session& s, int file, int operation, Routine&& routine) -> decltype(routine()) {
  for (;;) {
    FileStep(s, file, operation);
    try {
      return routine();
    } catch (const platform::FileError& error) {
      const Answer answer = s.disk_error_handler ? s.disk_error_handler(s, error) : DiskErrorDialogue(s, error);
      if (answer == Answer::kGiveUp) throw FileAbandoned{file, operation};
    }
  }
}

// What a report does after a disk error on its disk report file.
enum class ReportErrorAction {
  kRestartReport,  // Enter in cases 1, 4, 5: run the report again from its beginning
  kReportMenu,     // back to the report menu (file name reset in case 1)
};

// The dialogue for an error on the disk report file. `file_name` is the
// report file's name; in case 1 Last Menu sets `file_name` back to
// `DiskReportFile` + "PRN".
ReportErrorAction ReportErrorDialogue(Session& s, const platform::FileError& error, std::string& file_name);

}  // namespace tw::diskerr
