// Tallywick mainmenu: the master menu tree.
#include "mainmenu/menu_tree.h"

#include <algorithm>

#include "framework/dates/dates.h"
#include "framework/report/register_captions.h"
#include "framework/text/text.h"

namespace tw::mainmenu {

namespace {

using namespace std::string_view_literals;

// Keeps the menu tree in constant tables and answers questions about them: what a menu contains,
// which module serves an entry and whether an account number fits a kind. The entry number ties
// the tables together, as index of the texts, member of the menus and search key of the module
// groups. MenuTexts turns the tables into the strings the menu engine reads and changes the parts
// that vary at run time. Changes to those strings are followed by Refresh, which points the views
// given out by Tables at the current text.
constexpr std::array<EntryText, kEntryCount> BuildTexts() {
  // Numbers not assigned below, such as 20 and 24, keep three empty texts, so every index in range
  // can be read.
  std::array<EntryText, kEntryCount> t{};
  t[2] = {"Transactions", "Enter, review or reconcile transactions", "Add or change payees or payors, print checks"};
  t[3] = {"Data Diskette Swap", "Switch Data Diskette to work on", "another client's finances"};
  t[4] = {"Automatic Reports", "Setup, change or print automatic reports", ""};
  t[5] = {"Account Information", "Update budgets, balances, marketable securities", "change tax codes"};
  t[6] = {"Exit", "Stop for now and return to the disk operating system", ""};
  t[7] = {"Choose Color or Monochrome Monitor", "Change the program to match your monitor", ""};
  t[8] = {"Change Your Report Title", "Change the names used in your reports", ""};
  t[9] = {"Choose Another Printer Type", "Select another type of printer for your reports", ""};
  t[10] = {"Add or Update Your Password", "Insure your personal financial privacy", ""};
  t[11] = {"Change Cursor Control", "Move cursor control to the function keys or the numeric key pad", ""};
  t[12] = {"", "Enter checks, charges, or deposits", ""};
  t[13] = {"", "Review or change the transactions you have entered", ""};
  t[14] = {"Select Another Month", "Select another active month", "The `active' month is the month you will work with"};
  t[15] = {"Reports", "Print or display reports", ""};
  t[16] = {"Print Checks", "Print checks for transactions with a status code of (P)", ""};
  t[17] = {"", "Reconcile your transactions with your bank statement", ""};
  t[18] = {"Create DIF Files", "Create Data Interchange Files that", "can be used with spreadsheet programs"};
  t[19] = {"Utilities", "Work with the Tallywick's filing system", ""};
  t[21] = {"Reconfigure Your System", "Change file sizes or", "verify and correct information"};
  t[22] = {"Start Again With New Accounts", "Start from scratch with all new accounts", ""};
  t[23] = {"Set Up Transactions", "Add or change payee/payor names",
           "Set up periodic payments, automatic entries, salary and loans"};
  t[25] = {"Cash on Hand", "Cash you have on hand", ""};
  t[26] = {"Checking", "Checking account deposits,", "checks, withdrawals and transfers"};
  t[27] = {"Other Accounts", "Other asset & liability accounts", ""};
  t[28] = {"Credit Cards", "Credit Card charges and payments", ""};
  t[30] = {"Money Market/Savings", "Money market or savings account", "deposits, checks or withdrawals"};
  t[31] = {"Retirement/Deferred Assets", "IRAs, Keoghs and retirement plans", ""};
  t[32] = {"Escrow Accounts", "Funds held against liabilities", ""};
  t[33] = {"Begin a New Year", "Prepare a data diskette to", "start a new year"};
  t[34] = {"Asset/Liability Reports", "List all your asset and liability information",
           "Analyze the performance of your investments"};
  t[35] = {"Income Tax Reports", "Print or display your 1040 and schedules", ""};
  t[36] = {"Other Asset Accounts", "All asset accounts", ""};
  t[37] = {"Accounts Payable", "Short-term debts", ""};
  t[38] = {"Other Liability Accounts", "All liability accounts", ""};
  t[39] = {"", "Gains or losses of investments", ""};
  t[40] = {"Accounts Receivable", "Money that's owed to you", ""};
  t[41] = {"Marketable Investments", "Stocks, bonds and mutual funds", ""};
  t[45] = {"Chart of Accounts", "Add, change, move or delete accounts or", "change starting balances"};
  // The C stands at index 27, which is kStatusLetterAt. Rewording the caption in front of it means
  // changing that constant too.
  t[47] = {"Select Transaction Status (C)", "Set your first transaction status", ""};
  t[53] = {"All Accounts", "Print reports for all accounts", "in which you have entered transactions"};
  t[54] = {"Account Names", "Print or display your Chart of Accounts", "in a variety of ways"};
  t[55] = {"Payee/Payor Names", "Lists the people you pay and visa versa", ""};
  t[57] = {"Transaction Entries", "Print or display your transaction register", ""};
  t[58] = {"Transactions by Payee or Payor", "See how much you spent or received from a payee or payor", ""};
  t[59] = {"Transactions by Account", "Print or display how much you spent or received from an account",
           "Trial Balance and taxable transactions"};
  t[60] = {"Income Statement", "Print or display your income and budget statements", ""};
  t[61] = {"Balance Sheet", "Determine your net worth", "Print or display your balance sheet"};
  return t;
}

// The menus. 6 is the leaf marker: an entry that opens it is final.
constexpr int F = kLeafMenu;
// Each pair is an entry and the menu it opens: {2, 2} makes Transactions open kMenu2, while {5, F}
// is a final choice. BuildMenus keeps this order in the menu strings.
constexpr std::array<MenuItem, 7> kMenu0 = {{{2, 2}, {5, F}, {19, 1}, {15, 3}, {45, F}, {3, F}, {6, F}}};
constexpr std::array<MenuItem, 9> kMenu1 = {{{18, F}, {21, F}, {33, F}, {22, F}, {7, F}, {8, F}, {9, F}, {10, F}, {11, F}}};
constexpr std::array<MenuItem, 6> kMenu2 = {{{14, F}, {12, 4}, {13, 5}, {17, 7}, {23, F}, {16, 9}}};
constexpr std::array<MenuItem, 10> kMenu3 = {
    {{60, F}, {35, F}, {61, F}, {54, F}, {55, F}, {57, 10}, {59, F}, {58, F}, {34, F}, {4, F}}};
// Other Accounts opens menu 11 here and menu 8 elsewhere, because only the Enter branch offers the
// status choice.
constexpr std::array<MenuItem, 7> kMenu4 = {{{14, F}, {26, F}, {30, F}, {28, F}, {25, F}, {27, 11}, {47, F}}};
constexpr std::array<MenuItem, 6> kMenu5 = {{{14, F}, {26, F}, {30, F}, {28, F}, {25, F}, {27, 8}}};
constexpr std::array<MenuItem, 5> kMenu7 = {{{14, F}, {26, F}, {30, F}, {28, F}, {27, 8}}};
constexpr std::array<MenuItem, 9> kMenu8 = {{{14, F}, {40, F}, {32, F}, {41, F}, {31, F}, {36, F}, {37, F}, {38, F}, {39, F}}};
// Besides the month, this offers just the three account kinds listed in the check-printing group;
// another kind added here would find no module under Print Checks.
constexpr std::array<MenuItem, 4> kMenu9 = {{{14, F}, {26, F}, {30, F}, {28, F}}};
constexpr std::array<MenuItem, 7> kMenu10 = {{{14, F}, {26, F}, {30, F}, {28, F}, {25, F}, {27, 8}, {53, F}}};
// Menu 8 with entry 47 added, so a change to the account kinds in one belongs in the other as
// well.
constexpr std::array<MenuItem, 10> kMenu11 = {
    {{14, F}, {40, F}, {32, F}, {41, F}, {31, F}, {36, F}, {37, F}, {38, F}, {39, F}, {47, F}}};

// The index is the menu number. The empty slot 6 stands for the leaf marker and keeps menus 7 to
// 11 in their places.
constexpr std::array<std::span<const MenuItem>, kMenuCount> kMenus = {
    kMenu0, kMenu1, kMenu2, kMenu3, kMenu4, kMenu5, {}, kMenu7, kMenu8, kMenu9, kMenu10, kMenu11};

constexpr std::array<int, 3> kProfessionalOnly = {item::kSwap, item::kCreateDif, item::kAutomaticReports};

// Module groups, searched in this order; the place of an entry in its
// group's string is handed over as GroupPosition.
struct Group {
  int module;
  // Three characters for each entry number, padded with blanks in front. FindModule derives the
  // position from the offset, so a lost blank would shift each later entry, and reordering entries
  // changes the GroupPosition a module receives.
  std::string_view entries;
};
// The first match wins, which matters for 26, 28 and 30: they stand in both the transaction and
// the check-printing group.
constexpr std::array<Group, 17> kGroups = {{
    {entry::kConfiguration, "  7  8  9 10 11"},
    {entry::kTransactionModule, " 12 13 17 25 26 39 28 36 30 31 32 38 47 40 37 41"},
    {entry::kTxnRpt, " 53 57 58"},
    {entry::kAccountInfo, "  5"},
    {entry::kExitModule, "  6"},
    {entry::kAccountSelection, " 22"},
    {entry::kCheckPrinting, " 26 30 28"},
    {entry::kListRpt, " 35 54 55"},
    {entry::kFileUtil, " 21"},
    {entry::kTailoring, " 45"},
    {entry::kPeriodicEntry, " 23"},
    {entry::kStmtRpt, " 60 61"},
    {entry::kInterchange, " 18"},
    {entry::kNewYear, " 33"},
    {entry::kAssetRpt, " 34"},
    {entry::kAutoReportModule, "  4"},
    {entry::kTrialRpt, " 59"},
}};
// A search without the transaction groups starts at this index, so those two groups must stay in
// front.
constexpr size_t kTransactionGroups = 2;  // the first two groups

// Account kinds: the entry and its rule, a few single numbers, a range or
// a rule of its own.
struct KindRule {
  int kind;
  std::array<int, 3> numbers;  // 0 = unused
  int low, high;               // a range when low <= high
  // When set, this function decides alone and the numbers and range are ignored.
  bool (*accepts)(int) = nullptr;
};
// A range of 1 to 0 is empty and leaves the decision to the single numbers. Kinds may overlap:
// account 125 belongs to both 30 and 36. Entry 39 has no rule, so no account number is accepted
// for it.
constexpr std::array<KindRule, 11> kKinds = {{
    {25, {101, 2502, 0}, 1, 0},
    {26, {0, 0, 0}, 1, 0, report::IsCheckingAccount},
    {28, {10101, 0, 0}, 1, 0},
    {30, {0, 0, 0}, 120, 130},
    {31, {0, 0, 0}, 400, 499},
    {32, {170, 0, 0}, 1, 0},
    {36, {0, 0, 0}, 0, 9999},
    {37, {10110, 12502, 12510}, 1, 0},
    {38, {0, 0, 0}, 10000, 19999},
    {40, {180, 2515, 0}, 1, 0},
    {41, {0, 0, 0}, 200, 299},
}};

}  // namespace

// The initialiser is a constant expression, so the table is ready before start-up code in any
// other source file can read it.
const std::array<EntryText, kEntryCount> kEntryTexts = BuildTexts();

// A number out of range gives an empty span, and so does the leaf marker, so callers can loop over
// the result without a check. The span points at static data and stays valid.
std::span<const MenuItem> MenuItemsOf(int menu) {
  if (menu < 0 || menu >= kMenuCount) return {};
  return kMenus[static_cast<size_t>(menu)];
}

bool ProfessionalOnly(int entry) {
  return std::find(kProfessionalOnly.begin(), kProfessionalOnly.end(), entry) != kProfessionalOnly.end();
}

// Entry 54 becomes the key " 54", which is found at offset 3 of " 35 54 55", giving position 3 / 3
// + 1 = 2. The order of groups decides when an entry is listed more than once.
std::optional<Lookup> FindModule(int key_entry, bool with_transaction_groups) {
  const std::string key = text::Number3(key_entry);
  for (size_t g = with_transaction_groups ? 0 : kTransactionGroups; g < kGroups.size(); ++g) {
    const std::string_view list = kGroups[g].entries;
    // Steps of three compare whole cells only, and the bound stops before an incomplete one.
    for (size_t at = 0; at + 3 <= list.size(); at += 3)
      if (list.substr(at, 3) == key) return Lookup{kGroups[g].module, static_cast<int>(at / 3) + 1};
  }
  return std::nullopt;
}

// The first rule for the kind settles the answer, trying its function, then its range, then its
// numbers. For kind 25 the range is empty, so 2502 is accepted as one of the listed numbers.
bool KindAccepts(int kind, int account_number) {
  for (const KindRule& r : kKinds) {
    if (r.kind != kind) continue;
    if (r.accepts) return r.accepts(account_number);
    if (r.low <= r.high) return account_number >= r.low && account_number <= r.high;
    // Unused places in the list hold 0, so without the last test account number 0 would match
    // them.
    return std::find(r.numbers.begin(), r.numbers.end(), account_number) != r.numbers.end() && account_number != 0;
  }
  return false;
}

// With width 3, 7 gives "  7", while 1234 gives "234": a number too wide loses its sign position
// and leading digits without notice.
std::string RightAligned(long value, size_t width) {
  std::string text(value < 0 ? "-" : " ");
  text += std::to_string(value < 0 ? -value : value);
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  // The text is at least width characters long by now, so the subtraction cannot wrap around.
  return text.substr(text.size() - width);
}

MenuTexts::MenuTexts() {
  // The captions are copied into strings of their own because some are rewritten later, while the
  // description lines stay in the constant table.
  for (size_t e = 0; e < captions_.size(); ++e) captions_[e] = std::string(kEntryTexts[e].caption);
  // Starts with the full set of entries; MainMenu builds the menus again once it knows the
  // edition.
  BuildMenus(false);
}

// An item string starts with its count, and a link string does not. Menu 9 becomes "  4 14 26 30
// 28" with links "  6  6  6  6". The two must list the same entries in the same order, so that a
// link can be matched to its item by place.
void MenuTexts::BuildMenus(bool personal) {
  for (int m = 0; m < kMenuCount; ++m) {
    std::string items, links;
    int n = 0;
    for (const MenuItem& it : MenuItemsOf(m)) {
      // Skipped before counting, so the count covers only what is kept: menu 0 has 7 entries, but
      // 6 in the personal edition.
      if (personal && ProfessionalOnly(it.entry)) continue;
      items += text::Number3(it.entry);
      links += text::Number3(it.opens);
      ++n;
    }
    if (m == kLeafMenu) n = 1;  // the leaf marker: a count of 1 and no entries
    items_[static_cast<size_t>(m)] = text::Number3(n) + items;
    links_[static_cast<size_t>(m)] = links;
  }
  Refresh();
}

void MenuTexts::BuildMonthCaptions(const SharedState& state) {
  std::string month = dates::FullMonthName(state.MonthNames, state.ActiveMonth);
  // Removes the blanks behind the name so that the captions have no gap. For a name of blanks
  // only, npos + 1 wraps to 0 and everything is erased.
  month.erase(month.find_last_not_of(' ') + 1);
  captions_[item::kEnterTransactions] = "Enter " + month + " Transactions";
  captions_[item::kReviewTransactions] = "Review/Change " + month + " Transactions";
  captions_[item::kReconcile] = "Reconcile " + month + " Statement";
  Refresh();
}

// A number out of range is ignored without a signal to the caller.
void MenuTexts::SetCaption(int entry, std::string caption) {
  if (entry < 0 || entry >= kEntryCount) return;
  captions_[static_cast<size_t>(entry)] = std::move(caption);
  Refresh();
}

// The caption itself is the store for the status letter, so there is no second copy to keep in
// step. A caption too short to hold one counts as C.
char MenuTexts::StatusLetter() const {
  const std::string& c = captions_[item::kSelectStatus];
  return c.size() > kStatusLetterAt ? c[kStatusLetterAt] : 'C';
}

// Replaces one character in place and leaves the rest of the caption alone; a caption that is too
// short stays unchanged.
void MenuTexts::SetStatusLetter(char letter) {
  std::string& c = captions_[item::kSelectStatus];
  if (c.size() > kStatusLetterAt) c[kStatusLetterAt] = letter;
  Refresh();
}

// Returns a view into the stored caption, so a caller must copy the text if it needs it after that
// caption changes. A number out of range gives an empty view.
std::string_view MenuTexts::Caption(int entry) const {
  return entry >= 0 && entry < kEntryCount ? std::string_view(captions_[static_cast<size_t>(entry)]) : std::string_view{};
}

// Assigning to a string can move its characters or change its length, which would leave an old
// view pointing at the wrong text. The view arrays themselves stay in place, so an engine that
// holds spans over them sees the new text at once.
void MenuTexts::Refresh() {
  for (size_t e = 0; e < captions_.size(); ++e) {
    caption_views_[e] = captions_[e];
    line1_views_[e] = kEntryTexts[e].line1;
    line2_views_[e] = kEntryTexts[e].line2;
  }
  for (size_t m = 0; m < items_.size(); ++m) {
    item_views_[m] = items_[m];
    link_views_[m] = links_[m];
  }
}

// Hands out views, not copies of the text, which is why later caption changes reach an engine that
// was built earlier.
screen::MenuTables MenuTexts::Tables() const {
  return {caption_views_, line1_views_, line2_views_, item_views_, link_views_};
}

}  // namespace tw::mainmenu
