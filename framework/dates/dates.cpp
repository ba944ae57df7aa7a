// Tallywick framework: the date field and the active-month screen.
#include "framework/dates/dates.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "framework/dates/month_box.h"
#include "framework/screen/basic.h"
#include "framework/screen/help.h"
#include "framework/screen/input.h"
#include "framework/screen/menu.h"
#include "platform/platform.h"

namespace tw::dates {

namespace {

using namespace screen;

// Lets the user key in a date or pick a month. DateField edits a nine-character text through
// month, day and year sub-fields, going forward on Enter and back on Last Menu. The day is checked
// against DayLimit before the year is known, so February 29 is let through there and tested again
// once the year is in. The month screen is a MonthBox set up by SelectReportMonth;
// SelectActiveMonth stores its result in the shared state.
constexpr std::array<int, 12> kCalendarDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kActiveMonthHelpTopic = screen::help_topic::kActiveMonth;
// The active-month screen: the names at column 36 after two blanks, the bar
// one blank before the name, " Active " and a right arrow at column 24.
constexpr MonthRowLayout kActiveLayout = {36, 2, 0, 1, 0};
constexpr int kActiveMarkColumn = 24;
constexpr std::string_view kActiveMark = " Active \x1a ";

// The days a date of this month may carry: 29 where the table says 28.
int DayLimit(const SharedState& b, std::string_view month_name) {
  // The data year's own table comes first; a name not found there takes the calendar figure, and
  // an unknown name takes 31.
  const int m = DataYearMonth(b.MonthNames, month_name);
  int days = m > 0 ? DaysOf(b, m) : 31;
  if (m == 0) {
    const int cal = CalendarMonth(month_name);
    if (cal > 0) days = kCalendarDays[static_cast<size_t>(cal - 1)];
  }
  return days == 28 ? 29 : days;
}

int Value(std::string_view digits) { return detail::TwoDigits(digits); }
// Stricter than Value, which reads two blanks as 0 and " 6" as 6.
bool TwoDigitsTyped(std::string_view t) {
  return t.size() == 2 && t[0] >= '0' && t[0] <= '9' && t[1] >= '0' && t[1] <= '9';
}

// The day sub-field: digits up to the month's limit; Enter with nothing
// typed keeps `current` (when it is a day of this month); 0 starts again.
// With `refusing`, two digits past the limit are taken and end the field
// with an empty key (the caller refuses them).
FieldResult DayField(Session& s, int row, int col, std::string_view current, int limit, bool refusing = false) {
  const SharedState& b = s.state;
  std::string old(current);
  old.resize(2, ' ');
  EchoRules rules{row, col, old, true, {}, {}};
  rules.on_key = [&](const FixedField& f, const std::string& key) -> EchoStep {
    if (Is(key, b.LastMenuKey)) return {EchoStep::kEnd, old, key};
    if (!Is(key, b.EnterKey)) return {};
    if (f.text.empty()) {
      const int v = Value(old);
      if (v < 1 || v > limit) return {EchoStep::kBeep, {}, {}};  // the kept day must fit the month chosen
      return {EchoStep::kEnd, old, key};
    }
    const int v = Value(f.text);
    if (v == 0) return {EchoStep::kBeepRestart, {}, {}};
    std::string day(v < 10 ? " " : "");
    day += std::to_string(v);
    Normal(s);
    PrintAt(s, row, col, day);
    return {EchoStep::kEnd, day, v > limit ? std::string() : key};
  };
  rules.accept = [&](const FixedField& f, char c) -> std::optional<char> {
    if (b.Digits.find(c) == std::string::npos || f.text.size() >= 2 || c < '0' || c > '9' ||
        (!refusing && Value(f.text + c) > limit))
      return std::nullopt;
    return c;
  };
  return EchoEdit(s, rules);
}

}  // namespace

std::string ClockDate(Session& s) { return ClockDate(s.clock().Date()); }

DateResult DateField(Session& s, int row, int col, std::string_view default_date, const DateFieldOptions& options) {
  const SharedState& b = s.state;
  std::string given(default_date);
  given.resize(9, ' ');
  std::string date = given;
  Normal(s);
  PrintAt(s, row, col, date);

  std::vector<std::string> end_keys = {b.PlainColoursKey.key};
  if (options.utility_form) {
    end_keys.push_back(b.UpKey.key);
    end_keys.push_back(b.DownKey.key);
    end_keys.push_back(b.MasterMenuKey.key);
  }
  for (const std::string& k : options.end_keys) end_keys.push_back(k);
  const bool blank = given.find_first_not_of(' ') == std::string::npos;

  enum class Sub { kMonth, kDay, kYear };
  Sub sub = Sub::kMonth;
  for (;;) {
    switch (sub) {
      case Sub::kMonth: {
        const FieldResult r = MonthNameField(s, row, col, date.substr(0, 3), end_keys);
        if (!Is(r.key, b.EnterKey)) {
          CursorOff(s);
          return {given, r.key};
        }
        if (options.utility_form && blank && r.value == "   ") {
          CursorOff(s);
          return {given, r.key};
        }
        if (r.value == "   ") {  // nothing to keep: a month must be typed
          Beep(s);
          continue;
        }
        date.replace(0, 3, r.value);
        sub = Sub::kDay;
        break;
      }
      case Sub::kDay: {
        const int limit = DayLimit(b, date.substr(0, 3));
        const FieldResult r = DayField(s, row, col + 4, date.substr(4, 2), limit, static_cast<bool>(options.refuse));
        if (Is(r.key, b.LastMenuKey)) {
          sub = Sub::kMonth;
          break;
        }
        date.replace(4, 2, r.value);
        if (r.key.empty()) {  // past the month's last day: refused, kept to be corrected
          std::string month = date.substr(0, 3);
          for (char& c : month) c = UpperCase(c);
          options.refuse(" DAY NOT VALID: " + month + " HAS " + std::to_string(limit) + " DAYS ");
          break;
        }
        sub = Sub::kYear;
        break;
      }
      case Sub::kYear: {
        const FieldResult r = TwoDigitField(s, row, col + 7, date.substr(7, 2));
        if (Is(r.key, b.LastMenuKey)) {
          sub = Sub::kDay;
          break;
        }
        if (!TwoDigitsTyped(r.value)) {  // a blank year kept: not a date yet
          Beep(s);
          break;
        }
        date.replace(7, 2, r.value);
        if (date.substr(0, 3) == "Feb" && Value(date.substr(4, 2)) == 29 && Value(date.substr(7, 2)) % 4 != 0) {
          Beep(s);
          sub = Sub::kDay;
          break;
        }
        Normal(s);
        PrintAt(s, row, col, date);
        CursorOff(s);
        return {date, b.EnterKey.key};
      }
    }
  }
}

std::optional<int> SelectReportMonth(Session& s, std::string_view title, int current, bool qualifier_line) {
  // Clamping keeps the mark and the starting bar on a real month, whatever the caller passes.
  const int month = std::clamp(current, 1, 12);
  const std::string names = BuildFullMonthNames(s.state.MonthNames);
  const std::array<MonthMark, 1> marks = {{{kActiveMarkColumn, kActiveMark, month}}};
  MonthBoxOptions o;
  o.title = title;
  o.qualifier_line = qualifier_line;
  o.month_table = names;
  o.layout = kActiveLayout;
  o.marks = marks;
  o.help_topic = kActiveMonthHelpTopic;
  return MonthBox(s, o, month);
}

bool SelectActiveMonth(Session& s, std::string_view title) {
  SharedState& b = s.state;
  const std::optional<int> month = SelectReportMonth(s, title, b.ActiveMonth, false);
  // Last Menu gives no month, and ActiveMonth stays untouched.
  if (!month) return false;
  b.ActiveMonth = static_cast<Int>(*month);
  return true;
}

}  // namespace tw::dates
