// Tallywick listrpt: the account lists, the payee/payor lists with the
// periodic transactions and automatic entries, and the income-tax menu.
// Started by the master menu with FunctionCode 54 (account names), 55
// (payee/payor names) or 35 (income-tax reports); leaves through the return
// entry.
#pragma once

#include "framework/state/session.h"

namespace tw::listrpt {

void ListRpt(Session& s);

}  // namespace tw::listrpt
