// Report lines: texts at columns, and column layouts of amounts.
#include "framework/report/line.h"

#include <gtest/gtest.h>

#include <array>

namespace tw::report {
namespace {

TEST(LineTest, ColumnRules) {
  struct Case {
    int width;
    int column;
    std::string_view text;
    std::string expected;
  };
  const Case cases[] = {
      {10, 1, "ABC", "ABC       "},    // column 1 is the first character
      {10, 8, "ABC", "       ABC"},    // ends in the last column
      {10, 9, "ABC", "        ABC"},   // runs on past the width
      {0, 4, "ABC", "   ABC"},         // an empty line grows with blanks
      {5, 0, "ABC", "BC   "},          // left of column 1 is dropped, the rest keeps its columns
      {5, -1, "ABC", "C    "},
      {5, -2, "ABC", "     "},         // nothing left to show
      {5, -9, "ABC", "     "},
      {5, 2, "", "     "},             // an empty text changes nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Line(c.width).Put(c.column, c.text).Text(), c.expected)
        << "width " << c.width << ", column " << c.column << ", text \"" << c.text << "\"";
  }
}

TEST(LineTest, LaterTextsOverwriteEarlierOnes) {
  Line line(12);
  line.Put(1, "AAAAAA").Put(3, "bb").Put(11, "XYZ");
  EXPECT_EQ(line.Text(), "AAbbAA    XYZ");
  std::string heading = "Month of: May";
  Overwrite(heading, 11, "June");
  EXPECT_EQ(heading, "Month of: June");
}

constexpr std::array<Column, 3> kColumns = {{
    {1, 6, Format::kText},
    {8, 12, Format::kMoneyCommas},   // n = 9
    {21, 8, Format::kWholeDollars},
}};
constexpr LineLayout kLayout{kColumns};

TEST(LineLayoutTest, PutsEachColumnInItsFormat) {
  Line line;
  kLayout.Put(line, 0, "CASH ACCOUNT");  // cut to its width
  kLayout.Put(line, 1, 123456789.0);     // 1,234,567.89 fits 12 characters
  kLayout.Put(line, 2, -1250.0);         // -12.50 rounds away from zero to -13
  EXPECT_EQ(line.Text(), "CASH A 1,234,567.89      -13");

  Line amounts;
  const std::array<double, 2> v = {-5.0, 4999.0};
  kLayout.PutAll(amounts, v, 1);
  EXPECT_EQ(amounts.Text(), std::string(7, ' ') + "        -.05" + " " + "      50");
}

}  // namespace
}  // namespace tw::report
