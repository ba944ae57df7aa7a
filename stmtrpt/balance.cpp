// stmtrpt: the balance sheet family (reports 13, 14, 11, 16, 8, 5 and 7)
// and the two summaries (reports 10 and 11).
#include <array>
#include <cmath>
#include <functional>

#include "framework/files/records.h"
#include "framework/report/format.h"
#include "stmtrpt/walk.h"

namespace tw::stmtrpt {

// Prints the balance sheet, cost basis, net worth change and summary reports from the statement's
// list of classes, groups and accounts. Most reports derive from Walker: a subclass turns an
// account into column values and prints the account, group and class lines, and the class totals
// left in closed feed the closing net-worth section. The summaries use their own small state
// machine, which holds headings back until there is an amount to print. The functions at the end
// choose the entry ranges and their order, which matters because the closing sections read totals
// that a pass has left behind.
std::string TwelveMonthRow(std::string_view label, const std::vector<double>& cells, int shown);
std::string TwelveMonthRule(Statements& st);

namespace {

using report::RoundDollars;

constexpr std::string_view kNetWorth = "NET WORTH";
constexpr std::string_view kNetWorthBeginning = "NET WORTH-BEGINNING";
constexpr std::string_view kNetIncomeCaption = "Net Income:";
constexpr std::string_view kPriorYears = "  ACCUMULATED-PRIOR YEARS";
constexpr std::string_view kCurrentYear = "  CURRENT YEAR";
constexpr std::string_view kChanges = "CHANGES IN ACCT BALANCES";
constexpr std::string_view kTotalNetWorth = "TOTAL NET WORTH";
constexpr std::string_view kLiabilitiesAndNetWorth = "TOTAL LIABILITIES AND NET WORTH";
constexpr std::string_view kWorkingAssets = "TOTAL WORKING ASSETS";
constexpr std::string_view kNetIncome = "NET INCOME";
constexpr std::string_view kChangeIn = "CHANGE IN ";
constexpr std::string_view kTotalChange = "TOTAL CHANGE IN NET WORTH";
constexpr std::string_view kNetWorthRule = "         -------------";
// Both tables are indexed by class number: 0 assets, 1 liabilities, 2 income, 3 expenses.
constexpr std::array<std::string_view, 4> kBalanceTotals = {"ASSETS", "LIABILITIES", "INCOME", "EXPENSES"};
constexpr std::array<std::string_view, 4> kChangeTotals = {"ASSET CHANGE", "LIABILITY CHANGE", "INCOME", "EXPENSES"};

// The class must be 0 to 3, as the table is indexed without a check. Class 1 gives "TOTAL
// LIABILITIES".
std::string TotalLabel(int cls) { return "TOTAL " + std::string(kBalanceTotals[static_cast<size_t>(cls)]); }

// The three records of the net-worth section: N1 net income, N2 net worth,
// N3 the equity account.
struct NetWorthRecords {
  Account n1, n2, n3;
  std::string equity;
};
NetWorthRecords ReadNetWorth(Statements& st) {
  NetWorthRecords r;
  r.n1 = st.ReadRecord(files::kNetIncomeIndex);
  r.n2 = st.ReadRecord(files::kNetWorthIndex);
  r.n3 = st.ReadRecord(files::kEquityIndex);
  // The equity row is captioned with the account's own name, so the padding of the stored record
  // has to go first.
  r.equity = text::TrimRight(r.n3.name, text::kBlankOrNul);
  return r;
}

// --- Reports 13 and 14: the balance sheet analysis -------------------------------------------

constexpr report::Column kBalanceField = Dollars(50, 10);
// A percentage fills six columns, as " 100.0" does, and its sign follows at offset 6: columns 63
// to 68, then 69.
constexpr int kTotalPercentCol = 63;
constexpr int kWorkingPercentCol = 72;

// One column of balances, each with its share of total assets and, for liabilities and working
// assets, its share of working assets. The starting sheet uses slot 0, the opening balances;
// otherwise the current month's slot is used.
class AnalysisWalk : public Walker {
 public:
  AnalysisWalk(Statements& s, bool starting) : Walker(s, 1), m_(starting ? 0 : static_cast<size_t>(s.Month())), starting_(starting) {}

  // The net-worth section.
  void Close() {
    EnsureHeaded();
    const MonthlyTotals& t = st.Totals();
    // Column 0 of the liabilities total that the pass left behind, so Close has to follow Pass.
    const double liabilities = closed[1][0];
    out.Output("", 2);
    out.Output("", 1);
    // The last argument counts the lines of the section still to come, this one included, from 13
    // here down to 1 at the final rule. A line added below means raising the counts above it.
    out.Output(Line(80).Put(12, kNetWorth).Text(), 13);
    out.Output(std::string(kNetWorthRule), 12);
    double total_net_worth = 0;
    // The three net-worth records are used only without an account qualifier. With one, net worth
    // is taken as assets less liabilities and the detail rows are left out.
    if (st.session().state.AccountQualifier.empty()) {
      const NetWorthRecords r = ReadNetWorth(st);
      // On the starting sheet m_ is 0, and slot 0 of N1 is already printed as the prior years'
      // row. Using it here too would count it twice.
      const double current = starting_ ? 0.0 : r.n1.balance[m_];
      // The five amounts add up to the total below. With N2 opening at 1000 and now 1100, N1
      // opening at 200 and now 50, and equity 30, the rows are 800, 200, 50, 30 and 50, which make
      // 1130, the same as 1100 + 30.
      Row(kNetWorthBeginning, r.n2.balance[0] - r.n1.balance[0], true, 11);
      out.Output(Line(80).Put(5, kNetIncomeCaption).Text(), 10);
      Row(kPriorYears, r.n1.balance[0], false, 9);
      Row(kCurrentYear, current, false, 8);
      Row(r.equity, r.n3.balance[m_], false, 7);
      Row(kChanges, (r.n2.balance[m_] - r.n2.balance[0]) - current, false, 6);
      out.Output(" " + st.Headings()[16], 5);
      total_net_worth = r.n2.balance[m_] + r.n3.balance[m_];
    } else {
      total_net_worth = t.asset[m_] - t.liability[m_];
    }
    Row(std::string(kTotalNetWorth) + st.QualifierSuffix(), total_net_worth, true, 4);
    out.Output(" " + st.Headings()[16], 3);
    Row(kLiabilitiesAndNetWorth, total_net_worth + liabilities, true, 2);
    out.Output(" " + st.Headings()[17], 1);
  }

 protected:
  bool Values(const Account& a, std::vector<double>& v) override {
    v[0] = a.balance[m_];
    return true;
  }
  void AccountLine(const Account& a, const std::vector<double>& v, bool first) override {
    // Liabilities always get the second percentage; an asset gets it only when its number marks it
    // as a working asset.
    const bool working = ClassOf(a.number) == 1 || IsWorkingAsset(a.number);
    out.Output(Amounts(Line(80).Put(5, text::TrimRight(a.name, text::kBlankOrNul)), v[0], first, working).Text(), 1);
  }
  void GroupTotal(const std::string& name, const std::vector<double>& t) override {
    out.Output(st.Headings()[16]);
    // GroupTotal receives only the name, so the number that BeforeEntry stored decides whether the
    // second percentage is shown.
    const bool working = cls == 1 || IsWorkingAsset(group_number_);
    out.Output(Amounts(Line(80).Put(1, "TOTAL " + name), t[0], true, working).Text());
  }
  void ClassTotal(int c, const std::vector<double>& t) override {
    if (c == 0) {
      out.Output(" " + st.Headings()[16]);
      Line line(80);
      line.Put(1, TotalLabel(0)).Put(kBalanceField.column - 1, "$");
      line.Put(kBalanceField.column, report::WholeDollars(t[0], kBalanceField.width));
      // The asset total is the base of this column, so its share is written as a fixed 100.0 and
      // no division is made.
      line.Put(kTotalPercentCol, " 100.0").Put(kTotalPercentCol + 6, "%");
      out.Output(line.Text());
      out.Output(" " + st.Headings()[17]);
      out.Output("");
      out.Output("");
    } else {
      out.Output(Amounts(Line(80).Put(1, TotalLabel(c)), t[0], true, true).Text());
    }
  }
  // "TOTAL WORKING ASSETS" stands where the walk first meets an asset entry
  // numbered 600 or more, before that group, whether or not a working asset
  // was printed; at the latest it closes the asset class.
  void BeforeEntry(const WalkEntry& e) override {
    if (e.kind == kind::kGroup) group_number_ = e.number;
    if (cls == 0 && e.number >= 600) WorkingAssets();
  }
  void BeforeClassTotal(int c) override {
    // Covers an asset list with no entry numbered 600 or more: the line then goes just above the
    // asset total.
    if (c == 0) WorkingAssets();
  }
  // Covers the case where the line is still due when the class ends. If it has been printed,
  // working_done_ turns this call into a no-op.
  void AfterClass(int c) override {
    if (c == 0) WorkingAssets();
  }
  void ClassStart(int c) override {
    // Writes the class name into the shared heading line. The text is brought to exactly 12
    // characters so that a shorter name wipes out the whole of the previous one.
    std::string text = c == 0 ? std::string("   ASSETS   ") : Centred(class_name_of(c), 12);
    text.resize(12, ' ');
    report::Overwrite(st.Headings()[14], 8, text);
  }

 private:
  // Takes the name from the class entry in the walk and falls back on the fixed caption when the
  // walk has no entry for that class.
  std::string class_name_of(int c) const {
    for (const WalkEntry& e : st.Walk())
      if (e.kind == kind::kClass && ClassOf(e.number) == c) return e.name;
    return std::string(kBalanceTotals[static_cast<size_t>(c)]);
  }
  // Returns the line it was given, not a copy. Callers pass a temporary Line, which lives only to
  // the end of the full expression, so Text() has to be called in that same expression.
  Line& Amounts(Line& line, double value, bool dollar, bool working) {
    const MonthlyTotals& t = st.Totals();
    if (dollar) line.Put(kBalanceField.column - 1, "$");
    line.Put(kBalanceField.column, report::WholeDollars(value, kBalanceField.width));
    line.Put(kTotalPercentCol, report::Percent(value, t.asset[m_])).Put(kTotalPercentCol + 6, "%");
    if (working) line.Put(kWorkingPercentCol, report::Percent(value, t.working[m_])).Put(kWorkingPercentCol + 6, "%");
    return line;
  }
  // A net-worth row always carries both percentages; keep is handed on as the count of lines that
  // belong together.
  void Row(std::string_view label, double value, bool dollar, int keep) {
    Line line(80);
    line.Put(5, label);
    out.Output(Amounts(line, value, dollar, true).Text(), keep);
  }
  void WorkingAssets() {
    if (working_done_) return;
    // Set before printing, and never reset, so the three hooks that call this print the line once
    // per walk.
    working_done_ = true;
    EnsureHeaded();
    // The line can come before any asset account has been printed, so the page heading and the
    // class title have to be settled first.
    PrintPendingTitle();
    const MonthlyTotals& t = st.Totals();
    Line line(80);
    line.Put(1, kWorkingAssets).Put(kBalanceField.column - 1, "$");
    line.Put(kBalanceField.column, report::WholeDollars(t.working[m_], kBalanceField.width));
    line.Put(kTotalPercentCol, report::Percent(t.working[m_], t.asset[m_])).Put(kTotalPercentCol + 6, "%");
    out.Output(line.Text());
  }

  // Index into the balance and monthly total arrays: 0 is the opening figure, 1 to 12 are the
  // months.
  size_t m_;
  bool starting_;
  int group_number_ = 0;
  bool working_done_ = false;
};

// --- Report 16: the asset cost basis ------------------------------------------------------------

constexpr std::array<report::Column, 3> kBasisColumns = {Dollars(45, 11), Dollars(57, 11), Dollars(69, 11)};
constexpr report::LineLayout kBasisFields{kBasisColumns};

// Three columns: cost basis, balance this month, and the gain or loss between them.
class BasisWalk : public Walker {
 public:
  explicit BasisWalk(Statements& s) : Walker(s, 3), m_(static_cast<size_t>(s.Month())) {}

 protected:
  bool Values(const Account& a, std::vector<double>& v) override {
    v[0] = a.basis;
    v[1] = a.balance[m_];
    v[2] = a.balance[m_] - a.basis;
    return true;
  }
  void AccountLine(const Account& a, const std::vector<double>& v, bool first) override {
    Line line(80);
    line.Put(5, text::TrimRight(a.name, text::kBlankOrNul));
    PutAmounts(line, kBasisFields, v, first);
    out.Output(line.Text(), 1);
  }
  void GroupTotal(const std::string& name, const std::vector<double>& t) override {
    // Drops the first 30 characters of the heading line and puts the rest back at column 31, so
    // the rules stay under their amounts while the label side is blank. The heading must have at
    // least 30 characters, or substr throws.
    out.Output(Line(80).Put(31, std::string_view(st.Headings()[47]).substr(30)).Text());
    Line line(80);
    line.Put(1, "TOTAL " + name);
    PutAmounts(line, kBasisFields, Difference(t), true);
    out.Output(line.Text());
  }
  void ClassTotal(int c, const std::vector<double>& t) override {
    Line line(80);
    line.Put(1, TotalLabel(c));
    PutAmounts(line, kBasisFields, Difference(t), true);
    out.Output(line.Text());
    out.Output(st.Headings()[48]);
  }

 private:
  // Recomputes the third column from the first two totals so that a total row agrees across. With
  // basis 100.4 and balance 200.6, whole-dollar totals are 100 and 201, and the row shows 101,
  // where the rounded difference of 100.2 would show 100. The vector is a copy, so the caller's
  // totals stay unchanged.
  static std::vector<double> Difference(std::vector<double> t) {
    t[2] = t[1] - t[0];
    return t;
  }
  size_t m_;
};

// --- Report 8 of the balance sheet group: twelve months -----------------------------------------

constexpr int kBalanceFirstCol = 24;
// Twelve steps of 9 from column 24 put the last month at columns 123 to 131, exactly the width of
// the line.
constexpr int kBalanceStep = 9;
// A label cut at 22 characters leaves column 23 free before the first month.
constexpr int kBalanceLabel = 22;

// Month-end balances in up to twelve columns. Month j is kept in slot j - 1 of a row but in slot j
// of the balance and total arrays, whose slot 0 is the opening figure.
class TwelveBalanceWalk : public Walker {
 public:
  explicit TwelveBalanceWalk(Statements& s) : Walker(s, 12), m_(s.Month()) {}

  void Close() {
    EnsureHeaded();
    const MonthlyTotals& t = st.Totals();
    out.Output("", 14);
    out.Output(Line(131).Put(12, kNetWorth).Text(), 13);
    out.Output(Line(131).Put(10, "-------------").Text(), 12);
    std::vector<double> total(12, 0.0);
    // Builds a row by calling f with month numbers 1 to 12. Months after the current one are
    // computed too, but Row does not print them.
    const auto per_month = [&](auto f) {
      std::vector<double> row(12, 0.0);
      for (int j = 1; j <= 12; ++j) row[static_cast<size_t>(j - 1)] = f(static_cast<size_t>(j));
      return row;
    };
    if (st.session().state.AccountQualifier.empty()) {
      const NetWorthRecords r = ReadNetWorth(st);
      // Opening figures do not depend on the month, so this row and the prior years' row repeat
      // one amount in each column.
      out.Output(Row(kNetWorthBeginning, per_month([&](size_t) { return r.n2.balance[0] - r.n1.balance[0]; })), 11);
      out.Output(std::string(kNetIncomeCaption), 10);
      out.Output(Row(kPriorYears, per_month([&](size_t) { return r.n1.balance[0]; })), 9);
      out.Output(Row(kCurrentYear, per_month([&](size_t j) { return r.n1.balance[j]; })), 8);
      out.Output(Row(r.equity, per_month([&](size_t j) { return r.n3.balance[j]; })), 7);
      // What is left of the growth in N2 since the opening once the year's net income is taken
      // out. It makes each month's column add up to the total below.
      out.Output(Row(kChanges, per_month([&](size_t j) {
            return (r.n2.balance[j] - r.n2.balance[0]) - r.n1.balance[j];
          })),
          6);
      out.Output(Rule('-'), 5);
      total = per_month([&](size_t j) { return r.n2.balance[j] + r.n3.balance[j]; });
    } else {
      total = per_month([&](size_t j) { return t.asset[j] - t.liability[j]; });
    }
    out.Output(Row(std::string(kTotalNetWorth) + st.QualifierSuffix(), total), 4);
    out.Output(Rule('-'), 3);
    std::vector<double> both(12, 0.0);
    // Both vectors hold month i + 1 in slot i, so they add without a shift.
    for (size_t i = 0; i < 12; ++i) both[i] = total[i] + closed[1][i];
    out.Output(Row(kLiabilitiesAndNetWorth, both), 2);
    out.Output(Rule('='), 1);
  }

 protected:
  bool Values(const Account& a, std::vector<double>& v) override {
    // Fills only the months up to the current one; these are also the only ones Row prints.
    for (int j = 1; j <= m_; ++j) v[static_cast<size_t>(j - 1)] = a.balance[static_cast<size_t>(j)];
    return true;
  }
  void AccountLine(const Account& a, const std::vector<double>& v, bool) override {
    out.Output(Row(text::TrimRight(a.name, text::kBlankOrNul), v), 1);
  }
  void GroupTotal(const std::string& name, const std::vector<double>& t) override {
    out.Output(Rule('-'));
    out.Output(Row("TOTAL " + name, t));
  }
  void ClassTotal(int c, const std::vector<double>& t) override {
    out.Output(Row(TotalLabel(c), t));
    out.Output("");
  }

 private:
  std::string Row(std::string_view label, const std::vector<double>& cells) const {
    Line line(131);
    // A longer label is cut here, since it would otherwise run into the first month's amount.
    line.Put(1, label.substr(0, std::min<size_t>(label.size(), kBalanceLabel)));
    for (int j = 1; j <= m_; ++j)
      line.Put(kBalanceFirstCol + kBalanceStep * (j - 1), report::WholeDollars(cells[static_cast<size_t>(j - 1)], 9));
    return line.Text();
  }
  // Blanks the label part of the heading line and swaps its dashes for c. The gaps between columns
  // stay, so '=' gives a double rule with the same shape as the single one.
  std::string Rule(char c) const {
    std::string rule = std::string(23, ' ') + std::string(std::string_view(st.Headings()[22]).substr(23));
    for (char& ch : rule)
      if (ch == '-') ch = c;
    return rule;
  }
  int m_;
};

// The two change-in-net-worth reports walk the books twice: first the
// balances, closed by the net-worth section, then the changes, under class
// titles that begin "CHANGE IN ", closed by the total change and a rule.
class TwoPassChangeWalk : public Walker {
 protected:
  TwoPassChangeWalk(Statements& s, int columns, int closing_rule) : Walker(s, columns), closing_rule_(closing_rule) {}

  // The prefix depends on pass_, so it appears only on class titles printed after the first pass
  // has closed.
  std::string ClassTitle(const std::string& name) const override {
    return pass_ == 1 ? std::string(kChangeIn) + name : name;
  }
  void EndOfPass(int pass) override {
    EnsureHeaded();
    if (pass == 0) {
      // Closing runs while the class totals of the first pass are at hand, and before pass_
      // changes the titles. It also leaves total_line_, which the second pass repeats as its own
      // last line.
      Closing();
      pass_ = 1;
    } else {
      out.Output(total_line_, 4);
      out.Output(st.Headings()[static_cast<size_t>(closing_rule_)], 1);
    }
  }
  // The section after the first pass; it sets total_line_.
  virtual void Closing() = 0;

  int pass_ = 0;
  std::string total_line_;

 private:
  int closing_rule_;  // heading entry of the rule under the total change
};

// --- Report 5: change in net worth, the month and the year to date ---------------------------------

constexpr std::array<report::Column, 2> kChangeColumns = {Dollars(37, 10), Dollars(64, 10)};
constexpr report::LineLayout kChangeFields{kChangeColumns};

// Two columns: the change during the month and the change since the opening balance.
class ChangeWalk : public TwoPassChangeWalk {
 public:
  explicit ChangeWalk(Statements& s) : TwoPassChangeWalk(s, 2, 33), m_(static_cast<size_t>(s.Month())) {}

 protected:
  bool Values(const Account& a, std::vector<double>& v) override {
    // Needs a month of at least 1. In month 1 the previous slot is 0, so both columns show the
    // same change.
    v[0] = a.balance[m_] - a.balance[m_ - 1];
    v[1] = a.balance[m_] - a.balance[0];
    return true;
  }
  void AccountLine(const Account& a, const std::vector<double>& v, bool first) override {
    // Rounds a copy for printing; v itself keeps its cents.
    std::vector<double> shown = {RoundDollars(v[0]), RoundDollars(v[1])};
    Line line(80);
    line.Put(5, text::TrimRight(a.name, text::kBlankOrNul));
    PutAmounts(line, kChangeFields, shown, first);
    out.Output(line.Text(), 1);
  }
  void GroupTotal(const std::string& name, const std::vector<double>& t) override {
    // Each rule is eleven dashes, starting one column to the left of its ten-wide amount.
    out.Output(Line(80).Put(36, "-----------").Put(63, "-----------").Text());
    out.Output(Amounts("TOTAL " + name, t[0], t[1], true));
  }
  void ClassTotal(int c, const std::vector<double>& t) override {
    out.Output(Amounts("TOTAL " + std::string(kChangeTotals[static_cast<size_t>(c)]), t[0], t[1], true));
  }

 private:
  // With blank set, the row keeps its label but shows no amounts.
  std::string Amounts(std::string_view label, double month, double ytd, bool dollars, bool blank = false) const {
    Line line(80);
    line.Put(1, label);
    if (!blank) PutAmounts(line, kChangeFields, {month, ytd}, dollars);
    return line.Text();
  }

  void Closing() override {
    const SharedState& b = st.session().state;
    const bool qualified = !b.AccountQualifier.empty();
    const std::string q = st.QualifierSuffix();
    const MonthlyTotals& t = st.Totals();
    const size_t m = m_;
    const NetWorthRecords r = ReadNetWorth(st);
    const auto& n1 = r.n1.balance;
    const auto& n2 = r.n2.balance;
    const auto& e = r.n3.balance;
    double nm = 0, ny = 0;
    if (!qualified) {
      ny = n1[m];
      // N1 runs from the start of the year in slots 1 to 12, while slot 0 holds the prior years.
      // Month 1 is therefore taken whole: slots 500, 40, 100 give 40 for month 1 and 60 for month
      // 2.
      nm = m == 1 ? n1[1] : n1[m] - n1[m - 1];
    } else {
      // With a qualifier, net income comes from the income and expense totals of the pass just
      // finished. This is why the income range has to be walked first.
      nm = closed[2][0] - closed[3][0];
      ny = closed[2][1] - closed[3][1];
    }
    // Growth of assets less liabilities: dy since the opening, dm since the previous month.
    const double dy = (t.asset[m] - t.liability[m]) - (t.asset[0] - t.liability[0]);
    const double dm = (t.asset[m] - t.liability[m]) - (t.asset[m - 1] - t.liability[m - 1]);
    out.Output(Amounts(std::string(kNetIncome) + q, nm, ny, true), 6);
    // With a qualifier the equity row is a bare label, and its amounts are not split out of the
    // row below.
    out.Output(Amounts(r.equity, e[m] - e[m - 1], e[m] - e[0], false, qualified), 5);
    if (!qualified) {
      // The change in N2 less net income, so that net income, equity and this row add up to the
      // total line.
      out.Output(Amounts(kChanges, (n2[m] - n2[m - 1]) - nm, (n2[m] - n2[0]) - ny, false), 4);
    } else {
      out.Output(Amounts("& " + std::string(kChanges) + q, dm - nm, dy - ny, false), 4);
    }
    out.Output(st.Headings()[32], 3);
    if (!qualified) {
      total_line_ = Amounts(std::string(kTotalChange) + q, (e[m] - e[m - 1]) + (n2[m] - n2[m - 1]),
                            (e[m] - e[0]) + (n2[m] - n2[0]), true);
    } else {
      total_line_ = Amounts(std::string(kTotalChange) + q, dm, dy, true);
    }
    out.Output(total_line_, 4);
    out.Output(st.Headings()[33], 1);
    out.Output("", 2);
    out.Output("", 1);
  }

  size_t m_;
};

// --- Report 7: twelve-month change in net worth ---------------------------------------------------

class TwelveChangeWalk : public TwoPassChangeWalk {
 public:
  // Thirteen columns: slots 0 to 11 for the months and slot 12 for the row total.
  explicit TwelveChangeWalk(Statements& s) : TwoPassChangeWalk(s, 13, 28), m_(s.Month()) {}

 protected:
  bool Values(const Account& a, std::vector<double>& v) override {
    double total = 0;
    for (int j = 1; j <= m_; ++j) {
      const size_t i = static_cast<size_t>(j);
      // Unrounded: the group adds whole dollars, the class adds cents.
      v[i - 1] = a.balance[i] - a.balance[i - 1];
      // The monthly steps add up to the last balance less the opening one: balances 100, 130, 120
      // give 30 and -10, total 20.
      total += v[i - 1];
    }
    v[12] = total;
    return true;
  }
  void AccountLine(const Account& a, const std::vector<double>& v, bool) override {
    out.Output(TwelveMonthRow(text::TrimRight(a.name, text::kBlankOrNul), v, m_), 1);
  }
  void GroupTotal(const std::string& name, const std::vector<double>& t) override {
    out.Output(TwelveMonthRule(st));
    out.Output(TwelveMonthRow("TOTAL " + name, t, m_));
  }
  void ClassTotal(int c, const std::vector<double>& t) override {
    out.Output(TwelveMonthRow("TOTAL " + std::string(kChangeTotals[static_cast<size_t>(c)]), t, m_));
  }

 private:
  // A row of month cells j = 1..m (the row total is added as it prints).
  std::vector<double> Cells(const std::function<double(size_t)>& f) const {
    // Months after the current one stay zero, so the sum in slot 12 covers only the months so far.
    std::vector<double> row(13, 0.0);
    for (int j = 1; j <= m_; ++j) {
      row[static_cast<size_t>(j - 1)] = f(static_cast<size_t>(j));
      row[12] += row[static_cast<size_t>(j - 1)];
    }
    return row;
  }

  void Closing() override {
    const SharedState& b = st.session().state;
    const bool qualified = !b.AccountQualifier.empty();
    const std::string q = st.QualifierSuffix();
    const MonthlyTotals& t = st.Totals();
    const NetWorthRecords r = ReadNetWorth(st);
    const auto& n1 = r.n1.balance;
    const auto& n2 = r.n2.balance;
    const auto& e = r.n3.balance;
    // The heading's first 26 characters are replaced by blanks to leave the label side empty; a
    // heading shorter than that would make substr throw.
    const std::string rule = std::string(26, ' ') + std::string(std::string_view(st.Headings()[20]).substr(26));
    out.Output(rule, 1);
    const std::vector<double> ni = Cells([&](size_t j) {
      // Month 1 is taken whole, because slot 0 of N1 holds the prior years and not a start for
      // this year. Later months subtract the one before.
      if (!qualified) return j == 1 ? n1[1] : n1[j] - n1[j - 1];
      // The qualified figures follow the same pattern: running income less running expenses, with
      // nothing subtracted in month 1.
      if (j == 1) return t.income_actual[1] - t.expense_actual[1];
      return (t.income_actual[j] - t.income_actual[j - 1]) - (t.expense_actual[j] - t.expense_actual[j - 1]);
    });
    const std::vector<double> total = Cells([&](size_t j) {
      if (!qualified) return (e[j] - e[j - 1]) + (n2[j] - n2[j - 1]);
      return (t.asset[j] - t.liability[j]) - (t.asset[j - 1] - t.liability[j - 1]);
    });
    out.Output(TwelveMonthRow(std::string(kNetIncome) + q, ni, m_), 6);
    if (!qualified) out.Output(TwelveMonthRow(r.equity, Cells([&](size_t j) { return e[j] - e[j - 1]; }), m_), 5);
    else out.Output(r.equity, 5);
    const std::vector<double> changes = Cells([&](size_t j) { return total[j - 1] - ni[j - 1]; });
    out.Output(TwelveMonthRow(qualified ? "& " + std::string(kChanges) + q : std::string(kChanges), changes, m_), 4);
    out.Output(rule);
    total_line_ = TwelveMonthRow(std::string(kTotalChange) + q, total, m_);
    out.Output(total_line_, 4);
    out.Output(st.Headings()[28], 1);
    out.Output("");
    out.Output("");
  }

  int m_;
};

// --- Reports 10 and 11: the summaries ----------------------------------------------------------------

constexpr report::Column kCaptionField = Dollars(50, 10);
// Group and class totals stand to the right of the caption amounts, which start at column 50.
constexpr report::Column kTotalField = Dollars(66, 10);

// Walks the entries once and prints a line per caption instead of per account. A caption, group or
// class is closed when the next entry of its own or a higher level arrives, or at the end of the
// pass. NetIncome and NetWorth print the closing lines and belong after Pass.
class Summary {
 public:
  Summary(Statements& s, bool balance) : st_(s), out_(s.output()), balance_(balance), m_(static_cast<size_t>(s.Month())) {}

  void Pass(int first, int last) {
    const std::vector<WalkEntry>& walk = st_.Walk();
    // Entry numbers start at 1 while the vector starts at 0. Limits beyond the list are cut back,
    // and an empty range skips the loop.
    for (int k = std::max(first, 1); k <= std::min(last, st_.Count()); ++k) {
      const WalkEntry& e = walk[static_cast<size_t>(k - 1)];
      switch (e.kind) {
        case kind::kClass:
          // The old class has to be closed before its number and name are overwritten, since its
          // total line still needs them.
          CloseClass();
          Head();
          cls_ = ClassOf(e.number);
          class_name_ = e.name;
          title_pending_ = true;
          first_total_ = true;
          break;
        case kind::kGroup:
          CloseGroup();
          group_open_ = true;
          group_name_ = e.name;
          heading_pending_ = true;
          first_caption_ = true;
          break;
        case kind::kCaption:
          FlushCaption();
          caption_open_ = true;
          caption_name_ = e.name;
          break;
        case kind::kAccount: Account(e); break;
        default: break;
      }
    }
    // No further class entry comes to close the last one, so it is closed here. Head then prints
    // the page heading even if the range was empty.
    CloseClass();
    Head();
  }

  // The closing lines of the income statement: the net income.
  void NetIncome() {
    const SharedState& b = st_.session().state;
    double net = 0;
    if (b.AccountQualifier.empty()) net = st_.ReadRecord(files::kNetIncomeIndex).balance[m_];
    else net = st_.Totals().income_actual[m_] - st_.Totals().expense_actual[m_];
    out_.Output(TotalLine(std::string("NET INCOME") + st_.QualifierSuffix(), net, true), 4);
    out_.Output(st_.Headings()[39], 3);
  }

  // The closing lines of the balance sheet: net worth.
  void NetWorth() {
    const SharedState& b = st_.session().state;
    double nw = 0;
    if (b.AccountQualifier.empty()) {
      // N2 leaves out the equity account, so the two records are added to get total net worth.
      nw = st_.ReadRecord(files::kNetWorthIndex).balance[m_] + st_.ReadRecord(files::kEquityIndex).balance[m_];
    } else {
      nw = st_.Totals().asset[m_] - st_.Totals().liability[m_];
    }
    out_.Output(Line(29).Put(11, kNetWorth).Text(), 6);
    out_.Output(std::string(8, ' ') + "-------------", 5);
    out_.Output(TotalLine(std::string(kTotalNetWorth) + st_.QualifierSuffix(), nw, true), 4);
    out_.Output(st_.Headings()[38], 3);
    // The liabilities total was stored by CloseClass during the pass; it stays zero if no
    // liabilities class was met.
    out_.Output(TotalLine(kLiabilitiesAndNetWorth, nw + class_totals_[1], true), 2);
    out_.Output(st_.Headings()[39], 1);
  }

 private:
  void Head() {
    if (headed_) return;
    headed_ = true;
    out_.PrintHeading();
  }
  static std::string TotalLine(std::string_view label, double value, bool dollar) {
    Line line(80);
    line.Put(3, label);
    if (dollar) line.Put(kTotalField.column - 2, "$");
    line.Put(kTotalField.column, report::WholeDollars(value, kTotalField.width));
    return line.Text();
  }
  // Prints the class title and the group name just before the first line that needs them, so a
  // class or group without amounts leaves no empty heading.
  void Pending() {
    if (title_pending_) {
      title_pending_ = false;
      out_.Output(Centred(class_name_, 28), 7);
      out_.Output(Centred(std::string(class_name_.size() + 4, '-'), 24), 6);
    }
    if (group_open_ && heading_pending_) {
      heading_pending_ = false;
      out_.Output(group_name_, 5);
    }
  }
  void Account(const WalkEntry& e) {
    const std::optional<stmtrpt::Account> a = st_.ReadAccount(e.reference);
    if (!a) return;
    // The balance sheet shows the balance itself, the income statement the movement since the
    // opening figure.
    const double v = balance_ ? a->balance[m_] : a->balance[m_] - a->balance[0];
    // Amounts under half a dollar would print as zero. They are left out of the class total as
    // well as the lines.
    if (std::fabs(v) < 0.5) return;
    Head();
    if (caption_open_) {
      caption_total_ += RoundDollars(v);
      caption_lines_ = true;
    }
    // Captions and groups add rounded dollars so that the printed lines add up, while the class
    // adds exact amounts. Two accounts of 10.40 give a group total of 20 and a class total of
    // 20.80, shown as 21.
    group_total_ += RoundDollars(v);
    group_lines_ = true;
    class_total_ += v;
    class_lines_ = true;
  }
  void FlushCaption() {
    if (caption_open_ && caption_lines_) {
      Pending();
      Line line(80);
      line.Put(3, caption_name_);
      // Only the first caption of a group carries the dollar sign.
      if (first_caption_) line.Put(kCaptionField.column - 2, "$");
      line.Put(kCaptionField.column, report::WholeDollars(caption_total_, kCaptionField.width));
      out_.Output(line.Text(), 2);
      first_caption_ = false;
    }
    // The reset runs even when nothing was printed, so a caption without amounts leaves nothing
    // behind for the next one.
    caption_open_ = false;
    caption_lines_ = false;
    caption_total_ = 0;
  }
  void CloseGroup() {
    // The last caption has to be printed before the group's total, as it is still open at this
    // point.
    FlushCaption();
    if (group_lines_) {
      Pending();
      // Accounts that come before any group still reach the class total, but get no group total
      // line.
      if (group_open_) {
        out_.Output(st_.Headings()[16] + "-");
        out_.Output(TotalLine("TOTAL " + group_name_, group_total_, first_total_));
        first_total_ = false;
      }
    }
    group_open_ = false;
    group_lines_ = false;
    group_total_ = 0;
  }
  void CloseClass() {
    CloseGroup();
    // With -1 no class is open, so the first class entry and a repeated close print no total.
    if (cls_ < 0) return;
    if (class_lines_) {
      Pending();
      out_.Output(TotalLine(TotalLabel(cls_), class_total_, first_total_));
    }
    // Kept after the running total is cleared, because NetWorth needs the liabilities figure once
    // the pass is over.
    class_totals_[static_cast<size_t>(cls_)] = class_total_;
    class_total_ = 0;
    class_lines_ = false;
    title_pending_ = false;
    cls_ = -1;
  }

  Statements& st_;
  report::Report& out_;
  bool balance_;
  size_t m_;
  bool headed_ = false;
  int cls_ = -1;
  std::string class_name_;
  bool title_pending_ = false, first_total_ = true;
  bool group_open_ = false, heading_pending_ = false, group_lines_ = false, first_caption_ = true;
  std::string group_name_;
  bool caption_open_ = false, caption_lines_ = false;
  std::string caption_name_;
  double caption_total_ = 0, group_total_ = 0, class_total_ = 0;
  bool class_lines_ = false;
  std::array<double, 4> class_totals_{};
};

}  // namespace

void BalanceAnalysis(Statements& st, bool starting) {
  AnalysisWalk walk(st, starting);
  // Assets and liabilities come before the income entries, so the range stops one short of
  // IncomeStart.
  walk.Pass(1, st.IncomeStart() - 1);
  walk.Close();
}

void CostBasis(Statements& st) {
  BasisWalk walk(st);
  walk.Pass(1, st.AssetsEnd());
  // Asks for the page heading after the pass as well, since this report has no closing section
  // that would do it.
  walk.EnsureHeaded();
}

void TwelveMonthBalance(Statements& st) {
  TwelveBalanceWalk walk(st);
  walk.Pass(1, st.IncomeStart() - 1);
  walk.Close();
}

void ChangeInNetWorth(Statements& st) {
  ChangeWalk walk(st);
  // Income and expenses go first: the net-worth section printed after this pass uses their totals.
  // The second pass then lists the asset and liability changes.
  walk.Pass(st.IncomeStart(), st.Count());
  walk.Pass(1, st.IncomeStart() - 1);
}

void TwelveMonthChange(Statements& st) {
  TwelveChangeWalk walk(st);
  // The order is the same as in ChangeInNetWorth, because EndOfPass ties the closing section to
  // the first pass and the repeated total to the second.
  walk.Pass(st.IncomeStart(), st.Count());
  walk.Pass(1, st.IncomeStart() - 1);
}

void SummaryIncome(Statements& st) {
  // False selects the movement since the opening figure, true in SummaryBalance the balance
  // itself.
  Summary summary(st, false);
  summary.Pass(st.IncomeStart(), st.Count());
  summary.NetIncome();
}

void SummaryBalance(Statements& st) {
  Summary summary(st, true);
  summary.Pass(1, st.IncomeStart() - 1);
  summary.NetWorth();
}

}  // namespace tw::stmtrpt
