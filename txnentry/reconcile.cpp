// txnentry: scaffolding, replaced on its branch by the screen.
#include "txnentry/screens.h"

namespace tw::txnentry {

void ReconcileStatement(Session& s) { (void)s; }

}  // namespace tw::txnentry
