// txnrpt: "Transaction Status Selection (C)".
// The status whose transactions "Transactions by Status" lists: one of the
// letters C O T R E P F, chosen by scanning (or, in expert mode, by typing
// the letter). The letter stands in the two menu captions that carry it.
#pragma once

#include <string_view>

#include "framework/books/register.h"
#include "framework/state/session.h"

namespace tw::txnrpt {

inline constexpr std::string_view kStatusChoices = "COTREPF";

// The status letters and codes are the register's (framework/books/register.h).
using books::StatusCodeOf;
using books::StatusLetterOf;
using books::StatusLetters;

// The selection screen; returns the letter chosen (the current one when
// the user leaves at once).
char SelectStatus(Session& s, char current);

}  // namespace tw::txnrpt
