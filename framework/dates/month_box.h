// Tallywick framework: the month box.
// The twelve months of the data year listed at rows 8 to 19 (row 7 + month)
// with a bar that Up and Down move, marks beside the list, an input box at
// row 21, column 36 for typing a month name in expert mode, the double rule
// and the status rows. The active-month screen, the statement module's report
// month and trialrpt's range of months are this one screen with other
// options.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "framework/state/session.h"

namespace tw::dates {

// Where a month name and the blanks framing it stand on its row: the name at
// `name_column`, so many blanks before and after it in normal colours off the
// bar, and so many in bar colours under the bar.
struct MonthRowLayout {
  int name_column = 36;
  int plain_before = 2, plain_after = 0;
  int bar_before = 1, bar_after = 0;
};

// A mark beside the list: `text` in bar colours at `column` of the row of
// `month`; the same columns are blank on the other rows. Month 0 marks none.
struct MonthMark {
  int column = 0;
  std::string_view text;
  int month = 0;
};

// How a month name typed in expert mode is taken.
enum class MonthTyping {
  // Any letter starts it and each letter must keep it the beginning of a
  // name in MonthNames; the third letter takes that month at once. Enter
  // with fewer letters beeps; another key while typing, or Delete Previous
  // Character with nothing typed, is not available.
  kThirdLetterTakes,
  // A letter of "jfamsond" (either case) starts it and each key must keep it
  // the beginning of a name of the list from `first_month` on, else it beeps;
  // up to three letters stay in the box until Enter takes the first month
  // they begin. Delete Previous Character with nothing typed clicks.
  kEnterTakes,
};

// Row 23 under the box: 80 rule characters, or the framework's double rule
// drawn with the status rows (DoubleRule).
enum class MonthBoxRule { kFullWidth, kWithStatus };

struct MonthBoxOptions {
  std::string_view title;       // the menu frame's title
  bool qualifier_line = false;  // the frame names the account qualifier
  std::string_view month_table;  // the names listed: nine characters per month
  MonthRowLayout layout;
  std::span<const MonthMark> marks;
  std::string_view prompt = " Or Enter New Month ";  // ends just before the input box
  bool wrap = true;      // Down after month 12 gives 1, Up before 1 gives 12
  int first_month = 1;   // without wrap-around the bar stops here and at 12
  MonthTyping typing = MonthTyping::kThirdLetterTakes;
  int help_topic = 0;    // the Help key's topic; 0: Help is not available here
  bool expert_key_shown = false;  // row 24, column 32 offers the Expert Mode key while it is off
  MonthBoxRule rule = MonthBoxRule::kFullWidth;
};

// kWholeScreen clears the screen and draws all of it; kListOnly redraws the
// list and the prompt row over a box already on view (new marks, a new
// prompt, a new first month).
enum class MonthBoxStart { kWholeScreen, kListOnly };

// Runs the box with the bar on month `bar` until a month is taken (Enter,
// or a typed name) or the Last Menu key is pressed (nullopt). The Expert
// Mode key switches expert mode and redraws the whole screen.
std::optional<int> MonthBox(Session& s, const MonthBoxOptions& options, int bar,
                            MonthBoxStart start = MonthBoxStart::kWholeScreen);

}  // namespace tw::dates
