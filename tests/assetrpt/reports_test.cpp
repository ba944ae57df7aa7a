// assetrpt tests: the three report bodies over a small chart built by hand.
// Every expected line is worked out from the report rules in the comments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assetrpt/reports.h"
#include "framework/files/encoding.h"

namespace tw::assetrpt {
namespace {

using files::PackDate;

std::string Dashes(size_t n) { return std::string(n, '-'); }

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Text at 1-based columns, like a report line, without trailing blanks.
struct At {
  int column;
  std::string text;
};
std::string Line(std::initializer_list<At> parts) {
  std::string line;
  for (const At& p : parts) {
    const size_t at = static_cast<size_t>(p.column - 1);
    if (line.size() < at + p.text.size()) line.resize(at + p.text.size(), ' ');
    line.replace(at, p.text.size(), p.text);
  }
  return TrimRight(line);
}

struct Collected {
  std::vector<std::string> lines;
  std::vector<int> keeps;
  Sink sink() {
    return [this](const std::string& line, int keep) {
      lines.push_back(TrimRight(line));
      keeps.push_back(keep);
    };
  }
};

// The data year January to December 1984; the report month December.
SharedState December1984() {
  SharedState s;
  s.MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1984";
  s.DaysInMonth = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return s;
}

ChartLine Heading(int level, int number, std::string name) {
  ChartLine l;
  l.level = level;
  l.number = number;
  l.name = std::move(name);
  return l;
}

ChartLine Account(int number, std::string name, files::AccountDetail detail, double december_balance = 0) {
  ChartLine l;
  l.level = kAccountLevel;
  l.number = number;
  name.resize(26, ' ');
  l.name = name;
  l.index = number % 100;
  l.detail = files::DetailOf(detail, number);
  // Stored debit-positive: a liability's balance is negative on disk.
  l.balance[12] = l.IsLiability() ? -december_balance : december_balance;
  return l;
}

files::AccountDetail Detail(int kind) {
  files::AccountDetail d;
  d.kind = kind;
  return d;
}

// --- Asset & Liability Information ---------------------------------------------------

TEST(AssetInformation, ShowsAccountsWithDetailUnderTheirHeadings) {
  files::AccountDetail checking = Detail(0);  // no kind: never shown
  checking.text = "1234567" + std::string(12, ' ');
  files::AccountDetail savings = Detail(2);   // a kind but only a rate: not shown
  savings.rate1 = 5.25;
  files::AccountDetail stock = Detail(7);
  stock.text = std::string("IBM") + std::string(16, '\0');
  stock.amount1 = 100000;  // cost basis 1,000.00
  stock.rate1 = 105.5;     // price
  stock.rate2 = 10;        // shares
  stock.date3 = PackDate(1986, 3, 14);
  files::AccountDetail odd = Detail(34);
  odd.amount1 = 500;
  files::AccountDetail loan = Detail(0);
  loan.amount1 = 99900;
  files::AccountDetail damaged = Detail(200);  // a kind byte beyond 42 reads as no detail
  damaged.amount1 = 700;

  Chart chart;
  chart.lines = {Heading(1, 0, "ASSETS"),
                 Heading(2, 100, "CASH"),
                 Heading(3, 101, "BANK ACCOUNTS"),
                 Account(101, "CHECKING", checking),
                 Account(101, "SAVINGS", savings),
                 Heading(2, 200, "INVESTMENTS"),
                 Heading(3, 201, "STOCKS"),
                 Account(201, "IBM STOCK", stock),
                 Account(201, "ODDMENTS", odd),
                 Account(201, "DAMAGED", damaged),
                 Heading(1, 10000, "LIABILITIES"),
                 Heading(2, 10100, "LOANS"),
                 Heading(3, 10101, "CAR"),
                 Account(10101, "CAR LOAN", loan)};
  Collected out;
  AssetInformation(chart, December1984(), out.sink());

  const std::vector<std::string> expected = {
      "",
      Line({{38, "ASSETS"}}),  // centred on 40: 40 - 6 / 2 blanks
      Line({{27, Dashes(28)}}),
      // A group straight after its class has no blank line before it.
      Line({{11, "INVESTMENTS"}}),
      Line({{15, "STOCKS"}}),
      Line({{1, "IBM STOCK"}, {28, "Fmt:Common Stocks"}, {55, "Sym/#:IBM"}}),
      Line({{1, "Cost Basis.$   1,000.00"}, {28, "Date Acquired...Mar 14 86"}, {55, "Date Sold......."}}),
      Line({{1, "Number of Shares..     10"}, {28, "Dividend...$        .00"}, {55, "Proceeds...$        .00"}}),
      Line({{1, "Check Number.........   0"}, {28, "Valuation Date.."}, {55, "Price Per Share..$  105.5"}}),
      "",
      // Kind 34: the name and the type name only.
      Line({{1, "ODDMENTS"}, {28, "Fmt:O"}}),
      "",
      "",
      "",
      "",
  };
  EXPECT_EQ(out.lines, expected);
  // The four lines of an account need five lines of room.
  ASSERT_EQ(out.keeps.size(), expected.size());
  EXPECT_EQ(out.keeps[5], 4);
  EXPECT_EQ(out.keeps[10], 4);
  // The class heading with the first lines under it needs 10 lines; a
  // group or category heading alone has no reserve of its own.
  EXPECT_EQ(out.keeps[0], 9);
  EXPECT_EQ(out.keeps[3], 0);
  EXPECT_EQ(out.keeps[4], 0);
}

TEST(AssetInformation, ALiabilitysAmountsShowAsItsBalanceDoes) {
  // A long-term loan (kind 33) of 45,620.35 with a payment of 612.50,
  // stored debit-positive: -4,562,035 and -61,250 cents. Line 2 field 1 is
  // "Orig Amount$" with its value 12 columns on; line 3 field 2 "Payment....$".
  files::AccountDetail loan = Detail(33);
  loan.amount1 = -4562035;
  loan.amount3 = -61250;
  files::AccountDetail other = Detail(2);
  other.amount1 = 8500;  // a bank balance of 85.00, an asset: as stored
  Chart chart;
  chart.lines = {Heading(1, 0, "ASSETS"),         Heading(2, 100, "CASH"),
                 Heading(3, 101, "BANK"),         Account(101, "SAVINGS", other),
                 Heading(1, 10000, "LIABILITIES"), Heading(2, 10500, "LOANS"),
                 Heading(3, 10501, "MORTGAGES"),  Account(10501, "HOME LOAN", loan)};
  Collected out;
  AssetInformation(chart, December1984(), out.sink());
  ASSERT_EQ(out.lines.size(), 20u);
  EXPECT_EQ(out.lines[6].substr(0, 23), "Bank Balance      85.00");
  EXPECT_EQ(out.lines[14], Line({{15, "MORTGAGES"}}));
  EXPECT_EQ(out.lines[16].substr(0, 23), "Orig Amount$  45,620.35");
  EXPECT_EQ(out.lines[17].substr(27, 23), "Payment....$     612.50");
}

TEST(AssetInformation, QualifierDropsHeadingsWithoutAShownAccount) {
  files::AccountDetail d = Detail(1);
  d.amount1 = 100;
  Chart chart;
  chart.lines = {Heading(1, 0, "ASSETS"),     Heading(2, 100, "HOME"),
                 Heading(3, 101, "FURNITURE"), Account(101, "SOFA/HOME", d),
                 Heading(3, 102, "TOOLS"),     Account(102, "DRILL/SHOP", d),
                 Heading(2, 200, "SHOP"),      Heading(3, 201, "STOCK"),
                 Account(201, "SHELVES/SHOP", d)};
  SharedState state = December1984();
  state.AccountQualifier = "HOME";
  Collected out;
  AssetInformation(chart, state, out.sink());
  ASSERT_GE(out.lines.size(), 6u);
  EXPECT_EQ(out.lines[3], Line({{11, "HOME"}}));
  EXPECT_EQ(out.lines[4], Line({{15, "FURNITURE"}}));
  EXPECT_EQ(out.lines[5].substr(0, 9), "SOFA/HOME");
  EXPECT_EQ(out.lines.size(), 3u + 2u + 5u);  // class, group and category, one account
}

// --- Long-Term Investment Report -----------------------------------------------------

TEST(LongTermInvestments, AccountLinesCategoryAndReportTotals) {
  files::AccountDetail house = Detail(12);
  house.date3 = PackDate(1982, 3, 15);
  house.amount1 = 5000000;  // tax basis 50,000.00
  house.amount3 = 400000;   // cash flow 4,000.00
  files::AccountDetail lot = Detail(12);
  lot.amount1 = 123456;     // 1,234.56 shows as 1,235
  files::AccountDetail other = Detail(12);
  other.amount1 = 700000;
  files::AccountDetail stock = Detail(7);
  stock.amount1 = 100;
  Chart chart;
  chart.lines = {Heading(1, 0, "ASSETS"),
                 Heading(2, 300, "LONG TERM"),
                 Heading(3, 301, "REAL ESTATE"),
                 Account(301, "RENTAL HOUSE/RE", house, 8000000),
                 Account(301, "STOCK/RE", stock, 100),
                 Account(301, "LOT 7/RE", lot),
                 Heading(3, 302, "PARTNERSHIPS"),
                 Account(302, "FUND/XY", other, 700000)};
  SharedState state = December1984();
  state.AccountQualifier = "RE";
  const LongTermList list = BuildLongTerm(chart, state, ReportMonthOf(state, 12));
  Collected out;
  LongTermInvestments(list, out.sink());
  const std::vector<std::string> expected = {
      "REAL ESTATE",
      // Name, purchase date, basis, value, cash flow, 4,000 / 80,000 = 5.0%.
      Line({{1, "RENTAL HOUSE/RE"}, {28, "Mar 15 82"}, {37, "    50,000"}, {48, "    80,000"}, {59, "     4,000"},
            {73, "   5.0%"}}),
      "",
      // No purchase date, a value of zero: "    .0".
      Line({{1, "LOT 7/RE"}, {37, "     1,235"}, {48, "         0"}, {59, "         0"}, {73, "    .0%"}}),
      Line({{37, "---------- ---------- ---------- ----------"}}),
      // 5,000,000 + 123,456 cents = 51,234.56 -> 51,235.
      Line({{3, "Total REAL ESTATE"}, {37, "    51,235"}, {48, "    80,000"}, {59, "     4,000"}, {73, "   5.0%"}}),
      "",
      // The category of FUND/XY has no qualified account and is not listed.
      Line({{37, "---------- ---------- ---------- ----------"}}),
      Line({{1, "TOTAL LONG TERM INVESTMENTS"}, {37, "    51,235"}, {48, "    80,000"}, {59, "     4,000"},
            {73, "   5.0%"}}),
      Line({{37, "========== ========== ========== =========="}}),
  };
  EXPECT_EQ(out.lines, expected);
  EXPECT_EQ(out.keeps[0], 3);  // the category heading needs 4 lines of room
  std::vector<int> keeps(expected.size(), 0);
  keeps[0] = 3;
  EXPECT_EQ(out.keeps, keeps) << "no reserve for the accounts or the totals";
}

TEST(LongTermInvestments, NoCandidateGivesTheTotalsWithZeros) {
  Collected out;
  LongTermInvestments(LongTermList{}, out.sink());
  ASSERT_EQ(out.lines.size(), 3u);
  EXPECT_EQ(out.lines[1], Line({{1, "TOTAL LONG TERM INVESTMENTS"}, {37, "         0"}, {48, "         0"},
                                {59, "         0"}, {73, "    .0%"}}));
}

// --- Marketable Securities Analysis --------------------------------------------------

files::AccountDetail Shares(double quantity, double price, double cost, int16_t acquired, int16_t valued) {
  files::AccountDetail d = Detail(7);
  d.rate2 = quantity;
  d.rate1 = price;
  d.amount1 = cost;
  d.date3 = acquired;
  d.date2 = valued;
  return d;
}

// Day counts below: 1 July 1984 to 29 December 181 days, to 30 December 182;
// 2 January 1984 to 31 December 364; 3 January 1983 to 31 December 1984 728.
Chart SecuritiesChart() {
  files::AccountDetail alpha = Shares(100, 12.5, 100000, PackDate(1984, 7, 1), PackDate(1984, 12, 30));
  alpha.text = "AAA" + std::string(16, ' ');
  files::AccountDetail beta = Shares(100, 12.5, 100000, PackDate(1984, 7, 1), PackDate(1984, 12, 29));
  beta.text = "BBB" + std::string(16, ' ');
  files::AccountDetail gamma = Shares(100, 12.5, 100000, PackDate(1984, 1, 2), 0);
  files::AccountDetail delta = Shares(10, 5, 5000, PackDate(1984, 1, 2), 0);
  delta.date4 = PackDate(1984, 11, 15);  // sold before the report date: left out
  files::AccountDetail epsilon = Shares(50, 20, 100000, PackDate(1983, 1, 3), PackDate(1984, 12, 31));
  epsilon.date4 = PackDate(1985, 1, 10);  // sold after it: listed
  files::AccountDetail bond = Detail(8);
  bond.amount1 = 50000;
  bond.text = "CUSIP123" + std::string(11, ' ');
  files::AccountDetail empty = Detail(7);  // nothing filled in: not a candidate
  files::AccountDetail land = Detail(32);  // not a security kind
  land.amount1 = 100;
  Chart chart;
  chart.lines = {Heading(1, 0, "ASSETS"),
                 Heading(2, 400, "SECURITIES"),
                 Heading(3, 401, "COMMON STOCKS"),
                 Account(401, "ALPHA CORP", alpha, 125000),    // P x Q = balance: no mark
                 Account(401, "BETA INC", beta, 120000),       // valued in the month: *PxQ
                 Account(401, "GAMMA CO", gamma, 120000),      // no valuation date: *Bal
                 Account(401, "DELTA LTD", delta, 5000),
                 Account(401, "EPSILON", epsilon, 100000),
                 Account(401, "NOTHING YET", empty),
                 Account(401, "LAND", land, 100),
                 Heading(3, 402, "BONDS"),
                 Account(402, "ZERO BOND", bond, 0)};
  return chart;
}

TEST(MarketableSecurities, SecuritiesCategoryAndReportTotals) {
  const Chart chart = SecuritiesChart();
  const SharedState state = December1984();
  const SecurityList list = BuildSecurities(chart, state, ReportMonthOf(state, 12));
  Collected out;
  MarketableSecurities(list, out.sink(), true);

  // Category value 1,250 + 1,250 + 1,200 + 1,000 = 4,700; the grand total
  // the same (the bonds are worth 0). Percentages round to one decimal:
  // 1,250 / 4,700 = 26.6, 1,200 / 4,700 = 25.5, 1,000 / 4,700 = 21.3.
  // Appreciation ((value / cost) ^ (1 / (days x 0.0027378508)) - 1) x 100:
  // ALPHA 182 days 56.5, BETA 181 days 56.9, GAMMA 364 days 20.1, EPSILON 0.
  // Short-term BETA and GAMMA: (1,250 x .569 + 1,200 x .201) / 2,450 = 38.9;
  // long-term ALPHA and EPSILON: 1,250 x .565 / 2,250 = 31.4; all: 35.3.
  const std::vector<std::string> expected = {
      "COMMON STOCKS",
      Line({{1, "    100"}, {9, "ALPHA CORP"}, {36, "Jul  1 84"}, {45, "     1,000"}, {56, "     1,250"},
            {66, "  26.6%"}, {73, "  26.6%"}}),
      Line({{1, "   12.5"}, {9, "AAA"}, {36, "Dec 30 84"}, {56, "       250"}, {68, "*LT"}, {73, "  56.5%"}}),
      "",
      Line({{1, "    100"}, {9, "BETA INC"}, {36, "Jul  1 84"}, {45, "     1,000"}, {56, "     1,250"},
            {66, "  26.6%"}, {73, "  26.6%"}}),
      Line({{1, "   12.5"}, {9, "BBB"}, {36, "Dec 29 84"}, {51, "*PxQ"}, {56, "       250"}, {68, "*ST"},
            {73, "  56.9%"}}),
      "",
      Line({{1, "    100"}, {9, "GAMMA CO"}, {36, "Jan  2 84"}, {45, "     1,000"}, {56, "     1,200"},
            {66, "  25.5%"}, {73, "  25.5%"}}),
      // No valuation date: the report date stands in the date column.
      Line({{1, "   12.5"}, {36, "Dec 31 84"}, {51, "*Bal"}, {56, "       200"}, {68, "*ST"}, {73, "  20.1%"}}),
      "",
      Line({{1, "     50"}, {9, "EPSILON"}, {36, "Jan  3 83"}, {45, "     1,000"}, {56, "     1,000"},
            {66, "  21.3%"}, {73, "  21.3%"}}),
      Line({{1, "     20"}, {36, "Dec 31 84"}, {56, "         0"}, {68, "*LT"}, {73, "    .0%"}}),
      Line({{45, "---------- ---------- ------ ------"}}),
      Line({{12, "Total COMMON STOCKS"}, {45, "     4,000"}, {56, "     4,700"}, {66, " 100.0%"}, {73, " 100.0%"}}),
      Line({{12, "Total Gain/Loss(-):Short-term"}, {56, "       450"}, {68, "*ST"}, {73, "  38.9%"}}),
      Line({{31, "Long-term"}, {56, "       250"}, {68, "*LT"}, {73, "  31.4%"}}),
      Line({{31, "Total"}, {56, "       700"}, {73, "  35.3%"}}),
      // No blank line after a category's totals.
      "BONDS",
      // A category worth nothing: "    .0" in both percentage columns.
      Line({{1, "      0"}, {9, "ZERO BOND"}, {45, "       500"}, {56, "         0"}, {66, "    .0%"},
            {73, "    .0%"}}),
      // No acquisition date: day 0, long-term; a value of 0: ".0".
      Line({{1, "      0"}, {9, "CUSIP123"}, {36, "Dec 31 84"}, {56, "      -500"}, {68, "*LT"}, {73, "    .0%"}}),
      Line({{45, "---------- ---------- ------ ------"}}),
      Line({{12, "Total BONDS"}, {45, "       500"}, {56, "         0"}, {66, "    .0%"}, {73, "    .0%"}}),
      Line({{12, "Total Gain/Loss(-):Short-term"}, {56, "         0"}, {68, "*ST"}, {73, "    .0%"}}),
      Line({{31, "Long-term"}, {56, "      -500"}, {68, "*LT"}, {73, "    .0%"}}),
      Line({{31, "Total"}, {56, "      -500"}, {73, "    .0%"}}),
      Line({{45, "---------- ----------        ------"}}),
      Line({{9, "TOTAL ALL SECURITIES"}, {45, "     4,500"}, {56, "     4,700"}, {74, "100.0%"}}),
      Line({{45, "========== ==========        ======"}}),
      "",
      Line({{9, "TOTAL GAIN/LOSS(-):SHORT-TERM"}, {56, "       450"}, {68, "*ST"}, {73, "  38.9%"}}),
      Line({{28, "LONG-TERM"}, {56, "      -250"}, {68, "*LT"}, {73, "  31.4%"}}),
      Line({{56, "----------"}}),
      Line({{28, "TOTAL"}, {56, "       200"}, {73, "  35.3%"}}),
      Line({{56, "=========="}}),
      "-----------------",
      "Capital Gain: *ST=Short-term, *LT=Long-term    *Bal=Balance, *PxQ=Price x Qty",
      "",
  };
  ASSERT_EQ(out.lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(out.lines[i], expected[i]) << "line " << i;
  EXPECT_EQ(out.keeps[1], 2);  // a security needs 3 lines of room
  // Reserves only where the report gives them: a category heading needs 4
  // lines, a security 3, the report's total line 6; none for the totals
  // lines otherwise or the legend.
  std::vector<int> keeps(expected.size(), 0);
  for (size_t i : {0u, 17u}) keeps[i] = 3;
  for (size_t i : {1u, 4u, 7u, 10u, 18u}) keeps[i] = 2;
  keeps[26] = 5;
  EXPECT_EQ(out.keeps, keeps);
}

TEST(MarketableSecurities, CategoryAndGrandPercentages) {
  // 300.00 and 100.00 in two categories: each is all of its category, and
  // 75% and 25% of the whole.
  Chart chart;
  chart.lines = {Heading(1, 0, "ASSETS"), Heading(2, 400, "SECURITIES"),
                 Heading(3, 401, "STOCKS"), Account(401, "BIG", Shares(30, 10, 30000, 0, 0), 30000),
                 Heading(3, 402, "FUNDS"), Account(402, "SMALL", Shares(10, 10, 10000, 0, 0), 10000)};
  const SharedState state = December1984();
  Collected out;
  MarketableSecurities(BuildSecurities(chart, state, ReportMonthOf(state, 12)), out.sink(), false);
  ASSERT_GE(out.lines.size(), 12u);
  EXPECT_EQ(out.lines[1].substr(65), " 100.0%  75.0%");
  EXPECT_EQ(out.lines[4].substr(65), " 100.0%  75.0%");
  EXPECT_EQ(out.lines[9].substr(65), " 100.0%  25.0%");  // no blank line after STOCKS' totals
}

TEST(MarketableSecurities, ALiabilityHoldingReadsWithItsSign) {
  // Stored debit-positive as its balance is: the cost of 1,000.00 as
  // -100,000 cents, the price and quantity as they are (the report negates
  // a liability's rates).
  files::AccountDetail shorted = Shares(100, 12.5, -100000, PackDate(1984, 7, 1), PackDate(1984, 12, 30));
  Chart chart;
  chart.lines = {Heading(1, 10000, "LIABILITIES"), Heading(2, 10100, "SHORT SALES"),
                 Heading(3, 10101, "STOCKS SOLD SHORT"), Account(10101, "SHORT ALPHA", shorted, 125000)};
  const SharedState state = December1984();
  const SecurityList list = BuildSecurities(chart, state, ReportMonthOf(state, 12));
  ASSERT_EQ(list.categories.size(), 1u);
  Collected out;
  MarketableSecurities(list, out.sink(), false);
  // (-12.5) x (-100) is the shown balance of 1,250: no mark.
  EXPECT_EQ(out.lines[1].substr(0, 7), "   -100");
  EXPECT_EQ(out.lines[2].substr(0, 7), "  -12.5");
  EXPECT_EQ(out.lines[2].substr(50, 4), "    ");
  // Cost 1,000 against the value 1,250: a gain of 250.
  EXPECT_EQ(out.lines[1].substr(44, 21), "     1,000      1,250");
  EXPECT_EQ(out.lines[2].substr(55, 10), "       250");
  // The category and grand totals take the same figures.
  EXPECT_EQ(out.lines[4].substr(44, 21), "     1,000      1,250");
  EXPECT_EQ(out.lines[7], Line({{31, "Total"}, {56, "       250"}, {73, "  56.5%"}}));
}

TEST(MarketableSecurities, ReportMonthSetsTheSoldCutAndTheDate) {
  const Chart chart = SecuritiesChart();
  const SharedState state = December1984();
  // As of October 1984 DELTA (sold 15 November) is still held.
  const SecurityList october = BuildSecurities(chart, state, ReportMonthOf(state, 10));
  EXPECT_EQ(october.report_date, "Oct 31 84");
  ASSERT_FALSE(october.categories.empty());
  EXPECT_EQ(october.categories[0].items.size(), 5u);
  const SecurityList december = BuildSecurities(chart, state, ReportMonthOf(state, 12));
  EXPECT_EQ(december.categories[0].items.size(), 4u);
}

}  // namespace
}  // namespace tw::assetrpt
