// Tallywick listrpt: the income-tax worksheets.
#include "listrpt/tax.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "framework/dates/dates.h"
#include "framework/dates/day_numbers.h"
#include "framework/files/detail.h"
#include "framework/report/format.h"
#include "framework/report/headings.h"
#include "framework/report/line.h"
#include "framework/report/qualifier.h"
#include "framework/text/text.h"

namespace tw::listrpt {

namespace {

using report::Line;

// Columns count from 1 to 79 across the sheet. Fixed strings and Put positions are cut to this
// width, so a change here means recounting the blanks and dashes in the headings, separators and
// total lines as well.
constexpr int kWidth = 79;
// Twelve blanks and a bar fill columns 1 to 13. The box texts of the sections are padded to the
// same 13 characters, which keeps the bar in column 13 and lets labels start in column 15.
constexpr std::string_view kMargin = "            |";
// Eighteen characters. The headings that carry it are padded to 61 characters first, so it ends in
// column 79.
constexpr std::string_view kYearToDate = "-- Year-to-Date --";

// Codes whose expense accounts count against the income of the line.
bool NetsExpenses(int code) { return code == 118 || code == 120 || code == 122; }
// IRA and Keogh payments: the yearly contribution of a retirement account.
bool IsRetirementPayment(int code) { return code == 34 || code == 35; }
bool IsRetirementKind(int kind) { return kind == 23 || kind == 24; }
// Schedule W: the wages of these accounts are the first earner's.
bool IsFirstEarner(int number) { return number == 20102 || number == 20122 || number == 20162; }
// Account kinds that hold a capital-gain asset.
bool IsGainKind(int kind) {
  return (kind >= 6 && kind <= 13) || kind == 18 || (kind >= 20 && kind <= 22) || (kind >= 26 && kind <= 28) ||
         kind == 30 || kind == 32;
}

// Turns a label into the tail of a total line: "Medicines and drugs" prints as "Total medicines
// and drugs". An empty label stays empty, and the cast to unsigned char is needed because tolower
// is undefined for negative char values.
std::string LowerFirst(std::string_view label) {
  std::string s(label);
  if (!s.empty()) s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
  return s;
}


// Prints the pieces the worksheets are built from: boxed labels, rules, account lines and their
// totals. The Form and Schedule functions decide the order and the tax codes, and each call writes
// straight to the report, so call order is page order. No amounts are kept between calls; a
// worksheet that needs a net figure must hold on to what Lines returns.
class Sheet {
 public:
  Sheet(report::Report& r, const ListBooks& b, int month, bool master) : r_(r), b_(b), month_(month), master_(master) {
    const files::Outline& o = b.books.outline;
    // Counts the categories and accounts on each tax code once, so Lines and TwoEarners can leave
    // at once for an unused code instead of walking the outline. The mask with 127 keeps the index
    // inside the 128 counters.
    for (int k = 1; k <= o.Count(); ++k)
      if (o.Level(k) == files::kCategoryLevel || o.Level(k) == files::kAccountLevel) ++counts_[static_cast<size_t>(o.TaxCode(k) & 127)];
  }

  void Out(std::string_view text, int keep = 0) { r_.Output(text, keep); }
  void Margin() { Out(kMargin); }
  // 12 dashes, the bar and 66 dashes make the full 79 columns, with the bar under the one in the
  // margin.
  void Separator() { Out(std::string("------------|") + std::string(66, '-')); }
  void Rule(std::string_view box, std::string_view label) {
    // The dashes start one column before the label and end one after it. For "Dividends", 9
    // characters in columns 15 to 23, 11 dashes run from column 14 to 24.
    Out(Line(kWidth).Put(1, box).Put(14, std::string(label.size() + 2, '-')).Text());
  }
  // A section's first label beside its box, the box's second line under it.
  void Section(std::string_view box1, std::string_view box2, std::string_view label) {
    Out(std::string(box1) + " " + std::string(label));
    // An empty second box falls back to the plain margin, so the vertical bar carries on unbroken.
    Rule(box2.empty() ? kMargin : box2, label);
  }
  void Label(std::string_view label) {
    Out(Line(kWidth).Put(1, kMargin).Put(15, label).Text());
    Rule(kMargin, label);
  }
  void See(char schedule) {
    Out(std::string(kMargin) + "   See Schedule " + schedule);
    Margin();
  }
  void Text(std::string_view text) { Out(text); }

  // The amount of an account on tax line `code`, and whether it counts in
  // the line's total.
  std::pair<double, bool> Amount(int code, int index) const {
    // The sign and the source of an amount are settled here for both Lines and TwoEarners; neither
    // of them adjusts the result further.
    const files::AccountRecord& a = b_.books.Account(index);
    const int number = files::AccountNumberOf(a.number);
    // Retirement codes take their figure from the account's detail area, not from its balance. An
    // account of another kind on such a code is still listed, with zero, and is left out of the
    // total.
    if (IsRetirementPayment(code)) {
      const files::DetailArea d = files::DetailOf(a.detail, number);
      return IsRetirementKind(d.Kind()) ? std::pair{d.Amount(2), true} : std::pair{0.0, false};
    }
    // The balance element is picked by report month. The clamp keeps the index within 1 to 12
    // whatever month was passed in.
    double v = a.balance[static_cast<size_t>(std::clamp(month_, 1, 12))];
    if (files::IsSignAdjusted(number)) v = -v;
    // On the netting codes, accounts numbered 30000 and above are subtracted. If the sign step
    // leaves 500 on an account below 30000 and 200 on one above, the line totals 500 - 200 = 300.
    // This must follow the sign step, since it works on the adjusted value.
    if (NetsExpenses(code) && number >= 30000) v = -v;
    return {v, true};
  }

  // Tax line `code` under `label`: its categories (Master summary) and
  // qualified accounts in chart order, their total, the margin.
  double Lines(int code, std::string_view label) {
    // With nothing assigned to the code, not even the margin line is printed, and the label stands
    // alone. Callers can still use the 0 in a net figure.
    if (counts_[static_cast<size_t>(code)] == 0) return 0;
    const files::Outline& o = b_.books.outline;
    const SharedState& st = r_.session().state;
    double total = 0;
    bool printed = false;
    for (int k = 1; k <= o.Count(); ++k) {
      if (o.TaxCode(k) != code) continue;
      if (o.Level(k) == files::kCategoryLevel) {
        // The subheading prints as the walk reaches it, before it is known whether an account
        // below it qualifies, so it can stand with no accounts under it.
        if (master_) Out(Line(kWidth).Put(1, kMargin).Put(17, Heading(k)).Text());
        continue;
      }
      if (o.Level(k) != files::kAccountLevel) continue;
      const int index = o.reference[static_cast<size_t>(k)];
      if (!report::AccountQualifies(st, b_.AccountName(index))) continue;
      const auto [amount, counts] = Amount(code, index);
      Out(Line(kWidth).Put(1, kMargin).Put(19, b_.AccountName(index)).Put(66, report::MoneyCommas(amount)).Text());
      if (counts) total += amount;
      printed = true;
    }
    // When no account passed the qualifier, the rule and total are dropped but the closing margin
    // line is still printed.
    if (printed) {
      // 13 columns of margin and 53 blanks put the dashes in columns 67 to 79, under the amounts.
      Out(std::string(kMargin) + std::string(53, ' ') + std::string(13, '-'));
      Out(Line(kWidth).Put(1, kMargin).Put(17, "Total").Put(23, LowerFirst(label)).Put(66, report::MoneyCommas(total)).Text());
    }
    Margin();
    return total;
  }

  // Schedule W's wages: two columns by chart number.
  void TwoEarners(std::string_view label) {
    // Tax code 1 is the wages line that Form 1040 prints in one column through Lines; here the
    // same accounts are split in two.
    if (counts_[1] == 0) return;
    const files::Outline& o = b_.books.outline;
    const SharedState& st = r_.session().state;
    double you = 0, spouse = 0;
    bool printed = false;
    for (int k = 1; k <= o.Count(); ++k) {
      if (o.TaxCode(k) != 1) continue;
      if (o.Level(k) == files::kCategoryLevel) {
        if (master_) Out(Line(kWidth).Put(1, kMargin).Put(17, Heading(k)).Text());
        continue;
      }
      if (o.Level(k) != files::kAccountLevel) continue;
      const int index = o.reference[static_cast<size_t>(k)];
      if (!report::AccountQualifies(st, b_.AccountName(index))) continue;
      const double amount = Amount(1, index).first;
      // The account number alone decides the column: the three numbers in IsFirstEarner go to the
      // left one, every other account on the code to the right one.
      const bool first = IsFirstEarner(b_.books.AccountNumber(index));
      (first ? you : spouse) += amount;
      Out(Line(kWidth).Put(1, kMargin).Put(19, b_.AccountName(index)).Put(first ? 52 : 66, report::MoneyCommas(amount)).Text());
      printed = true;
    }
    if (printed) {
      // The two rules cover columns 53 to 65 and 67 to 79, matching the amount fields placed at 52
      // and 66.
      Out(std::string(kMargin) + std::string(39, ' ') + "------------- -------------");
      Out(Line(kWidth)
              .Put(1, kMargin)
              .Put(17, "Total")
              .Put(23, LowerFirst(label))
              .Put(52, report::MoneyCommas(you))
              .Put(66, report::MoneyCommas(spouse))
              .Text());
    }
    Margin();
  }

  std::string Heading(int k) const {
    // An outline line beyond the end of the loaded names gives an empty string instead of an
    // out-of-range read.
    return static_cast<size_t>(k) < b_.headings.size() ? b_.headings[static_cast<size_t>(k)] : std::string();
  }

  // The report and the books are held by reference and must outlive the sheet. ScheduleD also
  // reaches the session through r_.
  report::Report& r_;
  const ListBooks& b_;
  int month_;
  bool master_;
  std::array<int, 128> counts_{};
};

// Labels print whether or not accounts are assigned to them, so the form keeps its shape; only the
// account lines and totals vary. Interest, dividends and business income are referred to their
// schedules and show no amount here.
void Form1040(Sheet& s) {
  s.Section("   INCOME   |", "", "Wages, salaries, tips etc.");
  s.Lines(1, "Wages, salaries, tips etc.");
  s.Label("Interest income");
  s.See('B');
  s.Label("Dividends");
  s.See('B');
  struct Row {
    std::string_view label;
    int code;
  };
  for (const Row& row : {Row{"Refunds of State and local income taxes", 5}, Row{"Alimony received", 7}}) {
    s.Label(row.label);
    s.Lines(row.code, row.label);
  }
  s.Label("Business income or loss");
  s.See('C');
  for (const Row& row : {Row{"Capital gain/loss(-): Short-term", 13}, Row{"Capital gain/loss(-): Interm-term", 14},
                         Row{"Capital gain/loss(-): Long-term", 15},
                         Row{"Fully taxable pensions, IRA dist. & annuites", 17},
                         Row{"Other pensions and annuities, incl rollovers", 18}}) {
    s.Label(row.label);
    s.Lines(row.code, row.label);
  }
  s.Label("Rents, royalties, partnerships, estates");
  // Written with Text because See would add an empty margin line between the note and the accounts
  // on code 19 that follow it.
  s.Text(std::string(kMargin) + "   See Schedule E");
  s.Lines(19, "Rents, royalties, partnerships, estates");
  s.Label("Unemployment compensation");
  s.Lines(21, "Unemployment compensation");
  s.Separator();

  s.Section(" ADJUSTMENTS|", "  TO INCOME |", "Moving expense");
  s.Lines(31, "Moving expense");
  for (const Row& row : {Row{"Employee business expenses", 33}, Row{"Payments to an IRA", 34},
                         Row{"Payments to a Keogh(H.R.10) retirement plan", 35},
                         Row{"Penalty on early withdrawal of savings", 36}, Row{"Alimony paid", 37}}) {
    s.Label(row.label);
    s.Lines(row.code, row.label);
  }
  s.Separator();

  // This box has a note beside it in place of a first label, so all three credits go through
  // Label.
  s.Text("  CREDITS   | (( Amounts to use in determining credits ))");
  for (const Row& row : {Row{"Political contributions", 41}, Row{"Child and dependent care expenses", 42},
                         Row{"Residential energy saving expenses", 45}}) {
    s.Label(row.label);
    s.Lines(row.code, row.label);
  }
  s.Separator();

  s.Section("  PAYMENTS  |", "", "Federal income tax withheld & paid");
  s.Lines(47, "Federal income tax withheld & paid");
  s.Separator();
}

// The initializer_list does not own its elements. A row is good for use within the call it is
// written in and must not be stored for later.
struct SectionRow {
  std::string_view box1, box2;
  std::initializer_list<std::pair<std::string_view, int>> lines;
};

// Prints table-driven worksheets: the first line of each section carries the box, later ones have
// the plain margin, and a separator closes the section. Line totals are discarded, so worksheets
// with a net figure call Lines themselves.
void Sections(Sheet& s, std::initializer_list<SectionRow> sections) {
  for (const SectionRow& sec : sections) {
    bool first = true;
    for (const auto& [label, code] : sec.lines) {
      if (first) s.Section(sec.box1, sec.box2, label);
      else s.Label(label);
      first = false;
      s.Lines(code, label);
    }
    s.Separator();
  }
}

void ScheduleA(Sheet& s) {
  Sections(s, {
                  {"MEDICAL AND |", "DENTAL EXP  |", {{"Medicines and drugs", 51}, {"Other medical and dental expenses", 52}}},
                  {"   TAXES    |", "", {{"State and local income", 54}, {"Real estate taxes", 55}, {"General sales taxes", 56},
                                         {"Other taxes (incl personal property)", 57}}},
                  {" INTEREST   |", " EXPENSES   |", {{"Home mortgage interest", 61}, {"Credit cards and charge accounts", 63},
                                                     {"Other interest", 64}}},
                  {" CONTRIBU-  |", "     TIONS  |", {{"Contributions", 68}}},
                  {" CASUALTY & |", "   THEFT    |", {{"Casualty losses", 71}}},
                  {"   MISC.    |", " DEDUCTIONS |", {{"Union and professional dues", 73}, {"Tax return preparations fees", 74},
                                                     {"Other miscellaneous deductions", 75}}},
              });
}

void ScheduleB(Sheet& s) {
  Sections(s, {{"  INTEREST  |", "   INCOME   |", {{"Interest income", 91}}},
               {"  DIVIDEND  |", "   INCOME   |", {{"Dividend income", 95}}}});
}

void ScheduleC(Sheet& s) {
  s.Section("   INCOME   |", "", "Business income");
  // Both totals are kept for the net line, which prints even if one or both are 0. Income of 900
  // and deductions of 1,200 give -300.
  const double income = s.Lines(101, "Business income");
  s.Separator();
  s.Section(" DEDUCTIONS |", "", "Business deductions");
  const double deductions = s.Lines(113, "Business deductions");
  s.Text(std::string(kMargin) + std::string(53, ' ') + std::string(13, '-'));
  // The margin (13), the text (30) and 22 blanks take 65 columns, so the net amount starts in
  // column 66 like the totals above it.
  s.Text(std::string(kMargin) + "Net business income or loss(-)" + std::string(22, ' ') + report::MoneyCommas(income - deductions));
  s.Separator();
}

void ScheduleE(Sheet& s) {
  s.Section("RENT&ROYALTY|", "INCOME/LOSS |", "Rent and royalty income");
  const double income = s.Lines(115, "Rent and royalty income");
  s.Margin();
  s.Label("Rent and royalty expenses");
  // Expenses on code 116 have their own total and are subtracted below. The three codes in the
  // last section instead net their expenses inside Amount.
  const double expenses = s.Lines(116, "Rent and royalty expenses");
  s.Text(std::string(kMargin) + std::string(53, ' ') + std::string(13, '-'));
  s.Text(std::string(kMargin) + "   Total rent and royalty income(loss)" + std::string(14, ' ') +
         report::MoneyCommas(income - expenses));
  s.Separator();
  Sections(s, {{"NET INCOME  |", "OR LOSS(-)  |", {{"Partnership net income", 118}, {"Estates or trusts net income", 120},
                                                   {"Small bus corp net income", 122}}}});
}

void ScheduleF(Sheet& s) {
  Sections(s, {{"FARM INCOME |", "", {{"Farm income", 124}}}, {"FARM        |", "DEDUCTIONS  |", {{"Farm deductions", 125}}}});
}

void ScheduleW(Sheet& s) {
  // The headings are fixed text because Section has no room for two column titles; the dashes on
  // the next line match the rules TwoEarners prints.
  s.Text(std::string(kMargin) + " Wages, salaries, tips etc." + std::string(17, ' ') + "YOU       YOUR SPOUSE");
  s.Text(std::string(kMargin) + "---------------------------            ------------- -------------");
  s.TwoEarners("Wages, salaries, tips etc.");
  s.Separator();
}

// --- Schedule D ----------------------------------------------------------------------

std::string Dollars(double cents) { return report::WholeDollars(cents, 10); }

// One sold asset, gathered before printing so that the outline and the dates are worked through
// once for both passes.
struct Sale {
  int index;
  files::DetailArea detail;
  bool short_term;
};

// Works from the purchase and sale data in the account details, not from balances, and so bypasses
// Lines. It first collects the sales of the period, then prints them in two passes, short-term and
// long-term, with a grand total.
void ScheduleD(Sheet& s, const ListBooks& b, int month) {
  const SharedState& st = s.r_.session().state;
  const files::Outline& o = b.books.outline;
  // The data year from its first day to the end of the report month.
  const int first_cal = dates::CalendarMonth(dates::MonthName(st.MonthNames, 1));
  const int report_cal = dates::CalendarMonth(dates::MonthName(st.MonthNames, month));
  // Data months need not match calendar months, so the month's name is looked up, with January as
  // fallback. If data month 1 is July and the report month is 3, the period runs from July 1 to
  // September 30. The year is asked for separately at each end, as the period may cross a new
  // year.
  const int from = dates::DayNumber(dates::YearOf(st, 1), first_cal > 0 ? first_cal : 1, 1);
  const int to = dates::LastDayNumber(dates::YearOf(st, month), report_cal > 0 ? report_cal : month);
  std::vector<Sale> sales;
  for (int k = 1; k <= o.Count(); ++k) {
    if (o.Level(k) != files::kAccountLevel || o.TaxCode(k) != 127) continue;
    const int index = o.reference[static_cast<size_t>(k)];
    if (!report::AccountQualifies(st, b.AccountName(index))) continue;
    const files::DetailArea d = files::WithHoldingSigns(files::DetailOf(b.books.Account(index).detail, b.books.AccountNumber(index)),
                                                        b.books.AccountNumber(index));
    // A zero sale date means the asset has not been sold, so it has no gain or loss to report.
    if (!IsGainKind(d.Kind()) || d.Word(4) == 0) continue;
    const int sold = dates::DayNumber(d.Word(4));
    if (sold < from || sold > to) continue;
    const int acquired = dates::DayNumber(d.Word(3));
    // The limit depends on the day of purchase, and a sale exactly on the limit is still
    // short-term: with a limit of 365 days, 365 held is short-term and 366 long-term.
    sales.push_back({index, d, sold - acquired <= dates::HoldingPeriodLimit(acquired)});
  }
  double grand[3] = {0, 0, 0};
  // Both passes print their title and total line even when no sale falls in them.
  for (const bool short_pass : {true, false}) {
    s.Out(short_pass ? " SHORT-TERM CAPITAL GAINS AND LOSSES" + std::string(37, '-')
                     : " LONG-TERM CAPITAL GAINS AND LOSSES" + std::string(36, '-'),
          7);
    double total[3] = {0, 0, 0};
    for (const Sale& sale : sales) {
      if (sale.short_term != short_pass) continue;
      const double basis = sale.detail.Amount(1), proceeds = sale.detail.Amount(2), gain = proceeds - basis;
      Line l(kWidth);
      l.Put(1, report::Decimals2(sale.detail.Rate(2)));
      l.Put(9, b.AccountName(sale.index));
      l.Put(31, files::DateText(sale.detail.Word(3)));
      l.Put(41, files::DateText(sale.detail.Word(4)));
      l.Put(50, Dollars(basis)).Put(60, Dollars(proceeds)).Put(70, Dollars(gain));
      s.Out(l.Text());
      total[0] += basis;
      total[1] += proceeds;
      total[2] += gain;
    }
    s.Out(Line(kWidth).Put(50, "----------  -------- ---------").Text());
    s.Out(Line(kWidth)
              .Put(9, short_pass ? "Total Short-term" : "Total Long-term")
              .Put(50, Dollars(total[0]))
              .Put(60, Dollars(total[1]))
              .Put(70, Dollars(total[2]))
              .Text());
    s.Out("");
    // Section totals are reset for each pass, so they are added up here before they go out of
    // scope.
    for (int i = 0; i < 3; ++i) grand[i] += total[i];
  }
  s.Out(Line(kWidth).Put(9, "TOTAL").Put(50, Dollars(grand[0])).Put(60, Dollars(grand[1])).Put(70, Dollars(grand[2])).Text());
  s.Out(Line(kWidth).Put(50, "==========  ======== =========").Text());
}

}  // namespace

// Adds to an existing heading table: it grows the table only when it is too short and leaves the
// other entries as they were. It must run before TaxBody prints, because the layouts refer to
// these entries by number.
void AddTaxHeadings(std::vector<std::string>& h, const SharedState& st, int month, const std::string& month_name) {
  if (h.size() < static_cast<size_t>(line::kCount)) h.resize(static_cast<size_t>(line::kCount));
  const std::string as_of = "As of: " + month_name + " " + std::to_string(dates::DaysOf(st, month)) + ", " +
                            std::to_string(dates::YearOf(st, month));
  h[line::kAsOf] = report::CentreOn(39, as_of);
  h[line::kForm1040] = "   * * *  Form 1040  * * *" + std::string(35, ' ') + std::string(kYearToDate);
  h[line::kDoubleRule] = std::string(79, '=');
  h[line::kScheduleA] = " SCHEDULE A |  ITEMIZED DEDUCTIONS" + std::string(27, ' ') + std::string(kYearToDate);
  h[line::kScheduleB] = " SCHEDULE B |  INTEREST AND DIVIDENDS" + std::string(24, ' ') + std::string(kYearToDate);
  h[line::kScheduleC] = " SCHEDULE C |  PROFIT/LOSS FROM BUSINESS" + std::string(21, ' ') + std::string(kYearToDate);
  h[line::kScheduleE] = " SCHEDULE E |  SUPPLEMENTAL INCOME SCHEDULE" + std::string(18, ' ') + std::string(kYearToDate);
  h[line::kScheduleF] = " SCHEDULE F |  FARM INCOME AND EXPENSES" + std::string(22, ' ') + std::string(kYearToDate);
  h[line::kScheduleW] = " SCHEDULE W |  DEDUCTION FOR A MARRIED COUPLE" + std::string(16, ' ') + std::string(kYearToDate);
  h[line::kScheduleD] = " SCHEDULE D |  CAPITAL GAINS AND LOSSES";
  h[line::kGainColumns1] = std::string(30, ' ') + "------ DATE ------    COST" + std::string(17, ' ') + "GAIN/";
  h[line::kGainColumns2] = "QUANTITY      ASSET           ACQUIRED    SOLD      BASIS    PROCEEDS    LOSS";
}

// Each layout is a row of three-character numbers: first how many entries follow, then their
// indexes in the heading table. In the first, 8 entries follow: date, user, title, as-of line,
// blank, rule, form title and double rule. Schedule D has 11, for its two column lines and a
// closing rule. The count must change with the entries.
std::string_view TaxLayout(Worksheet w) {
  switch (w) {
    case Worksheet::kForm1040: return "  8  1  2  3 20  0  7 23 24";
    case Worksheet::kScheduleA: return "  8  1  2  3 20  0  7 25 24";
    case Worksheet::kScheduleB: return "  8  1  2  3 20  0  7 26 24";
    case Worksheet::kScheduleC: return "  8  1  2  3 20  0  7 27 24";
    case Worksheet::kScheduleD: return " 11  1  2  3 20  0  7 34 24 35 36  7";
    case Worksheet::kScheduleE: return "  8  1  2  3 20  0  7 18 24";
    case Worksheet::kScheduleF: return "  8  1  2  3 20  0  7 19 24";
    default: return "  8  1  2  3 20  0  7 22 24";
  }
}

void TaxBody(report::Report& r, const ListBooks& b, int month, const std::vector<Worksheet>& sheets, bool master) {
  // One sheet serves the whole set, so the tax codes are counted once.
  Sheet s(r, b, month, master);
  bool first = true;
  for (const Worksheet w : sheets) {
    // The layout has to be set before the heading is printed or the page is changed, or the
    // worksheet would appear under the previous one's title.
    r.HeadingLayout = std::string(TaxLayout(w));
    if (first) {
      r.PrintHeading();
    } else {
      // Each worksheet of a set starts a new page under its own heading.
      r.NewPage();
    }
    first = false;
    switch (w) {
      case Worksheet::kForm1040: Form1040(s); break;
      case Worksheet::kScheduleA: ScheduleA(s); break;
      case Worksheet::kScheduleB: ScheduleB(s); break;
      case Worksheet::kScheduleC: ScheduleC(s); break;
      case Worksheet::kScheduleD: ScheduleD(s, b, month); break;
      case Worksheet::kScheduleE: ScheduleE(s); break;
      case Worksheet::kScheduleF: ScheduleF(s); break;
      case Worksheet::kScheduleW: ScheduleW(s); break;
    }
  }
}

}  // namespace tw::listrpt
