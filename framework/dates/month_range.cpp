// Tallywick framework: "Select Range of Months".
#include "framework/dates/month_range.h"

#include <algorithm>
#include <array>
#include <optional>

#include "framework/dates/month_box.h"
#include "framework/screen/help.h"

namespace tw::dates {

namespace {

constexpr std::string_view kTitle = "Select Range of Months";
constexpr std::array<std::string_view, 2> kPrompts = {" Or Enter Start Month ", " Or Enter Finish Month "};
// Each month framed by two blanks from column 34 (13 columns), the bar one
// blank either side of the name; " From  " and a right arrow 9 columns to the
// left of the start month, a left arrow and " To " 13 columns to the right of
// the finish month.
constexpr MonthRowLayout kRangeLayout = {36, 2, 2, 1, 1};
constexpr int kFromColumn = 25, kToColumn = 47;
constexpr std::string_view kFromMark = " From  \x1a ", kToMark = " \x1b To ";

}  // namespace

void NormaliseRange(SharedState& st) {
  st.RangeStart = static_cast<Int>(std::clamp<int>(st.RangeStart, 1, 12));
  st.RangeEnd = static_cast<Int>(std::clamp<int>(st.RangeEnd, st.RangeStart, 12));
}

void SelectRange(Session& s, const std::string& month_table) {
  SharedState& b = s.state;
  NormaliseRange(b);
  int start = b.RangeStart, finish = b.RangeEnd;
  std::array<MonthMark, 2> marks = {{{kFromColumn, kFromMark, start}, {kToColumn, kToMark, finish}}};
  MonthBoxOptions o;
  o.title = kTitle;
  o.qualifier_line = true;
  o.month_table = month_table;
  o.layout = kRangeLayout;
  o.marks = marks;
  o.prompt = kPrompts[0];
  o.wrap = false;
  o.typing = MonthTyping::kEnterTakes;
  o.help_topic = screen::help_topic::kMonthRange;

  // The start month; Last Menu leaves the range as it was.
  std::optional<int> month = MonthBox(s, o, start);
  if (month) {
    // The finish month, not before the start: the list is redrawn over the
    // screen on view with the new marks and prompt.
    start = *month;
    finish = std::max(finish, start);
    marks = {{{kFromColumn, kFromMark, start}, {kToColumn, kToMark, finish}}};
    o.prompt = kPrompts[1];
    o.first_month = start;
    month = MonthBox(s, o, finish, MonthBoxStart::kListOnly);
    if (month) finish = std::max(*month, start);
  }
  b.RangeStart = static_cast<Int>(start);
  b.RangeEnd = static_cast<Int>(finish);
}

}  // namespace tw::dates
