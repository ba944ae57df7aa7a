// trialrpt: the module, its menus and the running of its reports.
#include "trialrpt/trialrpt.h"

#include <array>
#include <optional>
#include <string>

#include "framework/books/books.h"
#include "framework/books/choosers.h"
#include "framework/books/walk.h"
#include "framework/dates/dates.h"
#include "framework/report/autoreport.h"
#include "framework/report/output.h"
#include "framework/report/qualifier.h"
#include "framework/screen/basic.h"
#include "framework/screen/menu.h"
#include "framework/files/indexes.h"
#include "framework/state/loader.h"
#include "trialrpt/account_reports.h"
#include "trialrpt/headings.h"
#include "trialrpt/range.h"
#include "trialrpt/trial_balance.h"

namespace tw::trialrpt {

namespace {

using screen::MenuResult;

// Entry numbers of the menus.
namespace item {
inline constexpr int kOutput = 5;
inline constexpr int kRange = 7;
inline constexpr int kByAccount = 8;
inline constexpr int kTrialBalance = 9;
inline constexpr int kScreen = 12;
inline constexpr int kPrinter2 = 15;
inline constexpr int kQualifier = 19;
inline constexpr int kCount = 27;
}  // namespace item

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
// device menu.
constexpr int kLeafMenu = 1, kClassMenu = 2, kDeviceMenu = 3;
constexpr std::string_view kMainItems = "  6  7  5  8 17 18  9";
constexpr std::string_view kMainLinks = "  1  3  1  2  2  1";
constexpr std::string_view kPersonalItems = "  3  7  5  8";
constexpr std::string_view kPersonalLinks = "  1  3  1";
constexpr std::string_view kClassItems = " 10  7  5 19 20 21 22 23 24 25 26";
constexpr std::string_view kClassLinks = "  1  3  1  1  1  1  1  1  1  1";
constexpr std::string_view kClassItemsNoQualifier = "  9  7  5 20 21 22 23 24 25 26";
constexpr std::string_view kClassLinksNoQualifier = "  1  3  1  1  1  1  1  1  1";
constexpr std::string_view kLeaf = "  1";
constexpr std::string_view kDeviceLinks = "  1  1  1  1";

constexpr Int kFunctionByAccount = 59;

constexpr Int kFunctionAllAccounts = 53;

class Module {
 public:
  explicit Module(Session& s)
      : s_(s),
        report_(s, report::ReportOptions{false, report::PageLinePlace::kColumn37, false}),
        engine_(Tables(), Options()) {}

  void Run() {
    SharedState& st = s_.state;
    // The report-module entry: the path back, the month table, the report
    // selector and the output device.
    entry_path_ = st.MenuPath;
    st.MenuPath.clear();
    active_month_ = st.ActiveMonth;
    month_table_ = st.HandoverText.size() >= 108 ? st.HandoverText : dates::BuildFullMonthNames(st.MonthNames);
    NormaliseRange(st);
    Setup();
    for (;;) {
      const MenuResult r = engine_.Choose(s_);
      if (r.outcome == MenuResult::Outcome::kLastMenu) {
        report::LeaveReportModule(s_, entry_path_);  // returns only when the load is given up
        continue;
      }
      Act(r);
    }
  }

 private:
  screen::MenuTables Tables() {
    return screen::MenuTables{captions_, kDescription1, kDescription2, items_, links_};
  }
  screen::MenuOptions Options() {
    screen::MenuOptions o;
    o.report_module = true;
    o.before_display = [this](Session&, screen::MenuEngine&) { return TakeAuto(); };
    return o;
  }

  // Derives the menus and the report selector from FunctionCode and the
  // edition; run again when an automatic report changes FunctionCode.
  void Setup() {
    const SharedState& st = s_.state;
    const bool personal = IsPersonal(st);
    const bool qualifier = report::QualifierOffered(st);
    set_class_ = st.FunctionCode == entry_no::kTaxAccounts    ? entry_no::kTaxAccounts
                 : st.FunctionCode == kFunctionAllAccounts ||
                           st.FunctionCode == entry_no::kAllAccounts
                     ? entry_no::kAllAccounts
                     : 0;
    item_text_[0] = personal ? kPersonalItems : kMainItems;
    link_text_[0] = personal ? kPersonalLinks : kMainLinks;
    item_text_[kLeafMenu] = kLeaf;
    link_text_[kLeafMenu] = kLeaf;
    item_text_[kClassMenu] = qualifier ? kClassItems : kClassItemsNoQualifier;
    link_text_[kClassMenu] = qualifier ? kClassLinks : kClassLinksNoQualifier;
    item_text_[kDeviceMenu] = report::DeviceMenuLayout(st, item::kScreen);
    link_text_[kDeviceMenu] = kDeviceLinks;
    for (size_t i = 0; i < items_.size(); ++i) {
      items_[i] = item_text_[i];
      links_[i] = link_text_[i];
    }
    for (size_t i = 0; i < captions_.size(); ++i) captions_[i] = kCaptions[i];
    report_.PrepareDevice();
    OutputCaption();
  }

  void OutputCaption() {
    output_caption_ = report_.OutputCaption();
    captions_[item::kOutput] = output_caption_;
  }

  // The automatic-report hook: asked before every menu display.
  std::optional<MenuResult> TakeAuto() {
    SharedState& st = s_.state;
    while (!st.ReportQueue.empty()) {
      const report::AutoTake take = report::TakeAutoReport(s_, report_, report::module_code::kTrialRpt);
      if (take.kind == report::AutoTake::Kind::kLeave) {
        report::LeaveReportModule(s_, entry_path_);
        return std::nullopt;  // the load was given up: show the menu
      }
      if (take.kind == report::AutoTake::Kind::kRestartSetup) {
        Setup();
        continue;
      }
      // The range of the entry, when it is one.
      const report::QueueEntry& e = take.entry;
      if (e.range_first >= 1 && e.range_first <= 12 && e.range_last >= e.range_first && e.range_last <= 12) {
        st.RangeStart = static_cast<Int>(e.range_first);
        st.RangeEnd = static_cast<Int>(e.range_last);
      }
      auto_account_ = e.payee != 0 ? e.payee : e.account;
      OutputCaption();
      MenuResult r;
      r.entry = take.report;
      // A class report stored as 4..10 of a class menu.
      r.parent = take.special_class != 0 ? take.special_class : set_class_;
      if (take.special_class == 0 && set_class_ != 0 && r.entry >= 4 && r.entry <= 10) r.entry += 16;
      automatic_ = true;
      return r;
    }
    return std::nullopt;
  }

  void Act(const MenuResult& r) {
    const bool automatic = automatic_;
    automatic_ = false;
    const int e = r.entry;
    if (e == item::kRange) {
      if (!automatic) SelectRange(s_, month_table_);
    } else if (e >= item::kScreen && e <= item::kPrinter2) {
      report_.ChooseDevice(e - item::kScreen + 1);
      OutputCaption();
      // Back to the menu that opened the device menu, bar on its entry.
      std::string path = r.path;
      if (!path.empty()) path.pop_back();
      s_.state.MenuPath = path;
      engine_.Reset();
    } else if (e == item::kByAccount) {
      ByAccount(automatic);
    } else if (e == item::kTrialBalance) {
      TrialBalanceReport();
    } else if (e == item::kQualifier) {
      report::ChooseQualifier(s_);
    } else if (e >= entry_no::kAssets && e <= entry_no::kEverything) {
      SetReport(e, r.parent == entry_no::kTaxAccounts ? entry_no::kTaxAccounts : entry_no::kAllAccounts);
    }
    NormaliseRange(s_.state);
  }

  void TrialBalanceReport() {
    const SharedState& st = s_.state;
    const int first = st.RangeStart, last = st.RangeEnd;
    const books::Books books = books::LoadBooks(s_);
    BuildTrialHeadings(s_, report_, first, last);
    report::RunReport(report_, 80, [&] { TrialBalanceBody(report_, books, first, last); });
  }

  void ByAccount(bool automatic) {
    const SharedState& st = s_.state;
    const books::Books books = books::LoadBooks(s_, books::LoadOptions{.payees = true});
    if (files::ListCount(st.AccountList) == 0) files::LoadAccountList(s_);
    std::optional<int> account;
    if (automatic) account = auto_account_;
    else account = books::ChooseAccount(s_, books);
    if (!account) return;
    const int first = st.RangeStart, last = st.RangeEnd;
    const std::vector<ListingEntry> entries = ListingEntries(books, *account, first, last);
    if (entries.empty()) {
      if (!automatic) ShowNoActivity(s_, first, last);
      return;
    }
    BuildListingHeadings(s_, report_, first, last, std::string(kCaptions[item::kByAccount]));
    report_.FooterLayout = std::string(kMultipleFooterLayout);
    report::RunReport(report_, 80, [&] { PrintListing(s_, report_, books, *account, first, last, entries, true); });
    report_.FooterLayout = "  0";
  }

  void SetReport(int class_entry, int set) {
    const SharedState& st = s_.state;
    const int first = st.RangeStart, last = st.RangeEnd;
    const books::Books books = books::LoadBooks(s_, books::LoadOptions{.payees = true});
    std::string title(kCaptions[static_cast<size_t>(set)]);
    if (!st.AccountQualifier.empty()) title += "/" + st.AccountQualifier;
    BuildListingHeadings(s_, report_, first, last, title);
    const std::vector<int> accounts = SetAccounts(st, books, class_entry, set == entry_no::kTaxAccounts);
    report::RunReport(report_, 80, [&] { PrintSetReport(s_, report_, books, accounts, first, last); });
  }

  Session& s_;
  report::Report report_;
  std::array<std::string_view, item::kCount> captions_{};
  std::array<std::string, 4> item_text_, link_text_;
  std::array<std::string_view, 4> items_{}, links_{};
  std::string output_caption_;
  screen::MenuEngine engine_;

  std::string entry_path_;
  Int active_month_ = 1;
  std::string month_table_;
  int set_class_ = 0;      // 17 or 18 when FunctionCode names a class menu
  int auto_account_ = 0;   // the single account of an automatic report
  bool automatic_ = false; // the choice came from the automatic-report queue
};

}  // namespace

void TrialRpt(Session& s) {
  EntryCheck(s);
  Module module(s);
  module.Run();
}

}  // namespace tw::trialrpt
