// Heading lines every report module shares.
#include "framework/report/headings.h"

#include <gtest/gtest.h>

#include "tests/report/fixture.h"

namespace tw::report {
namespace {

// The expected blanks are the centre less half the text's length, so ten characters centred on 38
// start after 33 blanks. A text too long for its centre starts at the margin and is not cut.
TEST(HeadingsTest, CentringRoundsHalvesUp) {
  struct Case {
    double centre;
    std::string_view text;
    size_t blanks;
  };
  const Case cases[] = {
      {38, "PAT SAMPLE", 33},  // 38 - 5
      {39, "ABC", 38},         // 39 - 1.5 rounds up to 38
      {38, "ABCD", 36},
      {2, "A LONG TEXT", 0},   // never fewer than no blanks
  };
  for (const Case& c : cases) {
    const std::string line = CentreOn(c.centre, c.text);
    EXPECT_EQ(line, std::string(c.blanks, ' ') + std::string(c.text)) << c.centre << " \"" << c.text << "\"";
  }
}

TEST(HeadingsTest, TodayUserAndRange) {
  test::Machine m;
  SharedState& st = m.state;
  st.TodayDate = "Mar 15 88";
  st.UserName = "PAT SAMPLE    ";
  // A data year from July 1986: its seventh month is January 1987.
  st.MonthNames = "JulAugSepOctNovDecJanFebMarAprMayJun1986";
  // The date is set flush right: its 14 characters after 65 blanks end in column 79, the column
  // passed in.
  EXPECT_EQ(TodayLine(st, 79), std::string(65, ' ') + "March 15, 1988");
  // Trailing blanks of the stored name are dropped before centring: ten characters give 39 - 5 =
  // 34 blanks, while the stored fourteen would give 32.
  EXPECT_EQ(UserLine(st, 39), std::string(34, ' ') + "PAT SAMPLE");
  EXPECT_EQ(RangeText(st, 6, 7), "From:December 1986  To:January 1987");
  EXPECT_EQ(RangeText(st, 1, 12), "From:July 1986  To:June 1987");
  st.TodayDate = "not a day";
  EXPECT_EQ(TodayText(st), "not a day") << "kept as it is when it does not read as a date";
}

TEST(HeadingsTest, TerminatedFooterGoesIntoTheNamedEntries) {
  test::Machine m;
  Report r(m.session);
  r.Headings.assign(10, std::string());
  // Text goes by argument and not by position in the layout: entry 9 takes the warning although
  // entry 8 lies nearer to 7.
  SetTerminatedFooter(r, "  3  7  9  8", 7, 9, 8);
  EXPECT_EQ(r.Headings[7], std::string(76, '*'));
  EXPECT_EQ(r.Headings[9], std::string(17, ' ') + "WARNING : REPORT TERMINATED PREMATURELY !!");
  EXPECT_EQ(r.Headings[8], std::string(21, ' ') + "INFORMATION MAY NOT BE COMPLETE !!");
  EXPECT_EQ(r.AbandonFooterLayout, "  3  7  9  8");
}

}  // namespace
}  // namespace tw::report
