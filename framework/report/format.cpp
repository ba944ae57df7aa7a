// Tallywick framework: amount formatting shared by every report.
#include "framework/report/format.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <cmath>
#include <cstdint>

namespace tw::report {

namespace {

std::string PadLeft(std::string text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// Whole cents of an amount, halves away from zero; anything below half a cent
// is zero (so -0.3 never shows a minus sign).
int64_t WholeCents(double cents) {
  if (!std::isfinite(cents) || IsZero(cents)) return 0;
  return static_cast<int64_t>(std::llround(cents));
}

// Digits of a whole number with a comma between every group of three.
std::string Grouped(uint64_t value) {
  std::string digits = std::to_string(value);
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// How many commas the comma rule puts into a field of this dollar value
// (it knows two at most).
int CommasFor(uint64_t dollars) {
  if (dollars < 1000) return 0;
  if (dollars < 1000000) return 1;
  return 2;
}

}  // namespace

bool IsZero(double cents) { return std::fabs(cents) < 0.5; }

double RoundDollars(double cents) {
  if (cents > 0) return std::trunc((cents + 50) / 100) * 100;
  return std::trunc((cents - 50) / 100) * 100;
}

namespace {

// The money field of `whole` cents, `width` places for the dollars:
// written from the right into blanks, two digits of cents, the point, the
// dollar digits and the sign for as far as the width goes (the rightmost
// characters stay). Every report line has amounts, so no piece of one is
// a string of its own, and the field is the one string returned.
std::string MoneyField(int64_t whole, size_t width) {
  std::string out(width + 3, ' ');
  uint64_t rest = whole < 0 ? static_cast<uint64_t>(-whole) : static_cast<uint64_t>(whole);
  out[width + 2] = static_cast<char>('0' + rest % 10);
  rest /= 10;
  out[width + 1] = static_cast<char>('0' + rest % 10);
  rest /= 10;
  out[width] = '.';
  size_t at = width;
  for (; rest > 0 && at > 0; rest /= 10) out[--at] = static_cast<char>('0' + rest % 10);
  if (whole < 0 && at > 0) out[--at] = '-';
  return out;
}

size_t FieldWidth(int n) { return static_cast<size_t>(n > 0 ? n : 0); }

}  // namespace

std::string Money(double cents, int n) {
  if (!std::isfinite(cents)) return std::string(FieldWidth(n) + 3, '*');
  return MoneyField(WholeCents(cents), FieldWidth(n));
}

namespace {

// The comma rule on a money field in place (the field keeps its length):
// one comma before the last six characters, the first character dropped;
// two commas before the last six and the last ten, the first two dropped.
// A field too short for two commas stays as it is.
void PutCommas(std::string& field, int commas) {
  const size_t len = field.size();
  char* f = field.data();
  if (commas == 1) {
    std::copy(f + 1, f + len - 6, f);
    f[len - 7] = ',';
  } else if (commas >= 2 && len >= 11) {
    std::copy(f + 2, f + len - 9, f);
    f[len - 11] = ',';
    std::copy(f + len - 9, f + len - 6, f + len - 10);
    f[len - 7] = ',';
  }
}

}  // namespace

std::string Commas(std::string_view field) {
  const size_t len = field.size();
  if (len < 6 || field[len - 3] != '.') return std::string(field);
  // The absolute dollar value as it reads back from the field.
  uint64_t dollars = 0;
  for (size_t i = 0; i + 3 < len; ++i)
    if (field[i] >= '0' && field[i] <= '9') dollars = dollars * 10 + static_cast<uint64_t>(field[i] - '0');
  std::string out(field);
  PutCommas(out, CommasFor(dollars));
  return out;
}

std::string MoneyWide(double cents, int n) {
  const std::string field = Money(cents, n);
  if (!std::isfinite(cents)) return "  " + field;
  return Commas("  " + field);
}

std::string MoneyCommas(double cents, int n) {
  if (!std::isfinite(cents)) return Money(cents, n);
  const int64_t whole = WholeCents(cents);
  std::string field = MoneyField(whole, FieldWidth(n));
  const double dollars = std::fabs(static_cast<double>(whole)) / 100;
  if (dollars >= 1e9) return field;  // the comma rule knows two commas only
  const int needed = CommasFor(static_cast<uint64_t>(dollars));
  // Commas go only where leading blanks make room for them.
  for (int i = 0; i < needed; ++i)
    if (static_cast<size_t>(i) >= field.size() || field[static_cast<size_t>(i)] != ' ') return field;
  PutCommas(field, needed);
  return field;
}

std::string WholeDollars(double cents, int width) {
  const size_t w = static_cast<size_t>(width > 0 ? width : 0);
  const std::string stars(w, '*');
  if (!std::isfinite(cents)) return stars;
  if (std::fabs(cents) < 50) return PadLeft("0", w);
  const double rounded = RoundDollars(cents);
  if (rounded <= -1e9) return stars;  // -10,000,000.00 or less never fits
  if (std::fabs(rounded) >= 1e17) return stars;
  const int64_t dollars = static_cast<int64_t>(std::llround(rounded / 100));
  const uint64_t magnitude = dollars < 0 ? static_cast<uint64_t>(-dollars) : static_cast<uint64_t>(dollars);
  std::string text = width >= 10 ? Grouped(magnitude) : std::to_string(magnitude);
  if (dollars < 0) text = "-" + text;
  if (text.size() > w) return stars;
  return PadLeft(text, w);
}

std::string Percent(double part, double whole, std::string_view zero_whole, std::string_view overflow) {
  if (IsZero(whole)) return std::string(zero_whole);
  const double q = RoundDollars(part / whole * 100000) / 10;
  if (!std::isfinite(q) || std::fabs(q) >= 1e15) return std::string(overflow);
  const std::string field = Money(q, 4).substr(0, 6);
  if (field[0] != ' ') return std::string(overflow);
  return field;
}

std::string Figure(double value) {
  constexpr size_t kWidth = 7;
  if (!std::isfinite(value)) return std::string(kWidth, '*');
  for (int decimals = 3; decimals >= 0; --decimals) {
    // to_chars writes the C locale's point whatever LC_NUMERIC says.
    char buf[400];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (ec != std::errc()) break;
    std::string text(buf, end);
    if (text.find('.') != std::string::npos) {
      while (text.back() == '0') text.pop_back();
      if (text.back() == '.') text.pop_back();
    }
    // No leading zero before the point, as in the money fields.
    if (text.rfind("0.", 0) == 0) text.erase(0, 1);
    if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
    if (text == "-0" || text.empty()) text = std::string(1, '0');
    if (text.size() <= kWidth) return PadLeft(text, kWidth);
  }
  return std::string(kWidth, '*');
}

std::string Decimals2(double value) {
  constexpr size_t kWidth = 7;
  const double hundredths = std::round(value * 100);  // halves away from zero
  if (!std::isfinite(hundredths) || std::fabs(hundredths) >= 1e7) return std::string(kWidth, '*');
  const int64_t whole = static_cast<int64_t>(hundredths);
  const uint64_t magnitude = whole < 0 ? static_cast<uint64_t>(-whole) : static_cast<uint64_t>(whole);
  std::string text = whole < 0 ? "-" : "";
  if (magnitude >= 100) text += std::to_string(magnitude / 100);
  text += '.';
  text += static_cast<char>('0' + magnitude / 10 % 10);
  text += static_cast<char>('0' + magnitude % 10);
  return text.size() <= kWidth ? PadLeft(text, kWidth) : std::string(kWidth, '*');
}

std::optional<double> ParseMoney(std::string_view typed, int max_dollars) {
  std::string_view t = typed;
  const bool negative = !t.empty() && t.front() == '-';
  if (negative) t.remove_prefix(1);
  const size_t point = t.find('.');
  const std::string_view dollars = t.substr(0, point);
  const std::string_view cents = point == std::string_view::npos ? std::string_view() : t.substr(point + 1);
  auto digits = [](std::string_view d) { return d.find_first_not_of("0123456789") == std::string_view::npos; };
  if (dollars.empty() && cents.empty()) return std::nullopt;
  if (!digits(dollars) || !digits(cents) || cents.size() > 2) return std::nullopt;
  if (dollars.size() > static_cast<size_t>(std::max(0, max_dollars))) return std::nullopt;
  double value = 0;
  for (char c : dollars) value = value * 10 + (c - '0');
  value *= 100;
  if (!cents.empty()) value += (cents[0] - '0') * 10 + (cents.size() > 1 ? cents[1] - '0' : 0);
  return negative ? -value : value;
}

}  // namespace tw::report
