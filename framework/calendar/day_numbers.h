// Tallywick framework: dates as day numbers, for holding periods and the
// windows of a data year.
// Day 1 is 1 January 1980; 0 stands for no date. Every year has 365 days and
// one more after February in a year divisible by four (the calendar of the
// years a packed date reaches). Pure functions; the day number of a packed
// word is framework/dates/day_numbers.h (it takes the file layer's codec).
#pragma once

#include <array>
#include <cstddef>


namespace tw::dates {

inline constexpr int kFirstDayYear = 1980;

// Day number of a calendar date of 1980 or later. A day beyond the end of
// its month runs on into the next (Feb 30 is Mar 1 or 2); month 1..12.
constexpr int DayNumber(int year, int month, int day) {
  constexpr std::array<int, 12> kBefore = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const int years = year - kFirstDayYear;
  const int leap_days_before = (years + 3) / 4;  // 1980, 1984, ... before this year
  const int m = month < 1 ? 1 : (month > 12 ? 12 : month);
  const int leap_today = (year % 4 == 0 && m > 2) ? 1 : 0;
  return 365 * years + leap_days_before + kBefore[static_cast<size_t>(m - 1)] + leap_today + day;
}

// The day number of the last day of a calendar month.
constexpr int LastDayNumber(int year, int month) {
  return month >= 12 ? DayNumber(year + 1, 1, 1) - 1 : DayNumber(year, month + 1, 1) - 1;
}

// Holding-period limit in days: 182 for a holding acquired after 22 June
// 1984, 365 for one acquired earlier or on that day (or with no date, day 0).
inline constexpr int kShortLimitFrom = DayNumber(1984, 6, 22);
constexpr int HoldingPeriodLimit(int acquired_day) { return acquired_day > kShortLimitFrom ? 182 : 365; }

}  // namespace tw::dates
