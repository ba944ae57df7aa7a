// Tallywick acctinfo: the four screens. Each reads the books it shows,
// edits them through a table of fields and saves through one writer of
// framework/books/account_edit.h; a refusal is shown and the form comes
// back as it was typed.
#pragma once

#include "framework/books/books.h"
#include "framework/state/session.h"

namespace tw::acctinfo {

// The budget of income or expense account `index`: month by month, an
// annual amount spread evenly, the same amount each month or the actual
// amounts copied, then the twelve months edited and saved.
void BudgetScreen(Session& s, const books::Books& books, int index);
// The detail area of asset or liability account `index`: its type chosen
// by name, then the fields of the type's template where the Asset &
// Liability Information report prints them.
void DetailScreen(Session& s, const books::Books& books, int index);
// The marketable securities (kinds 7-11 and 24) with their quantity, a new
// price and valuation date typed line by line.
void SecuritiesScreen(Session& s);
// A category or account chosen by name, then its tax line by name.
void TaxCodeScreen(Session& s);

// The frame of every screen: the menu title block, the double rule, empty
// status rows.
void Frame(Session& s);

}  // namespace tw::acctinfo
