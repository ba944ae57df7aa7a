// Tallywick framework: an amount written out in words, as a check shows it.
// "One Thousand Two Hundred Thirty-Four and 56/100": the dollars in words,
// each word capitalised, tens and units joined by "-", then " and ", the
// cents as two digits and "/100". No dollars read "Zero".
#pragma once

#include <optional>
#include <string>

namespace tw::report {

// The largest amount a transaction holds: a 4-byte amount of cents.
inline constexpr double kLargestAmount = 2147483647.0;

// The words of `cents` (whole cents, 0 .. kLargestAmount); empty for a
// negative amount, one that is not whole cents, or one beyond the largest.
std::optional<std::string> AmountInWords(double cents);

}  // namespace tw::report
