// The caption string of a register account: markers, headings and total
// labels by account number. Expected texts are read off the default string
// " CHECK    CHARGE   DEPOSIT  MEMO     Chg DepCDM CHANGE  Charge Deposit  chg dep"
// with the overwrites of each account number applied by hand.
#include <gtest/gtest.h>

#include "framework/report/register_captions.h"
#include "tests/support/table_case.h"

namespace tw::report {
namespace {

TEST(RegisterCaptions, MarkersHeadingsAndLabelsByAccountNumber) {
  struct Case {
    int number;
    std::string charge, deposit, reference, money_in, money_out, in_marker, out_marker, in_total, out_total;
  };
  const std::vector<Case> cases = {
      // 101: not a bank account: the decrease/increase overwrites of an asset.
      {101, "Decr", "Incr", "CHANGE", "Increase", "Decrease", "incr", "decr", "INCREASES", "DECREASES"},
      // 102: " CHK # " and nothing else.
      {102, " Chg", " Dep", "CHK # ", "Deposit ", " Charge ", " dep", " chg", " DEPOSITS", "  CHARGES"},
      // 2504: the other checking account, the same as 102.
      {2504, " Chg", " Dep", "CHK # ", "Deposit ", " Charge ", " dep", " chg", " DEPOSITS", "  CHARGES"},
      // 2502: not a bank account (not in 102..130, not a checking account).
      {2502, "Decr", "Incr", "CHANGE", "Increase", "Decrease", "incr", "decr", "INCREASES", "DECREASES"},
      // 115: a bank account: "  ID   " and the default columns.
      {115, " Chg", " Dep", " ID   ", "Deposit ", " Charge ", " dep", " chg", " DEPOSITS", "  CHARGES"},
      // 10101: the credit card: payments.
      {10101, " Chg", "Pymt", " ID   ", "Payment ", "  Charge", "pymt", " chg", " PAYMENTS", "  CHARGES"},
      // 10500: a liability grows with a charge.
      {10500, "Incr", "Decr", "CHANGE", "Decrease", "Increase", "decr", "incr", "DECREASES", "INCREASES"},
      // 10110: " REF # ", then the liability overwrites (which replace 2.. only from 10).
      {10110, "Incr", "Decr", "REF # ", "Decrease", "Increase", "decr", "incr", "DECREASES", "INCREASES"},
      // 180: " INV # ", "Decrease" at 64, then the asset overwrites.
      {180, "Decr", "Incr", "INV # ", "Increase", "Decrease", "incr", "decr", "INCREASES", "DECREASES"},
      // 20101 income, 30103 expense: as any account that is not a liability.
      {20101, "Decr", "Incr", "CHANGE", "Increase", "Decrease", "incr", "decr", "INCREASES", "DECREASES"},
      {30103, "Decr", "Incr", "CHANGE", "Increase", "Decrease", "incr", "decr", "INCREASES", "DECREASES"},
  };
  for (const Case& c : cases) {
    const RegisterCaptions r(c.number);
    EXPECT_EQ(r.Text().size(), 79u) << c.number;
    EXPECT_EQ(r.ChargeMarker(), c.charge) << c.number;
    EXPECT_EQ(r.DepositMarker(), c.deposit) << c.number;
    EXPECT_EQ(r.ReferenceHeading(), c.reference) << c.number;
    EXPECT_EQ(r.MoneyInHeading(), c.money_in) << c.number;
    EXPECT_EQ(r.MoneyOutHeading(), c.money_out) << c.number;
    EXPECT_EQ(r.MoneyInMarker(), c.in_marker) << c.number;
    EXPECT_EQ(r.MoneyOutMarker(), c.out_marker) << c.number;
    EXPECT_EQ(r.MoneyInTotalLabel(), c.in_total) << c.number;
    EXPECT_EQ(r.MoneyOutTotalLabel(), c.out_total) << c.number;
  }
}

TEST(RegisterCaptions, ReferenceColumn) {
  const RegisterCaptions checking(102);
  const test::TestCase<int, std::string> cases[] = {
      {1234, "1234"}, {7, "   7"}, {12345, "2345"}, {10000, "0000"},  // check numbers, the last four digits
      {0, " Chg"},    {-2, " Dep"},                  // charge and deposit without number
      {-5, "   3"},   {-3, "   1"},                  // deposit number n stored as -(n + 2)
      {-1, "    "},                                  // names nothing: blank
  };
  test::ExpectCases(cases, [&](int reference) { return checking.Reference(reference); });
}

}  // namespace
}  // namespace tw::report
