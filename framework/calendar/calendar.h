// Tallywick framework: the calendar of a data year.
// The twelve months of a data year come from MonthNames (three letters each,
// in data-year order, then the four-digit starting year); the routines here
// name them, place them in their calendar years and count their days. They
// read the shared state block only, so every layer from the file layouts up
// may use them. Dates as words are files::PackDate and files::DateText.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/state/state.h"

namespace tw::dates {

inline constexpr std::string_view kCalendarNames = "JanFebMarAprMayJunJulAugSepOctNovDec";
// The endings of January .. December, six characters each.
inline constexpr std::string_view kEndings =
    "uary  ruary ch    il          e     y     ust   temberober  ember ember ";

// Calendar month 1..12 of a three-letter name, 0 when it is none.
inline int CalendarMonth(std::string_view name) {
  if (name.size() < 3) return 0;
  for (size_t m = 0; m < 12; ++m)
    if (kCalendarNames.substr(3 * m, 3) == name.substr(0, 3)) return static_cast<int>(m) + 1;
  return 0;
}

// The three-letter name of month m (1..12) of the data year.
inline std::string MonthName(std::string_view month_names, int m) {
  const size_t at = static_cast<size_t>(3 * (m - 1));
  if (m < 1 || m > 12 || month_names.size() < at + 3) return "   ";
  return std::string(month_names.substr(at, 3));
}

// Month 1..12 of the data year whose three-letter name is `name`, 0 when
// none.
inline int DataYearMonth(std::string_view month_names, std::string_view name) {
  for (int m = 1; m <= 12; ++m)
    if (MonthName(month_names, m) == name) return m;
  return 0;
}

// 108 characters: nine per month in data-year order, the three-letter name
// followed by its ending. The ending table is rotated to the data year's
// first month; a name that is a calendar name takes its own ending.
inline std::string BuildFullMonthNames(std::string_view month_names) {
  const int first = CalendarMonth(month_names);
  std::string out;
  out.reserve(108);
  for (int m = 1; m <= 12; ++m) {
    const std::string name = MonthName(month_names, m);
    int cal = CalendarMonth(name);
    if (cal == 0) cal = ((first == 0 ? 1 : first) + m - 2) % 12 + 1;
    out += name;
    out += kEndings.substr(static_cast<size_t>(6 * (cal - 1)), 6);
  }
  return out;
}

// The nine-character full name of month m (1..12) of the data year.
inline std::string FullMonthName(std::string_view month_names, int m) {
  if (m < 1 || m > 12) return std::string(9, ' ');
  return BuildFullMonthNames(month_names).substr(static_cast<size_t>(9 * (m - 1)), 9);
}

// Today's date as "Mar 15 88" written out for report headings: "March 15,
// 1988". Two-digit years from 80 are the 1900s, the others the 2000s (packed
// dates reach 2043). Empty when the text does not start with a month name.
inline std::string LongDate(std::string_view today) {
  std::string t(today);
  t.resize(9, ' ');
  const int cal = CalendarMonth(t.substr(0, 3));
  if (cal == 0) return {};
  std::string full = FullMonthName(kCalendarNames, cal);
  while (!full.empty() && full.back() == ' ') full.pop_back();
  auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : 0; };
  const int yy = digit(t[7]) * 10 + digit(t[8]);
  const int year = yy >= 80 ? 1900 + yy : 2000 + yy;
  return full + " " + t.substr(4, 2) + ", " + std::to_string(year);
}

namespace detail {
inline bool AllDigits(std::string_view t) {
  return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
}
// A number as typed: leading blanks, then digits up to the first other
// character.
inline int TwoDigits(std::string_view t) {
  int v = 0;
  bool any = false;
  for (char c : t) {
    if (c == ' ' && !any) continue;
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
    any = true;
  }
  return v;
}
}  // namespace detail

// The year the data year starts in: the four digits after the twelve names
// of MonthNames. Start-up makes them sound; a block without them takes the
// year of TodayDate, or 1980 when that has none either.
inline int StartYear(const SharedState& state) {
  const std::string_view names = state.MonthNames;
  if (names.size() >= 40 && detail::AllDigits(names.substr(36, 4))) return std::stoi(std::string(names.substr(36, 4)));
  const std::string_view today = state.TodayDate;
  if (today.size() >= 9 && detail::AllDigits(today.substr(7, 2))) {
    const int yy = std::stoi(std::string(today.substr(7, 2)));
    return yy >= 80 ? 1900 + yy : 2000 + yy;
  }
  return 1980;
}

// The year month m (1..12) of the data year falls in: the starting year, or
// the next one for the months after December. A month whose name is not a
// calendar name goes by its place: past December when the first month's
// calendar number + m - 1 passes 12.
inline int YearOf(const SharedState& state, int m) {
  const std::string_view names = state.MonthNames;
  const int year = StartYear(state);
  const int first = CalendarMonth(MonthName(names, 1));
  const int cal = CalendarMonth(MonthName(names, m));
  if (first > 0 && cal > 0) return cal < first ? year + 1 : year;
  return first > 0 && first + m - 1 > 12 ? year + 1 : year;
}

// "MM-DD-YYYY" as a nine-character date; empty when the clock reads
// 01-01-1980 (not set) or the text is not a date.
inline std::string ClockDate(std::string_view mmddyyyy) {
  if (mmddyyyy.size() < 10 || mmddyyyy.substr(0, 10) == "01-01-1980") return {};
  const int month = detail::TwoDigits(mmddyyyy.substr(0, 2));
  if (month < 1 || month > 12) return {};
  std::string out(kCalendarNames.substr(static_cast<size_t>(3 * (month - 1)), 3));
  out += ' ';
  out += mmddyyyy[3] == '0' ? ' ' : mmddyyyy[3];
  out += mmddyyyy[4];
  out += ' ';
  out += mmddyyyy.substr(8, 2);
  return out;
}

// Days of month m (1..12) of the data year, from DaysInMonth (a calendar
// figure when the table is not filled).
int DaysOf(const SharedState& state, int m);

}  // namespace tw::dates
