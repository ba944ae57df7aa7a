// The automatic-entry actions: names and their prefix rule, periods per
// year, and every kind of preview worked out by hand from an account's
// figures.
#include <gtest/gtest.h>

#include "framework/files/encoding.h"
#include "framework/files/records.h"
#include "framework/books/auto_entries.h"

namespace tw::books {
namespace {

TEST(Actions, ShownNamesAndPreviewsFromTheStoredPrefix) {
  struct Case {
    int code;
    std::string_view shown, preview;
  } cases[] = {
      {0, "End Entries", ""},          // "Z": no preview
      {35, "Payment Amount", "P"},     // a letter from M on: one character of prefix
      {40, "Rate x Qty", "ACDK"},      // before M: four
      {74, "(Bal-Cost Basis) x Factor", "CEAJ"},
      {104, "Constant Amount", "M"},
      {119, "Memo=Month & For & Enter", ""},
      {31, "", "31"},                  // a placeholder: its own number, no name
      {3, "", ""},                     // no stored name
      {121, "Memo Text", ""},          // the text actions
  };
  for (const Case& c : cases) {
    const ActionName n = NameOf(c.code);
    EXPECT_EQ(n.shown, c.shown) << "code " << c.code;
    EXPECT_EQ(n.preview, c.preview) << "code " << c.code;
  }
  // Byte 163 is code -35: a deposit of "Payment Amount".
  EXPECT_EQ(files::ActionCodeOf(163), -35);
}

TEST(Actions, PeriodsPerYearOfEachFrequency) {
  const int expected[] = {0, 365, 52, 24, 24, 12, 12, 1};
  for (int f = 0; f <= 7; ++f) EXPECT_EQ(PeriodsPerYear(f), expected[f]) << "frequency " << f;
}

// An account with cost basis 1,000.00, proceeds -5.00, payment 25.00,
// price 8.5, quantity 100; month-end balance 2,000.00 (1,500.00 the month
// before), cumulative budget 300.00 (200.00 the month before).
AccountMonth Figures() {
  AccountMonth a;
  a.detail.stored.amount1 = 100000;
  a.detail.stored.amount2 = -500;
  a.detail.stored.amount3 = 2500;
  a.detail.stored.rate1 = 8.5;
  a.detail.stored.rate2 = 100;
  a.balance = 200000;
  a.previous_balance = 150000;
  a.budget = 30000;
  a.previous_budget = 20000;
  return a;
}

TEST(Actions, FormulaPreviews) {
  const AccountMonth a = Figures();
  files::AutoEntry action;
  action.factor = 0.5;
  struct Case {
    std::string_view formula;
    std::string_view expected;
  } cases[] = {
      {"ACDK", "     850.00"},     // 8.5 x 100 x 1
      {"BCDN", "**********.**"},   // divided by operand N, 0
      {"BEMD", "    2000.00"},     // 2000 x 100 / 100
      {"CEAK", "    1000.00"},     // (2000 - 1000) x 1
      {"DEFM", "     400.00"},     // (2000 - 1500) - 100
      {"EAEF", "     500.00"},     // 2000 - 1500, not above 1000
      {"EMEN", "     100.00"},     // 2000 - 0, limited to 100
      {"EKNE", "        .00"},     // 0 - 2000, never below 0
      {"AGLK", "    1200.00"},     // month budget 100 x 12 periods (monthly) x 1
      {"AHJK", "     100.00"},     // 200 x 0.5 x 1
      {"AIBK", "    -125.00"},     // 25 x -5 x 1
      {"XABC", ""},                // not an operator
      {"AOBK", ""},                // not an operand
  };
  for (const Case& c : cases) EXPECT_EQ(FormulaPreview(c.formula, action, 5, &a), c.expected) << c.formula;
  // Without an account (the register account of a multiple distribution)
  // only formulas of stored values and constants are previewed.
  EXPECT_EQ(FormulaPreview("AIJK", action, 5, nullptr), "");
  EXPECT_EQ(FormulaPreview("AJKM", action, 5, nullptr), "      50.00");
}

TEST(Actions, FormulaValuesOnExactlyHalfACentGoAwayFromZero) {
  // Each product lands exactly on half a cent in decimal arithmetic: the
  // amounts are whole cents and the reals are sums of powers of two, so
  // the value rounds once, half a cent away from zero.
  struct Case {
    std::string_view what, formula;
    double balance, previous, payment, cost;  // cents
    double rate, factor;
    double cents;
  } cases[] = {
      {"267.03 x 6.5 = 1,735.695", "AEJK", 26703, 0, 0, 0, 0, 6.5, 173570},
      {"-267.03 x 6.5 = -1,735.695", "AEJK", -26703, 0, 0, 0, 0, 6.5, -173570},
      {"(534.07 - 267.04) x 6.5 = 1,735.695", "CEAJ", 53407, 0, 0, 26704, 0, 6.5, 173570},
      {"267.03 x 650 / 100 = 1,735.695", "BEJM", 26703, 0, 0, 0, 0, 650, 173570},
      {"-0.03 x 0.5 x 1 = -0.015", "AIJK", 0, 0, -3, 0, 0, 0.5, -2},
      {"0.01 x 0.5 x 1 = 0.005", "AIJK", 0, 0, 1, 0, 0, 0.5, 1},
      {"1.07 x 0.5 x 1 = 0.535", "AEJK", 107, 0, 0, 0, 0, 0.5, 54},
      {"(10.01 - 10.00) x 0.5 = 0.005", "CEFJ", 1001, 1000, 0, 0, 0, 0.5, 1},
      {"(0.00 - 0.01) x 0.5 = -0.005", "CNEJ", 1, 0, 0, 0, 0, 0.5, -1},
      {"rate 8.125 x 1 x 1 = 8.125", "ACKK", 0, 0, 0, 0, 8.125, 0, 813},
      {"(rate 0.375 - 0) - 0 = 0.375", "DCNN", 0, 0, 0, 0, 0.375, 0, 38},
      {"0.05 x rate 0.25 / factor 2.5 = 0.005", "BICJ", 0, 0, 5, 0, 0.25, 2.5, 1},
      {"21,474,836.47 x 0.5 = 10,737,418.235", "AEJK", 2147483647, 0, 0, 0, 0, 0.5, 1073741824},
  };
  for (const Case& c : cases) {
    AccountMonth a;
    a.balance = c.balance;
    a.previous_balance = c.previous;
    a.detail.stored.amount3 = c.payment;
    a.detail.stored.amount1 = c.cost;
    a.detail.stored.rate1 = c.rate;
    files::AutoEntry action;
    action.factor = c.factor;
    EXPECT_EQ(FormulaValue(c.formula, action, 5, &a), c.cents) << c.what;
  }
}

TEST(Actions, FormulaValuesTakeTheRealsAsStored) {
  // A factor of 1.06 is held as the 4-byte real 1.0599999427795410...:
  // (1,656.45 - 48,794.54) x it = -49,966.3727... gives -49,966.37, not the
  // -49,966.38 of a decimal 1.06.
  AccountMonth a;
  a.balance = 165645;
  a.detail.stored.amount1 = 4879454;
  files::AutoEntry action;
  action.factor = files::MbfToDouble(files::DoubleToMbf(1.06));
  EXPECT_EQ(FormulaValue("CEAJ", action, 5, &a), -4996637);
  EXPECT_EQ(FormulaPreview("CEAJ", action, 5, &a), "  -49966.37");
}

TEST(Actions, SingleLetterPreviews) {
  const AccountMonth a = Figures();
  struct Case {
    int code;
    double stored;  // the action's factor, rate or amount (cents)
    std::string_view expected;
  } cases[] = {
      {33, 0, "    2000.00"},   // N month-end balance
      {34, 0, "     100.00"},   // O the month's budget: 300 - 200
      {35, 0, "      25.00"},   // P payment
      {36, 0, "    1000.00"},   // Q cost basis
      {37, 0, "      -5.00"},   // R proceeds
      {38, 0, "    8.5%"},      // S price, figure and "%"
      {39, 0, "    100"},       // T quantity
      {96, 6.5, "    6.5%"},    // U the stored rate
      {64, 0.125, "   .125"},   // V the stored factor
      {104, 125050, " 1250.5"}, // M the stored amount in dollars
      {-35, 0, "      25.00"},  // a deposit previews the same
      {2, 0, ""},               // "Z": none
  };
  for (const Case& c : cases) {
    files::AutoEntry action;
    action.code = c.code;
    action.factor = c.stored;
    EXPECT_EQ(Preview(action, 5, &a), c.expected) << "code " << c.code;
  }
  files::AutoEntry balance;
  balance.code = 33;
  EXPECT_EQ(Preview(balance, 5, nullptr), "") << "no account, no balance";
  files::AutoEntry text;
  text.code = 122;
  text.text = "SEE MEMO";
  EXPECT_EQ(Preview(text, 0, nullptr), "SEE MEMO");
}

TEST(Actions, AccountFiguresOfTheMonthWithTheSignsShown) {
  files::AccountRecord income;
  income.number = 20101;
  income.balance[2] = -40000;
  income.balance[3] = -70000;
  income.budget[2] = -60000;
  income.budget[3] = -90000;
  const AccountMonth m3 = AccountMonthOf(income, 3);
  EXPECT_EQ(m3.balance, 70000);
  EXPECT_EQ(m3.previous_balance, 40000);
  EXPECT_EQ(m3.budget, 90000);
  EXPECT_EQ(m3.previous_budget, 60000);

  files::AccountRecord asset;
  asset.number = 105;
  asset.balance[0] = 12300;  // the opening balance is the month before January
  asset.balance[1] = 45600;
  asset.detail.kind = 7;
  asset.detail.rate2 = 10;
  const AccountMonth m1 = AccountMonthOf(asset, 1);
  EXPECT_EQ(m1.balance, 45600);
  EXPECT_EQ(m1.previous_balance, 12300);
  EXPECT_EQ(m1.previous_budget, 0);
  EXPECT_EQ(m1.detail.Rate(2), 10);
  EXPECT_EQ(m1.detail.Kind(), 7);
}

}  // namespace
}  // namespace tw::books
