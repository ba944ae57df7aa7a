// txnrpt: "Transaction Status Selection (C)".
// The status whose transactions "Transactions by Status" lists: one of the
// letters C O T R E P F, chosen by scanning (or, in expert mode, by typing
// the letter). The letter stands in the two menu captions that carry it.
#pragma once

#include <string_view>

#include "framework/state/session.h"

namespace tw::txnrpt {

inline constexpr std::string_view kStatusChoices = "COTREPF";

// The status letters by code, from the shared block (the standard letters
// when it holds none).
std::string_view StatusLetters(const SharedState& state);
// The letter of a status code (a code outside 0..15 reads as 2).
char StatusLetterOf(const SharedState& state, int code);
// The status code of a letter: its position in StatusLetters less one
// (C 2, O 4, T 6, R 8, E 10, P 12, F 14); 2 for a letter that is none.
int StatusCodeOf(const SharedState& state, char letter);

// The selection screen; returns the letter chosen (the current one when
// the user leaves at once).
char SelectStatus(Session& s, char current);

}  // namespace tw::txnrpt
