// Tallywick framework: heading lines every report module shares.
#include "framework/report/headings.h"

#include <algorithm>
#include <cmath>

#include "framework/calendar/calendar.h"
#include "framework/text/text.h"

namespace tw::report {

namespace {

// Builds the heading texts that reports share and stores the footer of an abandoned report. The
// text functions only return strings, TodayLine building on TodayText and UserLine on CentreOn;
// SetTerminatedFooter alone changes a report, placing its lines through Put, which ignores an
// entry of 0 or less.
void Put(Report& report, int entry, std::string text) {
  if (entry <= 0) return;
  // Entry numbers are used as indexes, so entry 5 needs six elements; new ones in between are
  // empty strings.
  if (report.Headings.size() <= static_cast<size_t>(entry)) report.Headings.resize(static_cast<size_t>(entry) + 1);
  report.Headings[static_cast<size_t>(entry)] = std::move(text);
}

}  // namespace

std::string CentreOn(double centre, std::string_view text) {
  // With centre 38, a text of 5 gives 38 - 2.5 + 0.5 = 36 blanks; a text of 80 gives -2, which
  // becomes no blanks below.
  const double lead = std::floor(centre - static_cast<double>(text.size()) / 2.0 + 0.5);
  return std::string(static_cast<size_t>(std::max(0.0, lead)), ' ') + std::string(text);
}

std::string TodayText(const SharedState& state) {
  const std::string long_date = dates::LongDate(state.TodayDate);
  return long_date.empty() ? text::TrimRight(state.TodayDate) : long_date;
}

std::string TodayLine(const SharedState& state, int last_column) {
  const std::string today = TodayText(state);
  const size_t width = static_cast<size_t>(std::max(0, last_column));
  // The 16 characters of "January 31, 1986" get 64 blanks for column 80; a date wider than the
  // line is kept whole.
  return std::string(today.size() < width ? width - today.size() : 0, ' ') + today;
}

std::string UserLine(const SharedState& state, double centre) { return CentreOn(centre, text::TrimRight(state.UserName)); }

std::string RangeText(const SharedState& state, int first, int last) {
  auto month = [&](int m) {
    return text::TrimRight(dates::FullMonthName(state.MonthNames, m)) + " " + std::to_string(dates::YearOf(state, m));
  };
  return "From:" + month(first) + "  To:" + month(last);
}

std::string TerminatedStars() { return std::string(76, '*'); }
std::string TerminatedWarning() { return std::string(17, ' ') + "WARNING : REPORT TERMINATED PREMATURELY !!"; }
std::string TerminatedNote() { return std::string(21, ' ') + "INFORMATION MAY NOT BE COMPLETE !!"; }

void SetTerminatedFooter(Report& report, std::string_view layout, int stars, int warning, int note) {
  Put(report, stars, TerminatedStars());
  Put(report, warning, TerminatedWarning());
  Put(report, note, TerminatedNote());
  report.AbandonFooterLayout = std::string(layout);
}

}  // namespace tw::report
