// Tallywick: the configuration module (module-table entry 32, program
// cfgtwick). From the master menu it runs the one item chosen there
// (monitor, report title, printer type, password, cursor control) and goes
// back; on a diskette at set-up stage 0 it is the first set-up: it makes
// the new data diskette in an empty folder, offers every item, and moves
// the diskette on to account selection.
#pragma once

#include "framework/state/session.h"

namespace tw::config {

void Configuration(Session& s);

}  // namespace tw::config
