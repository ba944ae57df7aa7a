// Tallywick framework: small text routines every layer uses.
#include "framework/text/text.h"

#include <cstdint>
#include <cstring>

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

namespace {

// The bytes blanked: NUL, BEL..CR, Ctrl-Z, ESC, DEL.
bool IsControl(unsigned char b) {
  return b == 0x00 || (b >= 0x07 && b <= 0x0D) || b == 0x1A || b == 0x1B || b == 0x7F;
}

// Whether any byte of the word is below a blank or is DEL: the bytes that
// may be controls. A report line is almost always free of both, so eight of
// its bytes are passed at once (the byte tests of "has a byte less than n"
// and "has a zero byte", exact for the word as a whole).
bool MayHoldControl(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101, kHighBits = 0x8080808080808080;
  const uint64_t below_blank = (word - kOnes * 0x20) & ~word & kHighBits;
  const uint64_t del = word ^ (kOnes * 0x7F);
  const uint64_t is_del = (del - kOnes) & ~del & kHighBits;
  return (below_blank | is_del) != 0;
}

// The position of the first byte to blank, or the size when there is none.
size_t FirstControl(std::string_view text) {
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if (MayHoldControl(word)) break;
  }
  for (; i < text.size(); ++i)
    if (IsControl(static_cast<unsigned char>(text[i]))) return i;
  return text.size();
}

}  // namespace

bool HasControls(std::string_view text) { return FirstControl(text) < text.size(); }

void BlankControlsIn(std::string& text) {
  for (size_t i = FirstControl(text); i < text.size(); ++i)
    if (IsControl(static_cast<unsigned char>(text[i]))) text[i] = ' ';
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
