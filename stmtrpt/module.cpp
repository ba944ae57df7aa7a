// stmtrpt: the module, its report menus and the month selection.
#include <array>
#include <optional>
#include <string>

#include "framework/dates/month_box.h"
#include "framework/report/autoreport.h"
#include "framework/screen/menu.h"
#include "framework/state/loader.h"
#include "stmtrpt/walk.h"

namespace tw::stmtrpt {

namespace {

using screen::MenuEngine;
using screen::MenuResult;

// Captions by entry number; entries 4, 5, 13 and 17 are rebuilt.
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

// The two menu groups, with and without the qualifier entry.
constexpr std::array<std::string_view, 2> kGroupItems = {"  9 12 17  3 10  4 15  8  9  2",
                                                         " 11 12 17  3 11 13 16  8 14  5  7  1"};
constexpr std::array<std::string_view, 2> kGroupItemsPersonal = {"  8 12 17 10  4 15  8  9  2",
                                                                 " 10 12 17 11 13 16  8 14  5  7  1"};
constexpr std::string_view kLeafMarker = "  1  0";
constexpr int kLeafMenu = 1;
constexpr int kDeviceMenu = 2;
constexpr int kFunctionIncome = 60;
constexpr int kFunctionBalance = 61;
// The menu engine's answer that the set-up must start again.
constexpr int kRestartSetup = -1;

// "Select Another Month": the names at column 35 framed by one blank, the
// bar as wide, the report month marked " Active " and a right arrow at
// column 22.
constexpr dates::MonthRowLayout kReportMonthLayout = {35, 1, 1, 1, 1};
constexpr int kReportMarkColumn = 22;
constexpr std::string_view kReportMark = " Active \x1a ";

std::string Field3(int n) {
  std::string s = std::to_string(n);
  return std::string(s.size() < 3 ? 3 - s.size() : 0, ' ') + s;
}

class Module {
 public:
  explicit Module(Session& s) : s_(s), st_(s) {
    entry_path_ = s.state.MenuPath;
    s.state.MenuPath.clear();
  }

  void Run() {
    st_.LoadChart();
    for (;;) {  // one pass per set-up (FunctionCode may change under automatic reports)
      st_.group = s_.state.FunctionCode == kFunctionIncome ? Group::kIncome : Group::kBalance;
      st_.EnsureGathered();
      BuildTables();
      MenuEngine engine(Tables(), Options());
      if (!MenuLoop(engine)) continue;
      return;
    }
  }

 private:
  // False when the set-up starts again.
  bool MenuLoop(MenuEngine& engine) {
    for (;;) {
      const MenuResult r = engine.Choose(s_);
      if (r.outcome == MenuResult::Outcome::kLastMenu) {
        report::LeaveReportModule(s_, entry_path_);
        continue;  // the load was given up: the menu again
      }
      if (r.entry == kRestartSetup) return false;
      const bool automatic = automatic_;
      automatic_ = false;
      if (!automatic) st_.output().AutoReport = report::AutoRun::kNone;
      switch (r.entry) {
        case rpt::kIncomeGroup:
        case rpt::kBalanceGroup:
          st_.group = r.entry == rpt::kIncomeGroup ? Group::kIncome : Group::kBalance;
          BuildTables();
          engine = MenuEngine(Tables(), Options());
          break;
        case rpt::kQualifier:
          if (report::ChooseQualifier(s_) == report::QualifierChoice::kAccepted) st_.EnsureGathered();
          break;
        case rpt::kSelectMonth:
          if (SelectMonth()) BuildTables();
          break;
        case rpt::kToScreen:
        case rpt::kToScreen + 1:
        case rpt::kToScreen + 2:
        case rpt::kToScreen + 3: {
          st_.output().ChooseDevice(r.entry - rpt::kToScreen + 1);
          BuildTables();
          // Back to the report menu with the bar on the output entry.
          engine.Reset();
          s_.state.MenuPath = std::string(1, static_cast<char>('@' + PositionOf(rpt::kOutputMenu)));
          break;
        }
        default:
          if (r.entry >= 1 && r.entry <= rpt::kLastEntry) st_.Run(r.entry);
          break;
      }
    }
  }

  int PositionOf(int entry) const {
    for (int p = 1; p <= screen::MenuNumber(items_[0], 1); ++p)
      if (screen::MenuNumber(items_[0], p + 1) == entry) return p;
    return 1;
  }

  // Captions carrying the month and the device, and the menu strings of
  // the group on view.
  void BuildTables() {
    const bool personal = IsPersonal(s_.state);
    const size_t g = st_.group == Group::kIncome ? 0 : 1;
    for (size_t e = 0; e < kCaptions.size(); ++e) caption_text_[e] = std::string(kCaptions[e]);
    const std::string month = st_.MonthName(st_.Month());
    caption_text_[rpt::kMonthAndYtd] = month + caption_text_[rpt::kMonthAndYtd];
    caption_text_[rpt::kChangeMonthAndYtd] = month + caption_text_[rpt::kChangeMonthAndYtd];
    caption_text_[rpt::kAnalysis] = month + caption_text_[rpt::kAnalysis];
    caption_text_[rpt::kTwelveMonth] = std::string(kTwelveMonthCaptions[g]);
    caption_text_[rpt::kOutputMenu] = st_.output().OutputCaption();
    for (size_t e = 0; e < caption_text_.size(); ++e) captions_[e] = caption_text_[e];

    items_[0] = std::string(personal ? kGroupItemsPersonal[g] : kGroupItems[g]);
    items_[kLeafMenu] = std::string(kLeafMarker);
    items_[kDeviceMenu] = report::DeviceMenuLayout(s_.state, rpt::kToScreen);
    links_[0].clear();
    for (int p = 1; p <= screen::MenuNumber(items_[0], 1); ++p)
      links_[0] += Field3(screen::MenuNumber(items_[0], p + 1) == rpt::kOutputMenu ? kDeviceMenu : kLeafMenu);
    links_[kLeafMenu].clear();
    links_[kDeviceMenu].clear();
    for (int p = 1; p <= screen::MenuNumber(items_[kDeviceMenu], 1); ++p) links_[kDeviceMenu] += Field3(kLeafMenu);
    for (size_t i = 0; i < items_.size(); ++i) {
      item_views_[i] = items_[i];
      link_views_[i] = links_[i];
    }
  }

  screen::MenuTables Tables() {
    screen::MenuTables t;
    t.captions = captions_;
    t.items = item_views_;
    t.links = link_views_;
    return t;
  }

  screen::MenuOptions Options() {
    screen::MenuOptions o;
    o.report_module = true;
    o.top_title = std::string(kCaptions[st_.group == Group::kIncome ? rpt::kIncomeGroup : rpt::kBalanceGroup]);
    o.before_display = [this](Session& s, MenuEngine&) { return TakeAuto(s); };
    return o;
  }

  // The automatic-report queue, asked before every menu display.
  std::optional<MenuResult> TakeAuto(Session& s) {
    if (s.state.ReportQueue.empty()) return std::nullopt;
    const report::AutoTake take = report::TakeAutoReport(s, st_.output(), report::module_code::kStmtRpt);
    MenuResult r;
    switch (take.kind) {
      case report::AutoTake::Kind::kLeave: r.outcome = MenuResult::Outcome::kLastMenu; return r;
      case report::AutoTake::Kind::kRestartSetup: r.entry = kRestartSetup; return r;
      case report::AutoTake::Kind::kReport: break;
    }
    if (take.entry.month >= 1 && take.entry.month <= 12) st_.SetMonth(take.entry.month);
    if (s.state.FunctionCode == kFunctionIncome) st_.group = Group::kIncome;
    else if (s.state.FunctionCode == kFunctionBalance) st_.group = Group::kBalance;
    BuildTables();
    automatic_ = true;
    r.entry = take.report;
    return r;
  }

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
    const std::optional<int> month = dates::MonthBox(s_, o, st_.Month());
    if (!month) return false;
    st_.SetMonth(*month);
    st_.BuildHeadings();
    return true;
  }

  Session& s_;
  Statements st_;
  std::string entry_path_;
  bool automatic_ = false;
  std::array<std::string, rpt::kLastEntry + 1> caption_text_{};
  std::array<std::string_view, rpt::kLastEntry + 1> captions_{};
  std::array<std::string, 3> items_{}, links_{};
  std::array<std::string_view, 3> item_views_{}, link_views_{};
};

}  // namespace

void StmtRpt(Session& s) {
  EntryCheck(s);
  Module module(s);
  module.Run();
}

}  // namespace tw::stmtrpt
