// fileutil: the tests of the payee, account and chart-of-accounts indexes.
#include <gtest/gtest.h>

#include "framework/files/outline.h"
#include "tests/fileutil/fixture.h"

namespace tw::fileutil::test {
namespace {

constexpr const char* kPayeeKeys = "D{Enter}B{Enter}";
constexpr const char* kAccountKeys = "D{Enter}C{Enter}";
constexpr const char* kChartKeys = "D{Enter}D{Enter}";

files::PayeeRecord Payee(std::string_view name, std::string_view for_text, Int due = 0) {
  files::PayeeRecord p;
  p.name = std::string(name);
  p.name.resize(26, ' ');
  p.for_text = std::string(for_text);
  p.for_text.resize(13, ' ');
  p.flags = {1, false, due ? 5 : 0, false, false};
  p.due_date = due;
  return p;
}

// Payees 1 BAKER, 2 ADAMS, 3 CARTER (with a periodic transaction, so its
// entry carries the flag offset 1000), 4 ADAMS again with the same text.
class PayeeIndexTest : public FileUtilTest {
 protected:
  PayeeIndexTest() {
    WritePayees({{1, Payee("BAKER", "RENT")},
                 {2, Payee("ADAMS", "LAWN")},
                 {3, Payee("CARTER", "LOAN", 0x1021)},
                 {4, Payee("ADAMS", "LAWN")}},
                10);
  }
  std::string Index() const { return Read("IPA0.IDX"); }
};

TEST_F(PayeeIndexTest, AnIndexInOrderWithItsFlagsIsCorrectAndNotWritten) {
  WritePayeeIndex({2, 1, 1003});
  const auto before = Snapshot();
  Start(kPayeeKeys);
  EXPECT_EQ(TextAt(20, 10, 41), "Checking Payee/Payor Alphabetical Index  ");
  EXPECT_EQ(TextAt(20, 51, 10), "  3 of   3") << "the counter follows the 32-character caption";
  EXPECT_EQ(TextAt(22, 10, 58), "Payee/Payor Alphabetical Index   was tested and is correct");
  EXPECT_EQ(m.Beeps(), 0u);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(PayeeIndexTest, FlagsFollowTheDueDate) {
  struct Case {
    std::vector<int> index, expected;
  } cases[] = {
      {{2, 1, 3}, {2, 1, 1003}},        // CARTER's offset missing
      {{2, 1001, 1003}, {2, 1, 1003}},  // BAKER has no periodic transaction
  };
  for (const Case& c : cases) {
    WritePayeeIndex(c.index);
    Start(kPayeeKeys);
    EXPECT_EQ(TextAt(22, 10, 62), "Payee/Payor Alphabetical Index   was tested and was corrected!");
    EXPECT_EQ(Index(), IndexFile(c.expected));
  }
}

TEST_F(PayeeIndexTest, OutOfOrderEntriesAreMovedBackOnePassToTheirPlace) {
  struct Case {
    std::vector<int> index, expected;
  } cases[] = {
      {{1, 2, 1003}, {2, 1, 1003}},  // B, A, C: A moves before B
      {{1003, 1, 2}, {2, 1, 1003}},  // C, B, A
      {{1, 1003, 2}, {2, 1, 1003}},  // B, C, A: A moves back past both
  };
  for (const Case& c : cases) {
    WritePayeeIndex(c.index);
    Start(kPayeeKeys);
    EXPECT_EQ(TextAt(22, 10, 62), "Payee/Payor Alphabetical Index   was tested and was corrected!");
    EXPECT_EQ(Index(), IndexFile(c.expected));
    EXPECT_GE(m.Beeps(), 1u);
  }
}

TEST_F(PayeeIndexTest, APayeeListedTwiceWithTheSameKeyIsReportedAndLeft) {
  WritePayeeIndex({2, 4, 1, 1003});
  const std::string before = Index();
  Start(kPayeeKeys);
  EXPECT_EQ(TextAt(21, 3, 70), "ERROR: ADAMS" + std::string(21, ' ') + "/LAWN" + std::string(9, ' ') +
                                   " exist twice! ( 4 & 2 )");
  EXPECT_EQ(TextAt(22, 10, 58), "Payee/Payor Alphabetical Index   was tested and is correct");
  EXPECT_EQ(Index(), before);
}

TEST_F(PayeeIndexTest, LastMenuDuringTheWalkDropsTheCorrections) {
  WritePayeeIndex({1, 2, 3});
  const std::string before = Index();
  Start(std::string(kPayeeKeys) + "{Busy}{Esc}");
  EXPECT_EQ(Index(), before);
  EXPECT_FALSE(ScreenHas("was tested"));
}

// Accounts 2 BANK B, 3 BANK A, 4 BANK C (names in index order B, A, C).
class AccountIndexTest : public FileUtilTest {
 protected:
  AccountIndexTest() {
    AccountBook b;
    b.net_income = Account(kNetIncomeNumber, "NET INCOME");
    b.net_worth = Account(kNetWorthNumber, "NET WORTH");
    b.accounts = {{1, Account(19000, "OWNERS EQUITY")}, {2, Account(101, "BANK B")}, {3, Account(102, "BANK A")},
                  {4, Account(103, "BANK C")}, {5, Account(104, "BANK A")}};
    WriteAccounts(b);
  }
};

TEST_F(AccountIndexTest, NamesOutOfOrderAreSortedAndWritten) {
  WriteAccountIndex({2, 3, 4, 1});  // B, A, C, OWNERS EQUITY
  Start(kAccountKeys);
  EXPECT_EQ(TextAt(22, 10, 58), "Account Alphabetical Index   was tested and was corrected!");
  EXPECT_EQ(Read("IAC0.IDX"), IndexFile({3, 2, 4, 1}));
  // In order now: the next run is correct and writes nothing.
  const auto before = Snapshot();
  Start(kAccountKeys);
  EXPECT_EQ(TextAt(22, 10, 54), "Account Alphabetical Index   was tested and is correct");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(AccountIndexTest, TwoAccountsOfOneNameAreSwappedOnEveryRun) {
  WriteAccountIndex({3, 5, 2});
  Start(kAccountKeys);
  EXPECT_EQ(TextAt(22, 10, 58), "Account Alphabetical Index   was tested and was corrected!");
  EXPECT_EQ(Read("IAC0.IDX"), IndexFile({5, 3, 2}));
  Start(kAccountKeys);
  EXPECT_EQ(TextAt(22, 10, 58), "Account Alphabetical Index   was tested and was corrected!");
  EXPECT_EQ(Read("IAC0.IDX"), IndexFile({3, 5, 2}));
}

// The chart: assets 0, group 100, category 101 with its account line;
// liabilities 10000, category 10101 (tax 0) with VISA; income 20000,
// category 20101 (tax 1) whose account line is missing; expenses 30000,
// category 30101 (tax 5) with its line.
class ChartIndexTest : public FileUtilTest {
 protected:
  ChartIndexTest() {
    AccountBook b;
    b.net_income = Account(kNetIncomeNumber, "NET INCOME");
    b.net_worth = Account(kNetWorthNumber, "NET WORTH");
    b.accounts = {{1, Account(19000, "OWNERS EQUITY")}, {2, Account(101, "CHECKING")}, {3, Account(10101, "VISA")},
                  {4, Account(20101, "SALARY")},         {5, Account(30101, "GROCERIES")},
                  {6, Account(30201, "TRAVEL")},         {7, Account(20000, "ODD INCOME")}};
    WriteAccounts(b);
  }
  static files::Outline Chart(bool with_salary) {
    files::Outline o;
    const auto line = [&](int number, int ref, int level, int tax = 0) { o.Append({number, ref, level, tax}); };
    line(0, 1, 1);
    line(100, 2, 2);
    line(101, 3, 3);
    line(101, 2, 4);
    line(10000, 4, 1);
    line(10101, 5, 3);
    line(10101, 3, 4);
    line(20000, 6, 1);
    line(20101, 7, 3, 1);
    if (with_salary) line(20101, 4, 4, 1);
    line(30000, 8, 1);
    line(30101, 9, 3, 5);
    line(30101, 5, 4, 5);
    return o;
  }
};

TEST_F(ChartIndexTest, AMissingAccountGoesAfterItsCategoryLineWithItsTaxCode) {
  WriteOutline(Chart(false));
  WriteAccountIndex({2, 5, 1, 4, 3});  // CHECKING, GROCERIES, equity, SALARY, VISA
  Start(kChartKeys);
  EXPECT_EQ(TextAt(22, 10, 55), "Chart of Accounts Index   was tested and was corrected!");
  // Header: 13 lines now; the SALARY line after its category: number 20101
  // (85 4E), reference 4, byte 3 = tax 1 x 2 + 1.
  const std::string igr = Read("IGR0.IDX");
  EXPECT_EQ(igr.substr(0, 2), Word(13));
  EXPECT_EQ(igr.substr(4 * 10, 4), std::string("\x85\x4E\x04\x03", 4));
  EXPECT_EQ(igr, files::EncodeOutline(Chart(true)));
}

TEST_F(ChartIndexTest, ACompleteChartIsCorrectAndNotWritten) {
  WriteOutline(Chart(true));
  WriteAccountIndex({2, 5, 1, 4, 3});
  const auto before = Snapshot();
  Start(kChartKeys);
  EXPECT_EQ(TextAt(22, 10, 51), "Chart of Accounts Index   was tested and is correct");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ChartIndexTest, AnAccountWithoutCategoryFollowsThePreviousInsertion) {
  // SALARY (missing, its category at line 9) then TRAVEL 30201, which has
  // no category line: it goes right after SALARY's new line.
  WriteOutline(Chart(false));
  WriteAccountIndex({4, 6});
  Start(kChartKeys);
  files::Outline expected = Chart(true);
  const auto at = static_cast<std::ptrdiff_t>(11);
  expected.reference.insert(expected.reference.begin() + at, 6);
  expected.number.insert(expected.number.begin() + at, 30201);
  expected.code.insert(expected.code.begin() + at, static_cast<Int>(4 * 256 + 1));
  expected.number[0] = 14;
  EXPECT_EQ(Read("IGR0.IDX"), files::EncodeOutline(expected));
}

TEST_F(ChartIndexTest, AFirstAccountWithoutCategoryNeverOverwritesTheHeader) {
  WriteOutline(Chart(true));
  WriteAccountIndex({6});
  Start(kChartKeys);
  const std::string igr = Read("IGR0.IDX");
  EXPECT_EQ(igr.substr(0, 2), Word(14));
  // Line 1 is TRAVEL (30201 = 0x75F9), tax 0, account flag; line 2 the
  // assets class as before.
  EXPECT_EQ(igr.substr(4, 4), std::string("\xF9\x75\x06\x01", 4));
  EXPECT_EQ(igr.substr(8, 4), files::EncodeOutlineLine({0, 1, 1, 0}));
}

TEST_F(ChartIndexTest, AnAccountNumberedAsAClassIsReportedAndSkipped) {
  WriteOutline(Chart(true));
  WriteAccountIndex({7, 2});
  const auto before = Snapshot();
  Start(kChartKeys);
  EXPECT_NE(Row(21).find("ERROR: ODD INCOME (20000)"), std::string::npos) << Row(21);
  EXPECT_EQ(TextAt(22, 10, 51), "Chart of Accounts Index   was tested and is correct");
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace tw::fileutil::test
