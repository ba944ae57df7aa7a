// Tallywick mainmenu: the fixed-length entry field and the password check.
#include "mainmenu/password.h"

#include "framework/files/user_record.h"
#include "framework/screen/basic.h"
#include "framework/screen/input.h"
#include "framework/state/loader.h"

namespace tw::mainmenu {

using namespace screen;

namespace {

// Reads short fixed-length answers on the start-up screen and holds the run until the password
// matches. FieldEntry is the key loop shared with the operator prompt, and the length it is given
// decides which rules apply. PasswordCheck calls it and compares the answer with run.password,
// which StartUp must have decoded beforehand.
constexpr size_t kPasswordLength = 8;
constexpr std::string_view kPasswordPrompt = "      Please enter your password now : ________       ";
constexpr std::string_view kRefused = " was not accepted, press any key to try again.";

// The entered text with its trailing "_" turned into blanks, eight long.
std::string EnteredPassword(std::string text) {
  // With nothing but "_" in the text the search gives npos and everything is erased, so the result
  // is eight blanks; "AB______" becomes "AB" and six blanks.
  const size_t last = text.find_last_not_of('_');
  text.erase(last == std::string::npos ? 0 : last + 1);
  text.resize(kPasswordLength, ' ');
  return text;
}

}  // namespace

std::string ScramblePassword(const SharedState& state, std::string_view password) {
  return files::ScramblePassword(state, password);
}

std::optional<std::string> DecodePassword(const SharedState& state, std::string_view stored) {
  return files::DecodePassword(state, stored);
}

void SetPlainColours(Session& s, Run& run) {
  s.state.BorderColor = 0;
  s.state.BackColor = 0;
  run.user.colour_flag = 0;
  Normal(s);
}

FieldEntryResult FieldEntry(Session& s, Run& run, int row, int col, int length, std::string_view previous) {
  SharedState& b = s.state;
  // A length of up to eight switches on the password rules: no echo, capitals and digits only, and
  // Last Menu leaves the program. The operator prompt passes 26 and gets the other branch each
  // time.
  const bool password = length <= static_cast<int>(kPasswordLength);
  const size_t size = static_cast<size_t>(length);
  std::string typed;
  FlushKeys(s);
  for (;;) {
    Normal(s);
    Locate(s, row, col + static_cast<int>(typed.size()));
    CursorOn(s);
    const std::string key = GetKey(s);
    if (Is(key, b.LastMenuKey)) {
      CursorOff(s);
      if (password) SystemExit(s);
      b.TimeLogOff = 1;
      return {std::string(previous), key};
    }
    // SetPlainColours sets BorderColor to 0, so the key acts here once; pressed again it is tested
    // like an ordinary character.
    if (Is(key, b.PlainColoursKey) && b.BorderColor == 1) {
      CursorOff(s);
      SetPlainColours(s, run);
      return {std::string(previous), key};
    }
    if (Is(key, b.EnterKey)) {
      CursorOff(s);
      if (typed.empty()) return {std::string(previous), key};
      typed.resize(size, '_');
      return {typed, key};
    }
    if (Is(key, b.DeletePrevKey)) {
      if (typed.empty()) {
        Click(s);
        continue;
      }
      typed.pop_back();
      if (!password) PrintAt(s, row, col + static_cast<int>(typed.size()), "_");
      continue;
    }
    char c = key.size() == 1 ? key[0] : ' ';
    // Folds lower case to capitals: 'a' (97) becomes 'A' (65). '[' (91) becomes 59, just past '9'
    // (57), so punctuation cannot turn into a digit.
    if (password && static_cast<unsigned char>(c) > 'Z') c = static_cast<char>(static_cast<unsigned char>(c) - 32);
    const bool accepted = password ? ((c >= 'A' && c <= 'Z') || b.Digits.find(c) != std::string::npos)
                                   : (b.EntryChars.find(c) != std::string::npos ||
                                      b.WordBreaks.find(c) != std::string::npos);
    if (!accepted || typed.size() >= size) {
      Beep(s);
      continue;
    }
    // The first accepted character wipes the previous text from the row, since typing replaces
    // that text and does not edit it.
    if (typed.empty()) PrintAt(s, row, col, std::string(size, '_'));
    typed += c;
    if (!password) PrintAt(s, row, col + static_cast<int>(typed.size()) - 1, std::string(1, c));
  }
}

void PasswordCheck(Session& s, Run& run, const std::function<void()>& redraw) {
  if (!run.password) return;
  for (;;) {
    Normal(s);
    PrintAt(s, 18, 15, kPasswordPrompt);
    ClearStatusRows(s);
    ShowKeyAt(s, 24, 30, s.state.EnterKey.label, " - After Entry");
    // Column 54 is the first "_" of the prompt: it starts at column 15 with 39 characters before
    // the field. Changing the prompt's wording means changing this column.
    const FieldEntryResult r = FieldEntry(s, run, 18, 54, static_cast<int>(kPasswordLength), kNoPassword);
    if (Is(r.key, s.state.PlainColoursKey)) {
      redraw();
      continue;
    }
    // The typed side is eight characters long, so the decoded password must be blank-padded to
    // eight to match.
    if (EnteredPassword(r.text) == *run.password) {
      ClearStatusRows(s);
      return;
    }
    Beep(s);
    Normal(s);
    PrintAt(s, 18, 15, std::string(kNoPassword) + std::string(kRefused));
    FlushKeys(s);
    GetKey(s);
    PrintAt(s, 18, 1, std::string(79, ' '));
  }
}

}  // namespace tw::mainmenu
