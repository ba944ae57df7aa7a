// Tallywick framework: the date screens: entering a date, choosing the
// active month and a report month. Dates travel as nine-character texts
// ("Jan 31 86") or packed into one word (day, calendar month, year offset
// from 1980; the one codec is files::PackDate and files::DateText). The
// calendar of the data year is framework/calendar.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/calendar/calendar.h"
#include "framework/state/session.h"

namespace tw::dates {

// ClockDate of the session's clock.
std::string ClockDate(Session& s);

// The date entry field: month, day and year sub-fields edited in turn over
// the default date shown at row/column.
struct DateResult {
  std::string date;  // nine characters
  std::string key;   // Enter, Last Menu, Plain Colours (utility form: also Up, Down, Master Menu)
};
struct DateFieldOptions {
  // The entry forms of the utility modules: the month sub-field also ends
  // the field on Up, Down and Master Menu, and Enter on an all-blank date
  // ends it at once with the date left blank.
  bool utility_form = false;
  // Further keys that end the field at the month sub-field (an entry
  // form's own keys), returned with the date as given.
  std::vector<std::string> end_keys;
  // An entry form's refusal: when set, a day past the month's last is typed
  // in full and refused through it on Enter with a short reason (" DAY NOT
  // VALID: MAR HAS 31 DAYS "), the day kept for correction; when not set,
  // such a digit beeps.
  std::function<void(std::string_view reason)> refuse;
};
DateResult DateField(Session& s, int row, int col, std::string_view default_date, const DateFieldOptions& options = {});

// The screen of "Select Another Month" (a MonthBox, month_box.h). `title` is
// the caption of the entry that opened it. Returns true when ActiveMonth was
// set (Enter or a typed month); the caller rebuilds what carries the month
// name.
bool SelectActiveMonth(Session& s, std::string_view title);
// The same screen for a report module's own report month: the mark on
// `current`, the qualifier line of the report menus when asked; the month
// taken, or nullopt for Last Menu. ActiveMonth is not changed.
std::optional<int> SelectReportMonth(Session& s, std::string_view title, int current, bool qualifier_line);

}  // namespace tw::dates
