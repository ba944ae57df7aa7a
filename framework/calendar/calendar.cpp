/*
 * Counts a data-year month's days from the shared table, else from the calendar month its name
 * gives.
 */
#include "framework/calendar/calendar.h"

namespace tw::dates {

namespace {
constexpr std::array<int, 12> kCalendarDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
}  // namespace

int DaysOf(const SharedState& state, int m) {
  if (m < 1 || m > 12) return 31;
  const int days = state.DaysInMonth[static_cast<size_t>(m - 1)];
  if (days > 0) return days;
  const int cal = CalendarMonth(MonthName(state.MonthNames, m));
  // February falls back to 28 even in a leap year.
  return cal > 0 ? kCalendarDays[static_cast<size_t>(cal - 1)] : 31;
}

}  // namespace tw::dates
