// payees: the two entries and their menu.
#include "payees/payees.h"

#include <array>
#include <string>
#include <string_view>

#include "framework/change/change.h"
#include "framework/files/user_record.h"
#include "framework/screen/menu.h"
#include "framework/screen/help.h"
#include "framework/state/loader.h"
#include "payees/screens.h"

namespace tw::payees {

namespace {

namespace item {
// Runs the two menu programs for setting up payees. Both go through RunMenu, which shows the menu,
// passes the chosen entry to Act and, at Last Menu, calls the leave step given by the program.
// These numbers tie the parts together: they index the caption and description tables, appear in
// the item strings and select the screen in Act.
inline constexpr int kAdd = 1, kChange = 2, kDelete = 3, kEntries = 4, kSalary = 5, kLoan = 6, kCount = 7;
}  // namespace item

// Entries count from 1, so slot 0 is an empty filler here and in both description tables.
constexpr std::array<std::string_view, item::kCount> kCaptions = {
    "", "Add a Payee/Payor", "Change a Payee/Payor", "Delete a Payee/Payor", "Automatic Entries",
    "Salary Set-Up", "Loan Set-Up"};
constexpr std::array<std::string_view, item::kCount> kDescription1 = {
    "",
    "Add the name of someone you pay",
    "Change a name, its for/from text",
    "Remove a name no transaction uses",
    "Set up the distributions and memos",
    "Gross pay with its deductions",
    "A loan payment split into"};
constexpr std::array<std::string_view, item::kCount> kDescription2 = {
    "",
    "or who pays you",
    "or its periodic transaction",
    "",
    "entered when the name is chosen",
    "as automatic entries",
    "interest and principal"};

// Menu 0 of entry 35 has every entry; that of entry 31 the names alone.
// Menu 9 is the leaf marker.
constexpr std::array<std::string_view, 10> kItems = {"  6  1  2  3  4  5  6", "", "", "", "", "", "", "", "", "  1"};
// Lists entries 1 to 3 alone, so the set-up program offers no automatic entries.
constexpr std::array<std::string_view, 10> kSetupItems = {"  3  1  2  3", "", "", "", "", "", "", "", "", "  1"};
constexpr std::array<std::string_view, 10> kLinks = {"  9  9  9  9  9  9", "", "", "", "", "", "", "", "", "  1"};

void Act(Session& s, int entry) {
  const std::string title(kCaptions[static_cast<size_t>(entry)]);
  // The names have their page, the periodic set-ups theirs.
  const bool names = entry == item::kAdd || entry == item::kChange || entry == item::kDelete;
  // A named object, so that it lives until Act returns and spans the screen call below.
  screen::HelpTopicScope topic(s, names ? screen::help_topic::kPayees : screen::help_topic::kPeriodic);
  switch (entry) {
    case item::kAdd: AddPayeeScreen(s, title); break;
    case item::kChange: ChangePayeeScreen(s, title); break;
    case item::kDelete: DeletePayeeScreen(s, title); break;
    case item::kEntries: EntriesScreen(s, title); break;
    case item::kSalary: SalaryScreen(s, title); break;
    case item::kLoan: LoanScreen(s, title); break;
    default: break;
  }
  // Runs after each screen that returns, so no file stays open while the menu waits.
  s.files().CloseAll();
}

// The set-up stage moves on by one (up to normal use).
void RaiseSetupStage(Session& s) {
  files::UserRecord user = files::ReadUserRecord(s);
  // Stage 3 becomes 4; from 4 on nothing is written, so leaving twice does no harm.
  if (user.setup_stage >= 4) return;
  ++user.setup_stage;
  change::Change change(s, {entry::kUser});
  files::WriteUserRecord(s, user);
  change.Commit();
  // The session's copy follows only after the commit, so a write that throws leaves it at the old
  // stage.
  s.state.SetupStage = static_cast<Int>(user.setup_stage);
}

// The menu until Last Menu; then `leave` loads the next module (given up: the menu again).
template <class Leave>
void RunMenu(Session& s, std::span<const std::string_view> items, const std::string& title, Leave leave) {
  EntryCheck(s);
  change::OpenDiskette(s);
  screen::MenuOptions options;
  options.top_title = title;
  screen::MenuEngine engine(screen::MenuTables{kCaptions, kDescription1, kDescription2, items, kLinks}, options);
  // The loop has no exit of its own; control moves on only through leave or an exception.
  for (;;) {
    const screen::MenuResult r = engine.Choose(s);
    if (r.outcome == screen::MenuResult::Outcome::kLastMenu) {
      s.files().CloseAll();
      leave();
      continue;
    }
    Act(s, r.entry);
  }
}

}  // namespace

void PayTwick(Session& s) {
  RunMenu(s, kSetupItems, "Payee/Payor Setup", [&] {
    // The stage is raised before the load, since a load that succeeds does not come back here.
    RaiseSetupStage(s);
    SetStatusLine(s.state, StatusLine::kMasterMenuKey);
    ModuleLoad(s, entry::kMainMenu);
  });
}

void PerTwick(Session& s) {
  // Kept by value because the session's path is cleared next. The leave step puts it back for the
  // main menu to find, and clears it again if the load returns.
  const std::string entry_path = s.state.MenuPath;
  s.state.MenuPath.clear();
  const std::string title = s.state.ItemCaption.empty() ? std::string("Set Up Transactions") : s.state.ItemCaption;
  RunMenu(s, kItems, title, [&] {
    s.state.MenuPath = entry_path;
    ModuleLoad(s, entry::kMainMenu);
    s.state.MenuPath.clear();
  });
}

}  // namespace tw::payees
