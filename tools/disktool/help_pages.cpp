// Tallywick disk tool: the standard help pages (framework/files/help_pages.h)
// as description pages.
#include "tools/disktool/help_pages.h"

#include <algorithm>
#include <string>

#include "framework/files/help_pages.h"

namespace tw::disktool {

// Converts the framework's standard help texts into description pages and fills a description's
// gaps with them, its own page winning wherever both carry the same page number.
std::vector<HelpPage> StandardHelpPages() {
  std::vector<HelpPage> pages;
  for (const files::HelpPageText& standard : files::StandardHelpPages()) {
    HelpPage page;
    page.page = standard.page;
    for (const files::HelpItemText& item : standard.items) page.items.push_back({item.row, item.column, item.colour, item.text});
    pages.push_back(std::move(page));
  }
  return pages;
}

std::vector<HelpPage> HelpPagesOf(const Description& d) {
  std::vector<HelpPage> pages = d.help;
  for (const HelpPage& standard : StandardHelpPages()) {
    // The search covers pages appended earlier in this loop too, so a number is filled in once.
    const bool own = std::any_of(pages.begin(), pages.end(), [&](const HelpPage& p) { return p.page == standard.page; });
    if (!own) pages.push_back(standard);
  }
  // Pages the description itself repeats under one number all stay, in their given order.
  std::stable_sort(pages.begin(), pages.end(), [](const HelpPage& a, const HelpPage& b) { return a.page < b.page; });
  return pages;
}

}  // namespace tw::disktool
