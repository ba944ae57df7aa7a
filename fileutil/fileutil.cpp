// fileutil: the module and its two menus.
#include "fileutil/fileutil.h"

#include <array>
#include <string>
#include <string_view>

#include "fileutil/file_sizes.h"
#include "fileutil/frame.h"
#include "fileutil/index_tests.h"
#include "fileutil/last_year.h"
#include "fileutil/net_worth.h"
#include "framework/change/change.h"
#include "framework/screen/basic.h"
#include "framework/screen/menu.h"
#include "framework/state/loader.h"

namespace tw::fileutil {

namespace {

// Entry numbers of the menus.
namespace item {
inline constexpr int kDisplaySizes = 1;
inline constexpr int kChangeSizes = 2;
inline constexpr int kTests = 3;
inline constexpr int kNetWorth = 4;
inline constexpr int kPayeeIndex = 5;
inline constexpr int kAccountIndex = 6;
inline constexpr int kChartIndex = 7;
inline constexpr int kDeleteLastYear = 9;
inline constexpr int kCount = 10;
}  // namespace item

// Captions as stored: 32 characters, except the net-worth test's, which has
// one trailing blank. The counter of a test follows the caption's length.
constexpr std::array<std::string_view, item::kCount> kCaptions = {
    "",
    "Display File Sizes              ",
    "Change File Sizes               ",
    "Test & Correct Files            ",
    "Net Worth, Net Income & Budget ",
    "Payee/Payor Alphabetical Index  ",
    "Account Alphabetical Index      ",
    "Chart of Accounts Index         ",
    "",
    "Delete Last Year's Transactions "};

constexpr std::array<std::string_view, item::kCount> kDescription1 = {
    "",
    "Show how many records each file",
    "Give the growing files a new",
    "Check the totals and the indexes",
    "Recompute the net-worth, net-income",
    "Check the payee/payor index",
    "Check the account index",
    "Check that every account has its",
    "",
    "Remove last year's transactions"};

constexpr std::array<std::string_view, item::kCount> kDescription2 = {
    "",
    "uses and holds",
    "number of records",
    "and correct what disagrees",
    "and budget totals from the accounts",
    "against the payees and payors",
    "against the accounts",
    "line in the chart of accounts",
    "",
    "kept at the start of the year"};

// Menus: 0 the main menu, 1 the test menu, 9 the leaf marker.
constexpr std::array<std::string_view, 10> kItems = {
    "  4  1  2  9  3", "  4  4  5  6  7", "", "", "", "", "", "", "", "  1"};
constexpr std::array<std::string_view, 10> kLinks = {
    "  9  9  9  1", "  9  9  9  9", "", "", "", "", "", "", "", "  1"};

void Act(Session& s, int entry) {
  const std::string_view caption = kCaptions[static_cast<size_t>(entry)];
  switch (entry) {
    case item::kDisplaySizes: DisplayFileSizes(s); break;
    case item::kChangeSizes: ChangeFileSizes(s); break;
    case item::kDeleteLastYear: DeleteLastYear(s); break;
    case item::kNetWorth:
      if (NetWorthTest(s, caption)) screen::LastMenuWait(s);
      break;
    case item::kPayeeIndex:
      if (PayeeIndexTest(s, caption)) screen::LastMenuWait(s);
      break;
    case item::kAccountIndex:
      if (AccountIndexTest(s, caption)) screen::LastMenuWait(s);
      break;
    case item::kChartIndex:
      if (ChartIndexTest(s, caption)) screen::LastMenuWait(s);
      break;
    default: break;
  }
  s.files().CloseAll();
}

}  // namespace

void FileUtil(Session& s) {
  EntryCheck(s);
  // A change a stopped run left half done is undone before anything is read.
  change::OpenDiskette(s);
  SharedState& st = s.state;
  // The path back to the submenu mainmenu loaded this module from.
  const std::string entry_path = st.MenuPath;
  st.MenuPath.clear();
  screen::MenuOptions options;
  options.top_title = st.ItemCaption.empty() ? std::string("Reconfigure Your System") : st.ItemCaption;
  screen::MenuEngine engine(screen::MenuTables{kCaptions, kDescription1, kDescription2, kItems, kLinks}, options);
  for (;;) {
    const screen::MenuResult r = engine.Choose(s);
    if (r.outcome == screen::MenuResult::Outcome::kLastMenu) {
      s.files().CloseAll();
      st.MenuPath = entry_path;
      ModuleLoad(s, entry::kMainMenu);
      st.MenuPath.clear();  // the load was given up: the menu again
      continue;
    }
    Act(s, r.entry);
  }
}

}  // namespace tw::fileutil
