// Tallywick assetrpt: the balance-sheet part of the chart.
#include "assetrpt/chart.h"

#include "framework/books/books.h"
#include "framework/files/outline.h"
#include "framework/text/text.h"

namespace tw::assetrpt {

double ChartLine::BalanceOf(int m) const {
  if (m < 0 || m > 12) return 0;
  const double b = balance[static_cast<size_t>(m)];
  return files::IsSignAdjusted(number) ? -b : b;
}

Chart LoadChart(Session& s) {
  const books::Books books = books::LoadBooks(s);
  const files::Outline& outline = books.outline;
  files::GroupFile groups(s);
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
      line.detail = files::DetailOf(r.detail);
      line.balance = r.balance;
    } else {
      line.name = o.reference >= 1 ? text::TrimRight(groups.Read(o.reference).name, text::kBlankOrNul) : std::string();
    }
    chart.lines.push_back(std::move(line));
  }
  groups.Close();
  return chart;
}

std::vector<bool> MarkShown(const Chart& chart, const std::vector<bool>& shown) {
  std::vector<bool> marked(chart.lines.size(), false);
  bool in_category = false, in_group = false, in_class = false;
  for (size_t i = chart.lines.size(); i-- > 0;) {
    switch (chart.lines[i].level) {
      case kAccountLevel:
        if (i < shown.size() && shown[i]) {
          marked[i] = true;
          in_category = in_group = in_class = true;
        }
        break;
      case kCategoryLevel:
        marked[i] = in_category;
        in_category = false;
        break;
      case kGroupLevel:
        marked[i] = in_group;
        in_category = in_group = false;
        break;
      default:
        marked[i] = in_class;
        in_category = in_group = in_class = false;
        break;
    }
  }
  return marked;
}

}  // namespace tw::assetrpt
