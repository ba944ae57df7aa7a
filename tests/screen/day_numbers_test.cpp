// Day numbers: hand-counted days from 1 January 1980 (day 1), the holding
// periods they measure, and packed words that hold no date.
#include <gtest/gtest.h>

#include "framework/dates/day_numbers.h"

namespace tw::dates {
namespace {

TEST(DayNumbers, CalendarDates) {
  struct Case {
    int year, month, day;
    int expected;  // counted by hand: whole years 1980.. then the day of the year
  } cases[] = {
      {1980, 1, 1, 1},
      {1980, 3, 1, 31 + 29 + 1},
      {1980, 12, 31, 366},
      {1981, 1, 1, 367},
      {1981, 3, 1, 366 + 31 + 28 + 1},
      {1984, 6, 22, 366 + 365 + 365 + 365 + 31 + 29 + 31 + 30 + 31 + 22},  // 1635
      {2000, 3, 1, 20 * 365 + 5 + 31 + 29 + 1},                           // leap years 80..96 before
      {2043, 12, 31, 64 * 365 + 16},                                       // 80..2040: 16 leap years
  };
  for (const auto& c : cases)
    EXPECT_EQ(DayNumber(c.year, c.month, c.day), c.expected) << c.year << "-" << c.month << "-" << c.day;
}

TEST(DayNumbers, DaysHeldBetweenDates) {
  struct Case {
    int y1, m1, d1, y2, m2, d2;
    int days;
  } cases[] = {
      {1984, 7, 1, 1985, 2, 1, 215},   // Jul 31 Aug 31 Sep 30 Oct 31 Nov 30 Dec 31 Jan 31
      {1984, 6, 1, 1985, 2, 1, 245},   // + June's 30
      {1984, 7, 1, 1984, 12, 29, 181},
      {1984, 7, 1, 1984, 12, 30, 182},
      {1983, 2, 28, 1983, 3, 1, 1},
      {1984, 2, 28, 1984, 3, 1, 2},
      {1999, 12, 31, 2000, 12, 31, 366},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DayNumber(c.y2, c.m2, c.d2) - DayNumber(c.y1, c.m1, c.d1), c.days)
        << c.y1 << "-" << c.m1 << "-" << c.d1 << " to " << c.y2 << "-" << c.m2 << "-" << c.d2;
}

TEST(DayNumbers, LastDayOfAMonth) {
  EXPECT_EQ(LastDayNumber(1984, 2), DayNumber(1984, 2, 29));
  EXPECT_EQ(LastDayNumber(1985, 2), DayNumber(1985, 2, 28));
  EXPECT_EQ(LastDayNumber(1984, 12), 366 + 365 + 365 + 365 + 366);
  EXPECT_EQ(LastDayNumber(1986, 6), DayNumber(1986, 6, 30));
}

TEST(DayNumbers, PackedWords) {
  struct Case {
    int word;
    int expected;
  } cases[] = {
      {1 + 7 * 32 + 4 * 512, 366 + 365 + 365 + 365 + 183},  // Jul  1 84
      {31 + 1 * 32 + 6 * 512, DayNumber(1986, 1, 31)},
      {0, 0},                                               // no date
      {5 + 0 * 32 + 6 * 512, 0},                            // month 0
      {5 + 13 * 32 + 6 * 512, 0},                           // month 13
      {0 + 3 * 32 + 6 * 512, 0},                            // day 0
  };
  for (const auto& c : cases) EXPECT_EQ(DayNumber(static_cast<Int>(c.word)), c.expected) << "word " << c.word;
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
