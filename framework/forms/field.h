// Tallywick framework: the field editor of the entry screens.
// One call edits one field of any kind at its place and hands back the key
// that ended it with the text (and the amount of a number or money field).
// A set-up screen seldom calls it alone: it lists its fields in a Form
// (form.h), which calls EditField for each. Alone it serves a single prompt:
//
//   forms::FieldSpec spec{.row = 12, .col = 40, .kind = forms::Kind::kMoney, .width = 12};
//   spec.refuse = [](const forms::FieldValue& v) -> std::optional<std::string> {
//     if (v.amount < 0) return " AMOUNT NOT VALID ";
//     return std::nullopt;
//   };
//   const forms::FieldValue v = forms::EditField(s, spec, forms::MoneyText(old_cents));
//   if (v.key == s.state.LastMenuKey.key) ...  // the field as it was
//
// A refusal is the system's message on the status rows (Refuse); the field
// is then edited again with what was typed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/state/session.h"

namespace tw::forms {

enum class Kind {
  kText,    // the line editor: upper case, `accepted` or EntryChars, left-aligned
  kNumber,  // the right-aligned numeric field: `accepted` or Digits
  kDate,    // the date field: month, day and year, nine characters ("Jan 31 86")
  kMoney,   // the numeric field of an amount: "-", digits, "." and two of cents
  kYesNo,   // one character, "Y" or "N"
};

// What an edit gave: the key that ended it (Enter, Last Menu or one of
// `end_keys`), the text (with Last Menu the text as it was), and for a number
// or money field the value (money in whole cents; 0 for an empty field).
struct FieldValue {
  std::string key{};
  std::string text{};
  double amount = 0;
};

struct FieldSpec {
  int row = 1, col = 1;
  Kind kind = Kind::kText;
  int width = 10;        // columns of a text, number or money field
  std::string accepted{};  // characters that may be typed; empty: the kind's own
  bool blanks_allowed = true;  // text: Space Bar may erase the field, blanks may be typed
  std::string last_menu{};     // text: the Last Menu key's hint; empty: " Menu"
  // Keys that end the field besides Enter and Last Menu, with what is typed
  // (a date field: only at the month, with the date as it was).
  std::vector<std::string> end_keys{};
  // A reason to refuse what was typed, or nothing. Not asked on Last Menu.
  std::function<std::optional<std::string>(const FieldValue&)> refuse{};
  // Called before each edit of the field, again after a refusal (which
  // clears the status rows): the field's key hints; none: nothing.
  std::function<void(Session& s)> before_edit{};
};

// Edits the field at its place over `current` until it ends with a value the
// kind and `refuse` accept, or with Last Menu.
FieldValue EditField(Session& s, const FieldSpec& spec, std::string_view current);

// The same without checks: one edit, whatever was typed. A money or number
// field's `amount` is 0 when the text is no amount.
FieldValue EditOnce(Session& s, const FieldSpec& spec, std::string_view current);

// The kind's own refusal of a text: money that is no amount (" AMOUNT NOT
// VALID "), a number field with other than digits (" NUMBER NOT VALID ").
std::optional<std::string> KindRefusal(const FieldSpec& spec, std::string_view text);

// The amount of a number or money field's text (money in cents); 0 for an
// empty text, a text that is no amount, and the other kinds.
double AmountOf(const FieldSpec& spec, std::string_view text);

// The text a field shows: a text field left-aligned in `width`, a number or
// money field right-aligned, a date in nine characters, Y/N in one.
std::string Shown(const FieldSpec& spec, std::string_view text);

// An amount as a money field is offered it: "" for zero, else the money
// field without its leading blanks ("-12.50", ".05").
std::string MoneyText(double cents);

// The refusal message: the status rows cleared, `message` in bar colours
// centred on row 24, "(Enter) Continue" on row 25, a beep; waits for Enter or
// Last Menu, then clears the status rows.
void Refuse(Session& s, std::string_view message);

}  // namespace tw::forms
