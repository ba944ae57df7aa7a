// trialrpt: the trial balance.
#include "trialrpt/trial_balance.h"

#include <array>
#include <cmath>

#include "framework/report/format.h"
#include "framework/report/line.h"
#include "trialrpt/headings.h"

namespace tw::trialrpt {

namespace {

using report::IsZero;
using report::MoneyCommas;

// Class captions by the class line's number, and the net-worth caption.
constexpr std::array<std::string_view, 5> kClassCaptions = {"ASSETS(+)", "LIABILITIES(-)", "INCOME(-)", "EXPENSES(+)",
                                                            "NET WORTH(-)"};
// The index of the last caption. CaptionOf returns 0 to 3, so only NetWorth uses this one.
constexpr size_t kNetWorthCaption = 4;
// StartClass overwrites the first 27 characters with the caption of the current class. The
// captions from column 28 on stay as they are.
constexpr std::string_view kColumnCaptions =
    "        ASSETS(+)             Balance     Activity    Account Bal    Balance";
constexpr std::string_view kShortRule = "    -----------------";
constexpr std::string_view kColumnRule = "------------ ------------ ------------ ------------";
constexpr std::string_view kDoubleRule = "============ ============ ============ ============";
constexpr std::string_view kOutOfBalance =
    "* Note: Accounts Are Out of Balance - Use Utilities for Test & Correct Files";
// A figures line: the label, then the four figures; and the columns of
// their marks.
constexpr std::array<report::Column, 5> kFigureColumns = {{{1, 26, report::Format::kText},
                                                          {28, 12, report::Format::kMoneyCommas},
                                                          {41, 12, report::Format::kMoneyCommas},
                                                          {54, 12, report::Format::kMoneyCommas},
                                                          {67, 12, report::Format::kMoneyCommas}}};
constexpr report::LineLayout kFigures{kFigureColumns};
// The column just right of each figure: 28 + 12 = 40 for the first, 67 + 12 = 79 for the last. A
// change to kFigureColumns has to be carried over here.
constexpr std::array<int, 4> kMarks = {40, 53, 66, 79};

// Class numbers other than 10000, 20000 and 30000 take the assets caption.
size_t CaptionOf(int class_number) {
  switch (class_number) {
    case 10000: return 1;
    case 20000: return 2;
    case 30000: return 3;
    default: return 0;
  }
}

// Centres the caption in the 14 columns after a 5-space margin. "ASSETS(+)" has 9 characters:
// floor(7 - 4.5 + 0.5) = 3, so 8 spaces come before it. The max keeps a caption longer than 15
// characters from turning a negative pad into a huge size_t.
std::string CaptionLine(std::string_view caption) {
  const double pad = std::floor(7.0 - static_cast<double>(caption.size()) / 2.0 + 0.5);
  return std::string(5, ' ') + std::string(static_cast<size_t>(std::max(0.0, pad)), ' ') + std::string(caption);
}

// Four figures in print order: beginning balance, activity, change the activity does not explain,
// ending balance.
struct Columns {
  std::array<double, 4> v{};
  void Add(const Columns& o) {
    for (size_t i = 0; i < v.size(); ++i) v[i] += o.v[i];
  }
};

// Prints one trial balance in a single walk of the outline. Account lines add into class_,
// ClassTotal moves that sum into balance_sheet_ or income_, and NetWorth sets both against the
// totals records. Nothing clears these sums or the flag afterwards, so each report needs a new
// object.
class TrialBalance {
 public:
  TrialBalance(report::Report& r, const books::Books& b, const books::Activity& a, int first, int last)
      : r_(r), b_(b), a_(a), s_(first), f_(last) {}

  // Pass false for `head` when the heading is already printed.
  bool Print(bool head) {
    if (head) r_.PrintHeading();
    const files::Outline& o = b_.outline;
    for (int k = 1; k <= o.Count(); ++k) {
      const files::OutlineLine line = o.Line(k);
      if (line.level == files::kClassLevel) {
        // The finished class is totalled before the count goes up, because ClassTotal uses the
        // count to choose where the sum goes.
        if (classes_ > 0) ClassTotal();
        ++classes_;
        StartClass(kClassCaptions[CaptionOf(line.number)], 6, 5);
      } else if (line.level == files::kAccountLevel) {
        AccountLine(line.reference);
      }
    }
    // No class line follows the last class, so it is closed here, before NetWorth reads the sums.
    if (classes_ > 0) ClassTotal();
    NetWorth();
    return out_of_balance_;
  }

 private:
  static report::Line Figures(std::string_view label, const Columns& c) {
    report::Line line(kLineWidth);
    kFigures.Put(line, 0, label);
    kFigures.PutAll(line, c.v, 1);
    return line;
  }
  std::string Rule() const { return std::string(27, ' ') + std::string(kColumnRule); }

  // The caption line goes into the column heading too, so that pages begun
  // later in the class show it.
  void StartClass(std::string_view caption, int keep_caption, int keep_rule) {
    caption_ = std::string(caption);
    std::string& h = r_.Headings[heading::kTrialColumns2];
    std::string first = CaptionLine(caption);
    first.resize(27, ' ');
    if (h.size() < 27) h.resize(27, ' ');
    h.replace(0, 27, first);
    // On a fresh page the column heading stands in for the caption and its rule.
    if (r_.AtTopOfPage()) return;
    r_.Output(CaptionLine(caption), keep_caption);
    r_.Output(kShortRule, keep_rule);
  }

  void AccountLine(int index) {
    const files::AccountRecord& acct = b_.Account(index);
    Columns c;
    // Slot s_ - 1 holds the balance before the first month, slot f_ the one after the last. For
    // months 3 to 5 these are balance[2] and balance[5].
    c.v[0] = acct.balance[static_cast<size_t>(s_ - 1)];
    c.v[3] = acct.balance[static_cast<size_t>(f_)];
    const std::optional<double> activity = a_.Of(index);
    // An account is left out only when it has no activity entry and both balances are zero. One
    // whose activity is present but sums to zero still gets its line.
    if (!activity && IsZero(c.v[0]) && IsZero(c.v[3])) return;
    c.v[1] = activity.value_or(0.0);
    // With 100 at the start, 50 of activity and 155 at the end, 5 is left unexplained.
    c.v[2] = c.v[3] - c.v[0] - c.v[1];
    std::string name = acct.name;
    name.resize(26, ' ');
    r_.Output(Figures(name, c).Text(), 1);
    class_.Add(c);
  }

  // The first two classes of the outline go into the balance sheet sum and later ones into income.
  // The choice goes by position, not class number, so the outline's order matters. class_ is then
  // cleared for the next class.
  void ClassTotal() {
    r_.Output(Rule(), 1);
    report::Line line = Figures("TOTAL", class_);
    line.Put(7, caption_);
    r_.Output(line.Text(), 0);
    r_.Output("", 0);
    (classes_ <= 2 ? balance_sheet_ : income_).Add(class_);
    class_ = Columns{};
  }

  // Stars the figure and sets the flag that brings out the closing note.
  void Mark(report::Line& line, size_t column, double value) {
    if (IsZero(value)) return;
    line.Put(kMarks[column], "*");
    out_of_balance_ = true;
  }

  void NetWorth() {
    const auto& n1 = b_.Account(files::kNetIncomeIndex).balance;
    const auto& n2 = b_.Account(files::kNetWorthIndex).balance;
    const files::AccountRecord& equity = b_.Account(files::kEquityIndex);
    const auto& n3 = equity.balance;
    const size_t s1 = static_cast<size_t>(s_ - 1), f = static_cast<size_t>(f_);
    const double equity_activity = a_.OrZero(files::kEquityIndex);
    const Columns& in = income_;
    const Columns& bs = balance_sheet_;

    caption_ = std::string(kClassCaptions[kNetWorthCaption]);
    StartClass(caption_, 13, 1);

    const double ap = -n1[0];
    // Splits the opening net worth in two, so that nwb + ap is n2[0] again. With n1[0] = 500 and
    // n2[0] = -2000, ap is -500 and nwb is -1500.
    const double nwb = n2[0] - ap;
    Columns begin;
    begin.v = {nwb, 0, 0, nwb};
    report::Line nw_line = Figures("NET WORTH-BEGINNING(-)", begin);
    nw_line.Put(41, std::string(12, ' ')).Put(54, std::string(12, ' '));
    r_.Output(nw_line.Text(), 0);
    r_.Output("Net Income:", 0);
    report::Line prior = Figures("ACCUMULATED-PRIOR YEARS(-)", Columns{{ap, 0, 0, ap}});
    prior.Put(41, std::string(12, ' ')).Put(54, std::string(12, ' '));
    r_.Output(prior.Text(), 0);

    // For a range from month 1, n1[0] is already on the prior years' line as ap; taking it here
    // too would count it twice.
    const double nib = s_ == 1 ? 0.0 : -n1[s1];
    const double nie = -n1[f];
    report::Line income = Figures("NET INCOME-CURRENT YEAR(-)", Columns{{nib, in.v[1], -n1[f] + n1[s1] - in.v[1], nie}});
    // The income and expense accounts must add up to the net income record, at the start of the
    // range and again at its end.
    if (!IsZero(in.v[0] - nib)) {
      income.Put(40, "*");
      out_of_balance_ = true;
    }
    if (!IsZero(in.v[3] - nie)) {
      income.Put(79, "*");
      out_of_balance_ = true;
    }
    r_.Output(income.Text(), 0);

    const double equity_change = n3[f] - n3[s1] - equity_activity;
    std::string name = equity.name;
    name.resize(26, ' ');
    r_.Output(Figures(name, Columns{{n3[s1], equity_activity, equity_change, n3[f]}}).Text(), 0);

    // What the net worth record holds beyond the lines above. With n2[s1] = -2300, nib = -300, nwb
    // = -1500 and ap = -500, cb is 0. `changes` below equals ce - cb.
    const double cb = n2[s1] - nib - nwb - ap;
    const double changes = n2[f] - nie - n2[s1] + nib;
    const double ce = n2[f] - nie - nwb - ap;
    report::Line changes_line = Figures("CHANGES IN ACCOUNT BAL(-)", Columns{{cb, 0, changes, ce}});
    changes_line.Put(41, std::string(12, ' '));
    r_.Output(changes_line.Text(), 0);
    r_.Output(Rule(), 1);

    report::Line total = Figures("TOTAL NET WORTH(-)",
                         Columns{{n2[s1] + n3[s1], in.v[1] + equity_activity,
                                  n2[f] + n3[f] - n2[s1] - n3[s1] - equity_activity - in.v[1], n2[f] + n3[f]}});
    Columns grand;
    // nwb and ap cancel against cb, leaving bs.v[0] + in.v[0] - nib + n2[s1] + n3[s1]. For example
    // 2300 - 300 + 300 - 2300 + 0 = 0.
    grand.v[0] = nwb + bs.v[0] + in.v[0] + n3[s1] + cb + ap;
    grand.v[1] = bs.v[1] + equity_activity + in.v[1];
    grand.v[2] = in.v[2] + bs.v[2] + equity_change + changes;
    grand.v[3] = in.v[3] + bs.v[3] + n3[f] + ce + nwb + ap;
    // The test is on the grand total, but the star goes on the net worth line printed above it.
    for (size_t i = 0; i < 4; ++i) Mark(total, i, grand.v[i]);
    r_.Output(total.Text(), 0);

    if (!r_.AtTopOfPage()) r_.Output(Rule(), 0);
    r_.Output(Figures("TOTAL", grand).Text(), 0);
    r_.Output(std::string(27, ' ') + std::string(kDoubleRule), 0);
    if (out_of_balance_) r_.Output(kOutOfBalance, 0);
  }

  report::Report& r_;
  const books::Books& b_;
  const books::Activity& a_;
  // First and last month of the range. s_ must be at least 1, since s_ - 1 is used as an index.
  int s_, f_;
  int classes_ = 0;
  std::string caption_;
  Columns class_, balance_sheet_, income_;
  bool out_of_balance_ = false;
};

}  // namespace

// Call this before each run: printing leaves the net worth caption in kTrialColumns2, and this
// puts the assets caption back.
void BuildTrialHeadings(Session& s, report::Report& report, int first, int last) {
  BuildCommonHeadings(s, report, first, last);
  auto& h = report.Headings;
  h[heading::kTrialTitle] = std::string(32, ' ') + "TRIAL BALANCE";
  h[heading::kTrialColumns1] = std::string(29, ' ') + "Beginning" + std::string(17, ' ') + "Change in     Ending";
  h[heading::kTrialColumns2] = std::string(kColumnCaptions);
  h[heading::kTrialRules] = std::string(4, ' ') + std::string(17, '-') + std::string(6, ' ') + std::string(kColumnRule);
  report.HeadingLayout = std::string(kTrialLayout);
  report.ShortHeadingOnLaterPages = false;
}

// For a caller that has already scanned the activity; TrialBalanceBody does its own scan after the
// heading.
bool PrintTrialBalance(Session&, report::Report& report, const books::Books& books, const books::Activity& activity,
                       int first, int last) {
  return TrialBalance(report, books, activity, first, last).Print(true);
}

void TrialBalanceBody(report::Report& report, const books::Books& books, int first, int last) {
  // The heading stands right after the report file opens; the scan of the
  // range's transactions may then take a while, and a key pressed during
  // it halts the report as between lines.
  report.PrintHeading();
  const books::Activity activity = books::ScanActivity(books, {first, last}, [&report] { report.PollForHalt(); });
  // The result is dropped here, so the printed note alone tells that the books are out of balance.
  TrialBalance(report, books, activity, first, last).Print(false);
}

}  // namespace tw::trialrpt
