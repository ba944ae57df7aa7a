// trialrpt: heading lines.
#include "trialrpt/headings.h"

#include <cmath>

#include "framework/dates/dates.h"

namespace tw::trialrpt {

// Resets the whole heading table and fills the entries the reports share, with the footer left at
// its empty layout; a caller must run it before writing titles or column captions of its own,
// which the reset would wipe out.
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

}  // namespace tw::trialrpt
