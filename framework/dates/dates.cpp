// Tallywick framework: the date field and the active-month screen.
#include "framework/dates/dates.h"

#include <algorithm>
#include <vector>

#include "framework/screen/basic.h"
#include "framework/screen/help.h"
#include "framework/screen/input.h"
#include "framework/screen/menu.h"

namespace tw::dates {

namespace {

using namespace screen;

constexpr std::array<int, 12> kCalendarDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kActiveMonthHelpTopic = 13;
constexpr char kArrowRight = 26;

bool Is(const std::string& key, const CommandKey& command) { return !command.key.empty() && key == command.key; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Month 1..12 of the data year whose name is `name`, 0 when none.
int DataYearMonth(const SharedState& b, std::string_view name) {
  for (int m = 1; m <= 12; ++m)
    if (MonthName(b.MonthNames, m) == name) return m;
  return 0;
}

bool BeginsMonthName(const SharedState& b, std::string_view prefix) {
  for (int m = 1; m <= 12; ++m)
    if (MonthName(b.MonthNames, m).starts_with(prefix)) return true;
  return false;
}

// The days a date of this month may carry: 29 where the table says 28.
int DayLimit(const SharedState& b, std::string_view month_name) {
  const int m = DataYearMonth(b, month_name);
  int days = m > 0 ? DaysOf(b, m) : 31;
  if (m == 0) {
    const int cal = CalendarMonth(month_name);
    if (cal > 0) days = kCalendarDays[static_cast<size_t>(cal - 1)];
  }
  return days == 28 ? 29 : days;
}

int Value(std::string_view digits) { return detail::TwoDigits(digits); }
bool TwoDigitsTyped(std::string_view t) {
  return t.size() == 2 && t[0] >= '0' && t[0] <= '9' && t[1] >= '0' && t[1] <= '9';
}

// The day sub-field: digits up to the month's limit; Enter with nothing
// typed keeps `current` (when it is a day of this month); 0 starts again.
FieldResult DayField(Session& s, int row, int col, std::string_view current, int limit) {
  const SharedState& b = s.state;
  std::string old(current);
  old.resize(2, ' ');
  for (;;) {  // (re)start of the sub-field
    FixedField f{row, col, {}};
    Normal(s);
    PrintAt(s, row, col, old);
    ShowDeleteHint(s, false);
    Locate(s, row, col);
    FlushBeforePrompt(s);
    bool restart = false;
    while (!restart) {
      CursorOn(s);
      const std::string key = GetCommandKey(s);
      if (Is(key, b.LastMenuKey)) {
        CursorOff(s);
        return {old, key};
      }
      if (Is(key, b.EnterKey)) {
        if (f.text.empty()) {
          const int v = Value(old);
          if (v < 1 || v > limit) {  // the kept day must fit the month chosen
            Beep(s);
            continue;
          }
          CursorOff(s);
          return {old, key};
        }
        const int v = Value(f.text);
        if (v == 0) {
          Beep(s);
          restart = true;
          continue;
        }
        const std::string day = v < 10 ? " " + std::to_string(v) : std::to_string(v);
        Normal(s);
        PrintAt(s, row, col, day);
        CursorOff(s);
        return {day, key};
      }
      if (Is(key, b.DeletePrevKey)) {
        if (f.text.empty()) {
          Click(s);
          restart = true;
        } else {
          EraseChar(s, f);
        }
        continue;
      }
      if (key.size() == 1 && b.Digits.find(key[0]) != std::string::npos && f.text.size() < 2 &&
          key[0] >= '0' && key[0] <= '9' && Value(f.text + key[0]) <= limit) {
        EchoChar(s, f, key[0]);
        continue;
      }
      Beep(s);
    }
  }
}

}  // namespace

std::string ClockDate(Session& s) { return ClockDate(s.clock().Date()); }

int DaysOf(const SharedState& state, int m) {
  if (m < 1 || m > 12) return 31;
  const int days = state.DaysInMonth[static_cast<size_t>(m - 1)];
  if (days > 0) return days;
  const int cal = CalendarMonth(MonthName(state.MonthNames, m));
  return cal > 0 ? kCalendarDays[static_cast<size_t>(cal - 1)] : 31;
}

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
        const FieldResult r = DayField(s, row, col + 4, date.substr(4, 2), DayLimit(b, date.substr(0, 3)));
        if (Is(r.key, b.LastMenuKey)) {
          sub = Sub::kMonth;
          break;
        }
        date.replace(4, 2, r.value);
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

bool SelectActiveMonth(Session& s, std::string_view title) {
  SharedState& b = s.state;
  const std::string names = BuildFullMonthNames(b.MonthNames);
  auto full = [&](int m) { return names.substr(static_cast<size_t>(9 * (m - 1)), 9); };
  int bar = std::clamp<int>(b.ActiveMonth, 1, 12);
  std::string typed;

  auto draw_box = [&] {
    Normal(s);
    if (b.ExpertMode != 1) {
      PrintAt(s, 21, 16, std::string(23, ' '));
      return;
    }
    PrintAt(s, 21, 16, " Or Enter New Month ");
    std::string box = typed;
    box.resize(3, ' ');
    Bar(s);
    PrintAt(s, 21, 36, box);
    Normal(s);
  };
  auto draw_status = [&] {
    ClearStatusRows(s);
    ShowKeyAt(s, 24, 1, b.EnterKey.label, " Accept");
    ShowKeyAt(s, 24, 70, b.UpKey.label, " Up");
    ShowKeyAt(s, 25, 70, b.DownKey.label, " Down");
    ShowKeyAt(s, 25, 1, b.LastMenuKey.label, " Last Menu");
  };
  auto draw_bar = [&](int m, bool highlighted) {
    if (highlighted) {
      Bar(s);
      PrintAt(s, 7 + m, 35, " " + full(m));
    } else {
      Normal(s);
      PrintAt(s, 7 + m, 34, "  " + full(m));
    }
    Normal(s);
  };
  auto draw = [&] {
    Normal(s);
    ClearScreen(s);
    MenuFrame(s, title);
    for (int m = 1; m <= 12; ++m) draw_bar(m, false);
    Bar(s);
    PrintAt(s, 7 + std::clamp<int>(b.ActiveMonth, 1, 12), 24, std::string(" Active ") + kArrowRight + " ");
    Normal(s);
    draw_box();
    Rule(s);
    PrintAt(s, 23, 1, std::string(80, static_cast<char>(205)));
    Normal(s);
    draw_status();
    draw_bar(bar, true);
  };
  auto not_available = [&] {
    KeyNotAvailable(s);
    draw_status();
  };

  draw();
  for (;;) {
    FlushBeforePrompt(s);
    const std::string key = GetKey(s);
    if (Is(key, b.DownKey) || Is(key, b.UpKey)) {
      typed.clear();
      draw_box();
      draw_bar(bar, false);
      bar = Is(key, b.DownKey) ? bar % 12 + 1 : (bar + 10) % 12 + 1;
      draw_bar(bar, true);
      continue;
    }
    if (Is(key, b.EnterKey)) {
      if (!typed.empty()) {
        Beep(s);
        continue;
      }
      b.ActiveMonth = static_cast<Int>(bar);
      return true;
    }
    if (Is(key, b.LastMenuKey)) return false;
    if (Is(key, b.HelpKey)) {
      ShowHelp(s, kActiveMonthHelpTopic);
      continue;
    }
    if (Is(key, b.ExpertModeKey)) {
      ToggleExpertMode(s);
      typed.clear();
      draw();
      continue;
    }
    if (b.ExpertMode == 1 && Is(key, b.DeletePrevKey) && !typed.empty()) {
      typed.pop_back();
      draw_box();
      continue;
    }
    if (b.ExpertMode == 1 && key.size() == 1 && IsLetter(key[0])) {
      const std::string prefix = MonthCase(typed + key[0]);
      if (typed.size() < 3 && BeginsMonthName(b, prefix)) {
        typed = prefix;
        draw_box();
        if (typed.size() == 3) {
          b.ActiveMonth = static_cast<Int>(DataYearMonth(b, typed));
          return true;
        }
        continue;
      }
      if (!typed.empty()) {
        Beep(s);
        continue;
      }
    }
    not_available();
  }
}

}  // namespace tw::dates
