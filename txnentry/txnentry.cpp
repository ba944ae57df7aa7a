// txnentry: the module's entry: which screen the master menu asked for.
#include "txnentry/txnentry.h"

#include "framework/change/change.h"
#include "framework/state/loader.h"
#include "txnentry/screens.h"

namespace tw::txnentry {

void EntTwick(Session& s) {
  EntryCheck(s);
  change::OpenDiskette(s);
  switch (TxnActionOf(s.state)) {
    case TxnAction::kReview:
      ReviewTransactions(s);
      break;
    case TxnAction::kReconcile:
      ReconcileStatement(s);
      break;
    default:
      EnterTransactions(s);
      break;
  }
  for (;;) ModuleLoad(s, entry::kReturn);
}

}  // namespace tw::txnentry
