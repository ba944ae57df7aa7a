// assetrpt: the module, its menu and the report month.
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "assetrpt/assetrpt.h"
#include "assetrpt/chart.h"
#include "assetrpt/reports.h"
#include "framework/dates/dates.h"
#include "framework/report/headings.h"
#include "framework/report/module_shell.h"
#include "framework/report/qualifier.h"
#include "framework/state/loader.h"
#include "framework/text/text.h"

namespace tw::assetrpt {

namespace {

// Menu entries.
constexpr int kSelectMonth = 4;
constexpr int kQualifier = 9;
constexpr int kOutput = 11;
constexpr int kToScreen = 14;  // Printer, Disk and Printer 2 follow
constexpr int kDeviceMenu = 2;

constexpr std::array<std::string_view, 18> kCaptions = {
    "",
    "Asset & Liability Information ",
    "Marketable Securities Analysis",
    "Long-Term Investment Report",
    "Select Another Month",
    "", "", "", "",
    "Choose or Remove Account Qualifier",
    "",
    "",  // the device, set by the shell
    "", "",
    "Report to Screen",
    "Report to Printer",
    "Report to Disk",
    "Report to Printer 2",
};

// The qualifier entry is left out by the shell where it is not offered (the
// Personal edition outside test mode).
constexpr std::array<report::MenuDef, 3> kMenus = {{
    {"  6  4 11  9  3  2  1"},
    {"  0"},  // the leaf marker
    {"  0"},  // the device menu, built by the shell
}};
constexpr std::array<report::Opens, 1> kOpens = {{{kOutput, kDeviceMenu}}};

// Heading table entries.
namespace heading {
constexpr int kToday = 1, kUser = 2, kItem = 3, kLongTermColumns = 4, kLongTermNames = 5, kRule = 7,
              kSecurityColumns = 18, kSecurityNames = 19, kAsOf = 20, kStars = 30, kWarning = 31, kNote = 32;
constexpr int kCount = 33;
}  // namespace heading

constexpr std::array<report::ReportDef, 3> kReports = {{
    {kAssetInformation, "  4  1  2  3  0"},
    {kMarketableSecurities, "  8  1  2  3 20  0 18 19  7"},
    {kLongTermInvestments, "  8  1  2  3 20  0  4  5  7"},
}};

constexpr std::string_view kTerminatedFooter = "  3 30 31 32";

const report::ModuleTables kTables = [] {
  report::ModuleTables t;
  t.module_code = report::module_code::kAssetRpt;
  t.report_options.footer_text = true;
  t.captions = kCaptions;
  t.menus = kMenus;
  t.opens = kOpens;
  t.output_entry = kOutput;
  t.device_menu = kDeviceMenu;
  t.first_device_entry = kToScreen;
  t.qualifier_entry = kQualifier;
  t.reports = kReports;
  return t;
}();

class Module : public report::ReportModule {
 public:
  explicit Module(Session& s) : ReportModule(s, kTables), month_(std::clamp<int>(s.state.ActiveMonth, 1, 12)) {}

 protected:
  void Choose(const report::Choice& c) override {
    if (c.entry == kSelectMonth) {
      // A queue entry names a report; the month comes with it.
      if (!c.automatic) SelectMonth();
      return;
    }
    if (const report::ReportDef* def = FindReport(c.entry)) RunOne(*def);
  }

  void TakeAutomatic(const report::AutoTake& take, report::Choice&) override {
    if (take.entry.month >= 1 && take.entry.month <= 12) SetMonth(take.entry.month);
  }

  void QualifierChanged() override { Forget(); }

 private:
  void SetMonth(int month) {
    if (month == month_) return;
    month_ = month;
    Forget();
  }

  // The candidate lists are built for one month and one qualifier.
  void Forget() {
    long_term_.reset();
    securities_.reset();
  }

  void SelectMonth() {
    const std::optional<int> m =
        dates::SelectReportMonth(session(), kCaptions[kSelectMonth], month_, report::QualifierOffered(state()));
    if (m) SetMonth(*m);
  }

  const Chart& TheChart() {
    if (!chart_) chart_ = LoadChart(session());
    return *chart_;
  }

  void RunOne(const report::ReportDef& def) {
    report::Report& r = report();
    const Chart& chart = TheChart();
    RunDefined(def, [&] {
      BuildHeadings(def.entry);
      r.PrintHeading();
      const Sink out = [&r](const std::string& line, int keep) { r.Output(line, keep); };
      if (state().AccountQualifier != lists_qualifier_) Forget();
      lists_qualifier_ = state().AccountQualifier;
      const ReportMonth month = ReportMonthOf(state(), month_);
      switch (def.entry) {
        case kAssetInformation: AssetInformation(chart, state(), out); break;
        case kLongTermInvestments:
          if (!long_term_) long_term_ = BuildLongTerm(chart, state(), month);
          LongTermInvestments(*long_term_, out);
          break;
        default:
          if (!securities_) securities_ = BuildSecurities(chart, state(), month);
          MarketableSecurities(*securities_, out, r.OnScreen());
          break;
      }
    });
  }

  // Heading lines are built by appending to a string of their own: GCC 12
  // reports false overlaps under -Wrestrict for assignments from literals
  // and for operator+ in optimised builds.
  void BuildHeadings(int entry) {
    report::Report& r = report();
    const SharedState& st = state();
    r.Headings.assign(heading::kCount, std::string());
    auto set = [&r](int e, std::string_view text) { r.Headings[static_cast<size_t>(e)].append(text); };
    set(0, " ");
    set(heading::kToday, report::TodayLine(st, 79));
    set(heading::kUser, report::UserLine(st, 39));
    // A title: the engine centres it with the qualifier when first printed.
    set(heading::kItem, text::TrimRight(kCaptions[static_cast<size_t>(entry)]));
    const ReportMonth month = ReportMonthOf(st, month_);
    std::string as_of = "As of: ";
    as_of.append(MonthName(month_)).append(" ").append(std::to_string(month.last_day));
    as_of.append(", ").append(std::to_string(month.year));
    set(heading::kAsOf, report::CentreOn(39, as_of));
    set(heading::kLongTermColumns, std::string(29, ' '));
    set(heading::kLongTermColumns, "DATE       TAX     CURRENT             CASH FLOW %");
    set(heading::kLongTermNames, "   ACCOUNT NAME            PURCHASED   BASIS     VALUE    CASH FLOW  of CUR VAL");
    set(heading::kRule, std::string(79, '-'));
    set(heading::kSecurityColumns, "QUANTITY   SECURITY NAME         DATE ACQUIRED  COST     BALANCE   CAT%  TOTAL%");
    set(heading::kSecurityNames, "  PRICE    SYMBOL/CUSIP NO.       DATE VALUED   BASIS   GAIN/LOSS ST/LT APPREC%");
    report::SetTerminatedFooter(r, kTerminatedFooter, heading::kStars, heading::kWarning, heading::kNote);
  }

  int month_;
  std::optional<Chart> chart_;
  std::optional<LongTermList> long_term_;
  std::optional<SecurityList> securities_;
  std::string lists_qualifier_;
};

}  // namespace

void AssetRpt(Session& s) {
  EntryCheck(s);
  Module module(s);
  module.Run();
}

}  // namespace tw::assetrpt
