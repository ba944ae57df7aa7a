// Tallywick framework: heading lines every report module shares.
// Today's date, the user's name centred, the range of months, and the
// terminated-report footer that ends the last page of an abandoned report.
#pragma once

#include <string>
#include <string_view>

#include "framework/report/output.h"
#include "framework/state/state.h"

namespace tw::report {

// Blanks for a centring figure such as 38 - length / 2, rounded half up,
// then the text.
std::string CentreOn(double centre, std::string_view text);

// Today's date as "January 31, 1986" (the date as kept when it does not
// read as a date).
std::string TodayText(const SharedState& state);
// Today's date right-aligned to end at `last_column`.
std::string TodayLine(const SharedState& state, int last_column);
// The user's name centred on `centre` (38 or 39 on 80 columns, 65 on 132).
std::string UserLine(const SharedState& state, double centre);

// "From:" + first month + " " + year + "  To:" + last month + " " + year.
std::string RangeText(const SharedState& state, int first, int last);

// The terminated-report footer: a line of 76 asterisks, the warning
// preceded by 17 blanks and the note preceded by 21 blanks.
std::string TerminatedStars();
std::string TerminatedWarning();
std::string TerminatedNote();
// Puts those lines into heading entries `stars`, `warning` and `note` (0:
// not used) and names `layout` as the report's terminated footer.
void SetTerminatedFooter(Report& report, std::string_view layout, int stars, int warning, int note);

}  // namespace tw::report
