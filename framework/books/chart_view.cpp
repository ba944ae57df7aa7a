// Tallywick framework: the chart of accounts as its two screens show it.
#include "framework/books/chart_view.h"

#include <algorithm>

#include "framework/report/format.h"
#include "framework/screen/basic.h"
#include "framework/text/text.h"

namespace tw::books {

namespace {

// Turns a chart into 78-character text rows and paints a scrolling window of them. Each row is
// built afresh from the chart, and the search reads that finished text rather than the records, so
// a column moved in the row builder must move in the search and the headings too. Columns count
// from 1, and text past a row's end is cut. The caller owns the pane and has its bar and top
// brought into range before drawing, which changes neither.
void Put(std::string& row, size_t col, std::string_view text) {
  for (size_t i = 0; i < text.size() && col - 1 + i < row.size(); ++i) row[col - 1 + i] = text[i];
}

std::string Trimmed(const std::string& name) { return text::TrimRight(name); }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::vector<int> ChartRows(const Chart& c) {
  std::vector<int> rows{0};
  for (int k = 1; k <= c.outline.Count(); ++k) rows.push_back(k);
  return rows;
}

std::string ChartRowText(const Chart& c, int line) {
  std::string row(78, ' ');
  // The equity account has no outline line, so row 0 keeps these presets; tax 0 prints no code.
  int number = 0, level = files::kAccountLevel, index = files::kEquityIndex, tax = 0;
  std::string name;
  if (line == 0) {
    number = c.Number(files::kEquityIndex);
    name = Trimmed(c.Account(files::kEquityIndex).name);
  } else {
    const files::OutlineLine l = c.outline.Line(line);
    number = l.number;
    level = l.level;
    tax = l.tax_code;
    index = l.reference;
    name = Trimmed(level == files::kAccountLevel ? c.Account(index).name : c.HeadingName(line));
  }
  std::string n = std::to_string(number);
  // The last digit lands in column 5: a four-digit number starts at 6 - 4 = 2.
  Put(row, 6 - n.size(), n);
  std::string text = name;
  if (level == files::kAccountLevel) text += " (" + std::to_string(index) + ")";
  // Level 1 starts in column 7, an account (level 4) in 7 + 2 * 3 = 13.
  Put(row, static_cast<size_t>(7 + 2 * (level - 1)), text.substr(0, 38));
  if (tax > 0) Put(row, 46, "Tax " + std::to_string(tax));
  if (level == files::kAccountLevel && !files::IsIncomeStatement(number)) {
    const files::AccountRecord& a = c.Account(index);
    if (a.detail.kind > 0) Put(row, 54, "Kind " + std::to_string(a.detail.kind));
    Put(row, 66, report::MoneyCommas(files::IsSignAdjusted(number) ? -a.balance[0] : a.balance[0]));
  }
  return row;
}

int FindRow(const Chart& c, const std::vector<int>& rows, std::string_view typed, int from) {
  if (typed.empty() || rows.empty()) return -1;
  const bool digits = std::all_of(typed.begin(), typed.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  const int n = static_cast<int>(rows.size());
  for (int i = 0; i < n; ++i) {
    // Tries `from` itself first: with 5 rows and `from` 3 the order is 3, 4, 0, 1, 2. `from` must
    // not be negative, as % keeps the sign.
    const int r = (from + i) % n;
    const std::string text = ChartRowText(c, rows[static_cast<size_t>(r)]);
    if (digits) {
      // The whole number must match: 101 does not find 1010.
      if (text::Trim(text.substr(0, 5)) == typed) return r;
      continue;
    }
    // Offset 6 is column 7; skipping blanks passes the indent of any level.
    const size_t start = text.find_first_not_of(' ', 6);
    if (start == std::string::npos) continue;
    bool match = true;
    for (size_t k = 0; k < typed.size() && match; ++k)
      match = start + k < text.size() && Upper(text[start + k]) == Upper(typed[k]);
    if (match) return r;
  }
  return -1;
}

void FollowBar(ChartPane& pane, int count) {
  pane.bar = std::clamp(pane.bar, 0, std::max(count - 1, 0));
  if (pane.bar < pane.top) pane.top = pane.bar;
  // With 12 rows and top 0, bar 15 gives top 4, showing rows 4 to 15.
  if (pane.bar >= pane.top + pane.rows) pane.top = pane.bar - pane.rows + 1;
  pane.top = std::clamp(pane.top, 0, std::max(count - pane.rows, 0));
}

void DrawChartPane(Session& s, const Chart& c, const std::vector<int>& rows, const ChartPane& pane) {
  screen::Bright(s);
  std::string heading(78, ' ');
  Put(heading, 1, "Number");
  Put(heading, 8, "Class, Group, Category and Account (Index)");
  Put(heading, 46, "Tax");
  Put(heading, 54, "Kind");
  Put(heading, 64, "Starting Balance");
  screen::PrintAt(s, pane.first, 2, heading);
  for (int i = 0; i < pane.rows; ++i) {
    const int r = pane.top + i;
    const bool shown = r >= 0 && r < static_cast<int>(rows.size());
    if (shown && r == pane.bar)
      screen::Bar(s);
    else
      screen::Normal(s);
    // Rows past the end are painted blank to wipe what stood there before.
    screen::PrintAt(s, pane.first + 1 + i, 2, shown ? ChartRowText(c, rows[static_cast<size_t>(r)]) : std::string(78, ' '));
  }
  screen::Normal(s);
}

}  // namespace tw::books
