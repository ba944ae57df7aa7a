// Tallywick acctinfo: the module and its menu.
#include "acctinfo/acctinfo.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "acctinfo/screens.h"
#include "framework/books/books.h"
#include "framework/books/choosers.h"
#include "framework/change/change.h"
#include "framework/files/indexes.h"
#include "framework/files/records.h"
#include "framework/screen/basic.h"
#include "framework/screen/help.h"
#include "framework/screen/menu.h"
#include "framework/state/loader.h"

namespace tw::acctinfo {

namespace {

namespace item {
inline constexpr int kAccounts = 1;
inline constexpr int kSecurities = 2;
inline constexpr int kTaxCodes = 3;
// One above the highest item, because entry 0 of the caption and description arrays stays blank:
// three items need arrays of four, and a new item needs this count and all three arrays extended
// together.
inline constexpr int kCount = 4;
}  // namespace item

constexpr std::array<std::string_view, item::kCount> kCaptions = {
    "", "Budgets and Account Details     ", "Marketable Securities           ", "Tax Codes                       "};
constexpr std::array<std::string_view, item::kCount> kDescription1 = {
    "", "Budgets of income and expense accounts,", "New prices of your stocks, bonds",
    "Assign categories and accounts to"};
constexpr std::array<std::string_view, item::kCount> kDescription2 = {
    "", "details of asset and liability accounts", "and other marketable investments",
    "the lines of your income tax return"};
// Menu 0 the module's menu, 9 the leaf marker.
constexpr std::array<std::string_view, 10> kItems = {"  3  1  2  3", "", "", "", "", "", "", "", "", "  1"};
// Each link stands in the same place as its item in kItems; all three are 9, so every choice is a
// leaf and comes back to InfTwick as an entry number.
constexpr std::array<std::string_view, 10> kLinks = {"  9  9  9", "", "", "", "", "", "", "", "", "  1"};

books::Books AccountBooks(Session& s) {
  books::LoadOptions options;
  options.transactions = false;
  return books::LoadBooks(s, options);
}

// An account chosen by name; its class decides the screen.
void Accounts(Session& s) {
  // The books are loaded afresh on each pass, so the chooser and the next screen work from what
  // the last screen saved. Last Menu in the chooser is the way out.
  for (;;) {
    const books::Books books = AccountBooks(s);
    Frame(s);
    const std::optional<int> index = books::ChooseAccount(s, books);
    if (!index) return;
    if (files::IsIncomeStatement(books.AccountNumber(*index)))
      BudgetScreen(s, books, *index);
    else
      DetailScreen(s, books, *index);
    s.files().CloseAll();
  }
}

}  // namespace

// Draws the title from ItemCaption, so InfTwick must have given that a value before any screen
// runs. The clearing comes first because it would wipe the rules and the title.
void Frame(Session& s) {
  screen::Normal(s);
  screen::ClearScreen(s);
  screen::MenuFrame(s, s.state.ItemCaption);
  screen::DoubleRule(s);
  screen::ClearStatusRows(s);
  screen::OfferHelp(s, screen::help_topic::kAccountInformation);
}

void InfTwick(Session& s) {
  EntryCheck(s);
  screen::HelpTopicScope topic(s);
  // A change a stopped run left half done is undone before anything is read.
  change::OpenDiskette(s);
  SharedState& st = s.state;
  files::LoadAccountList(s);
  // The path is set aside and emptied while this module's own menu runs, then put back just before
  // the return load, so the master menu finds it as it came.
  const std::string entry_path = st.MenuPath;
  st.MenuPath.clear();
  if (st.ItemCaption.empty()) st.ItemCaption = "Account Information";
  screen::MenuOptions options;
  options.top_title = st.ItemCaption;
  screen::MenuEngine engine(screen::MenuTables{kCaptions, kDescription1, kDescription2, kItems, kLinks}, options);
  for (;;) {
    const screen::MenuResult r = engine.Choose(s);
    // Last Menu closes the files and restores the path before the load. ModuleLoad comes back here
    // only when the load is given up, and the path is then emptied again for the menu.
    if (r.outcome == screen::MenuResult::Outcome::kLastMenu) {
      s.files().CloseAll();
      st.MenuPath = entry_path;
      ModuleLoad(s, entry::kReturn);
      st.MenuPath.clear();  // the load was given up: the menu again
      continue;
    }
    switch (r.entry) {
      case item::kAccounts: Accounts(s); break;
      case item::kSecurities: SecuritiesScreen(s); break;
      case item::kTaxCodes: TaxCodeScreen(s); break;
      default: break;
    }
    // Closes whatever the chosen screen left open, including when it was left early by Last Menu.
    s.files().CloseAll();
  }
}

}  // namespace tw::acctinfo
