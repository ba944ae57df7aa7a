// Tallywick assetrpt: what a security is worth at the report date and how
// it has done. Pure figures over day numbers (days counted from 1 January
// 1980) and cents, so the rules can be checked without a diskette.
#pragma once

#include <optional>
#include <string_view>

namespace tw::assetrpt {

inline constexpr double kYearsPerDay = 0.0027378508;  // 1 / 365.25

inline constexpr std::string_view kMarkBalance = "*Bal";
inline constexpr std::string_view kMarkPriceTimesQuantity = "*PxQ";
inline constexpr std::string_view kShortTerm = "*ST";
inline constexpr std::string_view kLongTerm = "*LT";

// The report month as day numbers: its first and its last day.
struct ReportPeriod {
  int first_day = 0;
  int last_day = 0;  // the report date
};

struct Holding {
  double price = 0;     // detail rate 1 (negated for a liability)
  double quantity = 0;  // detail rate 2 (negated for a liability)
  double cost = 0;      // detail amount 1, cents
  double balance = 0;   // month-end balance of the report month, cents
  int acquired = 0;     // day number of detail word 3; 0 when there is none
  int valued = 0;       // day number of detail word 2; 0 when there is none
};

struct Valuation {
  double value = 0;             // cents
  std::string_view mark;        // "", "*Bal" or "*PxQ"
  int end_day = 0;              // end of the holding
  int days_held = 0;
  bool long_term = false;
  // Appreciation a year, percent; nullopt when it cannot be computed (a
  // value or cost of the other sign, or a result beyond any double).
  std::optional<double> appreciation;
};

// Price times quantity rounded to the cent.
double PriceTimesQuantity(double price, double quantity);

Valuation Value(const Holding& h, const ReportPeriod& period);

// ((value / cost) ^ (1 / years) - 1) x 100; 0 when the value, the cost or
// the years are zero.
std::optional<double> Appreciation(double value, double cost, double years);

}  // namespace tw::assetrpt
