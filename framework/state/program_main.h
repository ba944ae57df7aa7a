// Tallywick framework: the thin main of every module program.
#pragma once

#include "framework/state/session.h"

namespace tw {

// Takes the hand-over (a program started by hand ends at once, silently),
// checks the block version, sets up the terminal, runs the module and
// follows its switch by starting the next program in place of this one.
// Returns the exit status of the run.
int ProgramMain(ModuleEntry module);

}  // namespace tw
