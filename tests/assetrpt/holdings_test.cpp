// assetrpt tests: current value, holding period and appreciation of a security.
#include <gtest/gtest.h>

#include "assetrpt/holdings.h"

namespace tw::assetrpt {
namespace {

// Day numbers (1 January 1980 is day 1), worked out by hand: 1980..1983
// hold 1461 days, January to June 1984 another 182.
constexpr int kJune22_1984 = 1461 + 182 - 9 + 1;  // 1635
constexpr int kJuly1_1984 = 1461 + 182 + 1;       // 1644
constexpr int kDec1_1984 = kJuly1_1984 + 153;      // 1797
constexpr int kDec31_1984 = kDec1_1984 + 30;       // 1827
constexpr ReportPeriod kDecember1984 = {kDec1_1984, kDec31_1984};
constexpr int kNoDate = 0;

Holding Stock(double balance, int valued) {
  Holding h;
  h.price = 12.5;
  h.quantity = 100;
  h.cost = 100000;
  h.balance = balance;
  h.acquired = kJuly1_1984;
  h.valued = valued;
  return h;
}

TEST(Holdings, CurrentValueAndItsMark) {
  struct Case {
    const char* what;
    Holding h;
    double value;
    std::string_view mark;
  };
  Holding zero_rates = Stock(120000, kDec1_1984 + 10);
  zero_rates.price = 0;
  zero_rates.quantity = 0;
  const Case cases[] = {
      {"balance equals P x Q", Stock(125000, kNoDate), 125000, ""},
      {"valued in the month", Stock(120000, kDec1_1984 + 10), 125000, kMarkPriceTimesQuantity},
      {"no valuation date", Stock(120000, kNoDate), 120000, kMarkBalance},
      {"valued after the month", Stock(120000, kDec31_1984 + 1), 120000, kMarkBalance},
      {"valued before the month", Stock(120000, kDec1_1984 - 40), 125000, kMarkPriceTimesQuantity},
      {"price and quantity zero", zero_rates, 120000, kMarkBalance},
      {"less than half a cent off", Stock(125000.4, kNoDate), 125000.4, ""},
  };
  for (const Case& c : cases) {
    const Valuation v = Value(c.h, kDecember1984);
    EXPECT_DOUBLE_EQ(v.value, c.value) << c.what;
    EXPECT_EQ(v.mark, c.mark) << c.what;
  }
}

TEST(Holdings, HoldingPeriodLimit) {
  struct Case {
    int acquired;
    int valued;
    int days;
    bool long_term;
  };
  const Case cases[] = {
      {kJuly1_1984, kDec1_1984 + 28, 181, false},  // valued 29 December
      {kJuly1_1984, kDec1_1984 + 29, 182, true},   // valued 30 December: exactly the limit
      {kJuly1_1984, kNoDate, 183, true},      // the report date ends the holding
      {kJuly1_1984, kDec1_1984 - 1, 183, true},    // valued in November: the report date
      {kJune22_1984, kDec31_1984, 192, false},     // not after 22 June: 365 days
      {kDec31_1984 - 365, kDec31_1984, 365, true},
      {kNoDate, kNoDate, kDec31_1984, true},  // no acquisition date: day 0
  };
  for (const Case& c : cases) {
    Holding h = Stock(125000, c.valued);
    h.acquired = c.acquired;
    const Valuation v = Value(h, kDecember1984);
    EXPECT_EQ(v.days_held, c.days) << c.acquired;
    EXPECT_EQ(v.long_term, c.long_term) << c.acquired;
  }
}

TEST(Holdings, Appreciation) {
  // 1,000.00 grown to 1,210.00 in two years: 10% a year.
  EXPECT_NEAR(*Appreciation(121000, 100000, 2), 10.0, 1e-9);
  // Halved in one year: -50%.
  EXPECT_NEAR(*Appreciation(50000, 100000, 1), -50.0, 1e-9);
  EXPECT_EQ(*Appreciation(121000, 0, 2), 0.0);
  EXPECT_EQ(*Appreciation(0, 100000, 2), 0.0);
  EXPECT_EQ(*Appreciation(121000, 100000, 0), 0.0);
  // A value below zero against a positive cost has no yearly rate, and
  // neither has a gain too steep for a double.
  EXPECT_FALSE(Appreciation(-5000, 100000, 1).has_value());
  EXPECT_FALSE(Appreciation(1e12, 1, 0.0027378508).has_value());
  // A security held 0 days: the years are zero.
  Holding h = Stock(125000, kDec31_1984);
  h.acquired = kDec31_1984;
  EXPECT_EQ(*Value(h, kDecember1984).appreciation, 0.0);
}

}  // namespace
}  // namespace tw::assetrpt
