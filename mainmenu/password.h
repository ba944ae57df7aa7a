// Tallywick mainmenu: the fixed-length entry field and the password check.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/state/session.h"
#include "mainmenu/run.h"

namespace tw::mainmenu {

// "________": no password set.
inline constexpr std::string_view kNoPassword = "________";

// The stored (scrambled) form of a password of up to eight characters and
// back, with the per-position offsets of the block. Decoding gives nullopt
// for a record without a password (eight underscores, or a field left blank
// on a damaged record).
std::string ScramblePassword(const SharedState& state, std::string_view password);
std::optional<std::string> DecodePassword(const SharedState& state, std::string_view stored);

// The entry field of the start-up prompts: the password (length 8) and the
// operator ID (26). `previous` is what Enter with nothing typed keeps.
struct FieldEntryResult {
  std::string text;  // padded with "_" to the length
  std::string key;   // Enter, Last Menu (operator ID) or Plain Colours
};
FieldEntryResult FieldEntry(Session& s, Run& run, int row, int col, int length, std::string_view previous);

// Plain colours (the F4 key of the start-up screen): border and background
// black, and the colour flag of the user record 0.
void SetPlainColours(Session& s, Run& run);

// Asks for the password until it is right (only when one is set); the Last
// Menu key ends the run. `redraw` draws the start-up screen again after the
// Plain Colours key.
void PasswordCheck(Session& s, Run& run, const std::function<void()>& redraw);

}  // namespace tw::mainmenu
