// stmtrpt: the statement engine.
#include <algorithm>
#include <cmath>
#include <string>

#include "framework/dates/dates.h"
#include "framework/report/format.h"
#include "framework/report/headings.h"
#include "framework/report/module_shell.h"
#include "framework/screen/basic.h"
#include "stmtrpt/walk.h"

namespace tw::stmtrpt {

namespace {

// Read in three-character fields: a count, then that many heading entry numbers in print order.
// Here 3 entries follow: 58, 60 and 59.
constexpr std::string_view kAbandonFooter = "  3 58 60 59";

// Heading layouts by report number; report 8 has one per group.
struct LayoutRow {
  // Compared with the report number given to Layout. Of the numbers in the table, kTwelveMonth
  // alone stands in two rows.
  int number;
  Group group;
  std::string_view layout;
};
// A layout string starts with its count, so the count has to change along with the entries. "  7
// 1  2  4 35  5  0 37" lists seven entries, and its 0 is the blank line held in heading entry 0.
constexpr std::array<LayoutRow, 12> kLayouts = {{
    {rpt::kMonthAndYtd, Group::kIncome, "  9  1  2  4  3 40  6  7  8  9"},
    {rpt::kSummaryIncome, Group::kIncome, "  7  1  2  4 35  5  0 37"},
    {rpt::kIncomeAnalysis, Group::kIncome, "  8  1  2  4 50  5 43 44 45"},
    {rpt::kTwelveMonth, Group::kIncome, "  8  0 26 27 12 34 18 19 20"},
    {rpt::kTwelveMonthBudget, Group::kIncome, "  8  0 26 27 23 34 18 19 20"},
    {rpt::kAnalysis, Group::kBalance, "  8  1  2 49  5 11 13 14 15"},
    {rpt::kStartingBalances, Group::kBalance, "  8  1  2 52 41 11 13 14 15"},
    {rpt::kSummaryBalance, Group::kBalance, "  6  1  2 10  5  0 37"},
    {rpt::kCostBasis, Group::kBalance, "  7  1  2 51  5  0 46 47"},
    {rpt::kTwelveMonth, Group::kBalance, "  7  0 26 27 24 34 21 22"},
    {rpt::kChangeMonthAndYtd, Group::kBalance, "  7  1  2 30 53 40  6 31"},
    {rpt::kTwelveMonthChange, Group::kBalance, "  8  0 26 27 42 34 18 19 20"},
}};

// The fixed heading entries: titles, column headings and rules.
struct FixedHeading {
  // Index into the report's Headings, so it must stay below kHeadingCount.
  int entry;
  std::string_view text;
};
// BuildHeadings copies these rows into the heading entries. The income walks then write the class
// name into entries 8 and 44, which is done on the copies and leaves this table as it is.
constexpr std::array<FixedHeading, 33> kFixedHeadings = {{
    {4, "INCOME STATEMENT"},
    {7, "                              -----------------------  -----------------------"},
    {8, "                                Actual      Budget       Actual      Budget"},
    {9, "       -------------          ----------- -----------  ----------- -----------"},
    {10, "SUMMARY BALANCE SHEET"},
    {11, "                                                            --- PERCENT OF ---"},
    {12, "TWELVE MONTH INCOME STATEMENT"},
    {13, "                                                               TOTAL  WORKING"},
    {14, "                                                  BALANCE     ASSETS   ASSETS"},
    {15, "       ------------                             ----------- --------- --------"},
    {16, "                                               ------------"},
    {17, "                                               ============"},
    {23, "TWELVE MONTH BUDGET REPORT"},
    {24, "TWELVE MONTH BALANCE SHEET"},
    {30, "CHANGE IN NET WORTH"},
    {31, "        -------------         -----------------------    ------------------"},
    {32, "                                     ----------                 ----------"},
    {33, "                                     ==========                 =========="},
    {35, "                                 YEAR-TO-DATE"},
    {37, "       -------------                    "},
    {38, "                                                               -------------"},
    {39, "                                                               ============="},
    {42, "12 MONTH CHANGE IN NET WORTH"},
    {43, "                                                                 -- Variance --"},
    {44, "      INCOME                    Actual     %      Budget    %     Amount    %"},
    {45, "    ----------                ---------- -----  --------- -----  -------- -----"},
    {46, "      ASSETS                                    BASIS     BALANCE    DIFFERENCE"},
    {47, "    ----------                              ----------- ----------- -----------"},
    {48, "                                            =========== =========== ==========="},
    {49, "BALANCE SHEET ANALYSIS"},
    {50, "                            YEAR-TO-DATE ANALYSIS"},
    {51, "ASSET COST BASIS"},
    {52, "BALANCE SHEET-STARTING BALANCES"},
}};

// A negative count gives an empty string. Callers rely on this when a text is wider than the space
// it should be centred in.
std::string Blanks(int n) { return std::string(static_cast<size_t>(std::max(0, n)), ' '); }

// The twelve-month reports' month-name rows over 8-column fields at 28, 36,
// ..., 116, alternating between two rows; "Total" over the row total.
void MonthRows(const Statements& st, std::string& upper, std::string& lower) {
  // Both rows start as 131 blanks so that names can be written at fixed columns in whatever order
  // they come.
  upper = Blanks(131);
  lower = Blanks(131);
  for (int j = 1; j <= 12; ++j) {
    const std::string name = st.MonthName(j);
    // Field j starts at 28 + 8 * (j - 1). A seven-letter name in month 1 has its middle at 32 and
    // starts at 32 - 4 = 28. A nine-letter name in month 9 starts at 96 - 5 = 91, one column
    // before its field, which the alternating rows leave room for.
    const int centre = 28 + 8 * (j - 1) + 4;  // the field's middle
    const int col = std::max(1, centre - static_cast<int>(name.size() + 1) / 2);
    report::Overwrite(j % 2 == 1 ? lower : upper, col, name);
  }
  // The total field follows the twelfth month, at columns 124 to 131, so the word fills 126 to
  // 130.
  report::Overwrite(lower, 126, "Total");
}

}  // namespace

// --- Line helpers ---------------------------------------------------------------------------

std::string Centred(std::string_view text, int width) {
  // Pads on the left and adds no trailing blanks. An odd remainder is rounded down, and a text
  // wider than the width starts at the first column.
  return Blanks((width - static_cast<int>(text.size())) / 2) + std::string(text);
}

// --- Statements --------------------------------------------------------------------------------

Statements::Statements(Session& s)
    : s_(s), own_report_(std::in_place, s, kReportOptions), report_(*own_report_), accounts_(s) {
  // Runs after the member initializers, because Init works on s_ and report_.
  Init();
}

// Prints through the caller's report instead of building one, so that report has to outlive this
// object.
Statements::Statements(Session& s, report::Report& output) : s_(s), report_(output), accounts_(s) { Init(); }

// Common part of both constructors. It reads no chart and no accounts; that waits until totals or
// a walk are needed.
void Statements::Init() {
  const Session& s = s_;
  // The month indexes arrays with entries 0 to 12, and the income walks also read entry month - 1,
  // so it has to stay within 1 to 12.
  month_ = std::clamp<int>(s.state.ActiveMonth, 1, 12);
  // The month table handed over by the master menu, or built from the
  // month names when it is missing or short.
  month_table_ = report::MonthTable(s.state);
  // The heading vector gets its full size here, so an entry number from a layout finds a string,
  // if an empty one, even before BuildHeadings has run.
  report_.AbandonFooterLayout = std::string(kAbandonFooter);
  report_.Headings.assign(kHeadingCount, std::string());
}

// Turns the outline into walk_, the list that Gather and the walkers go through, and then finds
// where the assets end and the income part begins. Positions in it count from 1, while the vector
// itself counts from 0.
void Statements::LoadChart() {
  const files::Outline outline = files::LoadOutline(s_);
  files::GroupFile groups(s_);
  walk_.clear();
  const int m = outline.Count();
  for (int k = 1; k <= m; ++k) {
    const files::OutlineLine line = outline.Line(k);
    WalkEntry e;
    e.number = line.number;
    e.reference = line.reference;
    // Levels outside the range from class to account become kNone. Such entries stay in the list,
    // so positions still match the outline lines, but the walks pass over them.
    e.kind = line.level >= kind::kClass && line.level <= kind::kAccount ? line.level : kind::kNone;
    // An account line pointing outside the account file is neutralized here, which is why later
    // code can hand e.reference to ReadAccount unchecked.
    if (e.kind == kind::kAccount && (e.reference < 1 || e.reference > files::kMaxAccounts)) e.kind = kind::kNone;
    // Names are fetched for headings alone. An account's name comes with its figures when
    // ReadAccount reads it.
    if (e.kind != kind::kAccount && e.kind != kind::kNone) {
      // A heading whose group record is missing still stands, without a name.
      e.name =
          e.reference >= 1 ? text::TrimRight(groups.Read(e.reference).name, text::kBlankOrNul) : std::string();
    }
    walk_.push_back(std::move(e));
  }
  groups.Close();
  // Without a class header numbered 20000 or above, the income part starts one past the end. An
  // income pass is then empty and the balance sheet part covers the whole chart.
  income_start_ = Count() + 1;
  for (int k = 1; k <= Count(); ++k)
    if (walk_[static_cast<size_t>(k - 1)].kind == kind::kClass && walk_[static_cast<size_t>(k - 1)].number >= 20000) {
      income_start_ = k;
      break;
    }
  // The assets end before the second class header of the balance sheet part.
  assets_end_ = income_start_ - 1;
  // With class headers at positions 1 and 40 and income from 80, the assets end at 39. With fewer
  // than two headers before the income part they run up to 79.
  int headers = 0;
  for (int k = 1; k < income_start_; ++k)
    if (walk_[static_cast<size_t>(k - 1)].kind == kind::kClass && ++headers == 2) {
      assets_end_ = k - 1;
      break;
    }
  // Set last, so a load that throws part way is started afresh by the next caller, beginning with
  // the cleared list.
  chart_loaded_ = true;
}

// Gives nothing for an account that the account qualifier in the session state leaves out. Gather
// and the walkers both read through here, so totals and printed lines select the same accounts.
std::optional<Account> Statements::ReadAccount(int index) {
  files::AccountFigures f = accounts_.Read(index, 4, 0, 12);
  if (!report::AccountQualifies(s_.state, f.name)) return std::nullopt;
  files::SignAdjust(f);
  Account a;
  a.index = index;
  a.number = f.number;
  a.name = f.name;
  a.balance = f.balance;
  a.budget = f.budget;
  // The basis is taken from the detail part only when its kind is set; otherwise it counts as
  // zero.
  a.basis = f.detail.kind != 0 ? f.detail.amount1 : 0.0;
  return a;
}

// Like ReadAccount, with the same sign adjustment, but without the qualifier test, so it always
// returns an account. The basis is not filled in.
Account Statements::ReadRecord(int index) {
  files::AccountFigures f = accounts_.Read(index, 4, 0, 12);
  files::SignAdjust(f);
  Account a;
  a.index = index;
  a.number = f.number;
  a.name = f.name;
  a.balance = f.balance;
  a.budget = f.budget;
  return a;
}

std::string Statements::EquityName() {
  return text::TrimRight(accounts_.Read(files::kEquityIndex, 1).name, text::kBlankOrNul);
}

// Adds up the qualifying accounts by class for entries 0 to 12. The figures are running balances,
// so entry 0 is the base from which month 1 is measured.
void Statements::Gather(bool poll) {
  if (!chart_loaded_) LoadChart();
  // Starting from zero keeps a second gathering, after a change of state, from adding onto the
  // first.
  totals_ = MonthlyTotals{};
  for (const WalkEntry& e : walk_) {
    if (e.kind != kind::kAccount) continue;
    if (poll) report_.PollForHalt();
    const std::optional<Account> a = ReadAccount(e.reference);
    if (!a) continue;
    const int cls = ClassOf(a->number);
    for (size_t m = 0; m <= 12; ++m) {
      const double b = a->balance[m];
      switch (cls) {
        case 0:
          totals_.asset[m] += b;
          // Working assets are counted a second time on purpose: they are a part of the asset
          // total, not a class beside it.
          if (IsWorkingAsset(a->number)) totals_.working[m] += b;
          break;
        case 1: totals_.liability[m] += b; break;
        case 2:
          // Income and expenses are rounded account by account, so the totals agree with printed
          // whole-dollar lines. Two accounts of 10.40 add up to 20 here, not to 20.80. Assets and
          // liabilities above keep their cents.
          totals_.income_actual[m] += report::RoundDollars(b);
          totals_.income_budget[m] += report::RoundDollars(a->budget[m]);
          break;
        default:
          totals_.expense_actual[m] += report::RoundDollars(b);
          totals_.expense_budget[m] += report::RoundDollars(a->budget[m]);
          break;
      }
    }
  }
}

// Gathers again only when the watch reports a changed state, so several reports in a row can share
// one set of totals. The chart is loaded first in either case, since the walks need it too.
void Statements::EnsureGathered(bool poll) {
  if (!chart_loaded_) LoadChart();
  if (!watch_.Changed(s_.state)) return;
  try {
    Gather(poll);
  } catch (...) {
    watch_.Forget();  // abandoned half way: not gathered
    // Passed on so that the running report sees the abandon and can end its page.
    throw;
  }
}

// --- Months and headings ----------------------------------------------------------------------

void Statements::SetMonth(int m) { month_ = std::clamp(m, 1, 12); }

// The table holds nine characters a month: month 3 takes offsets 18 to 26, and trailing blanks or
// NULs are dropped. A month outside 1 to 12 gives an empty name.
std::string Statements::MonthName(int m) const {
  if (m < 1 || m > 12) return {};
  return text::TrimRight(month_table_.substr(static_cast<size_t>(9 * (m - 1)), 9), text::kBlankOrNul);
}

// Fills all the entries anew from month_ and the session state. A class name that an earlier walk
// wrote into entry 8 or 44 is wiped this way, and a month chosen with SetMonth shows from the next
// build on.
void Statements::BuildHeadings() {
  const SharedState& b = s_.state;
  std::vector<std::string>& h = report_.Headings;
  h.assign(kHeadingCount, std::string());
  // Layouts use entry 0 as a blank line.
  h[0] = Blanks(40);
  for (const FixedHeading& f : kFixedHeadings) h[static_cast<size_t>(f.entry)] = std::string(f.text);

  const int m = month_;
  const std::string month = MonthName(m);
  const std::string year = std::to_string(dates::YearOf(s_.state, m));
  const std::string last_day = std::to_string(dates::DaysOf(b, m));

  // Today's date with the full calendar month name, and the user.
  h[1] = report::TodayLine(b, 79);
  h[2] = report::UserLine(b, 39);
  h[26] = report::TodayLine(b, 131);
  h[27] = report::UserLine(b, 65);

  h[3] = Centred(month + " & YTD Income Statement", 80);
  const std::string as_of = "As of: " + month + " " + last_day + "," + year;
  h[5] = Centred(as_of, 80);
  // Entry 40 stands over the year-to-date columns: from the first month of
  // the data year; entry 6 names the month and the end of the range.
  const std::string from = MonthName(1) + " " + std::to_string(dates::YearOf(s_.state, 1));
  // Centres the text near column 67, between the two year-to-date amounts at 57 to 66 and 69 to
  // 78. A 12-character text gets 61 blanks and fills columns 62 to 73.
  h[40] = Blanks(67 - static_cast<int>(from.size()) / 2) + from;
  std::string six = Blanks(32) + "Month of: " + month;
  const std::string to = "To " + month + " " + last_day + "," + year;
  // The end date is centred near column 67 too, but starts no closer than one blank after the
  // month name. For a nine-letter month the line is 51 long, and a 20-character date starts at
  // column 57.
  report::Overwrite(six, std::max(static_cast<int>(six.size()) + 2, 67 - static_cast<int>(to.size()) / 2), to);
  h[6] = six;
  h[34] = Blanks(60) + "Year: " + std::to_string(dates::StartYear(s_.state));
  h[41] = Centred("As of: " + MonthName(1) + " 1," + std::to_string(dates::YearOf(s_.state, 1)), 80);
  h[53] = Centred(month + " & YEAR TO DATE", 80);

  MonthRows(*this, h[18], h[19]);
  // Column rules of the twelve-month reports.
  h[20] = "         ------------      ";
  // The 27 blanks match the length of entry 20's opening piece, so the single and double rules
  // line up. Thirteen fields of 8 then bring both to 131 columns.
  h[28] = Blanks(27);
  // Twelve month columns and the row total, 7 hyphens under each 8-column field.
  for (int j = 1; j <= 13; ++j) {
    h[20] += " -------";
    h[28] += " =======";
  }
  // The twelve-month balance sheet: 9-column fields at 24, 33, ..., 123.
  h[21] = Blanks(131);
  h[22] = Blanks(23);
  for (int j = 1; j <= 12; ++j) {
    const std::string name = MonthName(j);
    // Centred within the nine-column field: a three-letter name in month 5 has its field at 60 and
    // starts at 63.
    report::Overwrite(h[21], 24 + 9 * (j - 1) + (9 - static_cast<int>(name.size())) / 2, name);
    h[22] += " --------";
  }
  // Has to follow the assign at the top, which emptied the entries this footer uses.
  report::SetTerminatedFooter(report_, kAbandonFooter, 58, 60, 59);
}

// The group matters only for the twelve-month report, which both groups have. A number without a
// row gets "  0", a layout of no entries.
std::string Statements::Layout(int number) const {
  for (const LayoutRow& row : kLayouts)
    if (row.number == number && (number != rpt::kTwelveMonth || row.group == group)) return std::string(row.layout);
  return "  0";
}

std::string Statements::QualifierSuffix() const {
  return s_.state.AccountQualifier.empty() ? std::string() : "/" + s_.state.AccountQualifier;
}

// --- Running a report -----------------------------------------------------------------------------

report::ReportOutcome Statements::Run(int number) {
  // Wide reports need 132 columns, so on the screen they are refused before any heading is built
  // or account read.
  if (IsWide(number) && report_.OnScreen()) {
    report::PrinterOnly(s_);
    return report::ReportOutcome::kBackToMenu;
  }
  // The terminated-report lines are there from the opening on; the body
  // builds the headings again for every start.
  BuildHeadings();
  return report::RunReport(report_, IsWide(number) ? 132 : 80, [&] {
    BuildHeadings();
    // Chosen before the body runs, because the walker prints the heading from it at the first
    // class header or account line.
    report_.HeadingLayout = Layout(number);
    // The totals are gathered inside the run, with its terminated-report
    // lines ready, so an abandon while gathering ends the page with them.
    EnsureGathered(true);
    Body(number);
  });
}

// Expects headings, layout and totals to be ready, as Run leaves them. An unknown number prints
// nothing.
void Statements::Body(int number) {
  const bool income = group == Group::kIncome;
  switch (number) {
    case rpt::kMonthAndYtd: IncomeStatement(*this); break;
    case rpt::kSummaryIncome: SummaryIncome(*this); break;
    case rpt::kIncomeAnalysis: IncomeAnalysis(*this); break;
    case rpt::kTwelveMonth:
      if (income) TwelveMonthIncome(*this, false);
      else TwelveMonthBalance(*this);
      break;
    case rpt::kTwelveMonthBudget: TwelveMonthIncome(*this, true); break;
    case rpt::kAnalysis: BalanceAnalysis(*this, false); break;
    case rpt::kStartingBalances: BalanceAnalysis(*this, true); break;
    case rpt::kSummaryBalance: SummaryBalance(*this); break;
    case rpt::kCostBasis: CostBasis(*this); break;
    case rpt::kChangeMonthAndYtd: ChangeInNetWorth(*this); break;
    case rpt::kTwelveMonthChange: TwelveMonthChange(*this); break;
    default: break;
  }
}

// --- The walk ----------------------------------------------------------------------------------------

Walker::Walker(Statements& statements, int n)
    : st(statements), out(statements.output()), fields(n), group_total(static_cast<size_t>(n), 0.0),
      class_total(static_cast<size_t>(n), 0.0) {
  // A class the chart lacks, or one never closed, keeps zeros here, so the net lines can subtract
  // it without a test.
  for (auto& c : closed) c.assign(static_cast<size_t>(n), 0.0);
}

// Group totals add whole dollars, as the lines above them read, while class totals add the exact
// values. Three accounts of 10.40 give a group total of 30 but a class total of 31.20, printed as
// 31.
double Walker::GroupValue(double v) const { return report::RoundDollars(v); }

// Prints the heading once, at the first call. The delay gives ClassStart the chance to put the
// class name into a heading entry first.
void Walker::EnsureHeaded() {
  if (headed) return;
  headed = true;
  out.PrintHeading();
}

// Goes through the chart positions first to last, both included and cut to the chart's range; an
// empty range prints no entries. Headers and captions are merely noted, and appear when an account
// below them has something to show.
void Walker::Pass(int first, int last) {
  const std::vector<WalkEntry>& walk = st.Walk();
  first = std::max(first, 1);
  last = std::min(last, static_cast<int>(walk.size()));
  for (int k = first; k <= last; ++k) {
    const WalkEntry& e = walk[static_cast<size_t>(k - 1)];
    switch (e.kind) {
      case kind::kClass: ClassHeader(e); break;
      case kind::kGroup:
        CloseGroup();
        BeforeEntry(e);
        group_open = true;
        group_name = e.name;
        group_heading_pending_ = true;
        captions_.clear();
        first_caption_ = true;
        break;
      case kind::kCaption:
        BeforeEntry(e);
        captions_.push_back(e.name);
        break;
      case kind::kAccount: AccountEntry(e); break;
      default: break;
    }
  }
  // No header follows the last class, so its totals are printed from here.
  CloseClass();
  EndOfPass(pass_++);
}

void Walker::ClassHeader(const WalkEntry& e) {
  const int c = ClassOf(e.number);
  if (!headed) {
    // The first class changes the heading entries before they are printed.
    ClassStart(c);
    EnsureHeaded();
  } else {
    // A later class must first close the one before it, so that the old totals come out before
    // ClassStart alters the heading entries.
    CloseClass();
    ClassStart(c);
  }
  cls = c;
  class_name_ = e.name;
  title_pending_ = true;
  class_lines = false;
  std::fill(class_total.begin(), class_total.end(), 0.0);
  std::fill(group_total.begin(), group_total.end(), 0.0);
  group_open = false;
  group_lines = false;
  group_name.clear();
  group_heading_pending_ = false;
  captions_.clear();
  first_caption_ = true;
}

void Walker::AccountEntry(const WalkEntry& e) {
  BeforeEntry(e);
  const std::optional<Account> a = st.ReadAccount(e.reference);
  if (!a) return;
  std::vector<double> v(static_cast<size_t>(fields), 0.0);
  if (!Values(*a, v)) return;
  double sum = 0;
  for (double x : v) sum += std::fabs(x);
  // An account whose absolute values add up to less than half a dollar is skipped and enters
  // neither total. Values of 0.20 and 0.20 drop it; 0.30 and -0.30 keep it, since signs do not
  // cancel.
  if (sum < 0.5) return;
  EnsureHeaded();
  PrintPending();
  // Taken before group_lines is set, as it tells AccountLine whether this is the group's first
  // line.
  const bool first = !group_lines;
  group_lines = true;
  class_lines = true;
  for (size_t i = 0; i < v.size(); ++i) {
    group_total[i] += GroupValue(v[i]);
    class_total[i] += v[i];
  }
  AccountLine(*a, v, first);
}

void Walker::PrintPendingTitle() {
  if (!title_pending_) return;
  title_pending_ = false;
  const std::string title = ClassTitle(class_name_);
  // The second argument, the reserve, falls from 7 for the title to 6 for its rule, 5 for the
  // group name and 4 for a caption, as the first account line comes nearer.
  out.Output(Centred(title, 28), 7);
  out.Output(Centred(std::string(title.size() + 4, '-'), 24), 6);
}

// Brings out whatever headings wait above an account, from the outside in: class title, group
// name, captions. Their flags and the caption list are cleared, so none is printed twice.
void Walker::PrintPending() {
  PrintPendingTitle();
  if (group_open && group_heading_pending_) {
    group_heading_pending_ = false;
    out.Output(group_name, 5);
  }
  for (const std::string& caption : captions_) {
    // The empty line takes the caption's reserve.
    if (!first_caption_) out.Output("", 4);
    first_caption_ = false;
    std::string text = caption;
    if (text.find(':') == std::string::npos) text += ":";
    out.Output(Line().Put(3, text).Text(), 4);
  }
  captions_.clear();
}

// Prints a total only for a group that had a header and at least one printed account. Captions
// still waiting are dropped along with it.
void Walker::CloseGroup() {
  if (group_open && group_lines) GroupTotal(group_name, group_total);
  std::fill(group_total.begin(), group_total.end(), 0.0);
  group_open = false;
  group_lines = false;
  group_heading_pending_ = false;
  captions_.clear();
}

void Walker::CloseClass() {
  CloseGroup();
  // Accounts before the first group header add up as a group of their own.
  std::fill(group_total.begin(), group_total.end(), 0.0);
  group_lines = false;
  // No class is open before the first header or after a close, so a repeated call ends here.
  if (cls < 0) return;
  if (class_lines) {
    BeforeClassTotal(cls);
    ClassTotal(cls, class_total);
  }
  // Kept even when the class printed nothing, because the report's closing lines work from these
  // totals.
  closed[static_cast<size_t>(cls)] = class_total;
  closed_lines[static_cast<size_t>(cls)] = class_lines;
  title_pending_ = false;
  // The class is marked closed before AfterClass runs, so the hook gets the class as an argument
  // and not from cls.
  const int c = cls;
  cls = -1;
  AfterClass(c);
}

// Field i shows v[first_value + i], and the shorter of the two lists ends the loop. The dollar
// sign goes one column before the field, so a field at column 32 has it in 31.
void PutAmounts(Line& line, const report::LineLayout& fields, const std::vector<double>& v, bool dollars,
                size_t first_value) {
  for (size_t i = 0; i < fields.size() && first_value + i < v.size(); ++i) {
    if (dollars) line.Put(fields[i].column - 1, "$");
    fields.Put(line, i, v[first_value + i]);
  }
}

}  // namespace tw::stmtrpt
