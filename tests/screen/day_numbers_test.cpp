// Day numbers: hand-counted days from 1 January 1980 (day 1), the holding
// periods they measure, and packed words that hold no date.
#include <gtest/gtest.h>

#include <tuple>

#include "framework/dates/day_numbers.h"
#include "tests/support/table_case.h"

namespace tw::dates {
namespace {

using test::ExpectCases;
using Date = std::tuple<int, int, int>;

TEST(DayNumbers, CalendarDates) {
  // Counted by hand: whole years 1980.. then the day of the year.
  const test::TestCase<Date, int> cases[] = {
      {{1980, 1, 1}, 1},
      {{1980, 3, 1}, 31 + 29 + 1},
      {{1980, 12, 31}, 366},
      {{1981, 1, 1}, 367},
      {{1981, 3, 1}, 366 + 31 + 28 + 1},
      {{1984, 6, 22}, 366 + 365 + 365 + 365 + 31 + 29 + 31 + 30 + 31 + 22},  // 1635
      {{2000, 3, 1}, 20 * 365 + 5 + 31 + 29 + 1},                           // leap years 80..96 before
      {{2043, 12, 31}, 64 * 365 + 16},                                       // 80..2040: 16 leap years
  };
  ExpectCases(cases, [](int y, int m, int d) { return DayNumber(y, m, d); });
}

TEST(DayNumbers, DaysHeldBetweenDates) {
  // From the first date to the second.
  const test::TestCase<std::tuple<Date, Date>, int> cases[] = {
      {{{1984, 7, 1}, {1985, 2, 1}}, 215},   // Jul 31 Aug 31 Sep 30 Oct 31 Nov 30 Dec 31 Jan 31
      {{{1984, 6, 1}, {1985, 2, 1}}, 245},   // + June's 30
      {{{1984, 7, 1}, {1984, 12, 29}}, 181},
      {{{1984, 7, 1}, {1984, 12, 30}}, 182},
      {{{1983, 2, 28}, {1983, 3, 1}}, 1},
      {{{1984, 2, 28}, {1984, 3, 1}}, 2},
      {{{1999, 12, 31}, {2000, 12, 31}}, 366},
  };
  const auto day = [](const Date& d) { return DayNumber(std::get<0>(d), std::get<1>(d), std::get<2>(d)); };
  ExpectCases(cases, [&](const Date& from, const Date& to) { return day(to) - day(from); });
}

TEST(DayNumbers, LastDayOfAMonth) {
  EXPECT_EQ(LastDayNumber(1984, 2), DayNumber(1984, 2, 29));
  EXPECT_EQ(LastDayNumber(1985, 2), DayNumber(1985, 2, 28));
  EXPECT_EQ(LastDayNumber(1984, 12), 366 + 365 + 365 + 365 + 366);
  EXPECT_EQ(LastDayNumber(1986, 6), DayNumber(1986, 6, 30));
}

TEST(DayNumbers, PackedWords) {
  const test::TestCase<int, int> cases[] = {
      {1 + 7 * 32 + 4 * 512, 366 + 365 + 365 + 365 + 183},  // Jul  1 84
      {31 + 1 * 32 + 6 * 512, DayNumber(1986, 1, 31)},
      {0, 0},                                               // no date
      {5 + 0 * 32 + 6 * 512, 0},                            // month 0
      {5 + 13 * 32 + 6 * 512, 0},                           // month 13
      {0 + 3 * 32 + 6 * 512, 0},                            // day 0
  };
  ExpectCases(cases, [](int word) { return DayNumber(static_cast<Int>(word)); });
}

TEST(DayNumbers, HoldingPeriodLimitTurnsAfterTheTwentySecondOfJune1984) {
  EXPECT_EQ(HoldingPeriodLimit(DayNumber(1984, 6, 22)), 365);
  EXPECT_EQ(HoldingPeriodLimit(DayNumber(1984, 6, 23)), 182);
  EXPECT_EQ(HoldingPeriodLimit(DayNumber(1984, 6, 1)), 365);
  EXPECT_EQ(HoldingPeriodLimit(DayNumber(1984, 7, 1)), 182);
  EXPECT_EQ(HoldingPeriodLimit(0), 365);  // no acquisition date
}

}  // namespace
}  // namespace tw::dates
