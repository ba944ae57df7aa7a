// The DIF writer: a small table written out by hand, byte for byte.
#include "framework/report/dif.h"

#include <gtest/gtest.h>

namespace tw::report {
namespace {

TEST(DifDollars, CentsDigitByDigit) {
  struct Case {
    double cents;
    const char* text;
  };
  // The sign has to survive a whole part of zero: -5 is expected as -0.05, though -5 / 100 in
  // integers is 0 and carries no minus. The last row is 8400001998 cents, more than a 32-bit
  // integer holds.
  const Case cases[] = {{0, "0.00"},          {5, "0.05"},
                        {-5, "-0.05"},        {100, "1.00"},
                        {-123456, "-1234.56"}, {2147483647, "21474836.47"},
                        {-2147483648.0, "-21474836.48"}, {4200000999.0 * 2, "84000019.98"}};
  for (const Case& c : cases) EXPECT_EQ(DifDollars(c.cents), c.text) << c.cents;
}

TEST(DifText, SmallTableByHand) {
  DifTable table;
  table.title = "CHECKING";
  table.rows = {
      {DifCell::Text("Date"), DifCell::Text("Payee"), DifCell::Text("Amount")},
      {DifCell::Text("03/05/1987"), DifCell::Text("Joe's \"Best\" Diner"), DifCell::Money(-4250)},
      {DifCell::Text("03/31/1987"), DifCell::Text("Tab\there"), DifCell::Integer(7)},
  };
  // Each row opens with -1,0 and BOT, and one -1,0 with EOD closes the data. VECTORS carries the 3
  // columns, TUPLES the 3 rows. Quotes inside a text are doubled, and the tab turns into a blank.
  const std::string expected =
      "TABLE\r\n0,1\r\n\"CHECKING\"\r\n"
      "VECTORS\r\n0,3\r\n\"\"\r\n"
      "TUPLES\r\n0,3\r\n\"\"\r\n"
      "DATA\r\n0,0\r\n\"\"\r\n"
      "-1,0\r\nBOT\r\n"
      "1,0\r\n\"Date\"\r\n"
      "1,0\r\n\"Payee\"\r\n"
      "1,0\r\n\"Amount\"\r\n"
      "-1,0\r\nBOT\r\n"
      "1,0\r\n\"03/05/1987\"\r\n"
      "1,0\r\n\"Joe's \"\"Best\"\" Diner\"\r\n"
      "0,-42.50\r\nV\r\n"
      "-1,0\r\nBOT\r\n"
      "1,0\r\n\"03/31/1987\"\r\n"
      "1,0\r\n\"Tab here\"\r\n"
      "0,7\r\nV\r\n"
      "-1,0\r\nEOD\r\n";
  EXPECT_EQ(DifText(table), expected);
}

TEST(DifText, EmptyTableAndRaggedRows) {
  DifTable empty;
  // With no rows the header items still go out, with both counts 0, and EOD follows without a BOT.
  EXPECT_EQ(DifText(empty),
            "TABLE\r\n0,1\r\n\"\"\r\nVECTORS\r\n0,0\r\n\"\"\r\nTUPLES\r\n0,0\r\n\"\"\r\n"
            "DATA\r\n0,0\r\n\"\"\r\n-1,0\r\nEOD\r\n");
  DifTable ragged;
  // The first row has one cell and the second two, so a count of 2 rules out taking the width from
  // the first row.
  ragged.rows = {{DifCell::Integer(1)}, {DifCell::Integer(1), DifCell::Integer(2)}};
  EXPECT_EQ(ragged.Columns(), 2u);
}

}  // namespace
}  // namespace tw::report
