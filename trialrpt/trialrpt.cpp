// trialrpt: the module, its menus and the running of its reports.
#include "trialrpt/trialrpt.h"

#include <array>
#include <optional>
#include <string>

#include "framework/books/books.h"
#include "framework/books/choosers.h"
#include "framework/books/walk.h"
#include "framework/dates/dates.h"
#include "framework/dates/month_range.h"
#include "framework/files/indexes.h"
#include "framework/report/module_shell.h"
#include "framework/state/loader.h"
#include "trialrpt/account_reports.h"
#include "trialrpt/headings.h"
#include "trialrpt/trial_balance.h"

namespace tw::trialrpt {

namespace {

// Entry numbers of the menus.
namespace item {
// These numbers index the caption and description arrays and also appear in the menu strings and
// report rows, so renumbering one means changing all of them.
inline constexpr int kOutput = 5;
inline constexpr int kRange = 7;
inline constexpr int kByAccount = 8;
inline constexpr int kTrialBalance = 9;
inline constexpr int kScreen = 12;
inline constexpr int kPrinter2 = 15;
inline constexpr int kQualifier = 19;
// Entries run from 0 to 26. An array given fewer texts than this still compiles and ends in empty
// ones.
inline constexpr int kCount = 27;
}  // namespace item

// Some of these are more than menu texts: ByAccount and SetReport use them as report titles.
constexpr std::array<std::string_view, item::kCount> kCaptions = {
    "", "", "", "", "", "",  // 0..5 (5 carries the device)
    "", "Select Range of Months", "Transactions by Account", "Trial Balance", "", "",
    "Report to Screen", "Report to Printer", "Report to Disk", "Report to Printer 2 ", "",
    "Transactions for Tax Accounts", "Transactions for All Accounts", report::kQualifierCaption, "Assets",
    "Liabilities", "Income", "Expense", "Asset and Liability", "Income and Expense", "All Accounts"};

constexpr std::array<std::string_view, item::kCount> kDescription1 = {
    "", "", "", "", "", "Choose where the reports go:",
    "", "Choose the first and the last month", "List the transactions of one account",
    "Balances, activity and changes of every account", "", "",
    "Show the report on the screen", "Print the report on the printer", "Write the report to a disk file",
    "Print the report on the second printer", "", "List the transactions of the accounts",
    "List the transactions of the accounts", "Report only on the accounts whose names carry", "Asset accounts",
    "Liability accounts", "Income accounts", "Expense accounts", "Asset and liability accounts",
    "Income and expense accounts", "Accounts of every class"};

constexpr std::array<std::string_view, item::kCount> kDescription2 = {
    "", "", "", "", "", "screen, printer or disk file",
    "", "of the reports", "over the range of months", "over the range of months", "", "",
    "", "", "", "", "", "that carry a tax code", "of the chosen classes", "\"/\" followed by a qualifier",
    "", "", "", "", "", "", ""};

// Menus: 0 the main menu, 1 the leaf marker, 2 the class menu, 3 the
// device menu. The Personal edition leaves out the tax and class reports
// and the trial balance; the qualifier entry goes where it is not offered.
constexpr int kClassMenu = 2, kDeviceMenu = 3;
// Entry numbers, not positions in the menu string.
constexpr std::array<int, 3> kPersonalLeavesOut = {entry_no::kTaxAccounts, entry_no::kAllAccounts,
                                                   item::kTrialBalance};
// Each entry number is right-aligned in three characters, so 5 is written as two spaces and the
// digit. The order in the string is not numeric.
constexpr std::array<report::MenuDef, 4> kMenus = {{{"  6  7  5  8 17 18  9", kPersonalLeavesOut},
                                                    {"  1", {}},
                                                    {" 10  7  5 19 20 21 22 23 24 25 26", {}},
                                                    {"", {}}}};
// Both account sets open the same class menu. Choose tells them apart by the parent entry that
// comes with the choice.
constexpr std::array<report::Opens, 3> kOpens = {
    {{item::kOutput, kDeviceMenu}, {entry_no::kTaxAccounts, kClassMenu}, {entry_no::kAllAccounts, kClassMenu}}};

// The reports: heading layouts, 80 columns.
constexpr std::array<report::ReportDef, 9> kReports = {{{item::kTrialBalance, kTrialLayout, 80},
                                                        {item::kByAccount, kAccountLayout, 80},
                                                        {20, kAccountLayout, 80},
                                                        {21, kAccountLayout, 80},
                                                        {22, kAccountLayout, 80},
                                                        {23, kAccountLayout, 80},
                                                        {24, kAccountLayout, 80},
                                                        {25, kAccountLayout, 80},
                                                        {26, kAccountLayout, 80}}};

// Ties the tables together for ReportModule. The reports table needs a row for every entry that
// runs a report, because the methods below dereference what FindReport returns.
constexpr report::ModuleTables kTables = {
    .module_code = report::module_code::kTrialRpt,
    .report_options = report::ReportOptions{false, report::PageLinePlace::kColumn37, false},
    .captions = kCaptions,
    .description1 = kDescription1,
    .description2 = kDescription2,
    .menus = kMenus,
    .opens = kOpens,
    .output_entry = item::kOutput,
    .device_menu = kDeviceMenu,
    .first_device_entry = item::kScreen,
    .qualifier_entry = item::kQualifier,
    .reports = kReports};

// A second FunctionCode that Setup treats like entry_no::kAllAccounts.
constexpr Int kFunctionAllAccounts = 53;

// Hands the tables to ReportModule and supplies its hooks. Setup notes which class menu
// FunctionCode names, TakeAutomatic turns a queued entry into a range, an account and a choice,
// and Choose runs the report. The range lives in the shared state, and each report loads the books
// afresh.
class Module : public report::ReportModule {
 public:
  // The range is put in order before a hook can read it; the trial balance uses the months as
  // array indexes.
  explicit Module(Session& s) : ReportModule(s, kTables) { dates::NormaliseRange(s.state); }

 protected:
  // The class menu FunctionCode names, when it names one.
  void Setup() override {
    const Int f = state().FunctionCode;
    // Any other code gives 0, which means no class menu. Choose treats a parent of 0 as All
    // Accounts.
    set_class_ = f == entry_no::kTaxAccounts                                     ? entry_no::kTaxAccounts
                 : f == kFunctionAllAccounts || f == entry_no::kAllAccounts ? entry_no::kAllAccounts
                                                                              : 0;
  }

  // Fills in what a user would otherwise pick. It stores the range in the shared state and the
  // account in auto_account_, and adjusts the choice itself.
  void TakeAutomatic(const report::AutoTake& take, report::Choice& c) override {
    SharedState& st = session().state;
    // The range of the entry, when it is one.
    const report::QueueEntry& e = take.entry;
    // The range is taken only as a whole: both months within 1 to 12 and in order. An entry with 0
    // and 0, or 4 and 2, leaves the current range alone.
    if (e.range_first >= 1 && e.range_first <= 12 && e.range_last >= e.range_first && e.range_last <= 12) {
      st.RangeStart = static_cast<Int>(e.range_first);
      st.RangeEnd = static_cast<Int>(e.range_last);
    }
    // The payee field wins when it is not zero.
    auto_account_ = e.payee != 0 ? e.payee : e.account;
    // A class report stored as 4..10 of a class menu.
    c.parent = take.special_class != 0 ? take.special_class : set_class_;
    // Positions 4 to 10 become entries 20 to 26, so 6 turns into 22, Income. This applies only
    // when Setup found a class menu and the entry carries no special class of its own.
    if (take.special_class == 0 && set_class_ != 0 && c.entry >= 4 && c.entry <= 10) c.entry += 16;
  }

  // Entries without a branch here run nothing; the range is still normalised at the end.
  void Choose(const report::Choice& c) override {
    const int e = c.entry;
    if (e == item::kRange) {
      // An automatic run asks nothing: its range came from TakeAutomatic or was already in the
      // state.
      if (!c.automatic) dates::SelectRange(session(), MonthTable());
    } else if (e == item::kByAccount) {
      ByAccount(c.automatic);
    } else if (e == item::kTrialBalance) {
      TrialBalanceReport();
    } else if (e >= entry_no::kAssets && e <= entry_no::kEverything) {
      // The parent menu entry decides the set, and anything but the tax entry counts as All
      // Accounts.
      SetReport(e, c.parent == entry_no::kTaxAccounts ? entry_no::kTaxAccounts : entry_no::kAllAccounts);
    }
    // Done after every choice, so the next report starts from a range in order.
    dates::NormaliseRange(session().state);
  }

 private:
  void TrialBalanceReport() {
    const SharedState& st = state();
    // Copied once, so that the headings and the body work with the same months.
    const int first = st.RangeStart, last = st.RangeEnd;
    const books::Books books = books::LoadBooks(session(), books::LoadOptions{.memo_texts = false});
    // The headings have to be ready before RunDefined, since the body prints them first.
    BuildTrialHeadings(session(), report(), first, last);
    // The activity scan happens inside the body, while the report is running, so a key can halt
    // it.
    RunDefined(*FindReport(item::kTrialBalance), [&] { TrialBalanceBody(report(), books, first, last); });
  }

  // The entries are collected before a report is started, so an account without activity can be
  // handled separately: a message for a user, a one-line report and a note for an automatic run.
  void ByAccount(bool automatic) {
    const SharedState& st = state();
    const books::Books books = books::LoadBooks(session(), books::LoadOptions{.payees = true, .memo_texts = false});
    // The list is read only when it is still empty, and before the chooser is opened.
    if (files::ListCount(st.AccountList) == 0) files::LoadAccountList(session());
    std::optional<int> account;
    // An automatic run takes the stored account and never opens the chooser.
    if (automatic) account = auto_account_;
    else account = books::ChooseAccount(session(), books);
    // No account was chosen, so no report is started.
    if (!account) return;
    const int first = st.RangeStart, last = st.RangeEnd;
    const std::vector<ListingEntry> entries = ListingEntries(books, *account, first, last);
    BuildListingHeadings(session(), report(), first, last, std::string(kCaptions[item::kByAccount]));
    if (entries.empty()) {
      if (!automatic) {
        ShowNoActivity(session(), first, last);
        return;
      }
      // Nobody may be watching an automatic report: the file says so.
      const std::string text = "No Activity " + report::RangeText(state(), first, last);
      // The note carries the report's caption with the text, while the report itself holds the
      // text alone under its heading.
      session().AutoReportEnd(
          {AutoReportEnded::Kind::kNote, 0, std::string(kCaptions[item::kByAccount]) + ": " + text});
      RunDefined(*FindReport(item::kByAccount), [&] {
        report().PrintHeading();
        report().Output(text);
      });
      return;
    }
    report().FooterLayout = std::string(kMultipleFooterLayout);
    RunDefined(*FindReport(item::kByAccount),
               [&] { PrintListing(session(), report(), books, *account, first, last, entries, true); });
    // The report object is shared with the module's other reports, so the listing's footer is
    // taken off again.
    report().FooterLayout = "  0";
  }

  // `class_entry` selects the accounts and the row in the reports table; `set` gives the title and
  // the tax choice. Income under the tax menu is class_entry 22 with set 17. Unlike ByAccount, an
  // empty selection gets no special treatment here.
  void SetReport(int class_entry, int set) {
    const SharedState& st = state();
    const int first = st.RangeStart, last = st.RangeEnd;
    const books::Books books = books::LoadBooks(session(), books::LoadOptions{.payees = true, .memo_texts = false});
    std::string title(kCaptions[static_cast<size_t>(set)]);
    // The qualifier is shown after a slash, so a qualifier of HOME gives "Transactions for All
    // Accounts/HOME".
    if (!st.AccountQualifier.empty()) title += "/" + st.AccountQualifier;
    BuildListingHeadings(session(), report(), first, last, title);
    const std::vector<int> accounts = SetAccounts(st, books, class_entry, set == entry_no::kTaxAccounts);
    RunDefined(*FindReport(class_entry), [&] { PrintSetReport(session(), report(), books, accounts, first, last); });
  }

  int set_class_ = 0;     // 17 or 18 when FunctionCode names a class menu
  int auto_account_ = 0;  // the single account of an automatic report
};

}  // namespace

// EntryCheck comes first because constructing the module already changes the range in the shared
// state.
void TrialRpt(Session& s) {
  EntryCheck(s);
  Module module(s);
  module.Run();
}

}  // namespace tw::trialrpt
