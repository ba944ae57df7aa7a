// Tallywick framework: the entry form.
#include "framework/forms/form.h"

#include <algorithm>
#include <utility>

#include "framework/screen/basic.h"

namespace tw::forms {

// texts_ runs parallel to fields_, one text for each index, and the other methods rely on that.
// The table needs at least one field, because Run and HandleKey index fields_ with current_, which
// starts at 0.
Form::Form(Session& s, std::vector<FormField> fields, std::vector<KeyAction> keys)
    : s_(s), fields_(std::move(fields)), keys_(keys.empty() ? DefaultKeys(s) : std::move(keys)) {
  texts_.reserve(fields_.size());
  for (const FormField& f : fields_) texts_.push_back(f.initial);
}

std::vector<KeyAction> Form::DefaultKeys(const Session& s) {
  return {{s.state.EnterKey.key, Action::kNext},
          {s.state.LastMenuKey.key, Action::kBack},
          {s.state.PageDownKey.key, Action::kSave}};
}

void Form::Draw() const {
  for (size_t i = 0; i < fields_.size(); ++i) {
    const FormField& f = fields_[i];
    if (!f.caption.empty()) {
      // With the field at column 30, the 15 characters of "Account number:" start at 30 - 15 - 1 =
      // 14 and end at 28, leaving column 29 blank.
      const int col = f.caption_col > 0 ? f.caption_col : f.field.col - static_cast<int>(f.caption.size()) - 1;
      screen::Normal(s_);
      screen::PrintAt(s_, f.field.row, std::max(1, col), f.caption);
    }
    DrawField(i);
  }
}

void Form::DrawField(size_t i) const {
  const FormField& f = fields_.at(i);
  screen::Normal(s_);
  screen::PrintAt(s_, f.field.row, f.field.col, Shown(f.field, texts_[i]));
}

double Form::Amount(size_t i) const { return AmountOf(fields_.at(i).field, texts_.at(i)); }

// Stores and redraws without any check, so a text set from outside is first tested when the field
// is left forward or the form is saved.
void Form::SetText(size_t i, std::string_view text) {
  texts_.at(i) = std::string(text);
  DrawField(i);
}

std::optional<std::string> Form::Check(size_t i, std::string_view text) const {
  const FormField& f = fields_[i];
  // The kind's check comes first, so `validate` can count on a money text that is empty or parses.
  if (std::optional<std::string> r = KindRefusal(f.field, text)) return r;
  if (f.validate) return f.validate(*this, text);
  return std::nullopt;
}

std::optional<Action> Form::ActionOf(const std::string& key) const {
  if (key.empty()) return std::nullopt;
  const FormField& f = fields_[current_];
  // Looked up before the key table, so a chooser key that also stands in the table opens the
  // chooser while this field is current and keeps its table action elsewhere.
  if (f.chooser && std::find(f.chooser_keys.begin(), f.chooser_keys.end(), key) != f.chooser_keys.end())
    return Action::kNext;  // through the chooser, below
  for (const KeyAction& k : keys_)
    if (k.key == key) return k.action;
  return std::nullopt;
}

Reaction Form::Next(std::string_view typed) {
  SetText(current_, typed);  // kept, refused or not: a check may read the form
  if (std::optional<std::string> reason = Check(current_, texts_[current_])) {
    Refuse(s_, *reason);
    return Reaction::kStay;
  }
  // Moves only after the check has passed; with three fields the order is 0, 1, 2 and then 0
  // again.
  current_ = current_ + 1 < fields_.size() ? current_ + 1 : 0;
  return Reaction::kNext;
}

Reaction Form::Save(std::string_view typed) {
  SetText(current_, typed);
  for (size_t n = 0; n < fields_.size(); ++n) {
    // Visits each field once, the current one first and the rest in table order: with four fields
    // and current_ 2, n = 0, 1, 2, 3 gives i = 2, 0, 1, 3.
    const size_t i = n == 0 ? current_ : n - (n <= current_ ? 1 : 0);  // the current field first
    if (std::optional<std::string> reason = Check(i, texts_[i])) {
      // The refused field becomes current before the message, so Run edits that one next; fields
      // after it in the order are not checked until the next save.
      current_ = i;
      Refuse(s_, *reason);
      return Reaction::kStay;
    }
  }
  return Reaction::kSave;
}

Reaction Form::HandleKey(const std::string& key, std::string_view typed) {
  const std::optional<Action> action = ActionOf(key);
  // A key without an action changes nothing, and `typed` is not stored either.
  if (!action) return Reaction::kStay;
  const FormField& f = fields_[current_];
  switch (*action) {
    case Action::kNext: {
      if (!f.chooser) return Next(typed);
      const std::optional<std::string> chosen = f.chooser(s_, key, typed);
      if (!chosen) {
        // The chooser gave no answer: what was typed is kept unchecked and the same field is
        // edited again.
        SetText(current_, typed);
        return Reaction::kStay;
      }
      // A chosen text goes through the same check as a typed one and can be refused too.
      return Next(*chosen);
    }
    case Action::kBack:
      if (current_ == 0) return Reaction::kLeave;
      // Going back drops `typed`; the stored text is drawn over whatever the editor left on the
      // screen.
      DrawField(current_);  // the field as it was
      --current_;
      return Reaction::kBack;
    case Action::kSave:
      return Save(typed);
    case Action::kLeave:
      return Reaction::kLeave;
  }
  return Reaction::kStay;
}

Reaction Form::Run() {
  for (;;) {
    const FormField& f = fields_[current_];
    FieldSpec spec = f.field;
    // Works on a copy: the form checks through `validate` in HandleKey, and the end keys are
    // rebuilt from the key table, so those set in the field's own spec have no effect here.
    spec.refuse = {};
    spec.end_keys.clear();
    // Enter and Last Menu are left out because the editors end on them anyway.
    for (const KeyAction& k : keys_)
      if (!k.key.empty() && !Is(k.key, s_.state.EnterKey) && !Is(k.key, s_.state.LastMenuKey)) spec.end_keys.push_back(k.key);
    if (f.chooser)
      for (const std::string& k : f.chooser_keys) spec.end_keys.push_back(k);
    const int topic = s_.help_topic;
    if (f.help_topic != 0) s_.help_topic = f.help_topic;
    if (f.before_edit) f.before_edit(s_);
    const FieldValue v = EditOnce(s_, spec, texts_[current_]);
    // Put back before HandleKey, so choosers and refusal messages run under the session's own
    // topic.
    s_.help_topic = topic;
    // With Last Menu the stored text stands in for the typed one, so even a key table that gives
    // that key another action works with the field as it was.
    const std::string typed = Is(v.key, s_.state.LastMenuKey) ? texts_[current_] : v.text;
    const Reaction r = HandleKey(v.key, typed);
    // After kStay, kNext or kBack the loop edits whichever field current_ now names.
    if (r == Reaction::kSave || r == Reaction::kLeave) return r;
  }
}

}  // namespace tw::forms
