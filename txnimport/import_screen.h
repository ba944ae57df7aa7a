// txnimport: "Import Statement", the bank statement brought into a
// register account from the transaction form: the statement file (OFX, QFX
// or CSV) and its rules file asked by DOS name, then the preview of every
// line with its payee, account, amount and the matches found, for the user
// to accept, change (account, payee, or a new payee from the bank's name)
// or drop one by one, then one all-or-nothing change posting them
// (framework/import).
#pragma once

#include "framework/state/session.h"
#include "platform/keys.h"

namespace tw::txnimport {

// The key of the entry form that opens the screen, and its label.
inline platform::Key ImportKey() { return platform::FunctionKey(9); }
inline constexpr const char* kImportKeyLabel = "F9 ";

// Imports into register account `account`. Returns when the user leaves
// or the transactions are posted; true when something was posted.
bool ImportStatement(Session& s, int account);

}  // namespace tw::txnimport
