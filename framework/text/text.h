// Tallywick framework: small text routines every layer uses.
// Trimming, the case rule of the system (only "a".."z" change; code page
// 437 letters stay as they are) and the three-character number fields of
// layout strings, menu item lists and item counts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tw::text {

inline constexpr std::string_view kBlank = " ";
// Blanks and zero bytes: stored text fields may be padded with either.
inline constexpr std::string_view kBlankOrNul = std::string_view(" \0", 2);

// `text` without the trailing characters of `pad`.
std::string TrimRight(std::string_view text, std::string_view pad = kBlank);
// The same as a view into `text`, for a caller that only reads it.
std::string_view TrimRightView(std::string_view text, std::string_view pad = kBlank);
// `text` without leading and trailing blanks.
std::string Trim(std::string_view text);

// The bytes that move the print head, end a line or a page, ring the bell,
// end a DOS text file or start a printer sequence (NUL, BEL..CR, Ctrl-Z,
// ESC, DEL) become blanks: what a report line shows of outside text can
// neither move a line nor command a printer.
std::string BlankControls(std::string_view text);
// The same in place, for a buffer used again line after line.
void BlankControlsIn(std::string& text);
// Whether `text` holds a byte BlankControls would blank.
bool HasControls(std::string_view text);

// "a".."z" become "A".."Z"; every other byte is kept.
std::string Upper(std::string_view text);

// A number right-aligned in a field of `width` characters; a longer number
// keeps all its digits.
std::string RightAligned(long n, int width);
// The same in a three-character field.
std::string Number3(long n);
// The three-character field `pos` (1-based) of `fields`: its value, 0 for an
// all-blank field, nullopt when the field is short or holds anything but
// blanks and digits.
std::optional<int> Number3At(std::string_view fields, int pos);

}  // namespace tw::text
