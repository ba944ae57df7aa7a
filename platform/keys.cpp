// Tallywick platform layer: DOS key strings.
#include "platform/keys.h"

#include <array>
#include <cctype>

namespace tw::platform {

namespace {
// Scan codes of the letter keys on the PC keyboard, A..Z.
constexpr std::array<int, 26> kLetterScan = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                             49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
}  // namespace

// Gives 0 for anything but an ASCII letter; both cases work because the letter is raised first.
// The cast to unsigned char matters: toupper is undefined for a negative char.
int AltScanCode(char letter) {
  const int c = std::toupper(static_cast<unsigned char>(letter));
  if (c < 'A' || c > 'Z') return 0;
  return kLetterScan[static_cast<size_t>(c - 'A')];
}

// A zero code becomes an empty key rather than a NUL followed by another NUL, so callers can test
// for no key with empty().
Key AltKey(char letter) {
  const int code = AltScanCode(letter);
  return code ? ExtendedKey(code) : Key{};
}

std::string KeyName(std::string_view key) {
  if (key.empty()) return "{}";
  if (IsExtended(key)) {
    // Read as unsigned, since F11 and F12 (133, 134) would be negative in a signed char and miss
    // their cases.
    const int s = static_cast<unsigned char>(key[1]);
    // Scan code 68 gives 68 - 59 + 1, so {F10}.
    if (s >= scan::kF1 && s <= scan::kF1 + 9) return "{F" + std::to_string(s - scan::kF1 + 1) + "}";
    switch (s) {
      case scan::kF11: return "{F11}";
      case scan::kF12: return "{F12}";
      case scan::kHome: return "{Home}";
      case scan::kUp: return "{Up}";
      case scan::kPgUp: return "{PgUp}";
      case scan::kLeft: return "{Left}";
      case scan::kRight: return "{Right}";
      case scan::kEnd: return "{End}";
      case scan::kDown: return "{Down}";
      case scan::kPgDn: return "{PgDn}";
      case scan::kIns: return "{Ins}";
      case scan::kDel: return "{Del}";
      default: break;
    }
    // Reverse search of the letter table: 16 is found at Q and gives {Alt-Q}.
    for (char c = 'A'; c <= 'Z'; ++c)
      if (AltScanCode(c) == s) return std::string("{Alt-") + c + "}";
    return "{Scan" + std::to_string(s) + "}";
  }
  if (key.size() == 1) {
    switch (key[0]) {
      case kEnter: return "{Enter}";
      case kEscape: return "{Esc}";
      case kBackspace: return "{Bksp}";
      case kTab: return "{Tab}";
      case ' ': return "{Space}";
      // Doubled, so a typed brace differs from the start of a named key.
      case '{': return "{{";
      default: return std::string(key);
    }
  }
  return std::string(key);
}

}  // namespace tw::platform
