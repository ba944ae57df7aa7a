// Tallywick framework: an amount written out in words.
#include "framework/report/amount_words.h"

#include <array>
#include <cmath>
#include <string_view>

namespace tw::report {

namespace {

// Spells an amount of cents as dollars in words and cents in digits. AmountInWords refuses what it
// cannot spell, cuts the dollars into groups of three digits, and has Hundreds write each group
// that is not zero, followed by its scale word. Append puts the blanks between words.
constexpr std::array<std::string_view, 20> kUnits = {
    "Zero",    "One",     "Two",       "Three",    "Four",     "Five",    "Six",
    "Seven",   "Eight",   "Nine",      "Ten",      "Eleven",   "Twelve",  "Thirteen",
    "Fourteen", "Fifteen", "Sixteen",  "Seventeen", "Eighteen", "Nineteen"};
// The first two places are never read: Hundreds takes numbers below 20 from kUnits.
constexpr std::array<std::string_view, 10> kTens = {"",      "",      "Twenty",  "Thirty", "Forty",
                                                    "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};
// Groups of three digits, from the lowest.
constexpr std::array<std::string_view, 4> kScales = {"", "Thousand", "Million", "Billion"};

void Append(std::string& out, std::string_view word) {
  if (!out.empty()) out += ' ';
  out += word;
}

// 1..999 in words.
void Hundreds(std::string& out, long n) {
  if (n >= 100) {
    Append(out, kUnits[static_cast<size_t>(n / 100)]);
    Append(out, "Hundred");
    n %= 100;
  }
  // Without this, 300 would end in "Zero".
  if (n == 0) return;
  if (n < 20) {
    Append(out, kUnits[static_cast<size_t>(n)]);
    return;
  }
  std::string tens(kTens[static_cast<size_t>(n / 10)]);
  if (n % 10 != 0) tens += "-" + std::string(kUnits[static_cast<size_t>(n % 10)]);
  Append(out, tens);
}

}  // namespace

std::optional<std::string> AmountInWords(double cents) {
  // Written as !(cents >= 0) so that NaN is refused too. The upper limit keeps the cast to long in
  // range.
  if (!(cents >= 0) || cents > kLargestAmount || std::floor(cents) != cents) return std::nullopt;
  const long whole = static_cast<long>(cents);
  long dollars = whole / 100;
  const long rest = whole % 100;

  std::string words;
  if (dollars == 0) {
    words = kUnits[0];
  } else {
    // The groups from the highest down; a group of zeros says nothing.
    std::array<long, kScales.size()> groups{};
    // 1234567 dollars become the groups 567, 234, 1, 0. The largest amount, 21474836 dollars,
    // needs three of the four.
    for (size_t g = 0; g < groups.size(); ++g) {
      groups[g] = dollars % 1000;
      dollars /= 1000;
    }
    for (size_t g = groups.size(); g-- > 0;) {
      if (groups[g] == 0) continue;
      Hundreds(words, groups[g]);
      if (!kScales[g].empty()) Append(words, kScales[g]);
    }
  }
  // Two digits even below ten: 5 cents give "05/100".
  const char tens_digit = static_cast<char>('0' + rest / 10);
  const char unit_digit = static_cast<char>('0' + rest % 10);
  words += " and ";
  words += tens_digit;
  words += unit_digit;
  words += "/100";
  return words;
}

}  // namespace tw::report
