// trialrpt: heading lines.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "framework/report/headings.h"
#include "framework/report/line.h"
#include "framework/report/output.h"
#include "framework/state/session.h"
#include "framework/text/text.h"

namespace tw::trialrpt {

// Heading table entries the reports name in their layouts.
namespace heading {
inline constexpr int kBlank = 0;
inline constexpr int kToday = 1;
inline constexpr int kUser = 2;
inline constexpr int kTitle = 3;
inline constexpr int kAmountRule = 10;
inline constexpr int kColumns = 11;
inline constexpr int kFooterRule = 15;
inline constexpr int kAsterisks = 16;
inline constexpr int kWarning = 18;
inline constexpr int kAccountName = 20;
inline constexpr int kRangeRule = 21;
inline constexpr int kRange = 22;
inline constexpr int kHyphens = 25;
inline constexpr int kEmpty = 27;
inline constexpr int kMultipleMark = 29;
inline constexpr int kBelowHyphens = 30;
inline constexpr int kTrialTitle = 31;
inline constexpr int kTrialColumns1 = 32;
inline constexpr int kTrialColumns2 = 33;
inline constexpr int kTrialRules = 34;
inline constexpr int kCount = 35;
}  // namespace heading

inline constexpr std::string_view kTrialLayout = "  8  1  2 31 22  0 32 33 34";
inline constexpr std::string_view kAccountLayout = " 11  1  2  3 20 21 22 10 11 25 30  0";
inline constexpr std::string_view kMultipleFooterLayout = "  3 15 29  0";
inline constexpr std::string_view kAbandonLayout = "  3 16 27 18";

// Fills the heading entries every report of the module shares: today's
// date, the user, the range line and its rule, the footers.
void BuildCommonHeadings(Session& s, report::Report& report, int first, int last);


// The module's report lines are 79 columns wide (a heading line is printed
// as it stands, blanks and all).
inline constexpr int kLineWidth = 79;

using text::TrimRight;

}  // namespace tw::trialrpt
