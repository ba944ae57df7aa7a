// stmtrpt: statements of a small book, with the figures worked out here.
#include <gtest/gtest.h>

#include "framework/dates/dates.h"
#include "framework/report/format.h"
#include "framework/report/line.h"
#include "framework/text/text.h"
#include "tests/stmtrpt/book.h"
#include "tools/disktool/builder.h"
#include "tools/disktool/generate.h"

namespace tw::stmtrpt::test {
namespace {

// An expected report line: texts at columns, trailing blanks removed as
// the report output removes them.
std::string Cols(std::initializer_list<std::pair<int, std::string>> parts) {
  report::Line line;
  for (const auto& [col, text] : parts) line.Put(col, text);
  return tw::text::TrimRight(line.Text());
}

std::string Right(const std::string& text, size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// The standard book: total assets 1,000.00 with a working asset of 250.00,
// a car loan of 200.00, income of 1,010.00 a month, expenses of 750.00.
Book StandardBook() {
  Book b;
  b.Class(0, "ASSETS")
      .Group(100, "CASH")
      .Caption(110, "Banks")
      .Caption(120, "Savings")
      .Account({120, "SAVINGS", Book::Flat(25000)})
      .Account({130, "TINY", Book::Flat(0.3)})
      .Group(200, "DUST")
      .Account({201, "CRUMBS", Book::Flat(0.4)})
      .Group(700, "INVESTMENTS")
      .Account({701, "STOCKS", Book::Flat(75000), {}, 7, 75000})
      .Class(10000, "LIABILITIES")
      .Group(10100, "LOANS")
      .Account({10101, "CAR LOAN/AUTO", Book::Flat(20000)})
      .Class(20000, "INCOME")
      .Group(20100, "EARNINGS")
      .Account({20101, "SALARY", Book::Cumulative(100000), Book::Cumulative(100000)})
      .Account({20102, "GIFTS", Book::Cumulative(1000), {}})
      .Class(30000, "EXPENSES")
      .Group(30100, "LIVING")
      .Account({30101, "FOOD/HOME", Book::Cumulative(45000), Book::Cumulative(50000)})
      .Account({30102, "RENT/HOME", Book::Cumulative(30000), Book::Cumulative(30000)});
  b.prior_net_income = 10000;
  b.equity = Book::Flat(50000);
  return b;
}

// The same book with the savings moving by 250.00 a month (250.00 at the
// end of March).
Book MovingBook() {
  Book b = StandardBook();
  std::array<double, 13> savings{};
  for (int j = 0; j <= 12; ++j) savings[static_cast<size_t>(j)] = 25000 + 25000.0 * (j - 3);
  b.Replace(120, savings);
  return b;
}

class StatementTest : public ::testing::Test {
 protected:
  void SetUp() override { StandardBook().Write(m.h); }
  std::vector<std::string> Run(int number, Group group, int month) { return m.Run(number, group, month); }
  Machine m;
};

// --- The engine --------------------------------------------------------------------------------

TEST_F(StatementTest, WalkListDividesTheChart) {
  Statements st(m.s());
  st.LoadChart();
  ASSERT_EQ(st.Count(), 21);
  EXPECT_EQ(st.Walk()[0].kind, kind::kClass);
  EXPECT_EQ(st.Walk()[0].name, "ASSETS");
  EXPECT_EQ(st.Walk()[2].kind, kind::kCaption);
  EXPECT_EQ(st.Walk()[2].name, "Banks");
  EXPECT_EQ(st.Walk()[4].kind, kind::kAccount);
  EXPECT_EQ(st.Walk()[4].reference, 2);  // the first account after the equity account
  EXPECT_EQ(st.IncomeStart(), 14);  // the class header 20000
  EXPECT_EQ(st.AssetsEnd(), 10);    // the entries before the liability class
}

TEST_F(StatementTest, GatheredTotalsFollowTheQualifier) {
  Statements st(m.s());
  st.EnsureGathered();
  EXPECT_DOUBLE_EQ(st.Totals().asset[3], 100000);
  EXPECT_DOUBLE_EQ(st.Totals().working[3], 25000);
  EXPECT_DOUBLE_EQ(st.Totals().liability[3], 20000);
  EXPECT_DOUBLE_EQ(st.Totals().income_actual[3], 303000);
  EXPECT_DOUBLE_EQ(st.Totals().income_budget[3], 300000);
  EXPECT_DOUBLE_EQ(st.Totals().expense_actual[3], 225000);
  m.b().AccountQualifier = "HOME";
  st.EnsureGathered();  // gathered again after the change
  EXPECT_DOUBLE_EQ(st.Totals().asset[3], 0);
  EXPECT_DOUBLE_EQ(st.Totals().income_actual[3], 0);
  EXPECT_DOUBLE_EQ(st.Totals().expense_actual[3], 225000);
}

TEST_F(StatementTest, HeadingsCarryTheReportMonth) {
  Statements st(m.s());
  st.SetMonth(2);
  st.BuildHeadings();
  const std::vector<std::string>& h = st.Headings();
  EXPECT_EQ(h[1], Right("March 15, 1988", 79));
  EXPECT_EQ(h[2], std::string(34, ' ') + "PAT SAMPLE");
  EXPECT_EQ(h[26], Right("March 15, 1988", 131));
  EXPECT_EQ(h[27], std::string(60, ' ') + "PAT SAMPLE");
  EXPECT_NE(h[5].find("As of: February 29,1988"), std::string::npos);
  EXPECT_NE(h[41].find("As of: January 1,1988"), std::string::npos);
  EXPECT_NE(h[53].find("February & YEAR TO DATE"), std::string::npos);
  EXPECT_EQ(h[34], std::string(60, ' ') + "Year: 1988");
  EXPECT_EQ(h[60], std::string(17, ' ') + "WARNING : REPORT TERMINATED PREMATURELY !!");
  EXPECT_EQ(h[59], std::string(21, ' ') + "INFORMATION MAY NOT BE COMPLETE !!");
  EXPECT_EQ(h[58], std::string(76, '*'));
  // Month-name rows of the twelve-month reports: first month on row 19,
  // second on row 18, "Total" at column 126.
  EXPECT_EQ(h[19].substr(27, 7), "January");
  EXPECT_EQ(h[18].substr(35, 8), "February");
  EXPECT_EQ(h[19].substr(125, 5), "Total");
}

TEST_F(StatementTest, YearAfterAMonthNameFollowsTheDataYear) {
  // A data year from July 1987: months after December are in 1988.
  m.b().MonthNames = "JulAugSepOctNovDecJanFebMarAprMayJun1987";
  m.b().HandoverText.clear();
  m.b().DaysInMonth = {31, 31, 30, 31, 30, 31, 31, 29, 31, 30, 31, 30};
  Statements st(m.s());
  const struct {
    int month;
    int year;
    std::string as_of;
  } cases[] = {{1, 1987, "As of: July 31,1987"}, {6, 1987, "As of: December 31,1987"},
               {7, 1988, "As of: January 31,1988"}, {8, 1988, "As of: February 29,1988"}};
  for (const auto& c : cases) {
    st.SetMonth(c.month);
    st.BuildHeadings();
    EXPECT_EQ(dates::YearOf(m.b(), c.month), c.year) << "month " << c.month;
    EXPECT_NE(st.Headings()[5].find(c.as_of), std::string::npos) << "month " << c.month << ": " << st.Headings()[5];
    EXPECT_EQ(st.Headings()[34], std::string(60, ' ') + "Year: 1987");
  }
}

// --- Walk rules -----------------------------------------------------------------------------------

TEST_F(StatementTest, TinyAccountsAreLeftOutWithTheirGroupHeading) {
  const std::vector<std::string> body = PageBody(Run(rpt::kAnalysis, Group::kBalance, 3), 1);
  EXPECT_FALSE(Contains(body, "TINY"));
  EXPECT_FALSE(Contains(body, "CRUMBS"));
  EXPECT_FALSE(Contains(body, "DUST"));  // neither heading nor total
  EXPECT_TRUE(Contains(body, "INVESTMENTS"));
}

TEST_F(StatementTest, TwoCaptionsInARowPrintBothWithAnEmptyLineBetween) {
  const std::vector<std::string> body = PageBody(Run(rpt::kAnalysis, Group::kBalance, 3), 1);
  size_t at = 0;
  while (at < body.size() && body[at] != "CASH") ++at;
  ASSERT_LT(at + 4, body.size());
  EXPECT_EQ(body[at + 1], "  Banks:");
  EXPECT_EQ(body[at + 2], "");
  EXPECT_EQ(body[at + 3], "  Savings:");
  EXPECT_EQ(body[at + 4].substr(0, 11), "    SAVINGS");
}

TEST(WholeDollarFields, HalfDollarsRoundAwayFromZero) {
  const struct {
    double cents;
    std::string shown;
  } cases[] = {{49, "0"}, {50, "1"}, {-50, "-1"}, {-49, "0"}, {149, "1"}, {150, "2"}, {123456789, "1,234,568"}};
  for (const auto& c : cases) {
    Machine m;
    Book b;
    b.Class(0, "ASSETS").Group(100, "CASH").Account({101, "CASH", Book::Flat(c.cents)});
    b.Class(10000, "LIABILITIES").Class(20000, "INCOME").Class(30000, "EXPENSES");
    b.Write(m.h);
    const std::vector<std::string> body = PageBody(m.Run(rpt::kAnalysis, Group::kBalance, 3), 1);
    const std::string line = FindLine(body, "    CASH");
    ASSERT_GE(line.size(), 59u) << c.cents;
    EXPECT_EQ(line.substr(49, 10), Right(c.shown, 10)) << "cents " << c.cents;
  }
}

// --- The balance sheet analysis ---------------------------------------------------------------------

TEST_F(StatementTest, AnalysisLinesCarryTheirPercentages) {
  const std::vector<std::string> body = PageBody(Run(rpt::kAnalysis, Group::kBalance, 3), 1);
  // 250 of 1,000 total assets, and all of the working assets.
  EXPECT_EQ(FindLine(body, "SAVINGS"),
            Cols({{5, "SAVINGS"}, {49, "$"}, {50, "       250"}, {63, "  25.0"}, {69, "%"}, {72, " 100.0"}, {78, "%"}}));
  // An asset numbered 600 or more has no share of the working assets.
  EXPECT_EQ(FindLine(body, "STOCKS"), Cols({{5, "STOCKS"}, {49, "$"}, {50, "       750"}, {63, "  75.0"}, {69, "%"}}));
  EXPECT_EQ(FindLine(body, "TOTAL WORKING ASSETS"),
            Cols({{1, "TOTAL WORKING ASSETS"}, {49, "$"}, {50, "       250"}, {63, "  25.0"}, {69, "%"}}));
  EXPECT_EQ(FindLine(body, "TOTAL ASSETS"), Cols({{1, "TOTAL ASSETS"}, {49, "$"}, {50, "     1,000"}, {63, " 100.0"}, {69, "%"}}));
  EXPECT_EQ(FindLine(body, "CAR LOAN"),
            Cols({{5, "CAR LOAN/AUTO"}, {49, "$"}, {50, "       200"}, {63, "  20.0"}, {69, "%"}, {72, "  80.0"}, {78, "%"}}));
}

TEST_F(StatementTest, AnalysisNetWorthSection) {
  const std::vector<std::string> body = PageBody(Run(rpt::kAnalysis, Group::kBalance, 3), 1);
  size_t at = 0;
  while (at < body.size() && body[at].find("NET WORTH") != 11) ++at;
  ASSERT_LE(at + 13, body.size());
  const std::vector<std::string> expected = {
      Cols({{12, "NET WORTH"}}),
      "         -------------",
      Cols({{5, "NET WORTH-BEGINNING"}, {49, "$"}, {50, "       200"}, {63, "  20.0"}, {69, "%"}, {72, "  80.0"}, {78, "%"}}),
      Cols({{5, "Net Income:"}}),
      Cols({{5, "  ACCUMULATED-PRIOR YEARS"}, {50, "       100"}, {63, "  10.0"}, {69, "%"}, {72, "  40.0"}, {78, "%"}}),
      Cols({{5, "  CURRENT YEAR"}, {50, "       780"}, {63, "  78.0"}, {69, "%"}, {72, " 312.0"}, {78, "%"}}),
      Cols({{5, "OWNER'S EQUITY"}, {50, "       500"}, {63, "  50.0"}, {69, "%"}, {72, " 200.0"}, {78, "%"}}),
      Cols({{5, "CHANGES IN ACCT BALANCES"}, {50, "      -780"}, {63, " -78.0"}, {69, "%"}, {72, "****.*"}, {78, "%"}}),
      " " + std::string(47, ' ') + "------------",
      Cols({{5, "TOTAL NET WORTH"}, {49, "$"}, {50, "       800"}, {63, "  80.0"}, {69, "%"}, {72, " 320.0"}, {78, "%"}}),
      " " + std::string(47, ' ') + "------------",
      Cols({{5, "TOTAL LIABILITIES AND NET WORTH"}, {49, "$"}, {50, "     1,000"}, {63, " 100.0"}, {69, "%"}, {72, " 400.0"}, {78, "%"}}),
      " " + std::string(47, ' ') + "============",
  };
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(body[at + i], expected[i]) << "net-worth line " << i;
  EXPECT_EQ(at + expected.size(), body.size());
}

TEST_F(StatementTest, QualifiedNetWorthSectionHasOnlyTheTotals) {
  m.b().AccountQualifier = "AUTO";
  const std::vector<std::string> body = PageBody(Run(rpt::kAnalysis, Group::kBalance, 3), 1);
  EXPECT_FALSE(Contains(body, "NET WORTH-BEGINNING"));
  EXPECT_FALSE(Contains(body, "CURRENT YEAR"));
  EXPECT_FALSE(Contains(body, "SAVINGS"));
  // No qualified assets: the percentages of an empty whole are ".0".
  EXPECT_EQ(FindLine(body, "TOTAL NET WORTH"),
            Cols({{5, "TOTAL NET WORTH/AUTO"}, {49, "$"}, {50, "      -200"}, {63, "    .0"}, {69, "%"}, {72, "    .0"}, {78, "%"}}));
  EXPECT_EQ(FindLine(body, "TOTAL LIABILITIES AND"),
            Cols({{5, "TOTAL LIABILITIES AND NET WORTH"}, {49, "$"}, {50, "         0"}, {63, "    .0"}, {69, "%"}, {72, "    .0"}, {78, "%"}}));
  // The title carries the qualifier.
  EXPECT_TRUE(Contains(body, "BALANCE SHEET ANALYSIS/AUTO"));
}

TEST_F(StatementTest, WorkingAssetsTotalStandsBeforeTheFirstAssetFrom600) {
  // No working asset prints (SAVINGS 0; TINY and CRUMBS are below half a
  // cent): the total still stands where the walk meets group 700, under the
  // class title and before the group's heading. The working assets are 0.7
  // cents of 75,000.7: "0" and "    .0".
  Book b = StandardBook();
  b.Replace(120, Book::Flat(0));
  b.Write(m.h);
  const std::string working = Cols({{1, "TOTAL WORKING ASSETS"}, {49, "$"}, {50, "         0"}, {63, "    .0"}, {69, "%"}});
  std::vector<std::string> body = PageBody(Run(rpt::kAnalysis, Group::kBalance, 3), 1);
  size_t at = 0;
  while (at < body.size() && body[at] != std::string(11, ' ') + "ASSETS") ++at;
  ASSERT_LT(at + 4, body.size());
  EXPECT_EQ(body[at + 1], std::string(7, ' ') + "----------");
  EXPECT_EQ(body[at + 2], working);
  EXPECT_EQ(body[at + 3], "INVESTMENTS");
  EXPECT_EQ(body[at + 4].substr(0, 10), "    STOCKS");

  // No asset passes the qualifier: the asset class prints no account, and
  // the total of working assets still stands before the liabilities.
  m.b().AccountQualifier = "AUTO";
  body = PageBody(Run(rpt::kAnalysis, Group::kBalance, 3), 1);
  size_t total = 0, liabilities = 0;
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i].rfind("TOTAL WORKING ASSETS", 0) == 0) total = i;
    if (body[i] == std::string(8, ' ') + "LIABILITIES" && !liabilities) liabilities = i;
  }
  ASSERT_GT(total, 0u) << "the line is there";
  EXPECT_EQ(body[total], working);
  EXPECT_LT(total, liabilities);
}

TEST_F(StatementTest, EmptyLineBeforeACaptionTakesTheCaptionsReserve) {
  // Balance sheet analysis, page 1: the set-up line and 8 heading lines
  // (1-9), the class title and its rule (10, 11), the group heading (12),
  // the first caption (13), 37 accounts (14-50). The empty line before the
  // second caption lands on line 51, which its reserve of 4 allows
  // (51 < 56 - 4); the caption itself (52) goes to the top of page 2.
  Book b;
  b.Class(0, "ASSETS").Group(100, "CASH").Caption(101, "First");
  for (int i = 0; i < 37; ++i) b.Account({102 + i, "ACCOUNT " + std::to_string(i + 1), Book::Flat(100)});
  b.Caption(150, "Second").Account({151, "LAST", Book::Flat(100)});
  b.Class(10000, "LIABILITIES").Group(10100, "LOANS").Account({10101, "LOAN", Book::Flat(100)});
  b.Write(m.h);
  const std::vector<std::string> lines = Run(rpt::kAnalysis, Group::kBalance, 3);
  ASSERT_GE(lines.size(), 132u);
  EXPECT_EQ(lines[49].substr(0, 14), "    ACCOUNT 37");  // line 50
  EXPECT_EQ(lines[50], "");                             // line 51: the empty line
  // Page 2: eight heading lines, then the caption with nothing before it.
  EXPECT_EQ(lines[66 + 8], "  Second:");
  EXPECT_EQ(lines[66 + 9].substr(0, 8), "    LAST");
}

TEST_F(StatementTest, StartingBalancesShowNoCurrentYear) {
  const std::vector<std::string> body = PageBody(Run(rpt::kStartingBalances, Group::kBalance, 3), 1);
  EXPECT_TRUE(Contains(body, "As of: January 1,1988"));
  EXPECT_EQ(FindLine(body, "  CURRENT YEAR").substr(49, 10), "         0");
  EXPECT_EQ(FindLine(body, "CHANGES IN ACCT").substr(49, 10), "         0");
  EXPECT_EQ(FindLine(body, "TOTAL NET WORTH").substr(49, 10), "       800");
}

TEST_F(StatementTest, CostBasisShowsTheDifference) {
  const std::vector<std::string> body = PageBody(Run(rpt::kCostBasis, Group::kBalance, 3), 1);
  // Balance equal to its basis: a difference of "0" in an 11-character field.
  EXPECT_EQ(FindLine(body, "STOCKS"),
            Cols({{5, "STOCKS"}, {44, "$"}, {45, "        750"}, {56, "$"}, {57, "        750"}, {68, "$"}, {69, "          0"}}));
  // An account without a kind has no basis.
  EXPECT_EQ(FindLine(body, "SAVINGS"),
            Cols({{5, "SAVINGS"}, {44, "$"}, {45, "          0"}, {56, "$"}, {57, "        250"}, {68, "$"}, {69, "        250"}}));
  EXPECT_FALSE(Contains(body, "CAR LOAN"));  // assets only
  EXPECT_FALSE(Contains(body, "NET WORTH"));
  // The column captions stand over their figures: "BASIS" ends at column
  // 53 within the basis field (45-55), "BALANCE" at 65 (57-67),
  // "DIFFERENCE" at 79 (69-79).
  EXPECT_EQ(FindLine(body, "      ASSETS   "),
            "      ASSETS   " + std::string(33, ' ') + "BASIS     BALANCE    DIFFERENCE");
}

// --- The income statements -----------------------------------------------------------------------------

TEST_F(StatementTest, IncomeStatementMonthAndYearToDate) {
  const std::vector<std::string> body = PageBody(Run(rpt::kMonthAndYtd, Group::kIncome, 3), 1);
  EXPECT_EQ(FindLine(body, "SALARY"), Cols({{5, "SALARY"},
                                        {31, "$"},
                                        {32, "     1,000"},
                                        {43, "$"},
                                        {44, "     1,000"},
                                        {56, "$"},
                                        {57, "     3,000"},
                                        {68, "$"},
                                        {69, "     3,000"}}));
  EXPECT_EQ(FindLine(body, "GIFTS"), Cols({{5, "GIFTS"}, {32, "        10"}, {44, "         0"}, {57, "        30"}, {69, "         0"}}));
  EXPECT_EQ(FindLine(body, "NET INCOME"), Cols({{1, "NET INCOME"},
                                            {31, "$"},
                                            {32, "       260"},
                                            {43, "$"},
                                            {44, "       200"},
                                            {56, "$"},
                                            {57, "       780"},
                                            {68, "$"},
                                            {69, "       600"}}));
  // The column heading names the class of the page.
  EXPECT_TRUE(Contains(body, "           INCOME               Actual"));
}

TEST_F(StatementTest, IncomeAnalysisVariances) {
  const std::vector<std::string> body = PageBody(Run(rpt::kIncomeAnalysis, Group::kIncome, 1), 1);
  // Budget 500, actual 450: a favourable variance of 50, 10.0 percent.
  EXPECT_EQ(FindLine(body, "FOOD/HOME"), Cols({{5, "FOOD/HOME"},
                                           {30, "$"},
                                           {31, "       450"},
                                           {41, "  60.0"},
                                           {47, "$"},
                                           {48, "       500"},
                                           {58, "  62.5"},
                                           {64, "        50"},
                                           {74, "  10.0"}}));
  // A zero budget: no budget share and no variance percentage.
  EXPECT_EQ(FindLine(body, "GIFTS"), Cols({{5, "GIFTS"},
                                       {31, "        10"},
                                       {41, "   1.0"},
                                       {48, "         0"},
                                       {58, " ***.*"},
                                       {64, "        10"},
                                       {74, " ***.*"}}));
  // A variance of zero.
  EXPECT_EQ(FindLine(body, "RENT/HOME").substr(73, 6), "   0.0");
  EXPECT_EQ(FindLine(body, "TOTAL EXPENSES").substr(40, 6), " 100.0");
}

TEST_F(StatementTest, TwelveMonthIncomeShowsMonthsToTheReportMonth) {
  const std::vector<std::string> lines = Run(rpt::kTwelveMonth, Group::kIncome, 3);
  const std::vector<std::string> body = PageBody(lines, 1);
  const std::string salary = FindLine(body, "SALARY");
  ASSERT_GE(salary.size(), 131u);
  for (int j = 1; j <= 12; ++j) {
    const std::string cell = salary.substr(static_cast<size_t>(27 + 8 * (j - 1)), 8);
    EXPECT_EQ(cell, j <= 3 ? "    1000" : "        ") << "month " << j;
  }
  EXPECT_EQ(salary.substr(123, 8), "    3000");
  EXPECT_EQ(FindLine(body, "NET INCOME").substr(123, 8), "     780");
  // The page line of a 132-column page, and the printer set back at the end.
  EXPECT_EQ(lines[58], std::string(62, ' ') + "Page 1");
}

TEST_F(StatementTest, QualifierMatchingNoIncomeAccount) {
  m.b().AccountQualifier = "AUTO";
  const std::vector<std::string> body = PageBody(Run(rpt::kMonthAndYtd, Group::kIncome, 3), 1);
  EXPECT_TRUE(Contains(body, "INCOME STATEMENT/AUTO"));
  // The nine heading lines, the net income and its rule: no class title,
  // no account, no total.
  ASSERT_EQ(body.size(), 11u);
  EXPECT_FALSE(Contains(body, "TOTAL"));
  for (const std::string& line : body) EXPECT_NE(line, std::string(11, ' ') + "INCOME");
  EXPECT_EQ(FindLine(body, "NET INCOME/AUTO"), Cols({{1, "NET INCOME/AUTO"},
                                                 {31, "$"},
                                                 {32, "         0"},
                                                 {43, "$"},
                                                 {44, "         0"},
                                                 {56, "$"},
                                                 {57, "         0"},
                                                 {68, "$"},
                                                 {69, "         0"}}));
}

TEST_F(StatementTest, SummaryNetIncomeComesFromTheTotalsRecord) {
  // Without a qualifier the net-income totals record (780 at month 3), with
  // one the gathered totals.
  EXPECT_EQ(FindLine(PageBody(Run(rpt::kSummaryIncome, Group::kIncome, 3), 1), "NET INCOME").substr(63, 12),
            "$ " + Right("780", 10));
  m.b().AccountQualifier = "HOME";
  EXPECT_EQ(FindLine(PageBody(Run(rpt::kSummaryIncome, Group::kIncome, 3), 1), "NET INCOME/HOME").substr(63, 12),
            "$ " + Right("-2,250", 10));
}

TEST_F(StatementTest, ChangeInNetWorthClosingSection) {
  MovingBook().Write(m.h);
  const std::vector<std::string> body = PageBody(Run(rpt::kChangeMonthAndYtd, Group::kBalance, 3), 1);
  EXPECT_EQ(FindLine(body, "NET INCOME"), Cols({{1, "NET INCOME"}, {36, "$"}, {37, "       260"}, {63, "$"}, {64, "       780"}}));
  EXPECT_EQ(FindLine(body, "OWNER'S EQUITY"), Cols({{1, "OWNER'S EQUITY"}, {37, "         0"}, {64, "         0"}}));
  // The savings moved by the net income less 10.00 a month.
  EXPECT_EQ(FindLine(body, "CHANGES IN ACCT"), Cols({{1, "CHANGES IN ACCT BALANCES"}, {37, "       -10"}, {64, "       -30"}}));
  EXPECT_EQ(FindLine(body, "TOTAL CHANGE IN NET WORTH"),
            Cols({{1, "TOTAL CHANGE IN NET WORTH"}, {36, "$"}, {37, "       250"}, {63, "$"}, {64, "       750"}}));
  EXPECT_EQ(FindLine(body, "CHANGE IN ASSETS"), std::string(6, ' ') + "CHANGE IN ASSETS");
  EXPECT_EQ(FindLine(body, "TOTAL ASSET CHANGE"),
            Cols({{1, "TOTAL ASSET CHANGE"}, {36, "$"}, {37, "       250"}, {63, "$"}, {64, "       750"}}));
  // The report ends with the total change again after the liabilities.
  ASSERT_GE(body.size(), 2u);
  EXPECT_EQ(body[body.size() - 2], FindLine(body, "TOTAL CHANGE IN NET WORTH"));
}

TEST_F(StatementTest, QualifiedChangeInNetWorth) {
  MovingBook().Write(m.h);
  m.b().AccountQualifier = "HOME";
  const std::vector<std::string> body = PageBody(Run(rpt::kChangeMonthAndYtd, Group::kBalance, 3), 1);
  // Net income of the qualified classes, the equity amounts blank.
  EXPECT_EQ(FindLine(body, "NET INCOME/HOME"),
            Cols({{1, "NET INCOME/HOME"}, {36, "$"}, {37, "      -750"}, {63, "$"}, {64, "    -2,250"}}));
  EXPECT_EQ(FindLine(body, "OWNER'S EQUITY"), "OWNER'S EQUITY");
  EXPECT_EQ(FindLine(body, "& CHANGES"), Cols({{1, "& CHANGES IN ACCT BALANCES/HOME"}, {37, "       750"}, {64, "     2,250"}}));
  EXPECT_EQ(FindLine(body, "TOTAL CHANGE IN NET WORTH/HOME"),
            Cols({{1, "TOTAL CHANGE IN NET WORTH/HOME"}, {36, "$"}, {37, "         0"}, {63, "$"}, {64, "         0"}}));
}

TEST_F(StatementTest, GatheringPollsTheKeysAndAnAbandonThereEndsThePageWithTheWarning) {
  m.b().TestMode = 0;
  // Last Menu pressed while the first report of the run gathers: the disk
  // report is abandoned and its only page carries the terminated-report
  // lines, although no heading was printed.
  {
    Statements st(m.s());
    st.group = Group::kBalance;
    st.SetMonth(3);
    m.h.keys().Type("{Enter}{Busy}{Esc}");  // disk in and ready, then Last Menu
    EXPECT_EQ(st.Run(rpt::kAnalysis), report::ReportOutcome::kBackToMenu);
    const std::vector<std::string> lines = m.TakeReport();
    ASSERT_EQ(lines.size(), 66u);
    for (size_t i = 1; i < 55; ++i) EXPECT_EQ(lines[i], "") << "line " << i + 1;
    EXPECT_EQ(lines[55], std::string(76, '*'));
    EXPECT_EQ(lines[56], std::string(17, ' ') + "WARNING : REPORT TERMINATED PREMATURELY !!");
    EXPECT_EQ(lines[57], std::string(21, ' ') + "INFORMATION MAY NOT BE COMPLETE !!");
    EXPECT_EQ(lines[58], std::string(36, ' ') + "Page 1");
  }
  // The keys are read between the accounts of the gathering: the Space Bar
  // there halts the report before anything is summed.
  Statements st(m.s());
  st.group = Group::kBalance;
  st.SetMonth(3);
  // Ready; a halt at the set-up line and on again; a halt at the first account.
  m.h.keys().Type("{Enter}{Busy}{Space}{Space}{Busy}{Space}");
  EXPECT_THROW(st.Run(rpt::kAnalysis), platform::ScriptEnded);
  EXPECT_EQ(m.h.TextAt(25, 32, 13), " Disk Halted ");
  EXPECT_DOUBLE_EQ(st.Totals().asset[3], 0);
  m.TakeReport();
  // Totals left half gathered are gathered again: the next run is whole.
  m.h.keys().Type("{Enter}");
  EXPECT_EQ(st.Run(rpt::kAnalysis), report::ReportOutcome::kEnded);
  EXPECT_EQ(FindLine(PageBody(m.TakeReport(), 1), "TOTAL WORKING ASSETS"),
            Cols({{1, "TOTAL WORKING ASSETS"}, {49, "$"}, {50, "       250"}, {63, "  25.0"}, {69, "%"}}));
}

// --- Twelve-month rows: rounding -----------------------------------------------------------------

// Two expenses of 10.50 and one of 0.40 every month against a salary of
// 1,000.00; the bank takes the net income of 978.60 a month.
Book CentsBook() {
  Book b;
  std::array<double, 13> bank{};
  for (int j = 0; j <= 12; ++j) bank[static_cast<size_t>(j)] = 100000 + 97860.0 * j;
  b.Class(0, "ASSETS")
      .Group(100, "CASH")
      .Account({101, "BANK", bank})
      .Class(20000, "INCOME")
      .Group(20100, "EARNINGS")
      .Account({20101, "SALARY", Book::Cumulative(100000)})
      .Class(30000, "EXPENSES")
      .Group(30100, "LIVING")
      .Account({30101, "LUNCH", Book::Cumulative(1050), Book::Cumulative(1050)})
      .Account({30102, "BUS", Book::Cumulative(1050), Book::Cumulative(1050)})
      .Account({30103, "STAMPS", Book::Cumulative(40), Book::Cumulative(40)});
  return b;
}

// A twelve-month row: the label, the month cells from column 28 every 8
// columns, the row total at 124.
std::string TwelveRow(const std::string& label, const std::vector<std::string>& cells, const std::string& total) {
  std::vector<std::pair<int, std::string>> parts = {{1, label}};
  for (size_t j = 0; j < cells.size(); ++j) parts.emplace_back(28 + 8 * static_cast<int>(j), Right(cells[j], 8));
  parts.emplace_back(124, Right(total, 8));
  std::string line;
  for (const auto& [col, text] : parts) {
    const size_t at = static_cast<size_t>(col - 1);
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
  }
  return line;
}

TEST_F(StatementTest, TwelveMonthClassTotalsAddUnroundedValues) {
  CentsBook().Write(m.h);
  // Report 4 for March: each expense rounds on its own (11, 11, 0; the
  // year to date 31.50, 31.50, 1.20 as 32, 32, 1), the group adds whole
  // dollars (22; 65), the class adds cents: 21.40 a month is 21, 64.20 is 64.
  const std::vector<std::string> four = PageBody(Run(rpt::kMonthAndYtd, Group::kIncome, 3), 1);
  EXPECT_EQ(FindLine(four, "TOTAL LIVING"), Cols({{1, "TOTAL LIVING"}, {31, "$"}, {32, Right("22", 10)}, {43, "$"},
                                              {44, Right("22", 10)}, {56, "$"}, {57, Right("65", 10)}, {68, "$"},
                                              {69, Right("65", 10)}}));
  EXPECT_EQ(FindLine(four, "TOTAL EXPENSES"), Cols({{1, "TOTAL EXPENSES"}, {31, "$"}, {32, Right("21", 10)}, {43, "$"},
                                                {44, Right("21", 10)}, {56, "$"}, {57, Right("64", 10)}, {68, "$"},
                                                {69, Right("64", 10)}}));
  // 1,000.00 - 21.40 = 978.60 for the month, 3,000.00 - 64.20 = 2,935.80
  // for the year; no income budget: -21.40 and -64.20.
  EXPECT_EQ(FindLine(four, "NET INCOME"), Cols({{1, "NET INCOME"}, {31, "$"}, {32, Right("979", 10)}, {43, "$"},
                                            {44, Right("-21", 10)}, {56, "$"}, {57, Right("2,936", 10)}, {68, "$"},
                                            {69, Right("-64", 10)}}));
  EXPECT_TRUE(Contains(four, "    STAMPS"));

  // Report 8 for March: the same month figures in the first three columns;
  // every row total is the sum of its printed cells.
  const std::vector<std::string> eight = PageBody(Run(rpt::kTwelveMonth, Group::kIncome, 3), 1);
  EXPECT_EQ(FindLine(eight, "LUNCH"), TwelveRow("LUNCH", {"11", "11", "11"}, "33"));
  // 0.40 a month: shown as 0, but not left out.
  EXPECT_EQ(FindLine(eight, "STAMPS"), TwelveRow("STAMPS", {"0", "0", "0"}, "0"));
  EXPECT_EQ(FindLine(eight, "TOTAL LIVING"), TwelveRow("TOTAL LIVING", {"22", "22", "22"}, "66"));
  EXPECT_EQ(FindLine(eight, "TOTAL EXPENSES"), TwelveRow("TOTAL EXPENSES", {"21", "21", "21"}, "63"));
  EXPECT_EQ(FindLine(eight, "NET INCOME"), TwelveRow("NET INCOME", {"979", "979", "979"}, "2937"));

  // Report 9: the month budgets of all twelve months.
  const std::vector<std::string> nine = PageBody(Run(rpt::kTwelveMonthBudget, Group::kIncome, 3), 1);
  const std::vector<std::string> zeros(12, "0"), budget(12, "21"), net(12, "-21");
  EXPECT_EQ(FindLine(nine, "STAMPS"), TwelveRow("STAMPS", zeros, "0"));
  EXPECT_EQ(FindLine(nine, "TOTAL LIVING"), TwelveRow("TOTAL LIVING", std::vector<std::string>(12, "22"), "264"));
  EXPECT_EQ(FindLine(nine, "TOTAL EXPENSES"), TwelveRow("TOTAL EXPENSES", budget, "252"));
  EXPECT_EQ(FindLine(nine, "NET INCOME"), TwelveRow("NET INCOME", net, "-252"));
  EXPECT_FALSE(Contains(nine, "SALARY"));  // no budget at all
}

TEST_F(StatementTest, TwelveMonthChangeRowsAddTheirPrintedCells) {
  CentsBook().Write(m.h);
  const std::vector<std::string> body = PageBody(Run(rpt::kTwelveMonthChange, Group::kBalance, 3), 1);
  EXPECT_EQ(FindLine(body, "STAMPS"), TwelveRow("STAMPS", {"0", "0", "0"}, "0"));
  EXPECT_EQ(FindLine(body, "TOTAL EXPENSES"), TwelveRow("TOTAL EXPENSES", {"21", "21", "21"}, "63"));
  // The net income of the totals record, 978.60 a month: three cells of 979
  // add to 2,937 (the unrounded 2,935.80 would print 2,936).
  EXPECT_EQ(FindLine(body, "NET INCOME"), TwelveRow("NET INCOME", {"979", "979", "979"}, "2937"));
  EXPECT_EQ(FindLine(body, "OWNER'S EQUITY"), TwelveRow("OWNER'S EQUITY", {"0", "0", "0"}, "0"));
  EXPECT_EQ(FindLine(body, "CHANGES IN ACCT"), TwelveRow("CHANGES IN ACCT BALANCES", {"0", "0", "0"}, "0"));
  EXPECT_EQ(FindLine(body, "TOTAL CHANGE IN NET WORTH"),
            TwelveRow("TOTAL CHANGE IN NET WORTH", {"979", "979", "979"}, "2937"));
  EXPECT_EQ(FindLine(body, "TOTAL ASSET CHANGE"), TwelveRow("TOTAL ASSET CHANGE", {"979", "979", "979"}, "2937"));
}

// --- Whole books ---------------------------------------------------------------------------------

// A whole-dollar field read back as a number of dollars (commas and blanks
// dropped); nullopt when it holds anything else.
std::optional<long> Dollars(std::string_view field) {
  std::string digits;
  for (char c : field)
    if (c != ' ' && c != ',') digits += c;
  if (digits.empty() || digits == "-") return std::nullopt;
  size_t used = 0;
  const long v = std::stol(digits, &used);
  if (used != digits.size()) return std::nullopt;
  return v;
}

TEST_F(StatementTest, NetIncomeOfEveryMonthAgreesAcrossTheReportsOfGeneratedBooks) {
  // For every month m the twelve-month income statement's NET INCOME cell
  // of m, the month column of the month and year-to-date income statement
  // for m, the month column of the change in net worth for m and the cell
  // of m of the twelve-month change in net worth are one figure.
  for (const uint64_t seed : {1u, 7u, 42u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    disktool::WriteDiskette(disktool::BuildDiskette(disktool::GenerateDescription(disktool::GenerateSize::kSmall, seed)),
                            m.h.DataDir(), true);
    const std::string twelve = tw::test::LineStarting(Run(rpt::kTwelveMonth, Group::kIncome, 12), "NET INCOME");
    const std::string change12 =
        tw::test::LineStarting(Run(rpt::kTwelveMonthChange, Group::kBalance, 12), "NET INCOME");
    ASSERT_FALSE(twelve.empty());
    ASSERT_FALSE(change12.empty());
    long total = 0;
    for (int month = 1; month <= 12; ++month) {
      SCOPED_TRACE("month " + std::to_string(month));
      const std::string four = tw::test::LineStarting(Run(rpt::kMonthAndYtd, Group::kIncome, month), "NET INCOME");
      const std::string five =
          tw::test::LineStarting(Run(rpt::kChangeMonthAndYtd, Group::kBalance, month), "NET INCOME");
      const auto a = Dollars(tw::test::Field(four, 32, 10));
      ASSERT_TRUE(a.has_value()) << four;
      const size_t cell = static_cast<size_t>(27 + 8 * (month - 1));
      EXPECT_EQ(Dollars(twelve.substr(cell, 8)), a) << twelve;
      EXPECT_EQ(Dollars(tw::test::Field(five, 37, 10)), a) << five;
      EXPECT_EQ(Dollars(change12.substr(cell, 8)), a) << change12;
      total += *a;
    }
    // And each twelve-month row total adds its cells.
    EXPECT_EQ(Dollars(twelve.substr(123, 8)), total);
    EXPECT_EQ(Dollars(change12.substr(123, 8)), total);
  }
}

// --- Whole reports ----------------------------------------------------------------------------------------

TEST_F(StatementTest, GoldenReports) {
  const struct {
    const char* name;
    int number;
    Group group;
    int month;
    bool moving = false;
  } cases[] = {
      {"income_statement_march", rpt::kMonthAndYtd, Group::kIncome, 3},
      {"summary_income_march", rpt::kSummaryIncome, Group::kIncome, 3},
      {"income_analysis_january", rpt::kIncomeAnalysis, Group::kIncome, 1},
      {"twelve_month_income_march", rpt::kTwelveMonth, Group::kIncome, 3},
      {"twelve_month_budget", rpt::kTwelveMonthBudget, Group::kIncome, 3},
      {"balance_sheet_analysis_march", rpt::kAnalysis, Group::kBalance, 3},
      {"starting_balances", rpt::kStartingBalances, Group::kBalance, 3},
      {"summary_balance_march", rpt::kSummaryBalance, Group::kBalance, 3},
      {"cost_basis_march", rpt::kCostBasis, Group::kBalance, 3},
      {"twelve_month_balance_march", rpt::kTwelveMonth, Group::kBalance, 3},
      {"change_in_net_worth_march", rpt::kChangeMonthAndYtd, Group::kBalance, 3, true},
      {"twelve_month_change_march", rpt::kTwelveMonthChange, Group::kBalance, 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    (c.moving ? MovingBook() : StandardBook()).Write(m.h);
    const std::vector<std::string> lines = Run(c.number, c.group, c.month);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.size() % 66, 0u) << "whole 66-line pages";
    ExpectGolden(lines, std::string("stmtrpt/golden/") + c.name + ".txt");
  }
}

}  // namespace
}  // namespace tw::stmtrpt::test
