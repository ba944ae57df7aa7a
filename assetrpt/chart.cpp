// Tallywick assetrpt: the balance-sheet part of the chart.
#include "assetrpt/chart.h"

#include "framework/books/books.h"
#include "framework/books/chart.h"
#include "framework/files/outline.h"
#include "framework/text/text.h"

namespace tw::assetrpt {

// The month indexes the array directly, so 0 reads slot 0 and anything outside 0..12 gives 0
// instead of reading past the array. The stored balance stays as it is and only the result changes
// sign: a stored -500 on a sign-adjusted number comes back as 500.
double ChartLine::BalanceOf(int m) const {
  if (m < 0 || m > 12) return 0;
  const double b = balance[static_cast<size_t>(m)];
  return files::IsSignAdjusted(number) ? -b : b;
}

Chart LoadChart(Session& s) {
  const books::Books books = books::LoadBooks(s, books::LoadOptions{.transactions = false});
  const files::Outline& outline = books.outline;
  const std::vector<std::string> names = books::HeadingNames(s, outline);
  Chart chart;
  for (int k = 1; k <= outline.Count(); ++k) {
    const files::OutlineLine o = outline.Line(k);
    if (o.number >= 20000) break;  // the income class and what follows
    if (o.level < kClassLevel || o.level > kAccountLevel) continue;
    ChartLine line;
    line.level = o.level;
    line.number = o.number;
    if (o.level == kAccountLevel) {
      if (o.reference < 1) continue;  // the totals records are never chart lines
      const files::AccountRecord& r = books.Account(o.reference);
      line.index = o.reference;
      line.name = r.name;
      line.detail = files::DetailOf(r.detail, files::AccountNumberOf(r.number));
      line.balance = r.balance;
    } else {
      line.name = text::TrimRight(names[static_cast<size_t>(k)], text::kBlankOrNul);
    }
    chart.lines.push_back(std::move(line));
  }
  return chart;
}

std::vector<bool> MarkShown(const Chart& chart, const std::vector<bool>& shown) {
  // The chart's lines as an outline of their own, for the framework's walk.
  files::Outline outline;
  // One outline line goes in for each chart line, in the same order, so outline line k stands for
  // chart line k - 1. A `shown` shorter than the chart counts as not shown for the rest.
  for (const ChartLine& l : chart.lines) outline.Append({l.number, 0, l.level, 0});
  const std::vector<bool> marks = books::MarkChart(
      outline, [&](int k) { return static_cast<size_t>(k - 1) < shown.size() && shown[static_cast<size_t>(k - 1)]; },
      books::Classes::kAboveShown);
  // Slot 0 is dropped because outline lines count from 1; after that flag i belongs to
  // chart.lines[i].
  return std::vector<bool>(marks.begin() + 1, marks.end());
}

}  // namespace tw::assetrpt
