// txnrpt: the name of "Transactions by Payee" and "Transactions by Payor".
// The name is typed (its beginning is enough) or scanned through the
// alphabetical payee index. A name of the other kind is refused; a name of
// both kinds serves both listings.
#pragma once

#include <optional>

#include "framework/files/payees.h"
#include "framework/state/session.h"

namespace tw::txnrpt {

// `payors`: the prompt of "Transactions by Payor". nullopt when the user
// leaves with the Last Menu key.
std::optional<files::Payee> ChoosePayee(Session& s, bool payors);

// Whether a payee of `kind` (1 payee, 2 payor, 3 both) serves the listing.
inline bool KindServes(int kind, bool payors) { return kind == 3 || kind == (payors ? 2 : 1); }

}  // namespace tw::txnrpt
