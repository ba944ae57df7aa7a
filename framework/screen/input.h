// Tallywick framework: keyboard input, prompts and entry fields.
// Keys are read one at a time; every field is drawn and edited here. The
// cursor is shown while a field waits for a key and hidden when it ends.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "framework/state/session.h"

namespace tw::screen {

// Waits for a key. The Expert Mode key switches expert mode (and redraws
// the corner word), the Help key shows the help of s.help_topic; both wait
// again. Every other key is returned.
std::string GetCommandKey(Session& s);

// Answer to a question already on screen: "Y", "N" or the Last Menu key.
std::string AskYesNo(Session& s, int row, int col);
// One of `allowed` (letters compared in upper case) or the Last Menu key.
std::string ChooseOne(Session& s, int row, int col, std::string_view allowed);
// The same where `end_keys` (Enter, an entry form's keys) also end it and
// are returned as they are.
std::string ChooseOne(Session& s, int row, int col, std::string_view allowed, std::span<const std::string> end_keys);

// The text line editor: the field of s.state.FieldLength characters at
// row/column, pre-filled with `current`. `key` is Enter or Last Menu; with
// Last Menu `value` is `current` unchanged. `accept_keys` (an entry form's
// own keys) end the editor like Enter and are returned as the key.
struct LineEditResult {
  std::string value;
  std::string key;
};
LineEditResult LineEdit(Session& s, int row, int col, std::string_view current, bool blanks_allowed,
                        std::span<const std::string> accept_keys = {});
// The same editor with its own length and characters (`accepted` empty means
// EntryChars); the form above is this with FieldLength and EntryChars.
struct LineEditOptions {
  int length = 0;
  std::string_view accepted;
  bool blanks_allowed = true;
  std::span<const std::string> accept_keys;
  std::string_view last_menu = " Menu";  // the Last Menu key's hint (an entry form: " Last Field")
};
LineEditResult LineEdit(Session& s, int row, int col, std::string_view current, const LineEditOptions& options);

// The right-aligned numeric field of `length` columns; `allowed` empty means
// the shared Digits. With nothing typed `value` is `current`. `end_keys`
// end the field with that key like Enter, but only while nothing is typed;
// `accept_keys` end it like Enter at any time, with what is typed.
struct FieldResult {
  std::string value;
  std::string key;
};
FieldResult NumberEdit(Session& s, int row, int col, int length, std::string_view current,
                       std::string_view allowed = {}, std::span<const std::string> end_keys = {},
                       std::span<const std::string> accept_keys = {});

// A fixed field edited with the echo routines: its place, the typed text and
// the position of the next character (p = typed length + 1).
struct FixedField {
  int row = 1, col = 1;
  std::string text;
  int p() const { return static_cast<int>(text.size()) + 1; }
};
// Prints `c` at the next position (with two blanks after the first
// character), shows the Delete Previous Character hint while something is
// typed, and leaves the cursor at the next position.
void EchoChar(Session& s, FixedField& f, char c);
// Removes the last typed character and reprints the field.
void EraseChar(Session& s, FixedField& f);

// The typed-field loop under every fixed field (month name, two digits, the
// day of a date): `shown` at row/column, the Delete Previous Character hint
// hidden, waiting keys flushed; then each command key goes first to
// `on_key`, which ends the field, refuses the key or passes it on. Delete
// Previous erases the last typed character; with nothing typed it clicks and,
// when `restart_on_delete`, starts the field again from the top. A typed
// character goes to `accept`, which gives the character to echo or nothing
// (a beep). The cursor is hidden when the field ends.
struct EchoStep {
  enum Kind { kPass, kEnd, kBeep, kBeepRestart };
  Kind kind = kPass;
  std::string value, key;  // with kEnd: the field's result
};
struct EchoRules {
  int row = 1, col = 1;
  std::string shown;
  bool restart_on_delete = true;
  std::function<EchoStep(const FixedField&, const std::string& key)> on_key;
  std::function<std::optional<char>(const FixedField&, char c)> accept;
};
FieldResult EchoEdit(Session& s, const EchoRules& rules);
// Row 25, column 24: the Delete Previous Character hint, or 33 blanks.
void ShowDeleteHint(Session& s, bool shown);

// The three-letter month-name field: the typed prefix must begin one of the
// names of MonthNames. Enter with fewer than three letters keeps `current`.
// `end_keys` end the field with that key, like Last Menu.
FieldResult MonthNameField(Session& s, int row, int col, std::string_view current,
                           std::span<const std::string> end_keys = {});
// The two-digit field: Enter after one digit beeps, Enter with nothing
// typed keeps `current`.
FieldResult TwoDigitField(Session& s, int row, int col, std::string_view current);

// Case rules.
char UpperCase(char c);  // "a".."z" become "A".."Z"
char LowerCase(char c);  // "A".."Z" become "a".."z"
// A typed month prefix: first letter upper case, the others lower case.
std::string MonthCase(std::string_view typed);
// Characters 2 to 26: upper-case letters become lower case unless they
// follow one of WordBreaks (CHECKING ACCOUNT -> Checking Account).
std::string TitleCase(const Session& s, std::string_view text);

}  // namespace tw::screen
