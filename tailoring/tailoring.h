// Tallywick tailoring: Chart of Accounts (program TLRTWICK, module-table
// entry 24), also the set-up stage Account Tailoring. The outline of the
// chart with its accounts, scrolled and searched; accounts, groups and
// categories added, changed, moved and deleted, starting balances set,
// each by one writer of framework/books/chart_edit.h. Leaves through the
// return entry, moving the set-up stage on when it was the diskette's
// stage 2.
#pragma once

#include "framework/state/session.h"

namespace tw::tailoring {

void TlrTwick(Session& s);

}  // namespace tw::tailoring
