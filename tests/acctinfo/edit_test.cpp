// acctinfo: the writers of budgets, detail areas, prices and tax codes over
// the household book. Every expected byte is worked out by hand in the
// comments (amounts: a 32-bit integer of cents, high word first, each word
// low byte first); after every write only the bytes named change, the file
// test finds both totals records correct, and the reports print what was
// typed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/books/account_edit.h"
#include "framework/books/posting.h"
#include "framework/change/change.h"
#include "framework/files/encoding.h"
#include "tests/acctinfo/fixture.h"
#include "tests/support/report_lines.h"

namespace tw::test {
namespace {

using namespace info;
using books::MonthFigures;

std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out += static_cast<char>(b);
  return out;
}

// The four bytes of area A month m (offset 28 + 4(m - 1)) of a record.
std::string BudgetBytes(const std::string& rec, int m) { return rec.substr(28 + 4 * static_cast<size_t>(m - 1), 4); }

MonthFigures Months(std::initializer_list<double> twelve) {
  MonthFigures out{};
  size_t m = 1;
  for (double v : twelve) out[m++] = v;
  return out;
}

// --- Budget figures ---------------------------------------------------------------------

TEST(BudgetFigures, AnAnnualAmountSpreadKeepsItsCentsForTheLastMonth) {
  struct Case {
    double annual, each, last;
  };
  // 1,000.00 / 12 = 83.333...: 83.33 eleven times, 1,000.00 - 916.63 = 83.37.
  const Case cases[] = {{100000, 8333, 8337}, {-100000, -8333, -8337}, {1200, 100, 100}, {11, 0, 11}, {0, 0, 0}};
  for (const Case& c : cases) {
    const MonthFigures spread = books::SpreadAnnual(c.annual);
    for (size_t m = 1; m <= 11; ++m) EXPECT_EQ(spread[m], c.each) << c.annual << " month " << m;
    EXPECT_EQ(spread[12], c.last) << c.annual;
    EXPECT_EQ(books::Cumulate(spread)[12], c.annual) << c.annual;
  }
  const MonthFigures cumulative = books::Cumulate(books::SameEachMonth(5000));
  EXPECT_EQ(cumulative[1], 5000);
  EXPECT_EQ(cumulative[12], 60000);
  EXPECT_EQ(books::Monthly(cumulative), books::SameEachMonth(5000));
}

// --- Budget writer ----------------------------------------------------------------------

TEST(BudgetWriter, AnIncomeBudgetIsStoredNegatedAndNetIncomeMovesWithIt) {
  InfoMachine m;
  const Files before = m.Snapshot();
  // SALARY: 1,000.00 a year spread: cumulative 83.33 x m through November,
  // 1,000.00 in December; stored negated (income): -8,333 = FF FF 73 DF,
  // -100,000 = FE FF 60 79. The net-income record (9999, read as stored)
  // is minus the income-statement sum: +8,333 = 00 00 8D 20, +100,000 =
  // 01 00 A0 86.
  books::WriteBudget(m.s(), kSalary, books::Cumulate(books::SpreadAnnual(100000)));
  const std::string salary = m.AccountBytes(kSalary), ni = m.AccountBytes(files::kNetIncomeIndex);
  EXPECT_EQ(BudgetBytes(salary, 1), Bytes({0xFF, 0xFF, 0x73, 0xDF}));
  EXPECT_EQ(BudgetBytes(salary, 12), Bytes({0xFE, 0xFF, 0x60, 0x79}));
  EXPECT_EQ(BudgetBytes(ni, 1), Bytes({0x00, 0x00, 0x8D, 0x20}));
  EXPECT_EQ(BudgetBytes(ni, 12), Bytes({0x01, 0x00, 0xA0, 0x86}));
  for (int month = 1; month <= 11; ++month) EXPECT_EQ(m.Account(kSalary).budget[static_cast<size_t>(month)], -8333.0 * month);

  // Only the two budget areas moved; every other file is as it was.
  const Files after = m.Snapshot();
  for (const auto& [name, bytes] : before)
    if (name != "ACT0.DAT") {
      EXPECT_EQ(after.at(name), bytes) << name;
    }
  const std::vector<long> diffs = Differences(before.at("ACT0.DAT"), after.at("ACT0.DAT"));
  EXPECT_FALSE(diffs.empty());
  for (long d : diffs) {
    const long record = d / files::kAccountLength + 1, at = d % files::kAccountLength;
    EXPECT_TRUE(record == 1 || record == files::AccountRecordNumber(kSalary)) << "record " << record;
    EXPECT_TRUE(at >= 28 && at < 76) << "offset " << at;
  }
  EXPECT_TRUE(m.TotalsCorrect()) << m.ScreenDump();

  // FOOD 50.00 every month: +5,000 x m. Net income: 8,333 m - 5,000 m =
  // 3,333 m (00 00 05 0D in January) and 100,000 - 60,000 = 40,000
  // (00 00 40 9C) in December.
  books::WriteBudget(m.s(), kFood, books::Cumulate(books::SameEachMonth(5000)));
  EXPECT_EQ(BudgetBytes(m.AccountBytes(kFood), 12), Bytes({0x00, 0x00, 0x60, 0xEA}));  // 60,000
  EXPECT_EQ(BudgetBytes(m.AccountBytes(files::kNetIncomeIndex), 1), Bytes({0x00, 0x00, 0x05, 0x0D}));
  EXPECT_EQ(BudgetBytes(m.AccountBytes(files::kNetIncomeIndex), 12), Bytes({0x00, 0x00, 0x40, 0x9C}));
  EXPECT_TRUE(m.TotalsCorrect()) << m.ScreenDump();
}

TEST(BudgetWriter, TheTwelveMonthBudgetReportPrintsTheBudgets) {
  InfoMachine m;
  books::WriteBudget(m.s(), kSalary, books::Cumulate(books::SpreadAnnual(100000)));
  books::WriteBudget(m.s(), kFood, books::Cumulate(books::SameEachMonth(5000)));
  // Each month's budget rounded to whole dollars, the row total the sum of
  // the months shown: SALARY 83.33 (83) eleven times and 83.37 (83) in
  // December, 12 x 83 = 996; FOOD 50 each month, 600; net income 33 a
  // month, 396.
  const std::vector<std::string> lines = m.Report(60, "H", "BUDGET");
  auto words = [&](std::string_view name) {
    std::vector<std::string> out;
    std::istringstream in(LineStarting(lines, name).substr(name.size()));
    for (std::string w; in >> w;) out.push_back(w);
    return out;
  };
  using Words = std::vector<std::string>;
  EXPECT_EQ(words("SALARY"), (Words{"83", "83", "83", "83", "83", "83", "83", "83", "83", "83", "83", "83", "996"}));
  EXPECT_EQ(words("FOOD"), (Words{"50", "50", "50", "50", "50", "50", "50", "50", "50", "50", "50", "50", "600"}));
  EXPECT_EQ(words("NET INCOME"), (Words{"33", "33", "33", "33", "33", "33", "33", "33", "33", "33", "33", "33", "396"}));
}

TEST(BudgetWriter, LastYearsActualsAreCopiedFromTheMonthEndFigures) {
  InfoMachine m;
  // Check 1001 of March for 120.00 from CHECKING to FOOD: FOOD's year-to-date
  // figures are 0, 0, then 120.00 from March on.
  books::Draft d;
  d.register_account = kChecking;
  d.month = 3;
  d.date = files::PackDate(1988, 3, 10);
  d.reference = 1001;
  d.amount = 12000;
  d.lines = {books::DraftLine{kFood, 12000, {}}};
  books::Append(m.s(), d);
  const MonthFigures actuals = books::ShownActuals(books::LoadBooks(m.s()), kFood);
  EXPECT_EQ(actuals, Months({0, 0, 12000, 12000, 12000, 12000, 12000, 12000, 12000, 12000, 12000, 12000}));
  books::WriteBudget(m.s(), kFood, actuals);
  const files::AccountRecord food = m.Account(kFood), ni = m.Account(files::kNetIncomeIndex);
  for (size_t month = 1; month <= 12; ++month) {
    EXPECT_EQ(food.budget[month], actuals[month]) << month;
    EXPECT_EQ(ni.budget[month], -actuals[month]) << month;  // an expense lowers net income
  }
  EXPECT_EQ(books::ShownBudget(books::LoadBooks(m.s()), kFood), actuals);
  EXPECT_TRUE(m.TotalsCorrect()) << m.ScreenDump();
}

TEST(BudgetWriter, NetIncomeBeyondFourBytesTakesAnOverflowMultiplier) {
  InfoMachine m;
  // 20,000,000.00 budgeted in December alone for FOOD, then for UTILITIES:
  // net income -2,000,000,000 (CA 88 00 6C) fits; -4,000,000,000 does not:
  // m = -1, stored -4,000,000,000 + 2,100,000,999 = -1,899,999,001
  // (C0 8E E7 50) with multiplier byte 128 + 1 = 129 at record offset
  // 15 + 12 = 27, the name "/" and 25 zero bytes.
  const MonthFigures december = Months({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2000000000});
  const std::string name_before = m.AccountBytes(files::kNetIncomeIndex).substr(2, 26);
  books::WriteBudget(m.s(), kFood, december);
  EXPECT_EQ(BudgetBytes(m.AccountBytes(files::kNetIncomeIndex), 12), Bytes({0xCA, 0x88, 0x00, 0x6C}));
  EXPECT_EQ(m.AccountBytes(files::kNetIncomeIndex).substr(2, 26), name_before);

  books::WriteBudget(m.s(), kUtilities, december);
  const std::string ni = m.AccountBytes(files::kNetIncomeIndex);
  EXPECT_EQ(BudgetBytes(ni, 12), Bytes({0xC0, 0x8E, 0xE7, 0x50}));
  EXPECT_EQ(ni.substr(2, 26), "/" + std::string(24, '\0') + "\x81");
  EXPECT_EQ(m.Account(files::kNetIncomeIndex).budget[12], -4000000000.0);
  EXPECT_TRUE(m.TotalsCorrect()) << m.ScreenDump();

  // FOOD back to nothing: -2,000,000,000 again, its multiplier byte 0, the
  // name still "/".
  books::WriteBudget(m.s(), kFood, MonthFigures{});
  const std::string back = m.AccountBytes(files::kNetIncomeIndex);
  EXPECT_EQ(BudgetBytes(back, 12), Bytes({0xCA, 0x88, 0x00, 0x6C}));
  EXPECT_EQ(back.substr(2, 26), "/" + std::string(25, '\0'));
  EXPECT_TRUE(m.TotalsCorrect()) << m.ScreenDump();
}

// --- Detail writer -----------------------------------------------------------------------

files::AccountDetail AcmeTyped() {
  files::AccountDetail d;
  d.kind = 7;                                 // Common Stocks
  d.text = "ACME";                                // Sym/#
  d.amount1 = 100000;                         // Cost Basis 1,000.00
  d.date3 = *books::DetailDate("Jan 15 88");  // Date Acquired
  d.rate2 = 10;                               // Number of Shares
  d.amount3 = 2500;                           // Dividend 25.00
  d.date2 = *books::DetailDate("Mar  1 88");  // Valuation Date
  d.rate1 = 105.5;                            // Price Per Share
  return d;
}

TEST(DetailWriter, ACommonStocksAreaIsStoredAndPrintedAsTyped) {
  InfoMachine m;
  const std::string before = m.AccountBytes(kAcme);
  books::WriteDetail(m.s(), kAcme, AcmeTyped());
  const std::string after = m.AccountBytes(kAcme);
  // Offsets 28-75: word 1 0; date 2 Mar 1 88 = 1 + 32 x 3 + 512 x 8 = 4193
  // (61 10); date 3 Jan 15 88 = 15 + 32 + 4096 = 4143 (2F 10); date 4 0;
  // amount 1 100,000 (01 00 A0 86); amount 2 0; amount 3 2,500 (00 00 C4 09);
  // rate 1 105.5 = 0.82421875 x 2^7: exponent 128 + 7 = 0x87, mantissa
  // 0.11010011 with the leading 1 taken by the sign bit: 00 00 53 87; rate 2
  // 10 = 0.625 x 2^4: 00 00 20 84; the text "ACME" and 15 blanks; kind 7.
  const std::string area = Bytes({0x00, 0x00, 0x61, 0x10, 0x2F, 0x10, 0x00, 0x00, 0x01, 0x00, 0xA0, 0x86, 0, 0, 0, 0,
                                  0x00, 0x00, 0xC4, 0x09, 0x00, 0x00, 0x53, 0x87, 0x00, 0x00, 0x20, 0x84}) +
                           "ACME" + std::string(15, ' ') + Bytes({7});
  EXPECT_EQ(after.substr(28, 48), area);
  EXPECT_EQ(after.substr(0, 28), before.substr(0, 28));
  EXPECT_EQ(after.substr(76), before.substr(76));
  EXPECT_TRUE(m.TotalsCorrect()) << m.ScreenDump();

  // Asset & Liability Information prints each value where its caption says:
  // the template of kind 7 (entries 0 64 5 / 13 17 27 / 33 87 47 / 53 56 61).
  const std::vector<std::string> lines = m.Report(34, "F", "INFO");
  const std::vector<std::string> want = {
      At({{1, "ACME STOCK"}, {28, "Fmt:"}, {32, "Common Stocks"}, {55, "Sym/#:"}, {61, "ACME"}}),
      At({{1, "Cost Basis.$"}, {13, "   1,000.00"}, {28, "Date Acquired..."}, {44, "Jan 15 88"}, {55, "Date Sold......."}}),
      At({{1, "Number of Shares.."}, {19, "     10"}, {28, "Dividend...$"}, {40, "      25.00"}, {55, "Proceeds...$"},
          {67, "        .00"}}),
      At({{1, "Check Number........."}, {22, "   0"}, {28, "Valuation Date.."}, {44, "Mar  1 88"},
          {55, "Price Per Share.."}, {72, "$  105.5"}}),
  };
  const std::vector<std::string> got = From(lines, want[0], 4);
  EXPECT_EQ(got, want);
}

TEST(DetailWriter, ALiabilitysAmountsAreStoredDebitPositiveAndPrintedAsTyped) {
  InfoMachine m;
  files::AccountDetail d;
  d.kind = 35;       // Credit Cards
  d.text = "4000 1234";
  d.amount1 = 20000;   // Balance Due 200.00: stored -20,000 = FF FF E0 B1
  d.amount3 = 150000;  // Credit Limit 1,500.00: -150,000 = FD FF 10 B6
  d.amount2 = 2500;    // Minimum Pay 25.00: -2,500 = FF FF 3C F6
  d.rate1 = 18;        // Interest Rate: a rate as typed
  books::WriteDetail(m.s(), kVisa, d);
  const std::string rec = m.AccountBytes(kVisa);
  EXPECT_EQ(rec.substr(36, 12), Bytes({0xFF, 0xFF, 0xE0, 0xB1, 0xFF, 0xFF, 0x3C, 0xF6, 0xFD, 0xFF, 0x10, 0xB6}));
  EXPECT_EQ(files::GetReal(rec, 48), 18.0);
  EXPECT_EQ(books::ShownDetail(books::LoadBooks(m.s()), kVisa).amount1, 20000);
  EXPECT_TRUE(m.TotalsCorrect()) << m.ScreenDump();

  const std::vector<std::string> lines = m.Report(34, "F", "INFO");
  const std::string first = At({{1, "VISA CARD"}, {28, "Fmt:"}, {32, "Credit Cards"}, {55, "Acct#:"}, {61, "4000 1234"}});
  const std::vector<std::string> got = From(lines, first, 3);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(Field(got[1], 13, 11), "     200.00") << got[1];
  EXPECT_EQ(Field(got[2], 40, 11), "   1,500.00") << got[2];
  EXPECT_EQ(Field(got[2], 67, 11), "      25.00") << got[2];
}

TEST(DetailWriter, ATextLeftAsShownKeepsItsZeroBytes) {
  InfoMachine m;
  // The disk tool leaves an empty text as 19 zero bytes; the form shows
  // blanks. Saved unchanged they stay zero bytes.
  const std::string before = m.AccountBytes(kChecking);
  files::AccountDetail shown = books::ShownDetail(books::LoadBooks(m.s()), kChecking);
  EXPECT_EQ(shown.text, std::string(19, ' '));
  shown.word1 = 1040;  // Last Check Number: 10 04
  books::WriteDetail(m.s(), kChecking, shown);
  const std::string after = m.AccountBytes(kChecking);
  EXPECT_EQ(Differences(before, after), (std::vector<long>{28, 29}));
  EXPECT_EQ(after.substr(28, 2), Bytes({0x10, 0x04}));
}

// --- Prices --------------------------------------------------------------------------------

TEST(PriceWriter, ANewPriceIsWhatTheSecuritiesAnalysisValues) {
  InfoMachine m;
  books::WriteDetail(m.s(), kAcme, AcmeTyped());
  // March: 10 x 105.5 = 1,055.00 against the balance 1,250.00, valued in
  // March: the value is P x Q.
  std::vector<std::string> lines = m.Report(34, "E", "SEC1");
  std::vector<std::string> got = Starting(lines, At({{1, "     10"}, {9, "ACME STOCK"}}), 2);
  ASSERT_EQ(got.size(), 2u) << "no security line";
  EXPECT_EQ(Field(got[0], 56, 10), "     1,055");
  EXPECT_EQ(Field(got[1], 51, 4), "*PxQ");

  // 125 on Mar 15 88 (15 + 96 + 4096 = 4207, 6F 10): 10 x 125 = 1,250.00,
  // the balance: no mark. 125 = 0.9765625 x 2^7: 00 00 7A 87.
  const std::string before = m.AccountBytes(kAcme);
  books::WritePrices(m.s(), {{kAcme, 125, *books::DetailDate("Mar 15 88")}});
  const std::string after = m.AccountBytes(kAcme);
  EXPECT_EQ(after.substr(30, 2), Bytes({0x6F, 0x10}));
  EXPECT_EQ(after.substr(48, 4), Bytes({0x00, 0x00, 0x7A, 0x87}));
  for (long d : Differences(before, after)) EXPECT_TRUE((d >= 30 && d < 32) || (d >= 48 && d < 52)) << d;
  lines = m.Report(34, "E", "SEC2");
  got = Starting(lines, At({{1, "     10"}, {9, "ACME STOCK"}}), 2);
  ASSERT_EQ(got.size(), 2u) << "no security line";
  EXPECT_EQ(Field(got[0], 56, 10), "     1,250");
  EXPECT_EQ(Field(got[1], 1, 7), "    125");
  EXPECT_EQ(Field(got[1], 36, 9), "Mar 15 88");
  EXPECT_EQ(Field(got[1], 51, 4), "    ");
  EXPECT_TRUE(m.TotalsCorrect()) << m.ScreenDump();
}

TEST(PriceWriter, ALiabilitysPriceIsTypedAsTheAnalysisShowsIt) {
  // VISA CARD made a security (kind 7): a liability holds price and
  // quantity with its balance's stored sign, and the analysis negates them.
  std::string book = kInfoBook;
  book.replace(book.find("kind = 35"), 9, "kind = 7");
  InfoMachine m(book);
  files::AccountDetail d;
  d.kind = 7;
  d.text = "SHORT";
  d.rate1 = -20;  // stored as typed on the detail form
  d.rate2 = -5;
  books::WriteDetail(m.s(), kVisa, d);
  // ACME STOCK (kind 7 too) first in chart order, then VISA CARD.
  std::vector<books::Holding> holdings = books::Holdings(books::LoadBooks(m.s()));
  ASSERT_EQ(holdings.size(), 2u);
  EXPECT_EQ(holdings[0].index, kAcme);
  EXPECT_EQ(holdings[1].index, kVisa);
  EXPECT_EQ(holdings[1].price, 20);
  EXPECT_EQ(holdings[1].quantity, 5);
  // 30 typed on the list: stored -30 = -0.9375 x 2^5: 00 00 F0 85 (the
  // sign bit over the mantissa's 0x70).
  books::WritePrices(m.s(), {{kVisa, 30, *books::DetailDate("Mar 15 88")}});
  EXPECT_EQ(m.AccountBytes(kVisa).substr(48, 4), Bytes({0x00, 0x00, 0xF0, 0x85}));
  const std::vector<std::string> got = Starting(m.Report(34, "E", "SEC"), At({{1, "      5"}, {9, "VISA CARD"}}), 2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(Field(got[1], 1, 7), "     30");
}

// --- Tax codes -----------------------------------------------------------------------------

TEST(TaxCodeWriter, TheCodeGoesIntoBitsOneToSevenOfTheLineAndOnItsSchedule) {
  InfoMachine m;
  books::Draft d;
  d.register_account = kChecking;
  d.month = 3;
  d.date = files::PackDate(1988, 3, 12);
  d.reference = 1002;
  d.amount = 30000;
  d.lines = {books::DraftLine{kStateTax, 30000, {}}};
  books::Append(m.s(), d);
  // Line 21 is the account STATE TAX (byte 3 = 1), line 20 its category
  // Taxes (0); code 54 "State & Local Income Tax": 54 x 2 + 1 = 109 and
  // 54 x 2 = 108, in record 22 and 21 (4 bytes each, record 1 the header).
  const std::string before = m.OutlineBytes();
  ASSERT_EQ(files::GetByte(before, 21 * 4 + 3), 1);
  ASSERT_EQ(files::GetByte(before, 20 * 4 + 3), 0);
  books::WriteTaxCode(m.s(), 21, 54);
  books::WriteTaxCode(m.s(), 20, 54);
  const std::string after = m.OutlineBytes();
  EXPECT_EQ(Differences(before, after), (std::vector<long>{20 * 4 + 3, 21 * 4 + 3}));
  EXPECT_EQ(files::GetByte(after, 21 * 4 + 3), 109);
  EXPECT_EQ(files::GetByte(after, 20 * 4 + 3), 108);

  // Schedule A lists it under "State and local income" with its total.
  const std::vector<std::string> lines = m.Report(35, "E", "SCHA");
  const std::string taxes = "   TAXES    | State and local income";
  const std::vector<std::string> got = From(lines, taxes, 5);
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[2], At({{1, "            |"}, {19, "STATE TAX"}, {66, "      300.00"}}));
  EXPECT_EQ(got[4], At({{1, "            |"}, {17, "Total"}, {23, "state and local income"}, {66, "      300.00"}}));
  // The Master Chart shows the tax-line name beside both lines.
  const std::vector<std::string> chart = m.Report(54, "F", "CHART");
  EXPECT_FALSE(LineStarting(chart, At({{15, "Taxes"}, {52, "State & Local Income Tax"}})).empty());
  bool account = false;
  for (const std::string& l : chart)
    if (l.find("STATE TAX  (8)") != std::string::npos && Field(l, 52, 24) == "State & Local Income Tax") account = true;
  EXPECT_TRUE(account);

  books::WriteTaxCode(m.s(), 21, 0);
  EXPECT_EQ(files::GetByte(m.OutlineBytes(), 21 * 4 + 3), 1);
}

// --- Refusals ------------------------------------------------------------------------------

TEST(Writers, RefuseWhatCannotBeStoredAndWriteNothing) {
  InfoMachine m;
  const Files before = m.Snapshot();
  files::AccountDetail bad_day = AcmeTyped(), bad_rate = AcmeTyped(), bad_amount = AcmeTyped(), bad_kind = AcmeTyped();
  bad_day.date4 = 32 * 2 + 512 * 8;  // month 2, day 0 of 1988
  bad_rate.rate1 = 1e39;             // beyond 2^127, the 4-byte real's range
  bad_amount.amount2 = 2147483648;   // one cent past the 4-byte range
  bad_kind.kind = 43;
  struct Case {
    const char* what;
    std::function<void()> write;
    std::string message;
  };
  const Case cases[] = {
      {"a budget past the 4-byte range", [&] { books::WriteBudget(m.s(), kFood, Months({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2147483648})); },
       "Budget too large: at most 21,474,836.47 through any month"},
      {"a budget of a balance-sheet account", [&] { books::WriteBudget(m.s(), kChecking, MonthFigures{}); },
       "Only income and expense accounts have a budget"},
      {"a budget of half a cent", [&] { books::WriteBudget(m.s(), kFood, Months({0.5})); },
       "Budget amounts are whole cents"},
      {"an impossible date", [&] { books::WriteDetail(m.s(), kAcme, bad_day); }, "Date not valid"},
      {"a rate the real cannot hold", [&] { books::WriteDetail(m.s(), kAcme, bad_rate); }, "Figure too large to be stored"},
      {"an amount past the range", [&] { books::WriteDetail(m.s(), kAcme, bad_amount); }, "Amount too large: at most 21,474,836.47"},
      {"a kind beyond 42", [&] { books::WriteDetail(m.s(), kAcme, bad_kind); }, "Account type must be 1 to 42"},
      {"a detail area of an expense", [&] { books::WriteDetail(m.s(), kFood, AcmeTyped()); },
       "Only asset and liability accounts have a detail area"},
      {"a price of a bank account", [&] { books::WritePrices(m.s(), {{kChecking, 10, 0}}); }, "Not a marketable security"},
      {"a tax code on a group line", [&] { books::WriteTaxCode(m.s(), 2, 54); }, "Only categories and accounts carry a tax code"},
      {"a tax code of 128", [&] { books::WriteTaxCode(m.s(), 21, 128); }, "Tax code must be 0 to 127"},
  };
  for (const Case& c : cases) {
    try {
      c.write();
      ADD_FAILURE() << c.what << ": written";
    } catch (const books::EditRefused& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.what;
    }
    m.files().CloseAll();
    EXPECT_TRUE(m.Snapshot() == before) << c.what << ": something was written";
  }
}

TEST(Writers, DatesAreReadInTheirNineCharacterForm) {
  struct Case {
    const char* text;
    std::optional<Int> word;
  };
  const Case cases[] = {
      {"Jan 31 86", 31 + 32 + 512 * 6}, {"Feb 29 88", 29 + 64 + 512 * 8}, {"feb  5 02", 5 + 64 + 512 * 22},
      {"", 0},                          {"         ", 0},                  {"Feb 29 87", std::nullopt},
      {"Feb 30 88", std::nullopt},      {"Apr 31 88", std::nullopt},      {"Xyz  1 88", std::nullopt},
      {"Jan  0 88", std::nullopt},      {"Jan 1 88", std::nullopt},       {"Jan 15 44", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(books::DetailDate(c.text), c.word) << c.text;
}

// Every save survives a stop at any disk step: the next run finds the books
// before it or after it.
void ExpectAllOrNothing(const std::function<void(InfoMachine&)>& prepare, const std::function<void(InfoMachine&)>& save) {
  InfoMachine first;
  prepare(first);
  first.files().CloseAll();
  const Files before = first.Snapshot();
  save(first);
  first.files().CloseAll();
  const Files after = first.Snapshot();
  ASSERT_FALSE(before == after);
  for (bool power_cut : {false, true}) {
    bool finished = false;
    int steps = 0;
    for (int n = 0; n < 200 && !finished; ++n) {
      SCOPED_TRACE("crash after disk step " + std::to_string(n) + (power_cut ? " with a power cut" : ""));
      InfoMachine m;
      prepare(m);
      m.files().CloseAll();
      m.files().CrashAfter(n, power_cut);
      try {
        save(m);
        m.files().CloseAll();
        finished = true;
        steps = n;
        EXPECT_TRUE(m.Snapshot() == after);
        continue;
      } catch (const platform::SimulatedCrash&) {
      }
      const Files left = m.Snapshot();
      InfoMachine next;
      for (const auto& e : std::filesystem::directory_iterator(next.DataDir()))
        if (!left.count(e.path().filename().string())) std::filesystem::remove(e.path());
      for (const auto& [name, bytes] : left) WriteBytes(next.DataDir() / name, bytes);
      EXPECT_NE(change::Recover(next.s(), 'B'), change::Outcome::kDamaged);
      next.files().CloseAll();
      const Files recovered = next.Snapshot();
      EXPECT_TRUE(recovered == before || recovered == after) << "neither the old nor the new books";
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(steps, 5) << "the save was stopped at several points";
  }
}

TEST(Writers, EverySaveIsAllOrNothing) {
  const MonthFigures december = Months({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2000000000});
  {
    SCOPED_TRACE("a budget that takes a multiplier");
    ExpectAllOrNothing([&](InfoMachine& m) { books::WriteBudget(m.s(), kFood, december); },
                       [&](InfoMachine& m) { books::WriteBudget(m.s(), kUtilities, december); });
  }
  {
    SCOPED_TRACE("a detail area");
    ExpectAllOrNothing([](InfoMachine&) {}, [](InfoMachine& m) { books::WriteDetail(m.s(), kAcme, AcmeTyped()); });
  }
  {
    SCOPED_TRACE("prices");
    ExpectAllOrNothing([](InfoMachine& m) { books::WriteDetail(m.s(), kAcme, AcmeTyped()); },
                       [](InfoMachine& m) { books::WritePrices(m.s(), {{kAcme, 125, *books::DetailDate("Mar 15 88")}}); });
  }
  {
    SCOPED_TRACE("a tax code");
    ExpectAllOrNothing([](InfoMachine&) {}, [](InfoMachine& m) { books::WriteTaxCode(m.s(), 21, 54); });
  }
}

}  // namespace
}  // namespace tw::test
