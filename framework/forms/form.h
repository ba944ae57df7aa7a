// Tallywick framework: the entry form.
// A set-up screen is a table of fields, their checks and one writer call:
//
//   std::vector<forms::FormField> fields(3);
//   fields[0].field = {.row = 8, .col = 30, .kind = forms::Kind::kNumber, .width = 3};
//   fields[0].caption = "Account number:";
//   fields[0].validate = [](const forms::Form& f, std::string_view t) -> std::optional<std::string> {
//     if (t.empty()) return " ENTER THE ACCOUNT NUMBER ";
//     return std::nullopt;
//   };
//   fields[0].chooser = [&](Session& s, const std::string& key, std::string_view typed) { ... };
//   fields[0].chooser_keys = {s.state.UpKey.key};  // the scan keys that open the chooser
//   ... fields[1], fields[2] ...
//   forms::Form form(s, std::move(fields));
//   form.Draw();
//   if (form.Run() == forms::Reaction::kSave) change::... (form.Text(0), form.Amount(2) ...);
//
// Run edits the current field (EditOnce) and hands its end key to
// HandleKey, which looks the key up in the key table and answers with a
// Reaction. The default table (DefaultKeys): Enter next field (at the last
// field: back to the first), Last Menu back one field (at the first: leave),
// Page Down save. Help shows the help of the field's `help_topic` (the
// command-key reader does that while a field waits). A chooser field's
// `chooser` is called on its `chooser_keys` and on Enter; what it answers
// becomes the field's text and the form goes on as for Enter.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/forms/field.h"
#include "framework/state/session.h"

namespace tw::forms {

class Form;

// What one key did to the form: nothing (the same field is edited again,
// after a refusal too), the next or previous field is current, the form is
// to be saved (every field passed its check), or left without saving.
enum class Reaction { kStay, kNext, kBack, kSave, kLeave };

enum class Action { kNext, kBack, kSave, kLeave };
struct KeyAction {
  std::string key;
  Action action;
};

// A chooser plugged into a field: called with the key that opened it and
// the text typed; answers the chosen text, or nothing to stay in the field
// (with what was typed).
using Chooser = std::function<std::optional<std::string>(Session& s, const std::string& key, std::string_view typed)>;

struct FormField {
  FieldSpec field{};      // place, kind, width, characters (end keys are the form's)
  std::string caption{};  // printed at the field's row
  int caption_col = 0;    // 0: the caption ends one blank before the field
  std::string initial{};  // the text the field starts with
  // A reason to refuse the field's text (checked on leaving it forward and
  // for every field on save), or nothing.
  std::function<std::optional<std::string>(const Form& form, std::string_view text)> validate{};
  Chooser chooser{};                      // none: a plain field
  std::vector<std::string> chooser_keys{};  // keys that call the chooser
  int help_topic = 0;                     // 0: the session's topic stays
  // Called by Run before each edit of the field (its hints on the status
  // rows, say); none: nothing.
  std::function<void(Session& s)> before_edit{};
};

class Form {
 public:
  // An empty key table means DefaultKeys(s).
  Form(Session& s, std::vector<FormField> fields, std::vector<KeyAction> keys = {});

  static std::vector<KeyAction> DefaultKeys(const Session& s);

  // Captions and the text of every field.
  void Draw() const;
  void DrawField(size_t i) const;

  // Edits fields from the current one until the form is saved or left;
  // returns kSave or kLeave.
  Reaction Run();
  // The current field's edit ended with `key` and `typed`: the reaction.
  Reaction HandleKey(const std::string& key, std::string_view typed);

  size_t Current() const { return current_; }
  void SetCurrent(size_t i) { current_ = i < fields_.size() ? i : current_; }
  size_t Size() const { return fields_.size(); }
  const std::string& Text(size_t i) const { return texts_.at(i); }
  double Amount(size_t i) const;
  void SetText(size_t i, std::string_view text);
  const FormField& Field(size_t i) const { return fields_.at(i); }

 private:
  std::optional<std::string> Check(size_t i, std::string_view text) const;
  std::optional<Action> ActionOf(const std::string& key) const;
  Reaction Next(std::string_view typed);
  Reaction Save(std::string_view typed);

  Session& s_;
  std::vector<FormField> fields_;
  std::vector<KeyAction> keys_;
  std::vector<std::string> texts_;
  size_t current_ = 0;
};

}  // namespace tw::forms
