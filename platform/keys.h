// Tallywick platform layer: DOS key strings.
// A key is what a DOS keyboard read returned: one character, or a NUL followed
// by the scan code of a function or cursor key. Terminal input is turned into
// these strings at the edge; everything above compares against them.
#pragma once

#include <string>
#include <string_view>

namespace tw::platform {

using Key = std::string;

// An extended key: NUL + scan code.
inline Key ExtendedKey(int scan) { return Key{'\0', static_cast<char>(scan)}; }
inline bool IsExtended(std::string_view key) { return key.size() == 2 && key[0] == '\0'; }

namespace scan {
inline constexpr int kF1 = 59;  // F1..F10 are 59..68
inline constexpr int kF11 = 133;
inline constexpr int kF12 = 134;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPgUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPgDn = 81;
inline constexpr int kIns = 82;
inline constexpr int kDel = 83;
}  // namespace scan

inline Key FunctionKey(int n) {  // n = 1..12
  return ExtendedKey(n <= 10 ? scan::kF1 + n - 1 : scan::kF11 + n - 11);
}

// Alt+letter gives the letter's keyboard scan code (Alt-Q 16 .. Alt-M 50).
int AltScanCode(char letter);  // 0 when the character is not a letter
Key AltKey(char letter);

inline constexpr char kEnter = '\r';
inline constexpr char kBackspace = '\b';
inline constexpr char kTab = '\t';
inline constexpr char kEscape = 27;

// Human-readable name of a key in the script notation ("{F1}", "a", "{Enter}").
std::string KeyName(std::string_view key);

}  // namespace tw::platform
