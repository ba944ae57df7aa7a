// stmtrpt: the income statement family (reports 4, 10, 15, 8 and 9).
#include <array>
#include <cmath>

#include "framework/report/format.h"
#include "stmtrpt/walk.h"

namespace tw::stmtrpt {

namespace {

using report::RoundDollars;

// Class total captions of the income statements, by class.
constexpr std::array<std::string_view, 4> kIncomeTotals = {"ASSETS", "LIABILITIES", "INCOME", "EXPENSES"};
constexpr std::string_view kNetIncome = "NET INCOME";

std::string TotalLabel(int cls) { return "TOTAL " + std::string(kIncomeTotals[static_cast<size_t>(cls)]); }

// The income reports run from the class header 20000 to the end of the walk list. Without that
// header IncomeStart() is one past this position.
int IncomeEnd(const Statements& st) { return st.Count(); }

// --- Report 4: the month and the year to date with budgets ------------------------------------

constexpr std::array<report::Column, 4> kMonthYtdColumns = {Dollars(32, 10), Dollars(44, 10), Dollars(57, 10), Dollars(69, 10)};
constexpr report::LineLayout kMonthYtdFields{kMonthYtdColumns};
// Entry 8 from column 9 shows the class of the page.
constexpr std::array<std::string_view, 4> kEntry8Class = {"", "", "   INCOME   ", "  EXPENSES"};

// Each account yields four values in column order: month actual, month budget, year-to-date
// actual, year-to-date budget. Pass has to run before Close, which reads the finished class
// totals.
class MonthYtdWalk : public Walker {
 public:
  explicit MonthYtdWalk(Statements& s) : Walker(s, 4), m_(s.Month()) {}

  void Close() {
    EnsureHeaded();
    std::vector<double> net(4, 0.0);
    // Both classes are positive in their natural direction, so net income is a plain difference:
    // income 5000 and expenses 3200 give 1800.
    for (size_t i = 0; i < 4; ++i) net[i] = closed[2][i] - closed[3][i];
    Line line(80);
    line.Put(1, std::string(kNetIncome) + st.QualifierSuffix());
    PutAmounts(line, kMonthYtdFields, net, true);
    out.Output(line.Text());
    out.Output(std::string(30, ' ') + "=========== ===========  =========== ===========", 1);
    out.BodyEnded();
  }

 protected:
  bool Values(const Account& a, std::vector<double>& v) override {
    const size_t m = static_cast<size_t>(m_);
    // Balances and budgets run on through the year, so one month is the difference from the month
    // before: month 3 is entry 3 less entry 2. Entry 0 serves month 1; a month of 0 would index
    // before the array.
    v[0] = a.balance[m] - a.balance[m - 1];
    v[1] = a.budget[m] - a.budget[m - 1];
    v[2] = a.balance[m];
    v[3] = a.budget[m];
    return true;
  }
  void AccountLine(const Account& a, const std::vector<double>& v, bool first) override {
    std::vector<double> shown(v.size());
    // Rounds a copy for printing; v itself keeps the cents.
    for (size_t i = 0; i < v.size(); ++i) shown[i] = RoundDollars(v[i]);
    Line line(80);
    line.Put(5, text::TrimRight(a.name, text::kBlankOrNul));
    PutAmounts(line, kMonthYtdFields, shown, first);
    out.Output(line.Text(), 1);
  }
  void GroupTotal(const std::string& name, const std::vector<double>& t) override {
    // Prints the part of heading entry 9 from column 31 again, above the total. The entry needs at
    // least 30 characters, or substr throws.
    out.Output(Line(80).Put(31, std::string_view(st.Headings()[9]).substr(30)).Text());
    Line line(80);
    line.Put(1, "TOTAL " + name);
    PutAmounts(line, kMonthYtdFields, t, true);
    out.Output(line.Text());
  }
  void ClassTotal(int c, const std::vector<double>& t) override {
    Line line(80);
    line.Put(1, TotalLabel(c));
    PutAmounts(line, kMonthYtdFields, t, true);
    out.Output(line.Text());
    out.Output("");
  }
  void ClassStart(int c) override {
    // The heading is changed in place, so the expense text must cover the income one: it fills
    // columns 9 to 18, and INCOME stood in 12 to 17.
    if (c >= 2) report::Overwrite(st.Headings()[8], 9, kEntry8Class[static_cast<size_t>(c)]);
  }

 private:
  int m_;
};

// --- Report 15: the year-to-date analysis ------------------------------------------------------

constexpr std::array<report::Column, 3> kAnalysisColumns = {Dollars(31, 10), Dollars(48, 10), Dollars(64, 10)};
constexpr report::LineLayout kAnalysisFields{kAnalysisColumns};
// Each share starts ten columns after its amount: 41 after 31, 58 after 48, 74 after 64.
constexpr std::array<int, 3> kAnalysisPercentCols = {41, 58, 74};
constexpr std::array<std::string_view, 4> kEntry44Class = {"", "", " INCOME", " EXPENSES"};
// Six characters, like the other share texts, so the columns stay aligned whichever is printed.
constexpr std::string_view kNoPercent = " ***.*";
constexpr std::string_view kZeroVariance = "   0.0";

// The analysis percentages: " ***.*" for a zero base or a share too large.
std::string AnalysisPercent(double part, double whole) {
  if (report::IsZero(whole)) return std::string(kNoPercent);
  const std::string field = report::Percent(part, whole, kNoPercent, kNoPercent);
  if (field != kNoPercent) return field;
  // A negative share that still fits shows with its sign.
  const double q = RoundDollars(part / whole * 100000) / 10;
  const std::string wide = report::Money(q, 4).substr(0, 6);
  // A digit in the first place means the number left no room for a blank or sign and may have been
  // cut to six characters, so stars are shown instead.
  return wide[0] >= '0' && wide[0] <= '9' ? std::string(kNoPercent) : wide;
}

// The values are year-to-date actual, budget and variance. The shares divide by the statement's
// monthly totals, which are read here but not gathered, so they must be ready before Pass.
class AnalysisWalk : public Walker {
 public:
  explicit AnalysisWalk(Statements& s) : Walker(s, 3), m_(static_cast<size_t>(s.Month())) {}

  void Close() {
    EnsureHeaded();
    std::vector<double> net(3, 0.0);
    net[0] = closed[2][0] - closed[3][0];
    net[1] = closed[2][1] - closed[3][1];
    // Taken from the two nets rather than from the class variances. Income 900 against 1000 and
    // expenses 500 against 700 give 400 - 300 = 100, the same as -100 + 200.
    net[2] = net[0] - net[1];
    Line line(80);
    line.Put(1, std::string(kNetIncome) + st.QualifierSuffix());
    PutAmounts(line, kAnalysisFields, net, true);
    out.Output(line.Text());
    out.Output(std::string(30, ' ') + "========== =====  ========= =====  ======== =====", 1);
  }

 protected:
  bool Values(const Account& a, std::vector<double>& v) override {
    // Rounded before the subtraction so the line adds up as printed: 100.60 and 50.40 become 101
    // and 50 with a variance of 51, where the cents would give 50.
    const double actual = RoundDollars(a.balance[m_]);
    const double budget = RoundDollars(a.budget[m_]);
    v[0] = actual;
    v[1] = budget;
    // A positive variance is the favourable one: income above budget, or expenses below it. An
    // expense of 80 against a budget of 100 gives 20.
    v[2] = ClassOf(a.number) == 2 ? actual - budget : budget - actual;
    return true;
  }
  void AccountLine(const Account& a, const std::vector<double>& v, bool first) override {
    Line line(80);
    line.Put(5, text::TrimRight(a.name, text::kBlankOrNul));
    Amounts(line, v, first, false);
    out.Output(line.Text(), 1);
  }
  void GroupTotal(const std::string& name, const std::vector<double>& t) override {
    out.Output(Line(80).Put(31, std::string_view(st.Headings()[45]).substr(30)).Text());
    Line line(80);
    line.Put(1, "TOTAL " + name);
    Amounts(line, t, true, false);
    out.Output(line.Text());
  }
  void ClassTotal(int c, const std::vector<double>& t) override {
    Line line(80);
    line.Put(1, TotalLabel(c));
    Amounts(line, t, true, true);
    out.Output(line.Text());
  }
  void ClassStart(int c) override {
    if (c >= 2) report::Overwrite(st.Headings()[44], 6, kEntry44Class[static_cast<size_t>(c)]);
  }

 private:
  // The amounts with their shares: of the class actual and budget totals of
  // the report month, and of the budget for the variance.
  void Amounts(Line& line, const std::vector<double>& v, bool dollars, bool class_total) {
    const MonthlyTotals& t = st.Totals();
    // Uses the class the walker is in at this moment, so accounts and group totals have to be
    // printed before it moves on, or they would be divided by the wrong class total.
    const bool income = cls == 2;
    const double actual_base = income ? t.income_actual[m_] : t.expense_actual[m_];
    const double budget_base = income ? t.income_budget[m_] : t.expense_budget[m_];
    kAnalysisFields.PutAll(line, v);
    // The signs go one column left of the actual and the budget, columns 30 and 47; the variance
    // gets none.
    if (dollars) {
      line.Put(kAnalysisFields[0].column - 1, "$");
      line.Put(kAnalysisFields[1].column - 1, "$");
    }
    // A class total is its own base, so it shows 100.0 without a division, even when the total is
    // zero.
    line.Put(kAnalysisPercentCols[0], class_total ? " 100.0" : AnalysisPercent(v[0], actual_base));
    // An account without a budget has no share of the budget either.
    line.Put(kAnalysisPercentCols[1], class_total             ? std::string(" 100.0")
                                      : report::IsZero(v[1]) ? std::string(kNoPercent)
                                                             : AnalysisPercent(v[1], budget_base));
    // The variance is measured against the line's own budget: 20 on a budget of 100 is 20 percent.
    // Zero variance with a budget prints 0.0; without a budget the zero base gives stars.
    line.Put(kAnalysisPercentCols[2], report::IsZero(v[2]) && !report::IsZero(v[1])
                                          ? std::string(kZeroVariance)
                                          : AnalysisPercent(v[2], v[1]));
  }

  size_t m_;
};

// --- Reports 8 and 9: twelve months --------------------------------------------------------------

constexpr int kTwelveFirstCol = 28;
// Twelve cells of eight columns start at 28, 36 and so on to 116 and end at 123. The total then
// fills 124 to 131, the full line width.
constexpr int kTwelveStep = 8;
constexpr int kTwelveTotalCol = 124;
constexpr int kTwelveLabel = 26;

}  // namespace

// Shared with the twelve-month change in net worth. The cells are values
// in cents, rounded when printed; the row total is the sum of the printed
// cells, so every row adds up as it reads.
std::string TwelveMonthRow(std::string_view label, const std::vector<double>& cells, int shown) {
  Line line(131);
  line.Put(1, std::string(label.substr(0, std::min<size_t>(label.size(), kTwelveLabel))));
  double total = 0;
  // Months past the shown ones stay blank and out of the total. Cells must hold at least that many
  // values; a thirteenth is not read.
  for (int j = 1; j <= std::min(shown, 12); ++j) {
    const double cell = cells[static_cast<size_t>(j - 1)];
    line.Put(kTwelveFirstCol + kTwelveStep * (j - 1), report::WholeDollars(cell, 8));
    // Two cells of 10.40 print as 10 and 10, so the total is 20, not the 21 that rounding 20.80
    // would give.
    total += RoundDollars(cell);
  }
  line.Put(kTwelveTotalCol, report::WholeDollars(total, 8));
  return line.Text();
}

// The rule above group totals: heading entry 20 with its first 25 columns blanked. A shorter entry
// would make substr throw.
std::string TwelveMonthRule(Statements& st) {
  return std::string(25, ' ') + std::string(std::string_view(st.output().Headings[20]).substr(25));
}

namespace {

// Carries thirteen values, the twelve months and their sum. The budget report shows all twelve
// months; the actual one stops at the report month.
class TwelveWalk : public Walker {
 public:
  TwelveWalk(Statements& s, bool budget) : Walker(s, 13), budget_(budget), shown_(budget ? 12 : s.Month()) {}

  void Close() {
    EnsureHeaded();
    std::vector<double> net(13, 0.0);
    for (size_t i = 0; i < 13; ++i) net[i] = closed[2][i] - closed[3][i];
    out.Output(TwelveMonthRow(std::string(kNetIncome) + st.QualifierSuffix(), net, shown_));
    out.Output(st.Headings()[28], 1);
  }

 protected:
  bool Values(const Account& a, std::vector<double>& v) override {
    double total = 0;
    for (int j = 1; j <= 12; ++j) {
      const size_t i = static_cast<size_t>(j);
      double cell = 0;
      // Turns running figures into single months: 100, 250 and 400 give 150 and 150. Actual months
      // after the report month stay zero.
      if (budget_) cell = a.budget[i] - a.budget[i - 1];
      else if (j <= shown_) cell = a.balance[i] - a.balance[i - 1];
      // Unrounded: the group adds whole dollars, the class adds cents.
      v[i - 1] = cell;
      total += cell;
    }
    // This sum keeps the cents and goes with the other values; the total on paper is added up anew
    // in TwelveMonthRow.
    v[12] = total;
    return true;
  }
  void AccountLine(const Account& a, const std::vector<double>& v, bool) override {
    out.Output(TwelveMonthRow(text::TrimRight(a.name, text::kBlankOrNul), v, shown_), 1);
  }
  void GroupTotal(const std::string& name, const std::vector<double>& t) override {
    out.Output(TwelveMonthRule(st));
    out.Output(TwelveMonthRow("TOTAL " + name, t, shown_));
  }
  void ClassTotal(int c, const std::vector<double>& t) override {
    out.Output(TwelveMonthRow(TotalLabel(c), t, shown_));
    out.Output("");
  }

 private:
  bool budget_;
  int shown_;
};

}  // namespace

void IncomeStatement(Statements& st) {
  MonthYtdWalk walk(st);
  walk.Pass(st.IncomeStart(), IncomeEnd(st));
  walk.Close();
}

void IncomeAnalysis(Statements& st) {
  AnalysisWalk walk(st);
  walk.Pass(st.IncomeStart(), IncomeEnd(st));
  walk.Close();
}

// The flag picks budget or actual figures; the layout and the walk are the same for both.
void TwelveMonthIncome(Statements& st, bool budget) {
  TwelveWalk walk(st, budget);
  walk.Pass(st.IncomeStart(), IncomeEnd(st));
  walk.Close();
}

}  // namespace tw::stmtrpt
