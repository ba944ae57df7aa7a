// Tallywick framework: keyboard input, prompts and entry fields.
#include "framework/screen/input.h"

#include <algorithm>

#include "framework/calendar/calendar.h"
#include "framework/screen/basic.h"
#include "framework/screen/help.h"
#include "framework/screen/menu.h"
#include "platform/platform.h"

namespace tw::screen {

namespace {

// An empty key never matches, so the list may hold command keys without a setting.
bool OneOf(const std::string& key, std::span<const std::string> keys) {
  return !key.empty() && std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A month prefix that begins one of the twelve names of the data year.
bool BeginsMonthName(const SharedState& b, std::string_view prefix) {
  // The comparison is case-sensitive, so the prefix must already have gone through MonthCase.
  for (int m = 1; m <= 12; ++m)
    if (dates::MonthName(b.MonthNames, m).starts_with(prefix)) return true;
  return false;
}

}  // namespace

// Puts cursor and colours back after something drew elsewhere.
class CursorKeeper {
 public:
  // Records the state at construction, so it must be created before anything is drawn. The
  // destructor puts the state back at the end of the block.
  explicit CursorKeeper(Session& s)
      : s_(s), row_(s.screen().Row()), col_(s.screen().Col()), visible_(s.screen().CursorVisible()),
        attr_(s.screen().Attribute()) {}
  ~CursorKeeper() {
    platform::TextScreen& t = s_.screen();
    // Splits the attribute byte into the numbers SetColor takes: the low four bits are the
    // foreground, the top bit adds 16 to it, and the three bits between are the background. For
    // example 0x9E gives 14 + 16 = 30 on 1.
    t.SetColor((attr_ & 0x0F) + ((attr_ & 0x80) ? 16 : 0), (attr_ >> 4) & 0x07);
    t.Locate(row_, col_);
    t.SetCursorShape(visible_, 0, s_.state.CursorStopLine);
  }
  CursorKeeper(const CursorKeeper&) = delete;
  CursorKeeper& operator=(const CursorKeeper&) = delete;

 private:
  Session& s_;
  int row_, col_;
  bool visible_;
  uint8_t attr_;
};

// The expert-mode and Help keys are dealt with here and are not returned, so prompts built on this
// need not know them. In both cases the keeper's block ends before the next wait, and the prompt
// finds its cursor and colours as it left them.
std::string GetCommandKey(Session& s) {
  for (;;) {
    const std::string key = GetKey(s);
    if (Is(key, s.state.ExpertModeKey)) {
      CursorKeeper keep(s);
      ToggleExpertMode(s);
      ShowModeWord(s);
      continue;
    }
    if (Is(key, s.state.HelpKey)) {
      CursorKeeper keep(s);
      // Shows the topic the screen last offered. With a topic below 2 nothing is shown and the key
      // is simply used up.
      ShowHelp(s, s.help_topic);
      continue;
    }
    return key;
  }
}

std::string ChooseOne(Session& s, int row, int col, std::string_view allowed) { return ChooseOne(s, row, col, allowed, {}); }

// Last Menu and the end keys are tested before `allowed` and come back just as pressed. A
// character is tried as typed first and in upper case second: with "YN" a typed "y" returns "Y",
// while a lower-case letter listed in `allowed` returns as itself. Other keys beep and the wait
// goes on.
std::string ChooseOne(Session& s, int row, int col, std::string_view allowed, std::span<const std::string> end_keys) {
  FlushBeforePrompt(s);
  for (;;) {
    Locate(s, row, col);
    CursorOn(s);
    const std::string key = GetCommandKey(s);
    if (Is(key, s.state.LastMenuKey) || OneOf(key, end_keys)) {
      CursorOff(s);
      return key;
    }
    if (key.size() == 1) {
      const char c = UpperCase(key[0]);
      if (allowed.find(key[0]) != std::string_view::npos) {
        CursorOff(s);
        return key;
      }
      if (allowed.find(c) != std::string_view::npos) {
        CursorOff(s);
        return std::string(1, c);
      }
    }
    Beep(s);
  }
}

// Returns "Y", "N" or the Last Menu key, so the caller has three answers to handle.
std::string AskYesNo(Session& s, int row, int col) { return ChooseOne(s, row, col, "YN"); }

// Takes the length and the accepted characters from the session's FieldLength and EntryChars,
// which must therefore be set for this field before the call.
LineEditResult LineEdit(Session& s, int row, int col, std::string_view current, bool blanks_allowed,
                        std::span<const std::string> accept_keys) {
  return LineEdit(s, row, col, current,
                  LineEditOptions{static_cast<int>(s.state.FieldLength), s.state.EntryChars, blanks_allowed, accept_keys});
}

// The first key decides what happens to the current value: Space erases it and ends the field when
// blanks are allowed, the delete key opens it for editing, and an accepted character replaces it.
// After that, characters are added and deleted at the end only.
LineEditResult LineEdit(Session& s, int row, int col, std::string_view current, const LineEditOptions& options) {
  const SharedState& b = s.state;
  const size_t length = static_cast<size_t>(std::max<int>(0, options.length));
  // An empty set of accepted characters means the session's EntryChars.
  const std::string chars(options.accepted.empty() ? std::string_view(b.EntryChars) : options.accepted);
  const bool blanks_allowed = options.blanks_allowed;
  const std::span<const std::string> accept_keys = options.accept_keys;
  std::string value(current);

  auto show = [&](const std::string& v) {
    std::string t = v;
    if (t.size() < length) t.resize(length, ' ');
    Normal(s);
    PrintAt(s, row, col, t);
  };
  auto erase_hint = [&] {
    if (blanks_allowed) ShowKeyAt(s, 24, 31, "Space Bar", " Erase");
  };
  auto accepted = [&](char c) {
    if (c == ' ' && !blanks_allowed) return false;
    // Tests the character as typed, before it is turned into upper case, so the set must contain
    // the lower-case letters if they are to be typed.
    return chars.find(c) != std::string::npos;
  };

  show(value);
  ClearStatusRows(s);
  ShowKeyAt(s, 24, 1, b.LastMenuKey.label, options.last_menu);
  ShowKeyAt(s, 25, 1, b.EnterKey.label, " Accept");
  if (value.size() > 1) ShowKeyAt(s, 25, 31, b.DeletePrevKey.label, " Edit");
  if (!value.empty()) erase_hint();
  Locate(s, row, col);
  FlushBeforePrompt(s);

  bool first = true;         // nothing typed yet: the first key decides
  bool from_start = false;   // the value is being typed from the first position
  for (;;) {
    CursorOn(s);
    const std::string key = GetCommandKey(s);
    if (Is(key, b.LastMenuKey)) {
      CursorOff(s);
      // Returns the value the field began with; whatever was typed is dropped.
      return {std::string(current), key};
    }
    if (Is(key, b.EnterKey) || OneOf(key, accept_keys)) {
      while (!value.empty() && value.back() == ' ') value.pop_back();
      CursorOff(s);
      return {value, key};
    }
    if (key.size() != 1) continue;  // function and cursor keys are never typed
    const char c = key[0];

    if (first) {
      if (c == ' ' && blanks_allowed) {
        CursorOff(s);
        // Reported as Enter, so the caller sees an empty value that was accepted. Once typing has
        // begun, Space is an ordinary character.
        return {std::string(), b.EnterKey.key};
      }
      // `from_start` stays false in this mode, so deleting the whole value does not bring back the
      // first-key rules.
      if (Is(key, b.DeletePrevKey)) {  // edit mode: work on the value as it is
        Normal(s);
        PrintAt(s, 24, 31, std::string(49, ' '));
        PrintAt(s, 25, 31, std::string(49, ' '));
        first = false;
        Locate(s, row, col + static_cast<int>(value.size()));
        continue;
      }
      // Must come before the value is cleared: a refused key leaves the old value in place and the
      // next key still counts as the first.
      if (!accepted(c)) {
        Beep(s);
        continue;
      }
      // There is no `continue` in this branch: the character that replaced the value is added by
      // the code at the end of the loop.
      value.clear();
      show(value);
      Normal(s);
      PrintAt(s, 24, 31, std::string(49, ' '));
      first = false;
      from_start = true;
    } else if (Is(key, b.DeletePrevKey)) {
      if (value.empty()) {
        Beep(s);
        continue;
      }
      value.pop_back();
      Normal(s);
      // The extra blank wipes the character just removed from the screen.
      PrintAt(s, row, col, value + " ");
      Locate(s, row, col + static_cast<int>(value.size()));
      // Space can again end the field here. Enter now returns an empty value, because the old one
      // was dropped with the first typed character.
      if (value.empty() && from_start) {  // back to an untouched, empty field
        erase_hint();
        first = true;
        Locate(s, row, col);
      }
      continue;
    }

    if (value.size() >= length || !accepted(c)) {
      Beep(s);
      continue;
    }
    value += UpperCase(c);
    Normal(s);
    // Draws only the new character: the third one, for example, goes to column `col` + 2.
    PrintAt(s, row, col + static_cast<int>(value.size()) - 1, value.substr(value.size() - 1));
  }
}

// A right-justified field. `typed` starts empty and replaces `current` as a whole; while it is
// empty, ending the field returns `current`. Only the characters and the width are checked, not
// the number they form.
FieldResult NumberEdit(Session& s, int row, int col, int length, std::string_view current, std::string_view allowed,
                       std::span<const std::string> end_keys, std::span<const std::string> accept_keys) {
  const SharedState& b = s.state;
  const std::string chars(allowed.empty() ? std::string_view(b.Digits) : allowed);
  const size_t width = static_cast<size_t>(std::max(1, length));
  auto show = [&](std::string_view text) {
    // Cut to the width first, so that the subtraction below cannot go under zero. With a width of
    // 5, "123" becomes two blanks and "123".
    std::string t(text.substr(0, width));
    t.insert(0, width - t.size(), ' ');
    Normal(s);
    PrintAt(s, row, col, t);
  };
  std::string typed;
  show(current);
  FlushBeforePrompt(s);
  for (;;) {
    Locate(s, row, col + static_cast<int>(width));
    CursorOn(s);
    const std::string key = GetCommandKey(s);
    if (Is(key, b.EnterKey) || Is(key, b.LastMenuKey) || OneOf(key, accept_keys)) {
      CursorOff(s);
      // Last Menu returns the typed text as well, unlike in LineEdit, so the caller has to look at
      // the key before it uses the value.
      return {typed.empty() ? std::string(current) : typed, key};
    }
    // The end keys work only while nothing is typed. After that they are treated like other keys,
    // so one that is also an allowed character is added to the number.
    if (typed.empty() && !key.empty() && std::find(end_keys.begin(), end_keys.end(), key) != end_keys.end()) {
      CursorOff(s);
      return {std::string(current), key};
    }
    if (Is(key, b.DeletePrevKey)) {
      if (typed.empty()) {
        Beep(s);
        continue;
      }
      typed.pop_back();
      show(typed);
      continue;
    }
    if (key.size() != 1 || chars.find(key[0]) == std::string::npos || typed.size() >= width) {
      Beep(s);
      continue;
    }
    typed += key[0];
    show(typed);
  }
}

void ShowDeleteHint(Session& s, bool shown) {
  Normal(s);
  // The text after the label is 26 characters long and the brackets take 2, so the 33 blanks cover
  // the hint for a label of up to 5 characters.
  if (shown) ShowKeyAt(s, 25, 24, s.state.DeletePrevKey.label, " Delete Previous Character");
  else PrintAt(s, 25, 24, std::string(33, ' '));
}

void EchoChar(Session& s, FixedField& f, char c) {
  Normal(s);
  PrintAt(s, f.row, f.col + f.p() - 1, std::string(1, c));
  // The first character replaces the old value still on view. Two blanks wipe the rest of it,
  // which is enough for a field of up to three characters.
  if (f.p() == 1) Print(s, "  ");
  f.text += c;
  ShowDeleteHint(s, f.p() > 1);
  Locate(s, f.row, f.col + f.p() - 1);
  CursorOn(s);
}

// Draws the remaining text again with one blank behind it. The old value is not brought back, even
// when nothing is left.
void EraseChar(Session& s, FixedField& f) {
  if (f.text.empty()) return;
  f.text.pop_back();
  Normal(s);
  PrintAt(s, f.row, f.col, f.text + " ");
  ShowDeleteHint(s, f.p() > 1);
  Locate(s, f.row, f.col + f.p() - 1);
}

// The loop shared by the short fields. `on_key` sees each key first and may end the field, beep or
// restart it; otherwise the delete key is handled, and then `accept` decides on single characters.
// Each restart begins with empty text and shows `rules.shown` again.
FieldResult EchoEdit(Session& s, const EchoRules& rules) {
  const SharedState& b = s.state;
  for (;;) {  // (re)start of the field
    FixedField f{rules.row, rules.col, {}};
    Normal(s);
    PrintAt(s, rules.row, rules.col, rules.shown);
    ShowDeleteHint(s, false);
    Locate(s, rules.row, rules.col);
    FlushBeforePrompt(s);
    bool restart = false;
    while (!restart) {
      CursorOn(s);
      const std::string key = GetCommandKey(s);
      const EchoStep step = rules.on_key ? rules.on_key(f, key) : EchoStep{};
      if (step.kind == EchoStep::kEnd) {
        CursorOff(s);
        return {step.value, step.key};
      }
      if (step.kind == EchoStep::kBeep || step.kind == EchoStep::kBeepRestart) {
        Beep(s);
        restart = step.kind == EchoStep::kBeepRestart;
        continue;
      }
      if (Is(key, b.DeletePrevKey)) {
        if (f.text.empty()) {
          Click(s);
          restart = rules.restart_on_delete;
        } else {
          EraseChar(s, f);
        }
        continue;
      }
      if (key.size() == 1 && rules.accept) {
        // The character echoed is the one `accept` returns, which may differ from the key, as with
        // the letter case of month names.
        if (const std::optional<char> c = rules.accept(f, key[0])) {
          EchoChar(s, f, *c);
          continue;
        }
      }
      Beep(s);
    }
  }
}

FieldResult MonthNameField(Session& s, int row, int col, std::string_view current, std::span<const std::string> end_keys) {
  const SharedState& b = s.state;
  std::string old(current);
  old.resize(3, ' ');
  EchoRules rules{row, col, old, true, {}, {}};
  rules.on_key = [&](const FixedField& f, const std::string& key) -> EchoStep {
    if (Is(key, b.LastMenuKey) || OneOf(key, end_keys)) return {EchoStep::kEnd, old, key};
    // After three letters Space acts like Enter, and it is also reported as Enter's key.
    const bool blank_ends = key == " " && f.text.size() == 3;
    if (Is(key, b.EnterKey) || blank_ends) {
      // One or two letters are not a month: they are dropped, and the old name is shown and
      // returned.
      if (f.text.size() < 3) {
        Normal(s);
        PrintAt(s, row, col, old);
      }
      return {EchoStep::kEnd, f.text.size() == 3 ? f.text : old, b.EnterKey.key};
    }
    return {};
  };
  rules.accept = [&](const FixedField& f, char c) -> std::optional<char> {
    if (!IsLetter(c) || f.text.size() >= 3) return std::nullopt;
    // Each letter is tested together with those before it, so the text is at all times the
    // beginning of a month name. With "January" among the names, "j" echoes as "J" and a following
    // "A" as "a".
    const std::string typed = MonthCase(f.text + c);
    if (!BeginsMonthName(b, typed)) return std::nullopt;
    return typed.back();
  };
  return EchoEdit(s, rules);
}

FieldResult TwoDigitField(Session& s, int row, int col, std::string_view current) {
  const SharedState& b = s.state;
  std::string old(current);
  old.resize(2, ' ');
  EchoRules rules{row, col, old, false, {}, {}};
  rules.on_key = [&](const FixedField& f, const std::string& key) -> EchoStep {
    if (Is(key, b.LastMenuKey)) return {EchoStep::kEnd, old, key};
    if (!Is(key, b.EnterKey)) return {};
    // A single digit is refused, so the fifth has to be typed as "05". With no digit typed, Enter
    // keeps the old value, padded to two characters.
    if (f.text.size() == 1) return {EchoStep::kBeep, {}, {}};
    if (f.text.empty()) {
      Normal(s);
      PrintAt(s, row, col, old);
    }
    return {EchoStep::kEnd, f.text.empty() ? old : f.text, key};
  };
  rules.accept = [&](const FixedField& f, char c) -> std::optional<char> {
    if (b.Digits.find(c) == std::string::npos || f.text.size() >= 2) return std::nullopt;
    return c;
  };
  return EchoEdit(s, rules);
}

// Only the plain letters a to z change; accented letters and other characters pass through.
char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
char LowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

std::string MonthCase(std::string_view typed) {
  std::string out(typed);
  for (size_t i = 0; i < out.size(); ++i) out[i] = i == 0 ? UpperCase(out[i]) : LowerCase(out[i]);
  return out;
}

// Only lowers letters, so it expects upper-case text such as LineEdit returns. The first character
// and those that follow a character of WordBreaks stay as they are: with a blank among the breaks,
// "CITY BANK" becomes "City Bank". Characters after the 26th are left alone.
std::string TitleCase(const Session& s, std::string_view text) {
  std::string out(text);
  const size_t last = std::min<size_t>(out.size(), 26);
  for (size_t i = 1; i < last; ++i) {
    if (s.state.WordBreaks.find(out[i - 1]) != std::string::npos) continue;
    out[i] = LowerCase(out[i]);
  }
  return out;
}

}  // namespace tw::screen
