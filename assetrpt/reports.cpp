// Tallywick assetrpt: the bodies of the three reports.
#include "assetrpt/reports.h"

#include <algorithm>

#include "framework/books/kinds.h"
#include "framework/dates/dates.h"
#include "framework/dates/day_numbers.h"
#include "framework/files/encoding.h"
#include "framework/report/format.h"
#include "framework/report/headings.h"
#include "framework/report/qualifier.h"

namespace tw::assetrpt {

using books::Compose;
using books::DetailPieces;
using books::Piece;

namespace {

using report::Percent;

std::string Dollars(double cents) { return report::WholeDollars(cents, 10); }

// A percentage field with "%" at `percent_column`; the six-character field
// stands just before it.
void PutPercent(std::vector<Piece>& line, int percent_column, const std::string& field) {
  // For a "%" at column 79 the field starts at 73 and fills columns 73 to 78.
  line.push_back({percent_column - 6, field});
  line.push_back({percent_column, "%"});
}

// The rate is already a percentage, so it goes in as a part of 100 to get the same layout as the
// other percent fields. A missing rate prints the overflow text, not zero.
std::string AppreciationField(const std::optional<double>& a) {
  return a ? Percent(*a, 100) : std::string(report::kPercentOverflow);
}

// Cuts or pads to exactly 26 characters, so a short name fills its column like a long one.
std::string Name26(std::string_view name) {
  std::string n(name.substr(0, 26));
  n.resize(26, ' ');
  return n;
}

// The heading of the category a line belongs to: the last category line
// before it (none after a new group or class).
struct CategoryTracker {
  // Points into the chart's own lines, so the chart must outlive the tracker and its lines must
  // not move. The builders compare this address, not the name, to notice a new category.
  const ChartLine* category = nullptr;
  void See(const ChartLine& line) {
    // Account lines match neither test and leave the category as it is. Call See on each chart
    // line, before any filter, or an account could be filed under an earlier category.
    if (line.level == kCategoryLevel) category = &line;
    else if (line.level < kCategoryLevel) category = nullptr;
  }
  std::string Name() const { return category ? category->name : std::string(); }
};

}  // namespace

// --- The report month ------------------------------------------------------------------

std::string ReportMonth::DateText() const {
  // A date that cannot be packed becomes nine blanks, which keeps the width of the date column.
  try {
    return files::DateText(files::PackDate(year, calendar, last_day));
  } catch (const files::EncodingError&) {
    return std::string(9, ' ');
  }
}

// Turns a month of the data year into calendar terms. The calendar month is looked up from the
// month's name; if that finds none, the position in the data year is used, so month 3 counts as
// calendar month 3. The month is clamped first because the other lookups use it.
ReportMonth ReportMonthOf(const SharedState& state, int month) {
  ReportMonth r;
  r.month = std::clamp(month, 1, 12);
  const int cal = dates::CalendarMonth(dates::MonthName(state.MonthNames, r.month));
  r.calendar = cal >= 1 ? cal : r.month;
  // Year and day are brought into range before they go into the day numbers below, which count
  // from 1 January 1980.
  r.year = std::clamp(dates::YearOf(state, r.month), 1980, 2079);
  r.last_day = std::clamp(dates::DaysOf(state, r.month), 1, 31);
  r.period.first_day = dates::DayNumber(r.year, r.calendar, 1);
  r.period.last_day = dates::DayNumber(r.year, r.calendar, r.last_day);
  return r;
}

// --- Asset & Liability Information ---------------------------------------------------

void AssetInformation(const Chart& chart, const SharedState& state, const Sink& out) {
  // Two passes are needed: a heading is printed before its accounts, yet whether it appears
  // depends on them. The first pass flags the accounts, MarkShown adds the headings above them,
  // and the second pass prints what is marked.
  std::vector<bool> shown(chart.lines.size(), false);
  for (size_t i = 0; i < chart.lines.size(); ++i) {
    const ChartLine& l = chart.lines[i];
    shown[i] = l.level == kAccountLevel && l.detail.Kind() != 0 && report::AccountQualifies(state, l.name) &&
               l.detail.HoldsSomething();
  }
  const std::vector<bool> marked = MarkShown(chart, shown);
  bool after_class = false;
  for (size_t i = 0; i < chart.lines.size(); ++i) {
    if (!marked[i]) continue;
    const ChartLine& l = chart.lines[i];
    switch (l.level) {
      // The keep counts fall 9, 8, 7 as the lines go out, so each asks for the same block of lines
      // and the heading is not left alone at the foot of a page.
      case kClassLevel: {
        // A class heading with its first group, category and account.
        out("", 9);
        out(report::CentreOn(40, l.name), 8);
        out(Compose({{27, std::string(28, '-')}}), 7);
        after_class = true;
        break;
      }
      case kGroupLevel:
        // A group directly under its class heading gets no blank line before it. Every other
        // printed line clears the flag, so later groups of the class are set apart.
        if (!after_class) out("", 0);
        out(Compose({{11, l.name}}), 0);
        after_class = false;
        break;
      case kCategoryLevel:
        out(Compose({{15, l.name}}), 0);
        after_class = false;
        break;
      default: {
        // The first line is read without a check, so DetailPieces must return at least one. It
        // asks for four more lines on the page; the others ask for none.
        const auto lines = DetailPieces(l.name, l.detail);
        out(Compose(lines[0]), 4);
        for (size_t k = 1; k < lines.size(); ++k) out(Compose(lines[k]), 0);
        out("", 0);
        after_class = false;
        break;
      }
    }
  }
}

// --- Long-Term Investment Report -----------------------------------------------------

LongTermList BuildLongTerm(const Chart& chart, const SharedState& state, const ReportMonth& month) {
  LongTermList list;
  CategoryTracker tracker;
  const ChartLine* listed_under = nullptr;
  bool any_listed = false;
  for (const ChartLine& l : chart.lines) {
    tracker.See(l);
    if (l.level != kAccountLevel || l.detail.Kind() != 12 || !report::AccountQualifies(state, l.name)) continue;
    // `any_listed` matters when the first account has no category: both pointers are then null and
    // would look equal, no entry would be opened, and back() below would run on an empty vector.
    // Opening entries only here also keeps categories without a matching account off the report.
    if (!any_listed || tracker.category != listed_under) {
      list.categories.push_back({tracker.Name(), {}});
      listed_under = tracker.category;
      any_listed = true;
    }
    // The item keeps a pointer into the chart, so the list is good only while that chart lives
    // unchanged. The balance is copied for this one month, and another month needs a new list.
    list.categories.back().items.push_back({&l, l.BalanceOf(month.month)});
  }
  return list;
}

namespace {

struct LongTermTotals {
  double basis = 0, value = 0, cash_flow = 0;
  void Add(double b, double v, double c) {
    basis += b;
    value += v;
    cash_flow += c;
  }
};

// The percentage is worked out here from the amounts passed in. A total line therefore shows its
// summed cash flow against its summed value: 100 on 1,000 and 100 on 4,000 give 200 on 5,000, or
// 4%, not the 6.25% average of 10% and 2.5%.
std::string LongTermFigures(std::vector<Piece> line, double basis, double value, double cash_flow) {
  line.push_back({37, Dollars(basis)});
  line.push_back({48, Dollars(value)});
  line.push_back({59, Dollars(cash_flow)});
  PutPercent(line, 79, Percent(cash_flow, value));
  return Compose(line);
}

// Printed from column 37, the four runs cover columns 37-46, 48-57, 59-68 and 70-79. They line up
// with the fields LongTermFigures places, so change both together.
constexpr std::string_view kLongTermRule = "---------- ---------- ---------- ----------";
constexpr std::string_view kLongTermDoubleRule = "========== ========== ========== ==========";

}  // namespace

void LongTermInvestments(const LongTermList& list, const Sink& out) {
  LongTermTotals grand;
  for (const LongTermCategory& c : list.categories) {
    out(c.name, 3);
    LongTermTotals totals;
    for (size_t i = 0; i < c.items.size(); ++i) {
      const ChartLine& a = *c.items[i].account;
      if (i > 0) out("", 0);
      // Basis and cash flow come straight from the account's detail area; only the value was fixed
      // when the list was built.
      const double basis = a.detail.Amount(1), value = c.items[i].value, cash_flow = a.detail.Amount(3);
      out(LongTermFigures({{1, Name26(a.name)}, {28, files::DateText(a.detail.Word(3))}}, basis, value, cash_flow), 0);
      totals.Add(basis, value, cash_flow);
    }
    out(Compose({{37, std::string(kLongTermRule)}}), 0);
    out(LongTermFigures({{3, "Total " + c.name}}, totals.basis, totals.value, totals.cash_flow), 0);
    out("", 0);
    grand.Add(totals.basis, totals.value, totals.cash_flow);
  }
  // The grand total stands outside the loop, so an empty list still prints it, with zero amounts.
  out(Compose({{37, std::string(kLongTermRule)}}), 0);
  out(LongTermFigures({{1, "TOTAL LONG TERM INVESTMENTS"}}, grand.basis, grand.value, grand.cash_flow), 0);
  out(Compose({{37, std::string(kLongTermDoubleRule)}}), 0);
}

// --- Marketable Securities Analysis --------------------------------------------------

namespace {

bool IsSecurityKind(int kind) { return (kind >= 7 && kind <= 11) || kind == 24; }

// Any field of the detail area filled in, the rates included.
bool DetailFilled(const files::DetailArea& d) { return d.HoldsSomething() || d.Rate(1) != 0 || d.Rate(2) != 0; }

// Gains and the sums of the weighted appreciation, short- and long-term.
struct TermSums {
  // Counts every security, while the two sums below leave out those without an appreciation. Gain
  // and value can therefore cover different sets of securities.
  double gain = 0;
  double value = 0;     // of the securities with an appreciation
  double weighted = 0;  // value x appreciation / 100
  void Add(const Security& s, double cost) {
    gain += s.valuation.value - cost;
    // Tests whether there is a rate, not whether it is nonzero. A rate of 0 still adds its value
    // and pulls the average down: 1,000 at 10% and 3,000 at 0% give 100 on 4,000, or 2.5%.
    if (s.valuation.appreciation) {
      value += s.valuation.value;
      weighted += s.valuation.value * *s.valuation.appreciation / 100;
    }
  }
};

struct SecuritySums {
  double cost = 0, value = 0;
  TermSums short_term, long_term;
  // Cost and value go into the common sums, and the gain into exactly one of the two terms, so
  // short-term plus long-term gain equals value less cost.
  void Add(const Security& s) {
    const double c = s.account->detail.Amount(1);
    cost += c;
    value += s.valuation.value;
    (s.valuation.long_term ? long_term : short_term).Add(s, c);
  }
  void Add(const SecuritySums& o) {
    cost += o.cost;
    value += o.value;
    // The pairs hold pointers, so the loop adds into this object's own sums although the pairs
    // themselves are copies.
    for (auto [to, from] : {std::pair{&short_term, &o.short_term}, std::pair{&long_term, &o.long_term}}) {
      to->gain += from->gain;
      to->value += from->value;
      to->weighted += from->weighted;
    }
  }
};

// A gain line of the totals: the gain at 56, the term mark at 68 and the
// weighted appreciation at 73.
std::string GainLine(std::vector<Piece> line, double gain, std::string_view mark, double weighted, double value) {
  // The rate shown is the weighted sum over the value it was weighted by, so callers must pass the
  // two from the same securities.
  line.push_back({56, Dollars(gain)});
  if (!mark.empty()) line.push_back({68, std::string(mark)});
  PutPercent(line, 79, Percent(weighted, value));
  return Compose(line);
}

// Printed from column 45, the runs cover columns 45-54, 56-65, 67-72 and 74-79. The two total
// rules below leave 67-72 blank, as the grand total has no category share.
constexpr std::string_view kCategoryRule = "---------- ---------- ------ ------";
constexpr std::string_view kTotalRule = "---------- ----------        ------";
constexpr std::string_view kTotalDoubleRule = "========== ==========        ======";

}  // namespace

SecurityList BuildSecurities(const Chart& chart, const SharedState& state, const ReportMonth& month) {
  SecurityList list;
  list.report_date = month.DateText();
  CategoryTracker tracker;
  const ChartLine* listed_under = nullptr;
  bool any_listed = false;
  for (const ChartLine& l : chart.lines) {
    tracker.See(l);
    const files::DetailArea& d = l.detail;
    if (l.level != kAccountLevel || !IsSecurityKind(d.Kind())) continue;
    if (!report::AccountQualifies(state, l.name) || !DetailFilled(d)) continue;
    // Sold by the report date: no longer held. (A damaged sale date reads
    // as none.)
    const int sold = dates::DayNumber(d.Word(4));
    // A sale on the report date itself already drops the security; one dated a day later keeps it
    // in. Day number 0 means no sale date.
    if (sold != 0 && sold <= month.period.last_day) continue;
    // Only the rates are taken from this copy. Cost, dates and text are read from the stored
    // detail.
    const files::DetailArea signed_rates = files::WithHoldingSigns(d, l.number);
    Security s;
    s.account = &l;
    s.price = signed_rates.Rate(1);
    s.quantity = signed_rates.Rate(2);
    Holding h;
    h.price = s.price;
    h.quantity = s.quantity;
    h.cost = d.Amount(1);
    h.balance = l.BalanceOf(month.month);
    h.acquired = dates::DayNumber(d.Word(3));
    h.valued = dates::DayNumber(d.Word(2));
    // The valuation is fixed here for the report month, and MarketableSecurities only prints it. A
    // list must be rebuilt when the month changes.
    s.valuation = Value(h, month.period);
    // The same guard as in BuildLongTerm: without `any_listed`, a first security outside any
    // category would find no entry to go into.
    if (!any_listed || tracker.category != listed_under) {
      list.categories.push_back({tracker.Name(), {}, 0});
      listed_under = tracker.category;
      any_listed = true;
    }
    list.categories.back().items.push_back(s);
    // The totals are summed while building because each printed security shows its share of its
    // category and of the whole list, which must be known before the first line goes out.
    list.categories.back().value += s.valuation.value;
    list.value += s.valuation.value;
  }
  return list;
}

void MarketableSecurities(const SecurityList& list, const Sink& out, bool legend) {
  SecuritySums grand;
  for (const SecurityCategory& c : list.categories) {
    out(c.name, 3);
    SecuritySums sums;
    for (size_t i = 0; i < c.items.size(); ++i) {
      const Security& s = c.items[i];
      const files::DetailArea& d = s.account->detail;
      const Valuation& v = s.valuation;
      if (i > 0) out("", 0);
      std::vector<Piece> first = {{1, report::Figure(s.quantity)},
                                  {9, Name26(s.account->name)},
                                  {36, files::DateText(d.Word(3))},
                                  {45, Dollars(d.Amount(1))},
                                  {56, Dollars(v.value)}};
      // A security worth 2,500 in a category of 5,000 and a list of 20,000 shows 50% at column 72
      // and 12.5% at column 79.
      PutPercent(first, 72, Percent(v.value, c.value));
      PutPercent(first, 79, Percent(v.value, list.value));
      // Asks for two more lines on the page, so the second line of the security stays with the
      // first.
      out(Compose(first), 2);
      // Price, text and valuation date stand under quantity, name and purchase date. Without a
      // stored valuation date the report date is shown.
      std::vector<Piece> second = {{1, report::Figure(s.price)},
                                   {9, d.Text()},
                                   {36, d.Word(2) != 0 ? files::DateText(d.Word(2)) : list.report_date},
                                   {51, std::string(v.mark)},
                                   {56, Dollars(v.value - d.Amount(1))},
                                   {68, std::string(v.long_term ? kLongTerm : kShortTerm)}};
      PutPercent(second, 79, AppreciationField(v.appreciation));
      out(Compose(second), 0);
      sums.Add(s);
    }
    out(Compose({{45, std::string(kCategoryRule)}}), 0);
    std::vector<Piece> total = {{12, "Total " + c.name}, {45, Dollars(sums.cost)}, {56, Dollars(sums.value)}};
    // `sums` adds up the same securities as the list's own category value, so this share sets the
    // category against itself; the next one sets it against the whole list.
    PutPercent(total, 72, Percent(sums.value, c.value));
    PutPercent(total, 79, Percent(sums.value, list.value));
    out(Compose(total), 0);
    const TermSums& st = sums.short_term;
    const TermSums& lt = sums.long_term;
    out(GainLine({{12, "Total Gain/Loss(-):Short-term"}}, st.gain, kShortTerm, st.weighted, st.value), 0);
    out(GainLine({{31, "Long-term"}}, lt.gain, kLongTerm, lt.weighted, lt.value), 0);
    // The rate of both terms together comes from their added sums, since adding the two rates
    // would be wrong. The empty mark leaves column 68 blank.
    out(GainLine({{31, "Total"}}, st.gain + lt.gain, "", st.weighted + lt.weighted, st.value + lt.value), 0);
    grand.Add(sums);
  }
  out(Compose({{45, std::string(kTotalRule)}}), 0);
  // The share is fixed text: six characters from column 74 put its "%" at 79, under those of the
  // lines above.
  out(Compose({{9, "TOTAL ALL SECURITIES"}, {45, Dollars(grand.cost)}, {56, Dollars(grand.value)}, {74, "100.0%"}}),
      5);
  out(Compose({{45, std::string(kTotalDoubleRule)}}), 0);
  out("", 0);
  const TermSums& st = grand.short_term;
  const TermSums& lt = grand.long_term;
  // These lines repeat the category's gain block with the sums of all categories. Their rates are
  // again weighted by value, so a large category counts for more than a small one.
  out(GainLine({{9, "TOTAL GAIN/LOSS(-):SHORT-TERM"}}, st.gain, kShortTerm, st.weighted, st.value), 0);
  out(GainLine({{28, "LONG-TERM"}}, lt.gain, kLongTerm, lt.weighted, lt.value), 0);
  out(Compose({{56, "----------"}}), 0);
  out(GainLine({{28, "TOTAL"}}, st.gain + lt.gain, "", st.weighted + lt.weighted, st.value + lt.value), 0);
  out(Compose({{56, "=========="}}), 0);
  // Explains the marks printed at columns 51 and 68, so it must change with the mark constants in
  // holdings.h.
  if (legend) {
    out("-----------------", 0);
    out("Capital Gain: *ST=Short-term, *LT=Long-term    *Bal=Balance, *PxQ=Price x Qty", 0);
    out("", 0);
  }
}

}  // namespace tw::assetrpt
