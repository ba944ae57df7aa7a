// txnentry: scaffolding, replaced on its branch by the screen.
#include "txnentry/screens.h"

namespace tw::txnentry {

void EnterTransactions(Session& s) { (void)s; }

}  // namespace tw::txnentry
