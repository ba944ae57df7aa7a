// txnrpt: the heading table of the listings.
#pragma once

#include <string>
#include <string_view>

#include "framework/report/output.h"
#include "framework/state/session.h"

namespace tw::txnrpt {

struct Selection;

// Entries of the heading table the layouts name.
namespace heading {
inline constexpr int kToday = 1;
inline constexpr int kUser = 2;
inline constexpr int kTitle = 3;
inline constexpr int kAccount = 4;
inline constexpr int kRegisterAmount = 5;
inline constexpr int kRegisterColumns = 6;
inline constexpr int kDistributionAmount = 7;
inline constexpr int kDistributionColumns = 8;
inline constexpr int kStatusColumns = 12;
inline constexpr int kLegend2 = 13;
inline constexpr int kLegend1 = 14;
inline constexpr int kLegendRule = 15;
inline constexpr int kAsterisks = 16;
inline constexpr int kIncomplete = 17;
inline constexpr int kWarning = 18;
inline constexpr int kPayeeColumns = 19;
inline constexpr int kPayeeName = 20;
inline constexpr int kRangeRule = 21;
inline constexpr int kRange = 22;
inline constexpr int kRule = 25;
inline constexpr int kBeginning = 26;
inline constexpr int kBeginningAt = 27;
inline constexpr int kCount = 28;
}  // namespace heading

// Heading layouts by listing, and those of printed pages after the first.
inline constexpr std::string_view kRegisterLayout = " 10  1  2  3  4 21 22  5  6 25 26";
inline constexpr std::string_view kRegisterLaterLayout = "  9  1  2  3  4 21 22  5  6 25";
inline constexpr std::string_view kDistributionLayout = " 10  1  2  3  4 21 22  7  8 25 27";
inline constexpr std::string_view kDistributionLaterLayout = "  9  1  2  3  4 21 22  7  8 25";
inline constexpr std::string_view kPayeeLayout = "  9  1  2  3 20 21 22  7 19 25";
inline constexpr std::string_view kStatusLayout = "  9  1  2  3  4 21 22  5 12 25";
inline constexpr std::string_view kAbandonLayout = "  3 16 18 17";

// The kind labels of the payee heading line, nine characters by kind 1..3.
inline constexpr std::string_view kKindLabels = "     For:    From:For/From:";

// Builds the heading lines every register shares: today's date, the user,
// the listing's title, the range and its rule, the column rules, the
// legend and the terminated-report warning; sets the layouts.
void BuildHeadings(Session& s, report::Report& r, const Selection& sel);
// The lines that depend on the register account: its name, the column
// headings from its captions and the beginning balance.
void SetRegisterHeadings(report::Report& r, const Selection& sel, int account_number, const std::string& name,
                         double begin);

}  // namespace tw::txnrpt
