// Start Again With New Accounts, the writer: a starting chart put in place of
// the old one, refused while transactions are on the diskette unless the
// year starts over; the household chart's outline and index by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/books/chart_edit.h"
#include "framework/files/encoding.h"
#include "selection/charts.h"
#include "tests/chart/fixture.h"

namespace tw::test::chart {
namespace {

const selection::ChartChoice& Choice(std::string_view title) {
  for (const selection::ChartChoice& c : selection::StartingCharts())
    if (c.title == title) return c;
  throw std::runtime_error("no chart " + std::string(title));
}

std::string WithRoom(int accounts) {
  std::string book(kBook);
  book.replace(book.find("accounts = 7"), 12, "accounts = " + std::to_string(accounts));
  return book;
}

TEST(StartingCharts, EveryChartReadsAndBuilds) {
  for (const selection::ChartChoice& c : selection::StartingCharts()) {
    const books::StartingChart chart = selection::ReadStartingChart(c);
    EXPECT_GE(chart.accounts.size(), 3u) << c.title;
    EXPECT_GE(chart.outline.Count(), 4) << c.title;
  }
}

TEST(InstallChart, TheHouseholdChartReplacesTheAccountsAndTheYear) {
  const books::StartingChart household = selection::ReadStartingChart(Choice("Household"));
  {
    Machine small;  // seven slots: the 27 accounts do not fit
    const Files before = small.Snapshot();
    try {
      books::InstallChart(small.s(), household, true);
      ADD_FAILURE() << "installed";
    } catch (const books::ChartRefused& e) {
      EXPECT_STREQ(e.what(), "ACT0.DAT is full - use Change File Sizes to make room");
    }
    EXPECT_EQ(Changed(before, small.Snapshot()), std::vector<std::string>{});
  }
  Machine m(WithRoom(40));
  const Files before = m.Snapshot();
  try {
    books::InstallChart(m.s(), household, false);
    ADD_FAILURE() << "installed over the year's transactions";
  } catch (const books::ChartRefused& e) {
    EXPECT_STREQ(e.what(), "This data diskette holds transactions: the year must start over");
  }
  EXPECT_EQ(Changed(before, m.Snapshot()), std::vector<std::string>{});

  books::InstallChart(m.s(), household, true);
  EXPECT_EQ(Changed(before, m.Snapshot()),
            (std::vector<std::string>{"ACT0.DAT", "BAT0.IDX", "GRP0.DAT", "IAC0.IDX", "IGR0.IDX", "TRN0.DAT"}));
  // The 27 accounts in name order (CAR before CAR LOAN: a blank sorts first).
  EXPECT_EQ(m.Index(), (std::vector<int>{8, 11, 2, 27, 3, 21, 9, 14, 18, 22, 25, 23, 20, 7, 13, 5, 6, 24, 16, 10, 15,
                                         1, 17, 12, 4, 26, 19}));
  // 4 classes, 15 groups, 25 categories and 26 account lines; the first
  // ones: class 0, group 100, category 101 with CASH ON HAND (index 2),
  // category 102 with CHECKING (3).
  const files::Outline o = m.Outline();
  ASSERT_EQ(o.Count(), 70);
  EXPECT_EQ(m.File("IGR0.IDX").substr(0, 28), std::string("\x46\0\0\0" "\0\0\x01\0" "\x64\0\x02\0" "\x65\0\x03\0"
                                                          "\x65\0\x02\x01" "\x66\0\x04\0" "\x66\0\x03\x01", 28));
  // The equity account (19998 = 4E1E), the slots after the 27th blank.
  EXPECT_EQ(m.Record("ACT0.DAT", 3, 128).substr(0, 28), std::string("\x1E\x4E", 2) + Name26("OWNERS EQUITY"));
  for (int index = 28; index <= 40; ++index) EXPECT_EQ(m.Account(index), m.Account(40)) << index;
  EXPECT_EQ(m.Record("ACT0.DAT", 42, 128).substr(0, 2), std::string("\xE0\xB1", 2));
  // The year is empty: both transactions blank, the counters at 1.
  EXPECT_EQ(m.File("TRN0.DAT").substr(0, 28), std::string(28, '\0'));
  const std::string header = m.File("BAT0.IDX").substr(0, 16);
  for (int w = 0; w < 8; ++w) EXPECT_EQ(files::GetWord(header, static_cast<size_t>(w) * 2), 1) << w + 1;
  EXPECT_EQ(m.state().AccountList.size(), 28u);
  ExpectSound(m, "the household chart");

  // Now a chart can be put in place without starting over.
  books::InstallChart(m.s(), selection::ReadStartingChart(Choice("Empty Chart")), false);
  EXPECT_EQ(m.Index(), std::vector<int>{1});
  EXPECT_EQ(m.Outline().Count(), 4);
  ExpectSound(m, "the empty chart");
  books::InstallChart(m.s(), selection::ReadStartingChart(Choice("Small Business")), false);
  ExpectSound(m, "the small business chart");
}

}  // namespace
}  // namespace tw::test::chart
