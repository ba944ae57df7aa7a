// acctinfo: the module's screens in whole runs, from its entry as the
// master menu starts it to the return entry: what is typed is what the
// records hold (byte for byte) and what the reports print; refusals show
// their message and write nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/books/posting.h"
#include "framework/files/encoding.h"
#include "tests/acctinfo/fixture.h"
#include "tests/support/records.h"
#include "tests/support/report_lines.h"

namespace tw::test {
namespace {

using namespace info;

std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out += static_cast<char>(b);
  return out;
}

// Menu letters: A Budgets and Account Details, B Marketable Securities,
// C Tax Codes. After a save the closing prompt takes Enter; Last Menu
// leaves the account chooser and then the menu.
constexpr std::string_view kLeave = "{Esc}{Esc}";

TEST(InfoScreens, AnAnnualBudgetTypedIsSpreadAndSaved) {
  InfoMachine m;
  // SALARY, an annual amount of 1,000.00, the months saved as proposed.
  ASSERT_EQ(m.RunInfo("A{Enter}SALARY{Enter}A1000{Enter}{PgDn}{Enter}" + std::string(kLeave)), kMenuReached)
      << m.ScreenDump();
  const files::AccountRecord salary = m.Account(kSalary);
  for (int month = 1; month <= 11; ++month) EXPECT_EQ(salary.budget[static_cast<size_t>(month)], -8333.0 * month);
  EXPECT_EQ(salary.budget[12], -100000);  // FE FF 60 79
  EXPECT_EQ(m.AccountBytes(kSalary).substr(28 + 44, 4), Bytes({0xFE, 0xFF, 0x60, 0x79}));
  EXPECT_EQ(m.Account(files::kNetIncomeIndex).budget[12], 100000);
  EXPECT_TRUE(m.TotalsCorrect()) << m.ScreenDump();
}

TEST(InfoScreens, MonthByMonthAndTheSameEachMonth) {
  InfoMachine m(kInfoBook, true);
  // FOOD: 50.00 every month, then March changed to 80.00 month by month
  // (the form starts from the budget as stored).
  ASSERT_EQ(m.RunInfo("A{Enter}FOOD{Enter}S50{Enter}{PgDn}{Enter}"
                      "FOOD{Enter}M{Enter}{Enter}80{Enter}{PgDn}{Enter}" +
                      std::string(kLeave)),
            kMenuReached)
      << m.ScreenDump();
  // Cumulated: 50, 100, 180, 230, ... 50 x 12 + 30 = 630.00.
  const files::AccountRecord food = m.Account(kFood);
  EXPECT_EQ(food.budget[2], 10000);
  EXPECT_EQ(food.budget[3], 18000);
  EXPECT_EQ(food.budget[12], 63000);
  EXPECT_TRUE(m.TotalsCorrect()) << m.ScreenDump();
  // The month form showed March's 80.00 cumulated to 180.00 after the save.
  EXPECT_NE(m.FrameWith("Budget of FOOD"), nullptr);
}

TEST(InfoScreens, TheActualAmountsCopiedAsTheBudget) {
  InfoMachine m;
  // 120.00 spent on FOOD in March: the copied budget is 120.00 in March
  // and nothing in the other months, cumulated 0, 0, then 120.00.
  books::Draft d;
  d.register_account = kChecking;
  d.month = 3;
  d.date = files::PackDate(1988, 3, 10);
  d.reference = 1001;
  d.amount = 12000;
  d.lines = {books::DraftLine{kFood, 12000, {}}};
  books::Append(m.s(), d);
  m.files().CloseAll();
  ASSERT_EQ(m.RunInfo("A{Enter}FOOD{Enter}C{PgDn}{Enter}" + std::string(kLeave)), kMenuReached) << m.ScreenDump();
  const files::AccountRecord food = m.Account(kFood);
  EXPECT_EQ(food.budget[2], 0);
  EXPECT_EQ(food.budget[3], 12000);
  EXPECT_EQ(food.budget[12], 12000);
  EXPECT_TRUE(m.TotalsCorrect()) << m.ScreenDump();
}

TEST(InfoScreens, ACommonStocksFormTypedIsPrintedByAssetAndLiabilityInformation) {
  InfoMachine m;
  // ACME STOCK: the type by name, then the template's fields in order: the
  // symbol, cost basis, date acquired, date sold, shares, dividend,
  // proceeds, check number, valuation date, price; the Page Down key saves.
  ASSERT_EQ(m.RunInfo("A{Enter}ACME{Enter}COMMON{Enter}"
                      "ACME{Enter}1000{Enter}JAN 15 88{Enter}{Enter}10{Enter}25{Enter}{Enter}{Enter}"
                      "MAR  1 88{Enter}105.5{PgDn}{Enter}" +
                      std::string(kLeave)),
            kMenuReached)
      << m.ScreenDump();
  // The same bytes as the writer test's by hand: dates 61 10 and 2F 10,
  // cost 01 00 A0 86, dividend 00 00 C4 09, price 00 00 53 87, shares
  // 00 00 20 84, "ACME" and blanks, kind 7.
  const std::string area = Bytes({0x00, 0x00, 0x61, 0x10, 0x2F, 0x10, 0x00, 0x00, 0x01, 0x00, 0xA0, 0x86, 0, 0, 0, 0,
                                  0x00, 0x00, 0xC4, 0x09, 0x00, 0x00, 0x53, 0x87, 0x00, 0x00, 0x20, 0x84}) +
                           "ACME" + std::string(15, ' ') + Bytes({7});
  EXPECT_EQ(m.AccountBytes(kAcme).substr(28, 48), area);
  const std::vector<std::string> lines = m.Report(34, "F", "INFO");
  const std::vector<std::string> want = {
      At({{1, "ACME STOCK"}, {28, "Fmt:"}, {32, "Common Stocks"}, {55, "Sym/#:"}, {61, "ACME"}}),
      At({{1, "Cost Basis.$"}, {13, "   1,000.00"}, {28, "Date Acquired..."}, {44, "Jan 15 88"}, {55, "Date Sold......."}}),
      At({{1, "Number of Shares.."}, {19, "     10"}, {28, "Dividend...$"}, {40, "      25.00"}, {55, "Proceeds...$"},
          {67, "        .00"}}),
      At({{1, "Check Number........."}, {22, "   0"}, {28, "Valuation Date.."}, {44, "Mar  1 88"},
          {55, "Price Per Share.."}, {72, "$  105.5"}}),
  };
  EXPECT_EQ(From(lines, want[0], 4), want);
  EXPECT_TRUE(m.TotalsCorrect()) << m.ScreenDump();
}

TEST(InfoScreens, ANewPriceTypedOnTheSecuritiesList) {
  InfoMachine m;
  ASSERT_EQ(m.RunInfo("A{Enter}ACME{Enter}COMMON{Enter}"
                      "ACME{Enter}1000{Enter}JAN 15 88{Enter}{Enter}10{Enter}{PgDn}{Enter}{Esc}"
                      "B{Enter}125{Enter}MAR 15 88{PgDn}{Enter}{Esc}"),
            kMenuReached)
      << m.ScreenDump();
  // 125 (00 00 7A 87) valued Mar 15 88 (6F 10); 10 x 125 = the balance.
  const std::string rec = m.AccountBytes(kAcme);
  EXPECT_EQ(rec.substr(48, 4), Bytes({0x00, 0x00, 0x7A, 0x87}));
  EXPECT_EQ(rec.substr(30, 2), Bytes({0x6F, 0x10}));
  const std::vector<std::string> got = Starting(m.Report(34, "E", "SEC"), At({{1, "     10"}, {9, "ACME STOCK"}}), 2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(Field(got[0], 56, 10), "     1,250");
  EXPECT_EQ(Field(got[1], 1, 7), "    125");
  EXPECT_EQ(Field(got[1], 36, 9), "Mar 15 88");
}

TEST(InfoScreens, ATaxLineChosenByName) {
  InfoMachine m;
  // STATE TAX (line 21), then "State & Local Income Tax" (code 54).
  ASSERT_EQ(m.RunInfo("C{Enter}STATE{Enter}STATE &{Enter}{Enter}" + std::string(kLeave)), kMenuReached)
      << m.ScreenDump();
  EXPECT_EQ(files::GetByte(m.OutlineBytes(), 21 * 4 + 3), 109);  // 54 x 2 + 1
  const std::vector<std::string> chart = m.Report(54, "F", "CHART");
  bool shown = false;
  for (const std::string& l : chart)
    if (l.find("STATE TAX  (8)") != std::string::npos && Field(l, 52, 24) == "State & Local Income Tax") shown = true;
  EXPECT_TRUE(shown);
}

TEST(InfoScreens, RefusalsShowTheirMessageAndWriteNothing) {
  InfoMachine m(kInfoBook, true);
  const Files before = m.Snapshot();
  // A budget of 99,999,999.00 a year passes the 4-byte range by December;
  // a date that no calendar has; both left with Last Menu afterwards.
  ASSERT_EQ(m.RunInfo("A{Enter}FOOD{Enter}A99999999{Enter}{PgDn}{Enter}{Esc}{Esc}"
                      "ACME{Enter}COMMON{Enter}{Enter}{Enter}FEB 30 88{Enter}{Enter}{Esc}{Esc}{Esc}{Esc}" +
                      std::string(kLeave)),
            kMenuReached)
      << m.ScreenDump();
  EXPECT_NE(m.FrameWith("Budget too large"), nullptr);
  EXPECT_NE(m.FrameWith("DATE NOT VALID"), nullptr);
  m.files().CloseAll();
  EXPECT_TRUE(m.Snapshot() == before) << "something was written";
}

}  // namespace
}  // namespace tw::test
