// Tallywick payees: the payee/payor set-up (program PAYTWICK, module-table
// entry 31, loaded by start-up while a new diskette's set-up stage is 3)
// and "Set Up Transactions" (program PERTWICK, entry 35, from the
// Transactions menu): add, change and delete payees and payors, their
// periodic transactions and automatic entries, and the ready-made salary
// and loan entries.
#pragma once

#include "framework/state/session.h"

namespace tw::payees {

// Entry 31: the names of a new diskette; leaving moves the set-up stage on
// and goes to the master menu.
void PayTwick(Session& s);
// Entry 35: names, periodic transactions and automatic entries; leaving
// goes back to the Transactions menu.
void PerTwick(Session& s);

}  // namespace tw::payees
