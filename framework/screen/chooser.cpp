// Tallywick framework: the type-or-scan chooser over an alphabetical index.
#include "framework/screen/chooser.h"

#include <algorithm>

#include "framework/screen/basic.h"
#include "framework/screen/input.h"
#include "framework/screen/menu.h"
#include "framework/text/text.h"

namespace tw::screen {

std::optional<int> ChooseFromIndex(Session& s, std::span<const std::string> names, const IndexChooserTexts& texts) {
  return ChooseFromIndex(s, names, texts, IndexFieldOptions{});
}

// Clears none_allowed in a copy, so Enter on an empty field beeps instead of ending. Position 0
// becomes nullopt: that is Last Menu and, if the options ask for return_unmatched, also a typed
// name that matched nothing.
std::optional<int> ChooseFromIndex(Session& s, std::span<const std::string> names, const IndexChooserTexts& texts,
                                   const IndexFieldOptions& options) {
  IndexFieldOptions o = options;
  o.none_allowed = false;
  const IndexChoice c = ChooseInIndex(s, names, texts, o);
  if (c.key == s.state.LastMenuKey.key || c.position == 0) return std::nullopt;
  return c.position;
}

// The field is in one of two states: `shown` above 0 means an index entry is on view and `typed`
// is empty, otherwise `typed` holds what was entered so far. Scanning clears `typed` and typing
// clears `shown`; keep the two exclusive, because drawing and Enter both look at `shown` first.
IndexChoice ChooseInIndex(Session& s, std::span<const std::string> names, const IndexChooserTexts& texts,
                          const IndexFieldOptions& options) {
  const SharedState& st = s.state;
  const int n = static_cast<int>(names.size());
  const int row = texts.row, col = texts.field_column;
  // Blanks from the field to column 79, for example 51 of them from column 29. The 26-character
  // field alone would not cover the not-found text, which can run past it.
  const std::string clear(static_cast<size_t>(std::max(0, 80 - col)), ' ');
  auto name_at = [&](int pos) { return names[static_cast<size_t>(pos - 1)]; };
  std::string typed;
  // An initial position outside 1..n starts with an empty field.
  int shown = options.initial >= 1 && options.initial <= n ? options.initial : 0;  // position on view, 0 none

  auto draw_status = [&] {
    ClearStatusRows(s);
    ShowKeyAt(s, 24, 4, st.LeftKey.label, " Scan Left");
    ShowKeyAt(s, 24, 24, st.RightKey.label, " Scan Right");
    ShowKeyAt(s, 25, 4, st.EnterKey.label, texts.accept);
    ShowKeyAt(s, 25, 24, st.LastMenuKey.label, texts.last_menu);
  };
  auto draw_field = [&] {
    std::string field = shown > 0 ? name_at(shown) : typed;
    // Pads short names and cuts long ones, so the bar is the same width for each entry.
    field.resize(26, ' ');
    Normal(s);
    PrintAt(s, row, texts.prompt_column, texts.prompt);
    PrintAt(s, row, col, clear);
    Bar(s);
    PrintAt(s, row, col, field);
    Normal(s);
    if (!options.details.empty() && options.detail_row > 0) {
      const int dcol = std::max(1, options.detail_column);
      // Blanked first, so that a longer detail of the name shown before leaves no remains. The
      // list of details may be shorter than the list of names.
      PrintAt(s, options.detail_row, dcol, std::string(static_cast<size_t>(std::max(0, 80 - dcol)), ' '));
      if (shown > 0 && static_cast<size_t>(shown) <= options.details.size())
        PrintAt(s, options.detail_row, dcol, options.details[static_cast<size_t>(shown - 1)]);
    }
    // On a scanned name the cursor stands at the start, since typing replaces that name; otherwise
    // it stands behind the typed text.
    Locate(s, row, col + static_cast<int>(shown > 0 ? 0 : typed.size()));
  };

  draw_status();
  draw_field();
  FlushBeforePrompt(s);
  for (;;) {
    CursorOn(s);
    const std::string key = GetCommandKey(s);
    CursorOff(s);
    if (key == st.LastMenuKey.key) return {0, key, {}};
    if (n > 0 && (key == st.RightKey.key || key == st.LeftKey.key)) {
      const int from = shown > 0 ? shown : (key == st.RightKey.key ? 0 : 1);
      // Wraps round in 1..n. With n = 5, right from 5 gives 5 % 5 + 1 = 1 and left from 1 gives (1
      // + 3) % 5 + 1 = 5. With nothing shown, right starts at the first entry and left at the
      // last.
      shown = key == st.RightKey.key ? from % n + 1 : (from + n - 2) % n + 1;
      typed.clear();
      draw_field();
      continue;
    }
    const bool accept = std::find(options.accept_keys.begin(), options.accept_keys.end(), key) != options.accept_keys.end();
    if (key == st.EnterKey.key || (accept && !key.empty())) {
      // The position on view is returned without a search, so scanning can pick the second of two
      // equal names, where typing finds the first.
      if (shown > 0) return {shown, key, {}};
      if (typed.empty()) {
        if (options.none_allowed) return {0, key, {}};
        Beep(s);
        continue;
      }
      const std::string wanted = text::Upper(typed);
      for (int pos = 1; pos <= n; ++pos)
        if (text::Upper(name_at(pos)).starts_with(wanted)) return {pos, key, {}};
      if (options.return_unmatched) return {0, key, typed};
      Normal(s);
      PrintAt(s, row, col, clear);
      // The message stays on the row while `typed` is already empty; the next key that redraws the
      // field wipes it.
      PrintAt(s, row, col, typed + texts.not_found);
      Beep(s);
      typed.clear();
      continue;
    }
    if (!st.DeletePrevKey.key.empty() && key == st.DeletePrevKey.key) {
      if (!typed.empty()) typed.pop_back();
      shown = 0;
      draw_field();
      continue;
    }
    if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 && static_cast<unsigned char>(key[0]) < 127) {
      if (shown > 0) {
        shown = 0;
        typed.clear();
      }
      if (typed.size() < 26) typed += UpperCase(key[0]);
      else Click(s);
      draw_field();
      continue;
    }
    // The refusal blanked the status rows, so both parts are drawn again, the field last because
    // it places the cursor.
    KeyNotAvailable(s);
    draw_status();
    draw_field();
  }
}

}  // namespace tw::screen
