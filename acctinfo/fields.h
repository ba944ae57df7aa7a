// Tallywick acctinfo: the entry fields of the account-information screens.
// A screen is a table of fields (place, width, kind) run as a form of the
// forms toolkit: Enter goes to the next field, Last Menu back one (from
// the first it leaves), the Page Down key saves. Each field's text is
// checked when it is left forward and every field again on save; a refusal
// shows its message and edits the field again with what was typed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/state/session.h"

namespace tw::acctinfo {

enum class FieldKind {
  kMoney,   // "-", digits, "." and two of cents, right-aligned
  kFigure,  // a rate, price or quantity: "-", digits and ".", right-aligned
  kWord,    // a whole number: "-" and digits, right-aligned
  kDate,    // the nine-character date "Jan 31 86", typed as text
  kText,    // a text of `width` characters
};

struct FormField {
  int row = 1, col = 1, width = 10;
  FieldKind kind = FieldKind::kText;
  std::string text;  // what the field holds (shown as typed)
};

// Why a field's text cannot stand ("" when it can): field i, its text.
using FieldCheck = std::function<std::string(size_t, std::string_view)>;

enum class FormEnd { kSave, kLeave };

// Draws every field, then edits them from `first` until saved or left; the
// fields' texts are what was typed. `hint` names the save key's action on
// row 22, with Last Menu's.
FormEnd EditForm(Session& s, std::vector<FormField>& fields, const FieldCheck& check, std::string_view hint,
                 size_t first = 0);

// A writer's refusal as the refusal message shows it: a blank either side.
std::string RefusalText(std::string_view reason);

// "Saved" or any short notice on row 22, column 10 (row cleared first).
void Notice(Session& s, std::string_view text);
// Clears rows first..last, columns 1-79.
void ClearRows(Session& s, int first, int last);

// A figure's text without trailing zeros ("105.5", "" for zero), and the
// value of one: "" is 0; nullopt when it is no number.
std::string FigureText(double value);
std::optional<double> FigureValue(std::string_view text);

}  // namespace tw::acctinfo
