// Tallywick acctinfo: the account-information module (program INFTWICK),
// master-menu entry "Account Information": budgets of income and expense
// accounts, detail areas of asset and liability accounts, prices of
// marketable securities and the tax codes of categories and accounts.
// Leaves through the master menu's return with MenuPath as it came.
#pragma once

#include "framework/state/session.h"

namespace tw::acctinfo {

void InfTwick(Session& s);

}  // namespace tw::acctinfo
