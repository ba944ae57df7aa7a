// Tallywick framework: amount formatting shared by every report.
// Amounts are whole cents held in doubles. These are the only routines that
// turn an amount into report text; modules never format money themselves.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tw::report {

// An amount counts as zero when its absolute value is below half a cent.
bool IsZero(double cents);

// Whole-dollar rounding: halves away from zero. The result is in cents, a
// multiple of 100.
double RoundDollars(double cents);

// The money field of width n: n + 3 characters, a dollar part of n characters
// (right-aligned, "-" in front of a negative amount, no digits below one
// dollar, only the last n characters when longer), ".", two digits of cents.
// Money(-5, 9) is "        -.05".
std::string Money(double cents, int n);

// Thousands commas put into a money field: below 1,000.00 unchanged; below
// 1,000,000.00 one comma before the last six characters and the first
// character dropped; otherwise commas before the last six and last ten
// characters and the first two dropped. The field keeps its length.
std::string Commas(std::string_view field);

// A money field of width n with commas where they fit without losing a
// character; for the 12-character field (n = 9) that is exactly when the
// amount lies strictly between -1,000,000.00 and 10,000,000.00.
std::string MoneyCommas(double cents, int n = 9);

// The money field of width n with room for two commas in front: n + 5
// characters, the commas always in their places ("##,###,###.##" for
// n = 8). MoneyWide(123456, 8) is "     1,234.56".
std::string MoneyWide(double cents, int n);

// Whole-dollar field of the statements, width 8 or 9 (no commas) or 10 or 11
// (with commas): "0" right-aligned below 50 cents, asterisks when the
// rounded value is -10,000,000.00 or less or does not fit the width.
std::string WholeDollars(double cents, int width);

// Percentage field (6 characters, one decimal) of part / whole. A zero whole
// gives `zero_whole`; a result that does not fit gives `overflow`.
inline constexpr std::string_view kPercentZeroWhole = "    .0";
inline constexpr std::string_view kPercentOverflow = "****.*";
inline constexpr std::string_view kPercentIncomeAnalysis = " ***.*";  // both cases there
std::string Percent(double part, double whole, std::string_view zero_whole = kPercentZeroWhole,
                    std::string_view overflow = kPercentOverflow);

// Figure format of rates, prices and quantities: at most three decimals, no
// trailing zeros or point, right-justified in 7 characters; fewer decimals
// when it would be longer, "*******" when even the whole number does not fit.
// The point is ".", whatever the locale of the process.
std::string Figure(double value);

// A quantity aligned on its point: two decimals (halves away from zero),
// no digit before the point below 1 as in the money fields, right-justified
// in 7 characters; "*******" when it does not fit. 10.5 is "  10.50".
std::string Decimals2(double value);

// An amount as the user types it: an optional "-", dollars, and optionally
// "." with at most two digits of cents ("-12.5" is -1,250 cents, ".05" is
// 5). Empty when the text is anything else or the dollars exceed `max_dollars`
// digits.
std::optional<double> ParseMoney(std::string_view typed, int max_dollars = 8);

}  // namespace tw::report
