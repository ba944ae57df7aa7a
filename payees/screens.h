// payees: the screens of the module.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/books/books.h"
#include "framework/files/records.h"
#include "framework/state/session.h"

namespace tw::payees {

// The title block of a screen: the menu title on row 4 (cut at a double
// blank), the double rule.
void Frame(Session& s, std::string_view title);
// A Y/N question on row 22; true for Y (N and Last Menu: false).
bool Confirm(Session& s, std::string_view question);

// A payee chosen by name on row 6 (nullopt: Last Menu), its for/from text
// shown after it.
std::optional<int> ChooseListedPayee(Session& s, const books::Books& books, std::string_view prompt);

// Add, change and delete, each with its writer; refusals are shown. The
// payee form: name, type, for/from text and the periodic transaction (due
// date, frequency, count, set number); Enter moves on, Last Menu goes back
// one field (from the name it leaves), Page Down saves.
void AddPayeeScreen(Session& s, std::string_view title);
void ChangePayeeScreen(Session& s, std::string_view title);
void DeletePayeeScreen(Session& s, std::string_view title);

// The automatic entries of a chosen payee: ten lines with their previews.
void EntriesScreen(Session& s, std::string_view title);
// The ready-made lists, filled by a few questions.
void SalaryScreen(Session& s, std::string_view title);
void LoanScreen(Session& s, std::string_view title);

}  // namespace tw::payees
