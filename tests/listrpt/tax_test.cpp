// The income-tax worksheets on a small book of 1985 (report month March),
// the expected lines written out by column from the worksheet rules:
//   wages: PAT WAGES 2,000.00 (chart 20102, the first earner), ROBIN WAGES
//     1,000.00 (20103), both tax line 1;
//   State Taxes (category 30201, tax 54): STATE TAX/A 300.00, CITY TAX/B 50.00;
//   partnership (tax 118): PARTNERSHIP K-1 income 1,000.00 and the expense
//     PARTNER COSTS 200.00;
//   IRA payments (tax 34): IRA STOCKS (Common Stocks) and IRA PLAN
//     (IRA/Keogh, yearly contribution 2,000.00);
//   capital gains (tax 127): ACME SHARES 10 bought Jul 1 84 sold Feb 1 85
//     (215 days, long), BETA SHARES 20 Jun 1 84 - Feb 1 85 (245 days, short
//     under the 365-day limit), DELTA SHARES 5 Jan 2 85 - Feb 1 85, GAMMA
//     SHARES sold Jun 15 85, after the report month.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/report/output.h"
#include "tests/listrpt/fixture.h"

namespace tw::test {
namespace {

// Two tests below patch this text by exact match, at accounts = 16, at the details of ACME SHARES
// and DELTA SHARES, and at the blocks of CHECKING and the two wage accounts. A change of spacing
// or key order here has to be followed there. The amounts 1500.49, 0.50 and 0.49 sit on either
// side of half a dollar and carry the rounding cases of Schedule D.
const std::string_view kTaxBook = R"(
owner = "PAT SAMPLE"
first_month = 1
year = 1985
active_month = 3

[capacity]
transactions = 10
distributions = 10
memos = 10
batches = 10
payees = 5
accounts = 16

[equity]
name = "OWNERS EQUITY"
number = 19998

[[group]]
number = 100
name = "CASH"
[[category]]
number = 101
name = "Checking"
[[group]]
number = 200
name = "INVESTMENTS"
[[category]]
number = 201
name = "Retirement"
[[category]]
number = 202
name = "Stocks Sold"
[[group]]
number = 20100
name = "EARNED INCOME"
[[category]]
number = 20102
name = "Pat"
[[category]]
number = 20103
name = "Robin"
[[group]]
number = 20300
name = "OTHER INCOME"
[[category]]
number = 20301
name = "Partnership"
[[group]]
number = 30200
name = "TAXES"
[[category]]
number = 30201
name = "State Taxes"
tax = 54
[[group]]
number = 30300
name = "BUSINESS COSTS"
[[category]]
number = 30301
name = "Partnership Costs"

[[account]]
name = "CHECKING"
category = 101
start = 5000.00
[[account]]
name = "IRA STOCKS"
category = 201
tax = 34
kind = 7
detail = { amount2 = 700.00 }
[[account]]
name = "IRA PLAN"
category = 201
tax = 34
kind = 23
detail = { amount2 = 2000.00 }
[[account]]
name = "ACME SHARES"
category = 202
tax = 127
kind = 7
detail = { date3 = 1984-07-01, date4 = 1985-02-01, amount1 = 1000.00, amount2 = 1500.49, rate2 = 10 }
[[account]]
name = "BETA SHARES"
category = 202
tax = 127
kind = 7
detail = { date3 = 1984-06-01, date4 = 1985-02-01, amount1 = 1235.00, amount2 = 0.50, rate2 = 20 }
[[account]]
name = "DELTA SHARES"
category = 202
tax = 127
kind = 7
detail = { date3 = 1985-01-02, date4 = 1985-02-01, amount1 = 0.49, rate2 = 5 }
[[account]]
name = "GAMMA SHARES"
category = 202
tax = 127
kind = 7
detail = { date3 = 1984-01-01, date4 = 1985-06-15, amount1 = 100.00, amount2 = 900.00, rate2 = 1 }
[[account]]
name = "PAT WAGES"
category = 20102
tax = 1
[[account]]
name = "ROBIN WAGES"
category = 20103
tax = 1
[[account]]
name = "PARTNERSHIP K-1"
category = 20301
tax = 118
[[account]]
name = "PARTNER COSTS"
category = 30301
tax = 118
[[account]]
name = "STATE TAX/A"
category = 30201
tax = 54
[[account]]
name = "CITY TAX/B"
category = 30201
tax = 54

[[batch]]
month = 1
register = "CHECKING"
transaction = [
  { date = 1985-01-15, deposit = true, amount = 3000.00, split = [ { account = "PAT WAGES", amount = 2000.00 }, { account = "ROBIN WAGES", amount = 1000.00 } ] },
  { date = 1985-01-20, deposit = true, amount = 1000.00, account = "PARTNERSHIP K-1" },
  { date = 1985-01-21, check = 101, amount = 200.00, account = "PARTNER COSTS" },
  { date = 1985-01-22, check = 102, amount = 300.00, account = "STATE TAX/A" },
  { date = 1985-01-23, check = 103, amount = 50.00, account = "CITY TAX/B" },
]
)";

// The code that starts the worksheet menu. The dispatch table of the master menu tests expects the
// same 35 for the entry Income Tax Reports.
constexpr Int kTaxReports = 35;
// Twelve blanks and a bar, so the text of a worksheet line starts in column 14. A line that opens
// a section has its caption in those twelve columns, as in "   TAXES    |", and is therefore
// spelled out in the tests.
constexpr std::string_view kMargin = "            |";
// Tax menu: A month, B output, C qualifier, D Form 1040, E-H Schedules A-D,
// I Schedule E, J Schedule F, K Schedule W, L Form 1040 and Schedules,
// M Master Income Tax Summary.

class TaxSession : public ::testing::Test {
 protected:
  // Twelve names of three letters each, followed by the four-digit year. The member below is built
  // before this body runs, so its state can already be set here. Tests that build their own
  // ListMachine have to repeat the assignment.
  TaxSession() { m.state().MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1985"; }
  // Runs one worksheet, chosen by its menu letter, and returns the lines of the file it wrote. The
  // check on the run is an EXPECT because an ASSERT cannot be used in a function that returns a
  // value; after a failed run the file is still read, so further mismatches may follow from the
  // first one. A test that runs twice gives each run its own stem.
  std::vector<std::string> ToDisk(std::string_view letter, const std::string& stem) {
    m.ReportToDisk(stem);
    EXPECT_EQ(m.Run(kTaxReports, std::string(letter) + "{Enter}{Enter}{Esc}"), kMenuReached) << letter;
    return m.DiskLines(stem + ".PRN");
  }
  // Googletest builds a new fixture for each test, so a qualifier or output device set in one test
  // does not reach the next.
  ListMachine m{kTaxBook};
};

// The lines from the one equal to `first`, `count` of them.
std::vector<std::string> From(const std::vector<std::string>& lines, const std::string& first, size_t count) {
  // The whole line has to match, trailing text included. When it is missing, the marker line makes
  // the comparison fail with the wanted text in the message.
  const auto at = std::find(lines.begin(), lines.end(), first);
  if (at == lines.end()) return {"<no line " + first + ">"};
  // The count is cut to what is left: asking for 8 lines when 3 remain returns 3, and the
  // comparison then fails on the length instead of reading past the end.
  return std::vector<std::string>(at, at + static_cast<long>(std::min<size_t>(count, static_cast<size_t>(lines.end() - at))));
}

// The money is passed already padded to 12 characters, so 300.00 has six blanks before it. Column
// 66 is the usual amount column; Schedule W also uses 52 for the first earner.
std::string Amount(std::string_view name, std::string_view money, int column = 66) {
  return At({{1, kMargin}, {19, name}, {column, money}});
}
// The margin's 13 characters and 53 blanks make 66, so the dashes fill columns 67 to 79. They
// start one column to the right of the amounts they close.
std::string Rule13() { return std::string(kMargin) + std::string(53, ' ') + std::string(13, '-'); }
std::string Total(std::string_view label, std::string_view money) {
  return At({{1, kMargin}, {17, "Total"}, {23, label}, {66, money}});
}

TEST_F(TaxSession, MasterSummaryShowsTheCategoryTheSetDoesNot) {
  const std::vector<std::string> master = ToDisk("M", "MASTER");
  // The rule under a label is two dashes longer than the label: State and local income has 22
  // characters and gets 24 dashes, Payments to an IRA has 18 and gets 20.
  const std::string taxes = "   TAXES    | State and local income";
  EXPECT_EQ(From(master, taxes, 8), (std::vector<std::string>{
                                        taxes,
                                        std::string(kMargin) + std::string(24, '-'),
                                        At({{1, kMargin}, {17, "State Taxes"}}),
                                        Amount("STATE TAX/A", "      300.00"),
                                        Amount("CITY TAX/B", "       50.00"),
                                        Rule13(),
                                        Total("state and local income", "      350.00"),
                                        std::string(kMargin),
                                    }));
  const std::vector<std::string> set = ToDisk("L", "SET");
  EXPECT_EQ(From(set, taxes, 7), (std::vector<std::string>{
                                     taxes,
                                     std::string(kMargin) + std::string(24, '-'),
                                     Amount("STATE TAX/A", "      300.00"),
                                     Amount("CITY TAX/B", "       50.00"),
                                     Rule13(),
                                     Total("state and local income", "      350.00"),
                                     std::string(kMargin),
                                 }));
}

TEST_F(TaxSession, PartnershipExpensesReduceTheTotal) {
  const std::vector<std::string> lines = ToDisk("I", "SCHE");
  const std::string start = "NET INCOME  | Partnership net income";
  EXPECT_EQ(From(lines, start, 7), (std::vector<std::string>{
                                       start,
                                       "OR LOSS(-)  |" + std::string(24, '-'),
                                       Amount("PARTNERSHIP K-1", "    1,000.00"),
                                       Amount("PARTNER COSTS", "     -200.00"),
                                       Rule13(),
                                       Total("partnership net income", "      800.00"),
                                       std::string(kMargin),
                                   }));
}

TEST_F(TaxSession, IraPaymentsCountOnlyRetirementAccounts) {
  const std::vector<std::string> lines = ToDisk("D", "F1040");
  const std::string label = At({{1, kMargin}, {15, "Payments to an IRA"}});
  EXPECT_EQ(From(BodyLines(lines, 8), label, 7), (std::vector<std::string>{
                                       label,
                                       std::string(kMargin) + std::string(20, '-'),
                                       Amount("IRA STOCKS", "         .00"),  // printed, not added
                                       Amount("IRA PLAN", "    2,000.00"),
                                       Rule13(),
                                       Total("payments to an IRA", "    2,000.00"),
                                       std::string(kMargin),
                                   }));
  EXPECT_EQ(lines[4], At({{30, "As of: March 31, 1985"}}));
  EXPECT_EQ(lines[7], "   * * *  Form 1040  * * *" + std::string(35, ' ') + "-- Year-to-Date --");
  const std::string wages = "   INCOME   | Wages, salaries, tips etc.";
  // Wages of both earners stand in one column here and add up to 3,000.00; Schedule W takes the
  // same two accounts apart.
  EXPECT_EQ(From(lines, wages, 6), (std::vector<std::string>{
                                       wages,
                                       std::string(kMargin) + std::string(28, '-'),
                                       Amount("PAT WAGES", "    2,000.00"),
                                       Amount("ROBIN WAGES", "    1,000.00"),
                                       Rule13(),
                                       Total("wages, salaries, tips etc.", "    3,000.00"),
                                   }));
}

// The category decides the column: 20102 goes to YOU at column 52 and 20103 to YOUR SPOUSE at
// column 66. Each column has its own total, 2,000.00 and 1,000.00, and the combined 3,000.00 of
// Form 1040 does not appear.
TEST_F(TaxSession, ScheduleWSplitsTheWagesBetweenTheTwoEarners) {
  const std::vector<std::string> lines = ToDisk("K", "SCHW");
  const std::string head = std::string(kMargin) + " Wages, salaries, tips etc." + std::string(17, ' ') + "YOU       YOUR SPOUSE";
  EXPECT_EQ(From(lines, head, 7),
            (std::vector<std::string>{
                head,
                std::string(kMargin) + "---------------------------            ------------- -------------",
                Amount("PAT WAGES", "    2,000.00", 52),
                Amount("ROBIN WAGES", "    1,000.00", 66),
                std::string(kMargin) + std::string(39, ' ') + "------------- -------------",
                At({{1, kMargin}, {17, "Total"}, {23, "wages, salaries, tips etc."}, {52, "    2,000.00"}, {66, "    1,000.00"}}),
                std::string(kMargin),
            }));
}

// BETA SHARES were held longer than ACME SHARES, 245 days against 215, and are still short-term,
// so the limit has to depend on the date of purchase as well as on the number of days. GAMMA
// SHARES would add a gain of 800.00 to the totals if the report month did not keep them out.
TEST_F(TaxSession, ScheduleDHoldingPeriodsWindowAndWholeDollars) {
  const std::vector<std::string> lines = ToDisk("H", "SCHD");
  const std::string short_head = " SHORT-TERM CAPITAL GAINS AND LOSSES" + std::string(37, '-');
  const std::string rule = At({{50, "----------  -------- ---------"}});
  // Cents are rounded to whole dollars, a half going away from zero: 0.50 prints as 1 and
  // -1,234.50 as -1,235, while 0.49 and 1,500.49 lose their cents. DELTA SHARES has no amount2, so
  // its proceeds are 0 and its loss of 0.49 prints as 0. The grand total gain is -1,234.99 +
  // 500.49 = -734.50, printed as -735.
  EXPECT_EQ(From(lines, short_head, 13),
            (std::vector<std::string>{
                short_head,
                At({{1, "  20.00"}, {9, "BETA SHARES"}, {31, "Jun  1 84"}, {41, "Feb  1 85"},
                    {50, "     1,235"}, {60, "         1"}, {70, "    -1,235"}}),  // 0.50 and -1,234.50
                At({{1, "   5.00"}, {9, "DELTA SHARES"}, {31, "Jan  2 85"}, {41, "Feb  1 85"},
                    {50, "         0"}, {60, "         0"}, {70, "         0"}}),  // 0.49
                rule,
                At({{9, "Total Short-term"}, {50, "     1,235"}, {60, "         1"}, {70, "    -1,235"}}),
                "",
                " LONG-TERM CAPITAL GAINS AND LOSSES" + std::string(36, '-'),
                At({{1, "  10.00"}, {9, "ACME SHARES"}, {31, "Jul  1 84"}, {41, "Feb  1 85"},
                    {50, "     1,000"}, {60, "     1,500"}, {70, "       500"}}),
                rule,
                At({{9, "Total Long-term"}, {50, "     1,000"}, {60, "     1,500"}, {70, "       500"}}),
                "",
                At({{9, "TOTAL"}, {50, "     2,235"}, {60, "     1,501"}, {70, "      -735"}}),
                At({{50, "==========  ======== ========="}}),
            }));
  // GAMMA SHARES was sold after March.
  for (const std::string& l : lines) EXPECT_EQ(l.find("GAMMA"), std::string::npos) << l;
}

TEST(ScheduleD, QuantitiesOnTheirPointAndALiabilityHoldingShownAsItsFiguresAre) {
  // DELTA SHARES holds 3.25 shares and ACME SHARES 10.5. SHORT SALE, a
  // liability holding, stores its figures debit-positive as its balances
  // are: 33.5 units (-33.5), basis 10,050.00 (-10,050.00), proceeds
  // 21,080.00 (-21,080.00); bought Jan 2 85, sold Feb 1 85 (30 days,
  // short-term). Read with the liability's sign its gain is 21,080 - 10,050
  // = 11,030.
  std::string book(kTaxBook);
  // Changes the first match only. The ASSERT stops a patch that no longer fits the book from being
  // passed over; it returns from the lambda, not from the test.
  auto replace = [&](std::string_view from, std::string_view to) {
    const size_t at = book.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    book.replace(at, from.size(), to);
  };
  // The pattern includes amount1 so that it can match DELTA SHARES alone.
  replace("amount1 = 0.49, rate2 = 5 }", "amount1 = 0.49, rate2 = 3.25 }");
  replace("amount2 = 1500.49, rate2 = 10 }", "amount2 = 1500.49, rate2 = 10.5 }");
  // The new group, category and account go in front of the first account. The replacement ends
  // with the same two lines it took out, so the category and start keys of CHECKING still follow
  // their own header.
  replace("[[account]]\nname = \"CHECKING\"", R"([[group]]
number = 10500
name = "SHORT POSITIONS"
[[category]]
number = 10501
name = "Short Sales"
[[account]]
name = "SHORT SALE"
category = 10501
tax = 127
kind = 9
detail = { date3 = 1985-01-02, date4 = 1985-02-01, amount1 = -10050.00, amount2 = -21080.00, rate2 = -33.5 }
[[account]]
name = "CHECKING")");
  ListMachine m(book);
  m.state().MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1985";
  m.ReportToDisk("SCHDL");
  ASSERT_EQ(m.Run(kTaxReports, "H{Enter}{Enter}{Esc}"), kMenuReached);
  const std::vector<std::string> lines = m.DiskLines("SCHDL.PRN");
  const std::string short_head = " SHORT-TERM CAPITAL GAINS AND LOSSES" + std::string(37, '-');
  const std::string rule = At({{50, "----------  -------- ---------"}});
  // One line more than in the test above, for SHORT SALE. The grand total gain shows that totals
  // are added in cents and rounded last: the printed subtotals 9,795 and 500 would give 10,295,
  // but 9,795.01 + 500.49 = 10,295.50 prints as 10,296.
  EXPECT_EQ(From(lines, short_head, 14),
            (std::vector<std::string>{
                short_head,
                At({{1, "  20.00"}, {9, "BETA SHARES"}, {31, "Jun  1 84"}, {41, "Feb  1 85"},
                    {50, "     1,235"}, {60, "         1"}, {70, "    -1,235"}}),
                At({{1, "   3.25"}, {9, "DELTA SHARES"}, {31, "Jan  2 85"}, {41, "Feb  1 85"},
                    {50, "         0"}, {60, "         0"}, {70, "         0"}}),
                At({{1, "  33.50"}, {9, "SHORT SALE"}, {31, "Jan  2 85"}, {41, "Feb  1 85"},
                    {50, "    10,050"}, {60, "    21,080"}, {70, "    11,030"}}),
                rule,
                // 1,235.00 + 0.49 + 10,050.00 = 11,285.49; 0.50 + 21,080.00 =
                // 21,080.50, half a dollar away from zero; -1,234.50 - 0.49 +
                // 11,030.00 = 9,795.01.
                At({{9, "Total Short-term"}, {50, "    11,285"}, {60, "    21,081"}, {70, "     9,795"}}),
                "",
                " LONG-TERM CAPITAL GAINS AND LOSSES" + std::string(36, '-'),
                At({{1, "  10.50"}, {9, "ACME SHARES"}, {31, "Jul  1 84"}, {41, "Feb  1 85"},
                    {50, "     1,000"}, {60, "     1,500"}, {70, "       500"}}),
                rule,
                At({{9, "Total Long-term"}, {50, "     1,000"}, {60, "     1,500"}, {70, "       500"}}),
                "",
                // 12,285.49, 22,580.99 and 10,295.50 (half away from zero).
                At({{9, "TOTAL"}, {50, "    12,285"}, {60, "    22,581"}, {70, "    10,296"}}),
                At({{50, "==========  ======== ========="}}),
            }));
}

TEST(Form1040, ALabelMayLeaveItsRuleToTheNextPage) {
  // Forty wage accounts on tax line 1. The set-up line and 8 heading lines
  // come first; from line 10: the section start and its rule (10, 11), the
  // 40 accounts (12..51), the total's rule, the total and the margin
  // (52..54); "Interest income" stands at line 55, the last body line, and
  // its rule opens page 2 under the heading.
  std::string book(kTaxBook);
  std::string wages;
  // Counting from 101 to 140 keeps the names equally long, so their order by name is also their
  // order by number.
  for (int i = 1; i <= 40; ++i)
    wages += "[[account]]\nname = \"WAGES " + std::to_string(100 + i) + "\"\ncategory = 20103\ntax = 1\n";
  const std::string_view pat = "[[account]]\nname = \"PAT WAGES\"";
  ASSERT_NE(book.find(pat), std::string::npos);
  book.insert(book.find(pat), wages);
  // The book's 13 accounts and the 40 new ones make 53, more than the 16 it allows for. The 13 is
  // the length of the text accounts = 16.
  book.replace(book.find("accounts = 16"), 13, "accounts = 60");
  // Without them the wage lines are only these forty.
  for (std::string_view name : {"[[account]]\nname = \"PAT WAGES\"\ncategory = 20102\ntax = 1\n",
                                "[[account]]\nname = \"ROBIN WAGES\"\ncategory = 20103\ntax = 1\n"}) {
    // Only the tax key is cut off. The January batch still posts its split to PAT WAGES and ROBIN
    // WAGES, so both accounts have to stay in the book.
    const size_t at = book.find(name);
    ASSERT_NE(at, std::string::npos) << name;
    book.replace(at, name.size(), std::string(name.substr(0, name.find("tax = 1"))));
  }
  ListMachine m(book);
  m.state().MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1985";
  m.ReportToDisk("LABEL");
  ASSERT_EQ(m.Run(kTaxReports, "D{Enter}{Enter}{Esc}"), kMenuReached);
  const std::vector<std::string> lines = m.DiskLines("LABEL.PRN");
  ASSERT_GE(lines.size(), 2u * 66);
  EXPECT_EQ(lines[9], "   INCOME   | Wages, salaries, tips etc.");
  EXPECT_EQ(lines[11], Amount("WAGES 101", "         .00"));
  EXPECT_EQ(lines[50], Amount("WAGES 140", "         .00"));
  EXPECT_EQ(lines[53], kMargin);
  EXPECT_EQ(lines[54], At({{1, kMargin}, {15, "Interest income"}}));
  // The second page starts at index 66 and has no set-up line, so its 8 heading lines end at index
  // 73 and the first body line is 74. The 17 dashes belong to the 15 characters of Interest
  // income.
  EXPECT_EQ(lines[66 + 8], At({{1, kMargin}, {14, std::string(17, '-')}}));
}

// The qualifier A keeps accounts whose name ends in /A. Neither partnership account has one, so
// the section loses its amounts and its total but keeps label, rule and margin. The line after it
// has no accounts even without the filter and gets no rule.
TEST_F(TaxSession, ALineWhoseAccountsAreAllFilteredOutShowsLabelAndMargin) {
  m.state().AccountQualifier = "A";
  const std::vector<std::string> lines = ToDisk("I", "SCHEQ");
  const std::string start = "NET INCOME  | Partnership net income";
  EXPECT_EQ(From(lines, start, 4), (std::vector<std::string>{
                                       start,
                                       "OR LOSS(-)  |" + std::string(24, '-'),
                                       std::string(kMargin),
                                       At({{1, kMargin}, {15, "Estates or trusts net income"}}),  // no entries: label only
                                   }));
  const std::vector<std::string> a = ToDisk("E", "SCHAQ");
  // The qualifier is added to the worksheet title in the heading, after a slash.
  EXPECT_EQ(a[3], At({{34, "Schedule A/A"}}));
  const std::string taxes = "   TAXES    | State and local income";
  EXPECT_EQ(From(a, taxes, 6)[2], Amount("STATE TAX/A", "      300.00"));
  // With CITY TAX/B gone the total moves up to index 4, and it counts the printed account only:
  // 300.00 instead of 350.00.
  EXPECT_EQ(From(a, taxes, 6)[4], Total("state and local income", "      300.00"));
}

TEST_F(TaxSession, TheSetStartsEachWorksheetOnANewPrintedPage) {
  m.state().OutputDevice = report::device::kPrinter;
  EXPECT_EQ(m.Run(kTaxReports, "L{Enter}{Enter}{Esc}"), kMenuReached);
  const std::vector<std::string> lines = CrLfLines(ReadBytes(m.PrinterPath(1)), false);
  ASSERT_EQ(lines.size() % 66, 0u);
  // The worksheet title of each page (heading line 7; page 1 has the
  // set-up line first), a worksheet that runs on keeping its title.
  std::vector<std::string> titles;
  // The title is the seventh heading line, at index 1 + 6 = 7 on the first page and at 66 + 6 = 72
  // on the second. Neighbouring pages with the same title are counted once, so the list holds each
  // worksheet in printing order however many pages it takes. A worksheet that began in the middle
  // of a page would be missing from it.
  for (size_t p = 0; p * 66 < lines.size(); ++p) {
    const std::string t = lines[p * 66 + (p == 0 ? 1 : 0) + 6];
    if (titles.empty() || titles.back() != t) titles.push_back(t);
  }
  // Title and blanks always make 61 characters, so the year-to-date note starts in column 62: 26 +
  // 35 for Form 1040, 34 + 27 for Schedule A. Schedule D has no such note and is written out as it
  // stands.
  auto title = [](std::string_view head, int blanks) { return std::string(head) + std::string(static_cast<size_t>(blanks), ' ') + "-- Year-to-Date --"; };
  EXPECT_EQ(titles, (std::vector<std::string>{
                        title("   * * *  Form 1040  * * *", 35),
                        title(" SCHEDULE A |  ITEMIZED DEDUCTIONS", 27),
                        title(" SCHEDULE B |  INTEREST AND DIVIDENDS", 24),
                        title(" SCHEDULE C |  PROFIT/LOSS FROM BUSINESS", 21),
                        " SCHEDULE D |  CAPITAL GAINS AND LOSSES",
                        title(" SCHEDULE E |  SUPPLEMENTAL INCOME SCHEDULE", 18),
                        title(" SCHEDULE F |  FARM INCOME AND EXPENSES", 22),
                        title(" SCHEDULE W |  DEDUCTION FOR A MARRIED COUPLE", 16),
                    }));
}

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

// The month chosen inside the tax menu dates the worksheet, but the shared active month must still
// be March when the run is over.
TEST_F(TaxSession, AnotherMonthForThisRunOnly) {
  m.ReportToDisk("APRIL");
  // A: Select Another Month, one month down from March; D: Form 1040.
  EXPECT_EQ(m.Run(kTaxReports, "A{Enter}{Down}{Enter}D{Enter}{Enter}{Esc}"), kMenuReached);
  const std::vector<std::string> lines = m.DiskLines("APRIL.PRN");
  ASSERT_GT(lines.size(), 4u);
  EXPECT_EQ(lines[4], At({{30, "As of: April 30, 1985"}}));
  EXPECT_EQ(m.state().ActiveMonth, 3) << "the active month stays";
}

}  // namespace
}  // namespace tw::test
