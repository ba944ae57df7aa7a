// Tallywick framework: small text routines every layer uses.
#include "framework/text/text.h"

namespace tw::text {

// Trims, upper-cases, pads and parses short strings byte by byte, with no shared state and no
// locale. Trim finds the left edge itself and leaves the right one to TrimRight, while Number3
// writes the three-character field that Number3At reads back.
std::string TrimRight(std::string_view text, std::string_view pad) {
  const size_t end = text.find_last_not_of(pad);
  return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

// The result points into the caller's text and must not outlive it.
std::string_view TrimRightView(std::string_view text, std::string_view pad) {
  const size_t end = text.find_last_not_of(pad);
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

std::string Trim(std::string_view text) {
  const size_t begin = text.find_first_not_of(' ');
  return begin == std::string_view::npos ? std::string() : TrimRight(text.substr(begin));
}

void BlankControlsIn(std::string& text) {
  // Every byte is written back, blank or not: a loop without a branch, which
  // the compiler turns into whole-register steps over a report line.
  for (char& c : text) {
    const auto b = static_cast<unsigned char>(c);
    // The subtraction wraps in eight bits, so one comparison covers 0x07 to 0x0D: 0x0D gives 6 and
    // passes, 0x06 gives 255 and does not.
    const bool control = b == 0x00 || static_cast<unsigned char>(b - 0x07) <= 0x06 || b == 0x1A || b == 0x1B || b == 0x7F;
    c = control ? ' ' : c;
  }
}

std::string BlankControls(std::string_view text) {
  std::string out(text);
  BlankControlsIn(out);
  return out;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

std::string RightAligned(long n, int width) {
  std::string t = std::to_string(n);
  // A negative width counts as 0, since the cast would otherwise make it huge.
  const size_t w = width > 0 ? static_cast<size_t>(width) : 0;
  return t.size() < w ? std::string(w - t.size(), ' ') + t : t;
}

std::string Number3(long n) { return RightAligned(n, 3); }

std::optional<int> Number3At(std::string_view fields, int pos) {
  if (pos < 1) return std::nullopt;
  // Field 2 starts at offset 3 and covers offsets 3 to 5.
  const size_t at = static_cast<size_t>(3 * (pos - 1));
  if (fields.size() < at + 3) return std::nullopt;
  int v = 0;
  for (char c : fields.substr(at, 3)) {
    // Blanks are skipped wherever they stand, so " 12" and "1 2" both give 12.
    if (c == ' ') continue;
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace tw::text
