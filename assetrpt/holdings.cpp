// Tallywick assetrpt: what a security is worth at the report date.
#include "assetrpt/holdings.h"

#include <cmath>

#include "framework/dates/day_numbers.h"
#include "framework/report/format.h"

namespace tw::assetrpt {

double PriceTimesQuantity(double price, double quantity) { return std::round(price * quantity * 100); }

std::optional<double> Appreciation(double value, double cost, double years) {
  if (report::IsZero(value) || report::IsZero(cost) || years == 0) return 0.0;
  const double ratio = value / cost;
  // A value and a cost of opposite signs have no yearly rate.
  if (!(ratio > 0)) return std::nullopt;
  const double rate = (std::pow(ratio, 1 / years) - 1) * 100;
  if (!std::isfinite(rate)) return std::nullopt;
  return rate;
}

Valuation Value(const Holding& h, const ReportPeriod& period) {
  Valuation v;
  const double pxq = PriceTimesQuantity(h.price, h.quantity);
  if (std::fabs(pxq - h.balance) < 0.5) {
    v.value = h.balance;
  } else if (h.valued == 0 || h.valued > period.last_day || (h.price == 0 && h.quantity == 0)) {
    v.value = h.balance;
    v.mark = kMarkBalance;
  } else {
    v.value = pxq;
    v.mark = kMarkPriceTimesQuantity;
  }
  const bool valued_in_month = h.valued >= period.first_day && h.valued <= period.last_day && h.valued != 0;
  v.end_day = valued_in_month ? h.valued : period.last_day;
  v.days_held = v.end_day - h.acquired;
  // Here a holding of exactly the limit is long-term.
  v.long_term = v.days_held >= dates::HoldingPeriodLimit(h.acquired);
  v.appreciation = Appreciation(v.value, h.cost, v.days_held * kYearsPerDay);
  return v;
}

}  // namespace tw::assetrpt
