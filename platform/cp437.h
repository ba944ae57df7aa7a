// Tallywick platform layer: code page 437.
// Text is held as code-page-437 bytes everywhere inside the system; only the
// terminal backend and the screen dump turn it into Unicode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tw::platform {

// The Unicode character a code-page-437 byte shows on a PC screen. Bytes
// 1..31 and 127 are the screen glyphs (smileys, arrows, triangles), not
// control characters; byte 0 shows as a blank.
char32_t Cp437ToUnicode(uint8_t byte);

// The code-page-437 byte for a Unicode character, or '?' when it has none.
uint8_t UnicodeToCp437(char32_t ch);

std::string Cp437ToUtf8(std::string_view bytes);
std::string Utf8ToCp437(std::string_view utf8);

// Appends the UTF-8 form of one character.
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace tw::platform
