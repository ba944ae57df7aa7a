// Tallywick framework: the six movement keys of CursorControl.
#pragma once

#include "framework/state/state.h"

namespace tw::screen {

// Up, Down, Left, Right, Page Up and Page Down with their labels: the cursor
// keys of the numeric key pad when CursorControl is 1, else the function
// keys F5 to F10. Start-up sets them, and every entry of the master menu
// again (the configuration may have moved them).
void SetMovementKeys(SharedState& state);

}  // namespace tw::screen
