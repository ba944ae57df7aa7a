// Tallywick mainmenu: start-up and leaving a data diskette.
#pragma once

#include <string>

#include "framework/state/session.h"
#include "mainmenu/run.h"

namespace tw::mainmenu {

// The user record of the data diskette in the module table: read into
// run.user, and written back with the block's ActiveMonth, ExpertMode,
// CursorControl and the packed TodayDate put in; every other field goes
// back as it was read.
void ReadUserRecord(Session& s, Run& run);
void WriteUserRecord(Session& s, Run& run);

// Module-table entries 1..16 with the drive of the data diskette: on the
// first entry (-2) the drive of the USR0.DAT entry, else the current
// client's drive.
void BuildDataFileNames(Session& s, Run& run);

// The six movement keys and their labels from CursorControl.
void SetMovementKeys(SharedState& state);

// Brings the data diskette of the module table into use: user record,
// counters, start-up screen, password, today's date, operator, time log.
// Returns when the master menu is to follow; loads the set-up module of a
// diskette whose set-up is not finished.
void StartUp(Session& s, Run& run);

// Loads the set-up module of SetupStage (1 to 3) with its title in
// HandoverText, offering the load again when it is given up.
[[noreturn]] void LoadSetupModule(Session& s);

// A later entry while the set-up is not finished: the module of the stage
// the diskette has reached. A module that came back at the stage it was
// loaded for (its title still in HandoverText) was left: the diskette is
// left as at Exit and the run ends, to resume at the next start.
void ContinueSetUp(Session& s, Run& run);

// The part of Data Diskette Swap and Exit that leaves the diskette: waits
// for the client's own diskette, writes the user record back and completes
// the time log.
void LeaveDiskette(Session& s, Run& run);

// The dialogue of Data Diskette Swap after LeaveDiskette. Returns false when
// the user goes back to the master menu (MenuPath = `path`), true when the
// next diskette (or the same client's again) has been started.
bool ChooseNextDiskette(Session& s, Run& run, const std::string& path);

// Exit after LeaveDiskette: the backup reminder when the data changed, then
// the end of the run.
[[noreturn]] void ExitRun(Session& s);

}  // namespace tw::mainmenu
