// Tallywick framework: choosing an account or a payee/payor by name.
// The type-or-scan chooser (framework/screen/chooser.h) over the
// alphabetical account index or the alphabetical payee index, with the
// names taken from the books in memory.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/books/books.h"
#include "framework/screen/chooser.h"

namespace tw::books {

// The entries of an alphabetical index (account indexes, or payee entries
// with the flag offset where they carry it) and their names, in index
// order; the count is cut to what the list holds.
struct IndexNames {
  std::vector<int> entries;
  std::vector<std::string> names;    // 26 characters each
  std::vector<std::string> details;  // payees: PayeeDetail of each; accounts: none
};
// A payee's for/from text with its label by kind ("For: METER 7", "From:
// PAT", "For/From: ..."); "" when it has none.
std::string PayeeDetail(const files::PayeeRecord& p);
IndexNames AccountIndexNames(const SharedState& state, const Books& books);
// Needs the payee records (LoadOptions::payees); a payee the file lacks
// shows 26 blanks.
IndexNames PayeeIndexNames(const SharedState& state, const Books& books);

// The account index chosen, nullopt when the user leaves with Last Menu.
// The texts default to the account chooser's ("Account:" at row 19).
std::optional<int> ChooseAccount(Session& s, const Books& books, const screen::IndexChooserTexts& texts = {});
// The payee index entry chosen (with the flag offset when it carries it;
// Books::Payee gives its record), nullopt on Last Menu. The for/from text
// of the payee on view stands on the row below the field.
std::optional<int> ChoosePayee(Session& s, const Books& books, const screen::IndexChooserTexts& texts);

}  // namespace tw::books
