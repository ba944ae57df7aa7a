// payees: fields that choose from a list of names.
#include "payees/choice.h"

#include <algorithm>

#include "framework/forms/field.h"
#include "framework/screen/basic.h"
#include "framework/screen/chooser.h"
#include "framework/text/text.h"

namespace tw::payees {

// Maps between names and the values they stand for, and builds form fields that are filled from
// such a list. Names and values are parallel vectors matched by index, so both must have the same
// length. ChooserField ties a field to a closure that turns typed text into a full name, and the
// form's owner later passes that name to ValueOf to get the value back.
std::optional<int> NameList::ValueOf(std::string_view text) const {
  const std::string t = text::TrimRight(text);
  for (size_t i = 0; i < names.size(); ++i)
    if (!t.empty() && text::TrimRight(names[i]) == t) return values[i];
  return std::nullopt;
}

std::string NameList::NameOf(int value) const {
  for (size_t i = 0; i < names.size(); ++i)
    if (values[i] == value) return text::TrimRight(names[i]);
  return {};
}

namespace {

forms::Chooser NameChooser(const NameList& list, const forms::FieldSpec& field, std::string caption, int caption_col,
                           std::string not_found) {
  // The list and the field are captured by copy, so the chooser stays valid after the caller's
  // arguments are gone.
  return [=](Session& s, const std::string& key, std::string_view typed) -> std::optional<std::string> {
    if (key == s.state.EnterKey.key) {
      const std::string wanted = text::Upper(text::Trim(typed));
      if (wanted.empty()) return std::string();
      // Case is ignored and list order decides: with Food before Fuel, f gives Food and fu gives
      // Fuel.
      for (const std::string& name : list.names)
        if (text::Upper(name).starts_with(wanted)) return text::TrimRight(name);
      forms::Refuse(s, not_found);
      return std::nullopt;
    }
    screen::IndexChooserTexts texts;
    texts.row = field.row;
    texts.prompt_column = caption_col;
    texts.prompt = caption;
    texts.field_column = field.col;
    texts.not_found = not_found;
    screen::IndexFieldOptions options;
    // Positions count from 1, so a field holding the third name opens the chooser at 3.
    for (size_t i = 0; i < list.names.size(); ++i)
      if (text::TrimRight(list.names[i]) == text::TrimRight(typed)) options.initial = static_cast<int>(i) + 1;
    const screen::IndexChoice c = screen::ChooseInIndex(s, list.names, texts, options);
    // The chooser's field is 26 columns: what lies past a narrower field goes.
    screen::Normal(s);
    if (field.width < 26) screen::PrintAt(s, field.row, field.col + field.width, std::string(static_cast<size_t>(26 - field.width), ' '));
    // Position 0 means no choice; testing it first keeps the index below from wrapping.
    if (c.position == 0) return std::nullopt;
    return text::TrimRight(list.names[static_cast<size_t>(c.position - 1)]);
  };
}

}  // namespace

forms::FormField ChooserField(Session& s, const NameList& list, int row, int col, std::string caption, int caption_col,
                              std::string not_found, int width) {
  forms::FormField f;
  f.field = {.row = row, .col = col, .kind = forms::Kind::kText, .width = width};
  f.caption = caption;
  f.caption_col = caption_col;
  f.chooser = NameChooser(list, f.field, caption, caption_col, std::move(not_found));
  f.chooser_keys = {s.state.LeftKey.key, s.state.RightKey.key};
  return f;
}

}  // namespace tw::payees
