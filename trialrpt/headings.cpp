// trialrpt: heading lines, captions and line building.
#include "trialrpt/headings.h"

#include <cmath>

#include "framework/dates/dates.h"

namespace tw::trialrpt {

namespace {

constexpr std::string_view kDefaultCaptions =
    " CHECK    CHARGE   DEPOSIT  MEMO     Chg DepCDM CHANGE  Charge Deposit  chg dep";

using report::Overwrite;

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

void BuildCommonHeadings(Session& s, report::Report& report, int first, int last) {
  const SharedState& st = s.state;
  auto& h = report.Headings;
  h.assign(heading::kCount, std::string());
  h[heading::kToday] = report::TodayLine(st, 79);
  h[heading::kUser] = report::UserLine(st, 38);
  const std::string range = report::RangeText(st, first, last);
  h[heading::kRange] = report::CentreOn(39, range);
  h[heading::kRangeRule] = report::CentreOn(37, std::string(range.size() + 4, '-'));
  h[heading::kFooterRule] = std::string(17, '-');
  h[heading::kMultipleMark] = "*  PART OF A MULTIPLE DISTRIBUTION";
  h[heading::kHyphens] = std::string(79, '-');
  report::SetTerminatedFooter(report, kAbandonLayout, heading::kAsterisks, heading::kWarning, 0);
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

}  // namespace tw::trialrpt
