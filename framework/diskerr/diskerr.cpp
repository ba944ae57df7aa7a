// Tallywick framework: disk errors.
#include "framework/diskerr/diskerr.h"

#include "framework/screen/basic.h"

namespace tw::diskerr {

void FileStep(Session& s, int file, int operation) {
  s.step = FileStepRecord{file, operation};
  if (s.state.StatusLineMode == 4) return;
  screen::ClearStatusRows(s);
  screen::Bar(s);
  screen::PrintAt(s, 25, 30, " Working With Disk ");
  screen::Normal(s);
}

// Minimal dialogue until the full one is built: the error goes to the caller.
Answer DiskErrorDialogue(Session&, const platform::FileError& error) { throw error; }

ReportErrorAction ReportErrorDialogue(Session&, const platform::FileError&, std::string&) {
  return ReportErrorAction::kReportMenu;
}

}  // namespace tw::diskerr
