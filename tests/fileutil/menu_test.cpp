// fileutil: the two menus, leaving for mainmenu, and the closing prompt.
#include <gtest/gtest.h>

#include "fileutil/frame.h"
#include "tests/fileutil/fixture.h"

namespace tw::fileutil::test {
namespace {

TEST(ResultHead, CutAtTheFirstDoubleBlankWithTwoBlanksAppended) {
  EXPECT_EQ(ResultHead("Payee/Payor Alphabetical Index  "), "Payee/Payor Alphabetical Index  ");
  EXPECT_EQ(ResultHead("Chart of Accounts Index         "), "Chart of Accounts Index  ");
  EXPECT_EQ(ResultHead("Net Worth, Net Income & Budget "), "Net Worth, Net Income & Budget  ");
  EXPECT_EQ(ResultHead("Account Alphabetical Index"), "Account Alphabetical Index  ");
}

TEST_F(FileUtilTest, MainMenuListsItsEntriesInTableOrder) {
  EXPECT_EQ(Start(""), platform::ScriptEnded::kExitStatus);
  EXPECT_TRUE(ScreenHas("Reconfigure Your System"));
  std::vector<std::pair<int, std::string>> found;
  for (const char* caption : {"Display File Sizes", "Change File Sizes", "Delete Last Year's Transactions",
                              "Test & Correct Files"}) {
    int row = 0;
    for (int r = 1; r <= 25; ++r)
      if (Row(r).find(caption) != std::string::npos) row = r;
    ASSERT_NE(row, 0) << caption;
    found.emplace_back(row, caption);
  }
  for (size_t i = 1; i < found.size(); ++i) EXPECT_LT(found[i - 1].first, found[i].first) << found[i].second;
}

TEST_F(FileUtilTest, TestMenuHasTheFourTests) {
  Start("D{Enter}");
  int last = 0;
  for (const char* caption : {"Net Worth, Net Income & Budget", "Payee/Payor Alphabetical Index",
                              "Account Alphabetical Index", "Chart of Accounts Index"}) {
    int row = 0;
    for (int r = 1; r <= 25; ++r)
      if (Row(r).find(caption) != std::string::npos) row = r;
    ASSERT_GT(row, last) << caption;
    last = row;
  }
  EXPECT_FALSE(ScreenHas("Display File Sizes"));
}

TEST_F(FileUtilTest, LastMenuLeavesThroughEntry30WithThePathItCameBy) {
  // Into the test menu and back, then out of the module.
  EXPECT_EQ(Start("D{Enter}{Esc}{Esc}"), kMenuReached);
  EXPECT_EQ(m.state().MenuPath, "CB");
}

TEST_F(FileUtilTest, MasterMenuKeyGoesToMainmenuWithAnEmptyPath) {
  EXPECT_EQ(Start("D{Enter}{F3}"), kMenuReached);
  EXPECT_EQ(m.state().MenuPath, "");
  EXPECT_EQ(m.state().StatusLineMode, 2);
}

TEST_F(FileUtilTest, ClosingPromptTakesLastMenuOrEnterAndClicksAtOtherKeys) {
  WriteAccounts(AccountBook{});
  WriteAccountIndex({});
  // The account index test on an empty index ends at once; then X, F1
  // (ignored) and Enter; Esc leaves the module from the test menu's parent.
  const size_t clicks = m.Clicks();
  EXPECT_EQ(Start("D{Enter}C{Enter}X{F1}{Enter}{Esc}{Esc}"), kMenuReached);
  EXPECT_GE(m.Clicks(), clicks + 2) << "the result click and the click at X";
}

}  // namespace
}  // namespace tw::fileutil::test
