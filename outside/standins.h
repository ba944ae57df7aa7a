// Tallywick: stand-ins for the modules outside this system.
// Each passes the entry check, says that its function is not part of this
// installation and goes back to the master menu on a key. The set-up
// stand-ins also move the diskette's set-up stage on by one, so that a new
// diskette reaches normal use.
#pragma once

#include "framework/state/session.h"

namespace tw::outside {

void RunStandIn(Session& s, int entry);

template <int Entry>
void StandInEntry(Session& s) {
  RunStandIn(s, Entry);
}

// The return entry: loads entry 30 (mainmenu, or the next report module
// while automatic reports run), keeping the block.
void ReturnEntry(Session& s);

// The module-table entries served by stand-ins.
inline constexpr int kStandInEntries[] = {25};

}  // namespace tw::outside
