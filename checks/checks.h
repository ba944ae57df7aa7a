// checks: the check-printing module (Transactions > Print Checks), program
// `chktwick`, module-table entry 28. The master menu hands over the register
// account (CurrentAccount) and the active month; the checks with status P
// are listed in check-number order, confirmed or skipped one by one,
// printed on a chosen check form through the report devices (after test
// patterns to align the paper), and marked R once the user says they all
// printed correctly.
#pragma once

#include "framework/state/session.h"

namespace tw::checks {

void ChkTwick(Session& s);

}  // namespace tw::checks
