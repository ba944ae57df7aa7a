// Tallywick framework: the chart of accounts as its two screens show it
// (Chart of Accounts, and the starting charts of Start Again With New
// Accounts): one row per outline line, the equity account first, scrolled
// with a bar.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/books/chart_edit.h"
#include "framework/state/session.h"

namespace tw::books {

// The rows: 0 for the equity account, then the outline lines 1..M.
std::vector<int> ChartRows(const Chart& c);
// A row's text, 78 characters: the number right-justified in columns 1-5;
// from column 7 the name, two columns further in per level (accounts with
// their index in parentheses); "Tax" and the code from column 46; for a
// balance-sheet account "Kind" and its kind from column 54 and the starting
// balance (as shown: owed positive) in columns 66-77.
std::string ChartRowText(const Chart& c, int line);
// The row of the first line at or after `from` (wrapping) whose number is
// `typed` (all digits) or whose name starts with it (case ignored); -1 none.
int FindRow(const Chart& c, const std::vector<int>& rows, std::string_view typed, int from);

struct ChartPane {
  int first = 8;  // screen row of the column headings; lines from first + 1
  int rows = 12;
  int top = 0;    // first row shown
  int bar = 0;    // row in bar colours
};
// Keeps the bar on view.
void FollowBar(ChartPane& pane, int count);
void DrawChartPane(Session& s, const Chart& c, const std::vector<int>& rows, const ChartPane& pane);

}  // namespace tw::books
