// Tallywick mainmenu: the master menu loop and the dispatch to modules.
#include "mainmenu/dispatch.h"

#include "framework/dates/dates.h"
#include "framework/files/accounts.h"
#include "framework/files/records.h"
#include "framework/screen/basic.h"
#include "framework/state/loader.h"
#include "mainmenu/choosers.h"
#include "mainmenu/startup.h"

namespace tw::mainmenu {

using namespace screen;

namespace {

// Runs the master menu as a loop around the menu engine, which returns an entry with its parent
// and grandparent. Swap, exit, status and month are handled on the spot. Other entries go through
// PlanHandOver, which works out the hand-over without touching the session; MasterMenu then copies
// it into the shared state, asks for an account where one is needed and calls ModuleLoad. When the
// load comes back, the menu is shown again.
bool OneOf(int v, std::initializer_list<int> set) {
  for (int x : set)
    if (v == x) return true;
  return false;
}

bool IsOtherAccountKind(int e) { return OneOf(e, {31, 32, 36, 37, 38, 39, 40, 41}); }

// The day of TodayDate (characters 5 and 6).
int DayOf(const std::string& today) {
  return today.size() >= 6 ? static_cast<int>(files::TextNumber(today.substr(4, 2))) : 0;
}

}  // namespace

// The caption tests need the original p, so they come before p is replaced by g; the later tests
// need the new one. Take entry 37 under 27 under 13: the caption is first that of 13, p becomes
// 13, and the month names then replace the caption. The lookup finds 37 at position 15 of the
// transaction group, the action is kReview and an account must be chosen.
std::optional<HandOver> PlanHandOver(const MenuTexts& texts, const std::string& full_month_names, int e, int p, int g) {
  HandOver h;
  // The title the loaded module shows.
  std::string caption(texts.Caption(p == item::kTransactionEntries ? p : e));
  if (OneOf(p, {item::kEnterTransactions, item::kReviewTransactions, item::kReconcile})) caption = texts.Caption(p);
  if (p == item::kOtherAccounts &&
      OneOf(g, {item::kEnterTransactions, item::kReviewTransactions, item::kReconcile, item::kTransactionEntries}))
    caption = texts.Caption(g);
  // The kinds under Other Accounts act for the menu above it.
  if (IsOtherAccountKind(e)) p = g;
  if (OneOf(p, {item::kEnterTransactions, item::kReviewTransactions})) caption = full_month_names;
  h.item_caption = caption;
  h.parent = p;

  const bool under_entries = p == item::kTransactionEntries || g == item::kTransactionEntries;
  // Account kinds under Transaction Entries are looked up as 57 itself, giving position 2 in its
  // group. All Accounts keeps its own key and gets position 1.
  const int key = e != item::kAllAccounts && under_entries ? item::kTransactionEntries : e;
  // Checking (26) is listed for both the transaction module and check printing. Under Print Checks
  // the first groups must be skipped, or the search would stop at the transaction module.
  const bool transaction_groups =
      e != item::kAllAccounts && p != item::kTransactionEntries && p != item::kPrintChecks;
  const std::optional<Lookup> found = FindModule(key, transaction_groups);
  if (!found) return std::nullopt;
  h.module = found->module;
  h.group_position = found->position;

  if (p == item::kEnterTransactions || g == item::kEnterTransactions) h.transaction_action = TxnAction::kEnter;
  h.function_code = e;
  if (e == item::kAllAccounts) return h;
  if (under_entries) h.function_code = item::kTransactionEntries;
  if (p == item::kReviewTransactions || g == item::kReviewTransactions) h.transaction_action = TxnAction::kReview;
  if (p == item::kReconcile || g == item::kReconcile) h.transaction_action = TxnAction::kReconcile;
  // Equity lies inside the range 36 to 41 but has a fixed account, so it is excluded by name.
  h.choose_account = !OneOf(e, {item::kEquity, item::kByPayee, item::kByAccount}) &&
                     ((e >= 25 && e <= 32) || (e >= 36 && e <= 41) || p == item::kTransactionEntries ||
                      p == item::kPrintChecks);
  return h;
}

void MasterMenu(Session& s, Run& run) {
  SharedState& b = s.state;
  screen::MenuOptions options;
  options.in_mainmenu = true;
  screen::MenuEngine engine(run.texts.Tables(), options);
  bool replay = true;  // the first display replays the MenuPath a module left
  for (;;) {
    if (!replay) b.MenuPath.clear();  // the engine itself knows where it was
    replay = false;
    const screen::MenuResult r = engine.Choose(s);
    b.MenuPath = r.path;
    const int e = r.entry, p = r.parent, g = r.grandparent;
    Normal(s);
    PrintAt(s, 21, 1, std::string(80, ' '));
    PrintAt(s, 22, 1, std::string(80, ' '));

    if (e == item::kSwap) {
      LeaveDiskette(s, run);
      s.files().CloseAll();
      if (ChooseNextDiskette(s, run, r.path)) return;
      continue;
    }
    if (e == item::kExit) {
      LeaveDiskette(s, run);
      ExitRun(s);
    }
    if (e == item::kSelectStatus) {
      ChooseStatus(s, run);
      continue;
    }
    if (e == item::kSelectMonth) {
      // The engine reads its texts through views into run.texts, so the new captions show without
      // building another engine.
      if (dates::SelectActiveMonth(s, run.texts.Caption(e))) run.texts.BuildMonthCaptions(b);
      continue;
    }

    const std::string months = dates::BuildFullMonthNames(b.MonthNames);
    const std::optional<HandOver> h = PlanHandOver(run.texts, months, e, p, g);
    if (!h) {  // a table entry no module serves
      KeyNotAvailable(s);
      continue;
    }
    b.ItemCaption = h->item_caption;
    b.HandoverText = months;
    if (h->transaction_action) b.TransactionAction = static_cast<Int>(*h->transaction_action);
    b.FunctionCode = static_cast<Int>(h->function_code);
    if (e != item::kAllAccounts) {
      // Packs month and day into one number: day 14 of month 3 gives 14 + 96 = 110. A day is below
      // 32, so the two parts cannot overlap.
      b.DefaultEntryDate = static_cast<Int>(DayOf(b.TodayDate) + 32 * b.ActiveMonth);
      SetStatusLine(b, StatusLine::kQuiet);
      if (h->choose_account && !ChooseAccount(s, run, e)) {
        SetStatusLine(b, StatusLine::kMenuPath);
        continue;
      }
    }
    b.GroupPosition = static_cast<Int>(h->group_position);
    // Read back from the state because the plan may leave the action unset, in which case the
    // earlier value still counts.
    if (TxnActionOf(b) == TxnAction::kEnter) b.DefaultStatus = std::string(1, run.texts.StatusLetter());
    // Equity skips the chooser, so its index is set here.
    if (e == item::kEquity) {
      b.CurrentAccount = files::kEquityIndex;
      files::AccountFile accounts(s);
      accounts.Read(files::kEquityIndex, 1);
      accounts.Close();
    }
    LoadOptions load;
    // Points into r, which lives until the end of this pass and so outlasts the load call.
    load.chosen_path = &r.path;
    ModuleLoad(s, h->module, load);
    // The load was given up: the menu again where it was.
    SetStatusLine(b, StatusLine::kMenuPath);
  }
}

}  // namespace tw::mainmenu
