// txnentry: the three screens of the module, each over the register account
// CurrentAccount and the active month. Each returns when the user leaves it.
#pragma once

#include "framework/state/session.h"

namespace tw::txnentry {

void EnterTransactions(Session& s);
void ReviewTransactions(Session& s);
void ReconcileStatement(Session& s);

}  // namespace tw::txnentry
