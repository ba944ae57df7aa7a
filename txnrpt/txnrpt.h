// txnrpt: transaction registers and listings (program TXNTWICK).
#pragma once

#include "framework/state/session.h"

namespace tw::txnrpt {

// The module's entry function.
void TxnRpt(Session& s);

}  // namespace tw::txnrpt
