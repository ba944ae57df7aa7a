// Tallywick framework: the chart of accounts as a report walks it.
#include "framework/books/chart.h"

namespace tw::books {

std::vector<std::string> HeadingNames(Session& s, const files::Outline& outline) {
  const int m = outline.Count();
  std::vector<std::string> names(static_cast<size_t>(m) + 1);
  files::GroupFile groups(s);
  for (int k = 1; k <= m; ++k)
    if (outline.Level(k) != files::kAccountLevel)
      names[static_cast<size_t>(k)] = groups.Read(outline.reference[static_cast<size_t>(k)]).name;
  groups.Close();
  return names;
}

std::vector<bool> MarkChart(const files::Outline& outline, const std::function<bool(int line)>& shown,
                            Classes classes) {
  const int m = outline.Count();
  std::vector<bool> marks(static_cast<size_t>(m) + 1, false);
  // Whether a marked line lies below the next category, group or class
  // heading met on the way back.
  bool below_category = false, below_group = false, below_class = false;
  for (int k = m; k >= 1; --k) {
    bool mark = false;
    switch (outline.Level(k)) {
      case files::kAccountLevel:
        mark = shown(k);
        if (mark) below_category = below_group = below_class = true;
        break;
      case files::kCategoryLevel:
        mark = below_category;
        below_category = false;
        break;
      case files::kGroupLevel:
        mark = below_group;
        below_category = below_group = false;
        break;
      default:  // a class
        mark = classes == Classes::kAlways || below_class;
        below_category = below_group = below_class = false;
        break;
    }
    marks[static_cast<size_t>(k)] = mark;
  }
  return marks;
}

}  // namespace tw::books
