// stmtrpt: the module, its report menus and the month selection.
#include <array>
#include <optional>
#include <string>

#include "framework/dates/month_box.h"
#include "framework/report/module_shell.h"
#include "framework/state/loader.h"
#include "stmtrpt/walk.h"

namespace tw::stmtrpt {

namespace {

// Captions by entry number; entries 4, 5, 8, 13 and 17 are rebuilt.
constexpr std::array<std::string_view, rpt::kLastEntry + 1> kCaptions = {
    "",
    "Income Statement",
    "Balance Sheet",
    "Choose or Remove Account Qualifier",
    " & YTD Income Statement",
    " & YTD Change in Net Worth",
    "",
    "12 Month Change in Net Worth",
    "",  // by group
    "Twelve Month Budget Report",
    "Summary Income Statement",
    "Summary Balance Sheet",
    "Select Another Month",
    " Balance Sheet Analysis",
    "Balance Sheet-Starting Balances",
    "Year to Date Income Analysis",
    "Asset Cost Basis",
    "",  // the device
    "Report to Screen",
    "Report to Printer",
    "Report to Disk",
    "Report to Printer 2",
};
constexpr std::array<std::string_view, 2> kTwelveMonthCaptions = {"Twelve Month Income Statement",
                                                                  "Twelve Month Balance Sheet"};

// Menus: 0 the report menu of the group on view, 1 the leaf marker, 2 the
// device menu. The qualifier entry is left out where it is not offered.
constexpr int kDeviceMenu = 2;
constexpr std::array<report::MenuDef, 3> kIncomeMenus = {{{"  9 12 17  3 10  4 15  8  9  2", {}}, {}, {}}};
constexpr std::array<report::MenuDef, 3> kBalanceMenus = {{{" 11 12 17  3 11 13 16  8 14  5  7  1", {}}, {}, {}}};
constexpr std::array<report::Opens, 1> kOpens = {{{rpt::kOutputMenu, kDeviceMenu}}};

// The reports of the two menus. The engine builds each one's heading layout
// when it runs; the twelve-month reports are 132 columns wide (IsWide).
constexpr std::array<report::ReportDef, 11> kReports = {{{rpt::kMonthAndYtd},
                                                         {rpt::kChangeMonthAndYtd},
                                                         {rpt::kTwelveMonthChange, "  0", 132},
                                                         {rpt::kTwelveMonth, "  0", 132},
                                                         {rpt::kTwelveMonthBudget, "  0", 132},
                                                         {rpt::kSummaryIncome},
                                                         {rpt::kSummaryBalance},
                                                         {rpt::kAnalysis},
                                                         {rpt::kStartingBalances},
                                                         {rpt::kIncomeAnalysis},
                                                         {rpt::kCostBasis}}};

constexpr report::ModuleTables kTables = {.module_code = report::module_code::kStmtRpt,
                                          .report_options = kReportOptions,
                                          .captions = kCaptions,
                                          .description1 = {},
                                          .description2 = {},
                                          .menus = kBalanceMenus,
                                          .opens = kOpens,
                                          .output_entry = rpt::kOutputMenu,
                                          .device_menu = kDeviceMenu,
                                          .first_device_entry = rpt::kToScreen,
                                          .qualifier_entry = rpt::kQualifier,
                                          .reports = kReports};

constexpr int kFunctionIncome = 60;
constexpr int kFunctionBalance = 61;

// "Select Another Month": the names at column 34 followed by one blank, the
// bar as wide, the report month marked " Active " and a right arrow at
// column 22.
constexpr dates::MonthRowLayout kReportMonthLayout = {34, 0, 1, 0, 1};
constexpr int kReportMarkColumn = 22;
constexpr std::string_view kReportMark = " Active \x1a ";

class Module : public report::ReportModule {
 public:
  explicit Module(Session& s) : ReportModule(s, kTables), st_(s, report()) { st_.LoadChart(); }

 protected:
  // The group from FunctionCode; the totals are gathered by the first report.
  void Setup() override {
    st_.group = session().state.FunctionCode == kFunctionIncome ? Group::kIncome : Group::kBalance;
  }
  const report::MenuDef& Menu(int number) const override {
    const auto& menus = st_.group == Group::kIncome ? kIncomeMenus : kBalanceMenus;
    return menus[static_cast<size_t>(std::clamp(number, 0, 2))];
  }
  std::string TopTitle() const override {
    return std::string(kCaptions[st_.group == Group::kIncome ? rpt::kIncomeGroup : rpt::kBalanceGroup]);
  }
  // The captions carrying the report month and the group.
  void BuildCaptions() override {
    const std::string month = st_.MonthName(st_.Month());
    for (int e : {rpt::kMonthAndYtd, rpt::kChangeMonthAndYtd, rpt::kAnalysis})
      SetCaption(e, month + std::string(kCaptions[static_cast<size_t>(e)]));
    SetCaption(rpt::kTwelveMonth, std::string(kTwelveMonthCaptions[st_.group == Group::kIncome ? 0 : 1]));
  }

  void Choose(const report::Choice& c) override {
    switch (c.entry) {
      case rpt::kIncomeGroup:
      case rpt::kBalanceGroup:
        st_.group = c.entry == rpt::kIncomeGroup ? Group::kIncome : Group::kBalance;
        ReopenMenus();
        break;
      case rpt::kSelectMonth:
        if (SelectMonth()) RebuildMenus();
        break;
      default:
        if (c.entry >= 1 && c.entry <= rpt::kLastEntry) st_.Run(c.entry);
        break;
    }
  }

  void TakeAutomatic(const report::AutoTake& take, report::Choice&) override {
    if (take.entry.month >= 1 && take.entry.month <= 12) st_.SetMonth(take.entry.month);
    if (session().state.FunctionCode == kFunctionIncome) st_.group = Group::kIncome;
    else if (session().state.FunctionCode == kFunctionBalance) st_.group = Group::kBalance;
  }

 private:
  // "Select Another Month": the report month for this run.
  bool SelectMonth() {
    std::string names;
    for (int m = 1; m <= 12; ++m) {
      std::string name = st_.MonthName(m);
      name.resize(9, ' ');
      names += name;
    }
    const std::array<dates::MonthMark, 1> marks = {{{kReportMarkColumn, kReportMark, st_.Month()}}};
    dates::MonthBoxOptions o;
    o.title = kCaptions[rpt::kSelectMonth];
    o.qualifier_line = true;
    o.month_table = names;
    o.layout = kReportMonthLayout;
    o.marks = marks;
    o.expert_key_shown = true;
    o.rule = dates::MonthBoxRule::kWithStatus;
    const std::optional<int> month = dates::MonthBox(session(), o, st_.Month());
    if (!month) return false;
    st_.SetMonth(*month);
    st_.BuildHeadings();
    return true;
  }

  Statements st_;
};

}  // namespace

void StmtRpt(Session& s) {
  EntryCheck(s);
  Module module(s);
  module.Run();
}

}  // namespace tw::stmtrpt
