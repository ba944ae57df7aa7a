// fileutil: "Net Worth, Net Income & Budget" over small books whose figures
// are worked out here.
#include <gtest/gtest.h>

#include "framework/files/encoding.h"
#include "framework/report/format.h"
#include "tests/fileutil/fixture.h"

namespace tw::fileutil::test {
namespace {

constexpr const char* kNetWorthKeys = "D{Enter}A{Enter}";
constexpr const char* kCorrect = "Net Worth, Net Income & Budget   were tested and are correct.";
constexpr const char* kCorrected = "Net Worth, Net Income & Budget   were tested and were corrected!(*)";

// The books (stored amounts, debit positive):
//   index 1  19000 OWNERS EQUITY   -1000.00 every month (read as 1000.00)
//   index 2    101 CHECKING         5000.00 at the start, +100.00 a month
//   index 3  10100 VISA             -200.00 every month
//   index 4  20100 SALARY          -3000.00 a month cumulated, budget -2500.00 a month
//   index 5  30100 GROCERIES         400.00 a month cumulated, budget 500.00 a month
// So the accounts add up to: net worth 4800.00 + 100.00 j (CHECKING and
// VISA), net income 2600.00 a month, budgeted net income 2000.00 a month.
// The net-worth record read with its sign (19999 is a liability number)
// plus the equity account gives the net worth: it holds -(3800.00 + 100 j).

AccountBook BalancedBook() {
  AccountBook b;
  b.net_income = Account(kNetIncomeNumber, "NET INCOME");
  b.net_worth = Account(kNetWorthNumber, "NET WORTH");
  b.net_income.balance[0] = 777700;  // prior years: never checked
  auto equity = Account(19000, "OWNERS EQUITY");
  auto checking = Account(101, "CHECKING");
  auto visa = Account(10100, "VISA");
  auto salary = Account(20100, "SALARY");
  auto groceries = Account(30100, "GROCERIES");
  for (size_t j = 0; j <= 12; ++j) {
    equity.balance[j] = -100000;
    checking.balance[j] = 500000 + 10000.0 * static_cast<double>(j);
    visa.balance[j] = -20000;
    b.net_worth.balance[j] = -(380000 + 10000.0 * static_cast<double>(j));
    if (j == 0) continue;
    const double m = static_cast<double>(j);
    salary.balance[j] = -300000 * m;
    salary.budget[j] = -250000 * m;
    groceries.balance[j] = 40000 * m;
    groceries.budget[j] = 50000 * m;
    b.net_income.balance[j] = 260000 * m;
    b.net_income.budget[j] = 200000 * m;
  }
  b.accounts = {{1, equity}, {2, checking}, {3, visa}, {4, salary}, {5, groceries}};
  return b;
}

class NetWorthTest : public FileUtilTest {
 protected:
  void Books(const AccountBook& b, const std::vector<int>& index = {5, 3, 1, 4, 2}) {
    WriteAccounts(b);
    WriteAccountIndex(index);
  }
  std::string Act(long record) const { return Record("ACT0.DAT", files::kAccountLength, record); }
  static std::string Money(double cents) { return report::Money(cents, 9); }
};

TEST_F(NetWorthTest, BooksThatBalanceShowNoMarkAndWriteNothing) {
  Books(BalancedBook());
  const auto before = Snapshot();
  EXPECT_EQ(Start(kNetWorthKeys), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(TextAt(22, 10, 61), kCorrect);
  EXPECT_EQ(m.Beeps(), 0u);
  EXPECT_GE(m.Clicks(), 1u);
  // Headings, months and the computed figures at their places.
  EXPECT_EQ(TextAt(7, 23, 9), "Net Worth");
  EXPECT_EQ(TextAt(7, 42, 10), "Net Income");
  EXPECT_EQ(TextAt(6, 63, 8), "Budgeted");
  EXPECT_EQ(TextAt(7, 62, 10), "Net Income");
  EXPECT_EQ(TextAt(8, 4, 16), "Starting Balance");
  EXPECT_EQ(TextAt(9, 15, 3), "Jan");
  EXPECT_EQ(TextAt(20, 15, 3), "Dec");
  EXPECT_EQ(TextAt(8, 20, 12), "     4800.00");
  EXPECT_EQ(TextAt(20, 20, 12), "     6000.00");
  for (int row = 9; row <= 20; ++row) {
    EXPECT_EQ(TextAt(row, 40, 12), "     2600.00") << row;
    EXPECT_EQ(TextAt(row, 60, 12), "     2000.00") << row;
  }
  for (int row = 8; row <= 20; ++row)
    for (int col : {32, 52, 72}) EXPECT_EQ(TextAt(row, col, 1), " ") << row << "," << col;
  // The checking line made way for the figures; the counter stood at
  // column 19 + 31.
  EXPECT_EQ(Row(21).find("Checking"), std::string::npos);
}

TEST_F(NetWorthTest, IncomeChangedInMarchIsMarkedAndTheNetIncomeRecordRewritten) {
  AccountBook b = BalancedBook();
  // 500.00 more salary posted in March: cumulative March..December.
  for (size_t m = 3; m <= 12; ++m) b.accounts[4].balance[m] -= 50000;
  Books(b);
  const auto before = Snapshot();
  Start(kNetWorthKeys);
  EXPECT_EQ(TextAt(22, 10, 67), kCorrected);
  EXPECT_GE(m.Beeps(), 1u);
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(TextAt(8 + m, 52, 1), m >= 3 ? "*" : " ") << m;
    EXPECT_EQ(TextAt(8 + m, 72, 1), " ") << m;
  }
  for (int j = 0; j <= 12; ++j) EXPECT_EQ(TextAt(8 + j, 32, 1), " ") << j;
  // Monthly computed net income: March carries the 500.00.
  EXPECT_EQ(TextAt(10, 40, 12), Money(260000));
  EXPECT_EQ(TextAt(11, 40, 12), Money(310000));
  EXPECT_EQ(TextAt(12, 40, 12), Money(260000));

  // Record 1 now holds 2600.00 m + 500.00 from March; prior years' net
  // income and the budget stay. Nothing else changed.
  files::AccountRecord expected = b.net_income;
  for (size_t m = 3; m <= 12; ++m) expected.balance[m] = 260000 * static_cast<double>(m) + 50000;
  EXPECT_EQ(Act(1), files::EncodeAccount(expected, 1));
  EXPECT_EQ(files::GetAmount(Act(1), 76 + 4 * 3), 830000);   // March: 7800.00 + 500.00
  EXPECT_EQ(files::GetAmount(Act(1), 76), 777700);           // prior years untouched
  const std::string after = Read("ACT0.DAT");
  const std::string old = before.at("ACT0.DAT");
  EXPECT_EQ(after.substr(128), old.substr(128)) << "only record 1 changed";
  auto rest_before = before, rest_after = Snapshot();
  rest_before.erase("ACT0.DAT");
  rest_after.erase("ACT0.DAT");
  rest_after.erase(std::string(platform::kRedoLogName));  // the live run's, not the books'
  EXPECT_EQ(rest_after, rest_before);

  // A second run finds the books correct.
  Start(kNetWorthKeys);
  EXPECT_EQ(TextAt(22, 10, 61), kCorrect);
}

TEST_F(NetWorthTest, ANetWorthDifferenceIsRepairedInTheNetWorthRecordOnly) {
  AccountBook b = BalancedBook();
  b.net_worth.balance[5] += 12345;  // May's figure off by 123.45
  Books(b);
  const std::string old = Read("ACT0.DAT");
  Start(kNetWorthKeys);
  EXPECT_EQ(TextAt(22, 10, 67), kCorrected);
  for (int j = 0; j <= 12; ++j) EXPECT_EQ(TextAt(8 + j, 32, 1), j == 5 ? "*" : " ") << j;
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(TextAt(8 + m, 52, 1) + TextAt(8 + m, 72, 1), "  ") << m;
  // Record 2 as the balanced books have it; the equity account untouched.
  EXPECT_EQ(Act(2), files::EncodeAccount(BalancedBook().net_worth, 2));
  EXPECT_EQ(files::GetAmount(Act(2), 76 + 4 * 5), -(380000 + 50000));
  const std::string now = Read("ACT0.DAT");
  EXPECT_EQ(now.substr(0, 128), old.substr(0, 128));
  EXPECT_EQ(now.substr(256), old.substr(256)) << "the equity account and the accounts stay";
}

TEST_F(NetWorthTest, FiguresBeyondTheAmountRangeAreWrittenWithMultipliers) {
  AccountBook b = BalancedBook();
  // Two more income accounts of 15,000,000.00 each in December: net income
  // through December 31,200.00 + 30,000,000.00 = 3,003,120,000 cents,
  // beyond 2,100,000,999: multiplier 1 and 903,119,001 cents stored.
  auto fees = Account(20200, "FEES");
  auto royalties = Account(20300, "ROYALTIES");
  fees.balance[12] = -1500000000;
  royalties.balance[12] = -1500000000;
  b.accounts[6] = fees;
  b.accounts[7] = royalties;
  Books(b, {5, 6, 3, 1, 7, 4, 2});
  Start(kNetWorthKeys);
  EXPECT_EQ(TextAt(22, 10, 67), kCorrected);
  EXPECT_EQ(TextAt(20, 52, 1), "*");
  EXPECT_EQ(TextAt(19, 52, 1), " ");
  const std::string rec = Act(1);
  // The name becomes "/" and 25 zero bytes, of which the multiplier of
  // area B amount 12 (record offset 3 + 12) is 1.
  std::string name = "/" + std::string(25, '\0');
  name[13] = '\x01';
  EXPECT_EQ(rec.substr(2, 26), name);
  // 903,119,001 = 0x35D48099, stored high word first, each word
  // little-endian: D4 35 99 80.
  EXPECT_EQ(rec.substr(76 + 48, 4), std::string("\xD4\x35\x99\x80", 4));
  // The other figures carry no multiplier.
  for (int j = 0; j <= 11; ++j) EXPECT_EQ(rec[static_cast<size_t>(3 + j)], '\0') << j;
  // Compared on the full value, the next run finds nothing to correct.
  Start(kNetWorthKeys);
  EXPECT_EQ(TextAt(22, 10, 61), kCorrect);
}

TEST_F(NetWorthTest, AnEmptyAccountIndexCorrectsEveryFigureThatIsNotZero) {
  Books(BalancedBook(), {});
  Start(kNetWorthKeys);
  EXPECT_EQ(TextAt(22, 10, 67), kCorrected);
  for (int j = 0; j <= 12; ++j) EXPECT_EQ(TextAt(8 + j, 20, 12), Money(0)) << j;
  const std::string ni = Act(1), nw = Act(2);
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(files::GetAmount(ni, 76 + 4 * static_cast<size_t>(m)), 0) << m;
    EXPECT_EQ(files::GetAmount(ni, 28 + 4 * static_cast<size_t>(m - 1)), 0) << m;
  }
  EXPECT_EQ(files::GetAmount(ni, 76), 777700) << "prior years' net income is not checked";
  // Net worth 0 = record (read negated) + equity 1000.00: stored +1000.00.
  for (int j = 0; j <= 12; ++j) EXPECT_EQ(files::GetAmount(nw, 76 + 4 * static_cast<size_t>(j)), 100000) << j;
}

TEST_F(NetWorthTest, LastMenuDuringTheWalkWritesNothing) {
  AccountBook b = BalancedBook();
  b.net_worth.balance[0] = 0;
  Books(b);
  const auto before = Snapshot();
  EXPECT_EQ(Start(std::string(kNetWorthKeys) + "{Busy}{Esc}"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_TRUE(ScreenHas("Payee/Payor Alphabetical Index")) << "back in the test menu";
}

}  // namespace
}  // namespace tw::fileutil::test
