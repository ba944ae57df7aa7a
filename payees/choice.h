// payees: fields that choose from a list of names (actions, accounts,
// frequencies).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/forms/form.h"

namespace tw::payees {

// The names a field chooses from and what they stand for.
struct NameList {
  std::vector<std::string> names;  // 26 characters each
  std::vector<int> values;

  // The value of a name as the field holds it (trimmed); nullopt for none.
  std::optional<int> ValueOf(std::string_view text) const;
  // The name of a value, trimmed; empty for none.
  std::string NameOf(int value) const;
};

// A chooser field of `width` columns at row/col with its caption: Enter
// takes the first name that begins with what was typed (nothing typed: the
// field stays empty; no such name: `not_found`); Scan Left and Scan Right
// open the type-or-scan chooser on the field's row.
forms::FormField ChooserField(Session& s, const NameList& list, int row, int col, std::string caption, int caption_col,
                              std::string not_found, int width = 26);

}  // namespace tw::payees
