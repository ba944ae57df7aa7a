// Tallywick framework: the entry check, the loader and the end of the run.
#pragma once

#include <string>

#include "framework/state/session.h"

namespace tw {

// The first thing every module does. Without the hand-over marker the module
// ends at once and touches nothing; with a block of another layout version it
// shows "Error: Not same version" at row 23, column 1, and stops. Both end by
// throwing RunEnd.
void EntryCheck(Session& s);

struct LoadOptions {
  // mainmenu shows " Loading Program " always, report modules only while
  // StatusLineMode is 2 or 3.
  bool report_module = false;
  // mainmenu puts the chosen entry's path into MenuPath before the switch;
  // every module puts it there when the user gives up the load.
  const std::string* chosen_path = nullptr;
};

// Loads module-table entry `entry`: proves its program file is there and
// switches to it (throws ModuleSwitch). When the file is missing it asks for
// the diskette; Retry tries again, the Last Menu key gives up: during set-up
// that ends the run, otherwise ModuleLoad returns and the caller redraws its
// own screen.
void ModuleLoad(Session& s, int entry, const LoadOptions& options = {});

// Ends the run: checks that the exit module's diskette is in place, closes
// all files, clears the screen and returns to the operating system (throws
// RunEnd).
[[noreturn]] void SystemExit(Session& s);

// The ways back to the master menu. A report module leaves with the path it
// came by (StatusLineMode 3, return entry 43); the Master Menu key empties the
// path (StatusLineMode 2, entry 30).
void LeaveForMenu(Session& s, const std::string& entry_path, const LoadOptions& options = {});
void MasterMenu(Session& s, const LoadOptions& options = {});

}  // namespace tw
