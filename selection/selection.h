// Tallywick selection: Start Again With New Accounts (program SELTWICK,
// module-table entry 26), also the set-up stage Account Selection. Shows
// the starting charts, each of them whole before it is chosen, and puts the
// chosen one in place of the diskette's accounts; leaves through the return
// entry, moving the set-up stage on when it was the diskette's stage 1.
#pragma once

#include "framework/state/session.h"

namespace tw::selection {

void SelTwick(Session& s);

}  // namespace tw::selection
