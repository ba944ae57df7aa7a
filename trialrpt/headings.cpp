// trialrpt: heading lines, captions and line building.
#include "trialrpt/headings.h"

#include <cmath>

#include "framework/dates/dates.h"

namespace tw::trialrpt {

namespace {

constexpr std::string_view kDefaultCaptions =
    " CHECK    CHARGE   DEPOSIT  MEMO     Chg DepCDM CHANGE  Charge Deposit  chg dep";

void Overwrite(std::string& captions, int position, std::string_view text) {
  const size_t at = static_cast<size_t>(position - 1);
  if (captions.size() < at + text.size()) captions.resize(at + text.size(), ' ');
  captions.replace(at, text.size(), text);
}

// What the caption string takes for the account classes.
void Liability(std::string& c) {
  Overwrite(c, 10, " INCREASE DECREASE");
  Overwrite(c, 37, "IncrDecrID");
  Overwrite(c, 56, "IncreaseDecreaseincrdecr");
}
void Other(std::string& c, int number) {
  if ((number >= 102 && number <= 130) || number == 2504) return;
  Overwrite(c, 10, " DECREASE INCREASE");
  Overwrite(c, 37, "DecrIncrDI");
  Overwrite(c, 56, "DecreaseIncreasedecrincr");
}
bool IsLiability(int number) { return number >= 10000 && number <= 19999; }

}  // namespace

std::string CentreOn(double centre, std::string_view text) {
  const double lead = std::floor(centre - static_cast<double>(text.size()) / 2.0 + 0.5);
  return std::string(static_cast<size_t>(std::max(0.0, lead)), ' ') + std::string(text);
}

std::string RangeText(const SharedState& state, int first, int last) {
  auto month = [&](int m) {
    return TrimRight(dates::FullMonthName(state.MonthNames, m)) + " " + std::to_string(dates::YearOf(state, m));
  };
  return "From:" + month(first) + "  To:" + month(last);
}

std::string TodayText(const SharedState& state) {
  const std::string long_date = dates::LongDate(state.TodayDate);
  return long_date.empty() ? TrimRight(state.TodayDate) : long_date;
}

void BuildCommonHeadings(Session& s, report::Report& report, int first, int last) {
  const SharedState& st = s.state;
  auto& h = report.Headings;
  h.assign(heading::kCount, std::string());
  const std::string today = TodayText(st);
  h[heading::kToday] = std::string(today.size() < 79 ? 79 - today.size() : 0, ' ') + today;
  h[heading::kUser] = CentreOn(38, TrimRight(st.UserName));
  const std::string range = RangeText(st, first, last);
  h[heading::kRange] = CentreOn(39, range);
  h[heading::kRangeRule] = CentreOn(37, std::string(range.size() + 4, '-'));
  h[heading::kFooterRule] = std::string(17, '-');
  h[heading::kAsterisks] = std::string(76, '*');
  h[heading::kWarning] = std::string(17, ' ') + "WARNING : REPORT TERMINATED PREMATURELY !!";
  h[heading::kMultipleMark] = "*  PART OF A MULTIPLE DISTRIBUTION";
  h[heading::kHyphens] = std::string(79, '-');
  report.AbandonFooterLayout = std::string(kAbandonLayout);
  report.FooterLayout = "  0";
}

std::string CaptionString(int n) {
  std::string c(kDefaultCaptions);
  if (n == 102 || n == 2504) {
    Overwrite(c, 48, " CHK # ");
    return c;
  }
  if (n == 180 || n == 2515) {
    Overwrite(c, 48, " INV # ");
    Overwrite(c, 2, "DECREASE");
    Overwrite(c, 64, "Decrease");
    Other(c, n);
    return c;
  }
  if (n == 10110 || n == 12502 || n == 12510) {
    Overwrite(c, 48, " REF # ");
    Overwrite(c, 2, "INCREASE");
    Overwrite(c, 64, "Increase");
    if (IsLiability(n)) Liability(c);
    else Other(c, n);
    return c;
  }
  if (n == 10101 || (n >= 102 && n <= 130) || n == 2504) Overwrite(c, 48, "  ID   ");
  if (n == 10101) {
    Overwrite(c, 19, " PAYMENT ");
    Overwrite(c, 41, "PymtCP");
    Overwrite(c, 56, "  Charge");
    Overwrite(c, 64, "Payment ");
    Overwrite(c, 76, "pymt");
    return c;
  }
  if (IsLiability(n)) Liability(c);
  else Other(c, n);
  return c;
}

std::string ReferenceText(int reference, std::string_view captions) {
  auto right4 = [](int v) {
    std::string t = std::to_string(v);
    return t.size() < 4 ? std::string(4 - t.size(), ' ') + t : t.substr(t.size() - 4);
  };
  if (reference > 0) return right4(reference);
  if (reference == 0) return ChargeMarker(captions);
  if (reference == -2) return DepositMarker(captions);
  if (reference <= -3) return right4(-(reference + 2));
  return std::string(4, ' ');  // -1 has no meaning
}

Line& Line::Put(int column, std::string_view text) {
  const size_t at = static_cast<size_t>(std::max(1, column) - 1);
  if (text_.size() < at + text.size()) text_.resize(at + text.size(), ' ');
  text_.replace(at, text.size(), text);
  return *this;
}

}  // namespace tw::trialrpt
