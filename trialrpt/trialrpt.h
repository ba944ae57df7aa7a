// trialrpt: the trial balance and the transactions-by-account reports.
// The module's one entry function; mainmenu loads it for "Transactions by
// Account" (FunctionCode 59), and automatic reports hand over to it.
#pragma once

#include "framework/state/session.h"

namespace tw::trialrpt {

void TrialRpt(Session& s);

}  // namespace tw::trialrpt
