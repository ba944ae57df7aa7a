// Tallywick txnentry: the transaction module (program ENTTWICK). Started by
// the master menu with TransactionAction 1 (enter), 2 (review and change)
// or 3 (reconcile) for the register account CurrentAccount and the active
// month; leaves through the return entry.
#pragma once

#include "framework/state/session.h"

namespace tw::txnentry {

void EntTwick(Session& s);

}  // namespace tw::txnentry
