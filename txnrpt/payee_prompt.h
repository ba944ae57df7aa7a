// txnrpt: the name of "Transactions by Payee" and "Transactions by Payor".
// The name is typed (its beginning is enough) or scanned through the
// alphabetical payee index with the framework's index chooser. A name of
// the other kind is refused and the prompt repeated; a name of both kinds
// serves both listings.
#pragma once

#include <optional>

#include "framework/books/books.h"
#include "framework/state/session.h"

namespace tw::txnrpt {

// `payors`: the prompt of "Transactions by Payor". The chosen payee index
// entry; nullopt when the user leaves with the Last Menu key.
std::optional<int> ChoosePayee(Session& s, const books::Books& books, bool payors);

// Whether a payee of `kind` (1 payee, 2 payor, 3 both) serves the listing.
inline bool KindServes(int kind, bool payors) { return kind == 3 || kind == (payors ? 2 : 1); }

}  // namespace tw::txnrpt
