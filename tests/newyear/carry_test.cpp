// newyear: the preparation over the hand-made books, through whole runs of
// the module. Every expected record is worked out here from last year's.
#include "framework/files/encoding.h"
#include "tests/newyear/fixture.h"

namespace tw::newyear::test {
namespace {

// New year, copy made, January, 1988, keep the uncleared transactions,
// last year's budget, ready; Enter at the closing prompt.
constexpr const char* kNewYearKeep = "YYYYY1Y{Enter}";

std::array<double, 13> All(double v) {
  std::array<double, 13> a{};
  a.fill(v);
  return a;
}

class CarryTest : public NewYearTest {
 protected:
  void ExpectAccount(long record, const files::AccountRecord& expected, const char* what) {
    EXPECT_EQ(Record("ACT0.DAT", files::kAccountLength, record), files::EncodeAccount(expected, record)) << what;
  }
  files::TransactionRecord Transaction(long r) {
    return files::DecodeTransaction(Record("TRN0.DAT", files::kTransactionLength, r));
  }
  files::BatchRecord Batch(int b) {
    return files::DecodeBatch(Record("BAT0.IDX", files::kBatchLength, b + files::kBatchHeaderRecords));
  }
  files::BatchHeader Header() { return files::DecodeBatchHeader(Read("BAT0.IDX").substr(0, files::kBatchHeaderLength)); }
  files::UserRecord User() {
    const std::string usr = Read("USR0.DAT");
    return files::DecodeUserRecord(usr.substr(0, files::kUserLength));
  }
};

TEST_F(CarryTest, ANewYearCarriesTheBalancesMarksEverythingAndKeepsTheUnclearedTransactions) {
  const Book last = LastYear();
  Write(last);
  const std::string act_before = Read("ACT0.DAT"), trn_before = Read("TRN0.DAT"), bat_before = Read("BAT0.IDX");
  ASSERT_EQ(Start(kNewYearKeep), kMenuReached) << m.ScreenDump();

  // Net income: the budget stays, amount 0 = 5000.00 before + 1200.00 last
  // year, the months 0; the number marked.
  files::AccountRecord ni = last.net_income;
  ni.number = -kNetIncomeNumber;
  ni.balance = All(0);
  ni.balance[0] = 620000;
  ExpectAccount(1, ni, "net income");
  files::AccountRecord nw = last.net_worth;
  nw.number = -kNetWorthNumber;
  nw.balance = All(450000);  // 3000.00 + 12 x 125.00
  ExpectAccount(2, nw, "net worth");

  files::AccountRecord equity = last.accounts.at(1);
  equity.number = -15000;
  equity.balance = All(-300000);
  ExpectAccount(3, equity, "equity");
  files::AccountRecord checking = last.accounts.at(2);
  checking.number = -1000;
  checking.balance = All(150000);  // the year's end in all thirteen; the detail stays
  ExpectAccount(4, checking, "asset");
  files::AccountRecord groceries = last.accounts.at(3);
  groceries.number = -30000;
  groceries.balance = All(0);
  groceries.balance[0] = 7777;  // not the account's own: its bytes stay
  ExpectAccount(5, groceries, "expense");
  files::AccountRecord salary = last.accounts.at(4);
  salary.number = -20000;
  salary.balance = All(0);
  ExpectAccount(6, salary, "income");
  files::AccountRecord ira = last.accounts.at(5);
  ira.number = -2000;
  ira.balance = All(800000);
  ira.detail.amount2 = 0;  // the yearly contribution starts again
  ExpectAccount(7, ira, "IRA");
  files::AccountRecord loan = last.accounts.at(6);  // already marked: stays marked
  loan.balance = All(-250000);
  ExpectAccount(8, loan, "liability");
  // Not listed, and the empty slots: as they were.
  EXPECT_EQ(Read("ACT0.DAT").substr(9 * 128), act_before.substr(9 * 128));

  // Payees 1 and 3 (listed with the periodic mark) get the mark; 2 had it;
  // 4 is not listed. The automatic-entry area stays.
  auto payee = [&](int n) { return files::DecodePayee(Record("PAY0.DAT", files::kPayeeLength, n + 1)); };
  files::PayeeRecord grocer = last.payees.at(1), landlord = last.payees.at(3);
  grocer.flags.new_year = landlord.flags.new_year = true;
  EXPECT_EQ(payee(1), grocer);
  EXPECT_EQ(payee(2), last.payees.at(2));
  EXPECT_EQ(payee(3), landlord);
  EXPECT_EQ(Record("PAY0.DAT", files::kPayeeLength, 4), files::EncodePayee(landlord));
  EXPECT_EQ(payee(4), last.payees.at(4));

  // Kept: transaction 3 (outstanding) and 5 (status 6, its link cleared),
  // both of batch 2, which becomes batch 1 with month 0 and counts 2. Batch
  // 1 (cleared and void), 3 (second count 0) and 4 (status 3) are dropped.
  files::TransactionRecord t3 = last.transactions[2], t5 = last.transactions[4];
  t5.link = 0;
  EXPECT_EQ(Transaction(1), t3);
  EXPECT_EQ(Transaction(2), t5);
  EXPECT_EQ(Read("TRN0.DAT").substr(2 * 14), trn_before.substr(2 * 14)) << "records beyond the kept ones stay";
  EXPECT_EQ(Batch(1), (files::BatchRecord{0, 2, 2, 2}));
  EXPECT_EQ(Read("BAT0.IDX").substr(9 * 4), bat_before.substr(9 * 4));

  const files::BatchHeader h = Header();
  const std::array<Int, 16> words = {3, 1, 1, 2, 3, 1, 1, 2, 20, 20, 10, 10, 6, 10, 1, 2};
  EXPECT_EQ(h.words, words);

  // The year: January 1988, a leap year; the active month 1; every other
  // byte of the record as it was.
  files::UserRecord user = last.user;
  user.month_names = "JanFebMarAprMayJunJulAugSepOctNovDec1988";
  user.days[1] = 29;
  user.active_month = 1;
  user.expert_mode = m.state().ExpertMode;
  user.cursor_control = m.state().CursorControl;
  const auto [rec1, rec2] = files::EncodeUserRecord(user);
  EXPECT_EQ(Read("USR0.DAT"), rec1 + rec2);
  EXPECT_EQ(m.state().MonthNames, user.month_names);
  EXPECT_EQ(m.state().DaysInMonth[1], 29);
  EXPECT_EQ(m.state().ActiveMonth, 1);
  EXPECT_EQ(m.state().BatchHeader[1], 3);
  EXPECT_EQ(m.state().BatchHeader[8], 2);
}

TEST_F(CarryTest, TheBudgetAnswers) {
  struct Case {
    char answer;
    std::array<double, 13> net_income, groceries, salary;
  };
  const Book last = LastYear();
  auto months = [](double per_month) {
    std::array<double, 13> a{};
    for (int m = 1; m <= 12; ++m) a[static_cast<size_t>(m)] = per_month * m;
    return a;
  };
  const Case cases[] = {
      {'1', months(9000), months(2000), months(-4000)},    // last year's budget
      {'2', months(10000), months(1000), months(-5000)},   // last year's cumulative actuals
      {'3', All(0), All(0), All(0)},                       // zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Write(last);
    ASSERT_EQ(Start(std::string("YYYYN") + c.answer + "Y{Enter}"), kMenuReached) << m.ScreenDump();
    const std::string act = Read("ACT0.DAT");
    const files::AccountRecord ni = files::DecodeAccount(act.substr(0, 128), 1);
    const files::AccountRecord groceries = files::DecodeAccount(act.substr(4 * 128, 128), 5);
    const files::AccountRecord salary = files::DecodeAccount(act.substr(5 * 128, 128), 6);
    for (int m = 1; m <= 12; ++m) {
      const auto i = static_cast<size_t>(m);
      EXPECT_EQ(ni.budget[i], c.net_income[i]) << m;
      EXPECT_EQ(groceries.budget[i], c.groceries[i]) << m;
      EXPECT_EQ(salary.budget[i], c.salary[i]) << m;
      EXPECT_EQ(groceries.balance[i], 0) << "the actuals are cleared after the copy";
    }
    // Not keeping: nothing of last year's transactions is left.
    const std::array<Int, 16> words = {1, 1, 1, 1, 1, 1, 1, 1, 20, 20, 10, 10, 6, 10, 0, 0};
    EXPECT_EQ(Header().words, words);
  }
}

TEST_F(CarryTest, StartingTheYearOver) {
  struct Case {
    char answer;
    double checking, ira, net_income;
  };
  const Case cases[] = {
      {'1', 100000, 600000, 500000},  // the same starting balances as before
      {'2', 0, 0, 0},                 // zero
  };
  const Book last = LastYear();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Write(last);
    const std::string trn_before = Read("TRN0.DAT");
    // Not a new year; start over; copy made; January; 1987; the balances; last
    // year's budget; ready.
    ASSERT_EQ(Start(std::string("NYYYY") + c.answer + "1Y{Enter}"), kMenuReached) << m.ScreenDump();
    const std::string act = Read("ACT0.DAT");
    const files::AccountRecord ni = files::DecodeAccount(act.substr(0, 128), 1);
    const files::AccountRecord checking = files::DecodeAccount(act.substr(3 * 128, 128), 4);
    const files::AccountRecord ira = files::DecodeAccount(act.substr(6 * 128, 128), 7);
    EXPECT_EQ(checking.balance, All(c.checking));
    EXPECT_EQ(ira.balance, All(c.ira));
    std::array<double, 13> expected_ni = All(0);
    expected_ni[0] = c.net_income;
    EXPECT_EQ(ni.balance, expected_ni);
    EXPECT_EQ(checking.number, -1000);
    // Start over keeps no transactions and says so.
    EXPECT_TRUE(ScreenHas("Not cleared transactions were not saved!"));
    EXPECT_EQ(Row(16).substr(27, 40), "Not cleared transactions were not saved!");
    EXPECT_EQ(Read("TRN0.DAT"), trn_before);
    EXPECT_EQ(Header().Word(5), 1);
    EXPECT_EQ(Header().Word(8), 1);
    // The same year again: 1987, February 28 days.
    EXPECT_EQ(User().month_names, "JanFebMarAprMayJunJulAugSepOctNovDec1987");
    EXPECT_EQ(User().days[1], 28);
    EXPECT_TRUE(ScreenHas("Your diskette is now ready to use for 1987"));
  }
}

TEST_F(CarryTest, AYearStartingInMarchTestsTheFollowingFebruary) {
  Write(LastYear());
  // New year, copy; not January: March, then yes; not 1988: 87, then yes;
  // do not keep; last year's budget; ready.
  ASSERT_EQ(Start("YYNMar{Enter}YN87{Enter}YN1Y{Enter}"), kMenuReached) << m.ScreenDump();
  const files::UserRecord user = User();
  EXPECT_EQ(user.month_names, "MarAprMayJunJulAugSepOctNovDecJanFeb1987");
  // Lengths follow their months; February, the twelfth month, falls in 1988.
  const std::array<int, 12> days = {31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 31, 29};
  EXPECT_EQ(user.days, days);
  EXPECT_EQ(user.active_month, 1);
  EXPECT_TRUE(ScreenHas("Your diskette is now ready to use for 1987"));
}

TEST_F(CarryTest, TheSameFirstMonthKeepsTheOrderButFebruaryFollowsTheNewYear) {
  struct Case {
    std::string tax_digits;
    std::string names;
    int february;
  };
  const Case cases[] = {
      {"88", "JanFebMarAprMayJunJulAugSepOctNovDec1988", 29},
      {"00", "JanFebMarAprMayJunJulAugSepOctNovDec1900", 28},  // a century: not a leap year
      {"89", "JanFebMarAprMayJunJulAugSepOctNovDec1989", 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tax_digits);
    Book last = LastYear();
    last.user.days[1] = 29;  // last year's February, wrong for the new one where it is 28
    m.state().DaysInMonth[1] = 29;
    Write(last);
    ASSERT_EQ(Start("YYYN" + c.tax_digits + "{Enter}YN1Y{Enter}"), kMenuReached) << m.ScreenDump();
    EXPECT_EQ(User().month_names, c.names);
    std::array<int, 12> days = k1987Days;
    days[1] = c.february;
    EXPECT_EQ(User().days, days);
    m.state().MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1987";
  }
}

TEST_F(CarryTest, KeepingAgainWhatLastYearKept) {
  Book last = LastYear();
  // Batch 1 was kept the year before (month 0): transaction 1 is still
  // outstanding, 2 has been cleared. Batch 2 is last year's own.
  auto trn = [&](int day, int status) {
    files::TransactionRecord t = last.transactions[0];
    t.date = files::PackDate(1987, 4, day);
    t.status_payee = files::JoinStatusPayee(status, 2);
    return t;
  };
  last.transactions = {trn(1, 4), trn(2, 2), trn(3, 2), trn(4, 5)};
  last.batches = {{0, 2, 2, 2}, {1, 2, 2, 2}};
  last.header.SetWord(1, 3);
  last.header.SetWord(4, 2);
  last.header.SetWord(5, 5);
  last.header.SetWord(8, 3);
  last.header.SetWord(15, 1);
  last.header.SetWord(16, 2);
  Write(last);
  ASSERT_EQ(Start(kNewYearKeep), kMenuReached) << m.ScreenDump();
  EXPECT_EQ(Transaction(1), last.transactions[0]);
  EXPECT_EQ(Transaction(2), last.transactions[3]);
  EXPECT_EQ(Batch(1), (files::BatchRecord{0, 2, 1, 1}));
  EXPECT_EQ(Batch(2), (files::BatchRecord{0, 2, 1, 1}));
  const std::array<Int, 16> words = {3, 1, 1, 3, 3, 1, 1, 3, 20, 20, 10, 10, 6, 10, 2, 2};
  EXPECT_EQ(Header().words, words);
}

TEST_F(CarryTest, AnAccountListedTwiceOrBeyondTheFileIsTakenOnceOrNotAtAll) {
  Book last = LastYear();
  last.account_index = {2, 3, 3, 99, 1, 4, 5, 6};
  Write(last);
  const std::string act_before = Read("ACT0.DAT");
  // Last year's actuals into the budget: taken twice, the budget would be
  // the cleared actuals, 0.
  ASSERT_EQ(Start("YYYYN2Y{Enter}"), kMenuReached) << m.ScreenDump();
  const files::AccountRecord groceries = files::DecodeAccount(Record("ACT0.DAT", 128, 5), 5);
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(groceries.budget[static_cast<size_t>(m)], 1000.0 * m) << m;
  EXPECT_EQ(Read("ACT0.DAT").size(), act_before.size());
}

TEST_F(CarryTest, ALargeNetIncomeIsCarriedWithItsOverflowMultiplier) {
  Book last = LastYear();
  // 100 units before and 10 units plus 5.00 last year: 110 units and 5.00,
  // beyond the four bytes, within the multiplier.
  last.net_income.balance = All(0);
  last.net_income.balance[0] = 100 * files::kOverflowUnit;
  for (int m = 1; m <= 12; ++m) last.net_income.balance[static_cast<size_t>(m)] = 10 * files::kOverflowUnit + 500;
  Write(last);
  ASSERT_EQ(Start(kNewYearKeep), kMenuReached) << m.ScreenDump();
  const std::string rec = Record("ACT0.DAT", files::kAccountLength, 1);
  EXPECT_EQ(rec[2], '/') << "the record carries multipliers";
  EXPECT_EQ(files::GetByte(rec, files::MultiplierOffset(files::Area::kB, 0)), 110);
  EXPECT_EQ(files::GetAmount(rec, files::AccountAmountOffset(files::Area::kB, 0)), 500);
  const files::AccountRecord ni = files::DecodeAccount(rec, 1);
  std::array<double, 13> expected = All(0);
  expected[0] = 110 * files::kOverflowUnit + 500;
  EXPECT_EQ(ni.balance, expected);
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(files::GetByte(rec, files::MultiplierOffset(files::Area::kB, m)), 0) << m;
}

TEST_F(CarryTest, ATotalBeyondItsOverflowMultiplierChangesNothing) {
  Book last = LastYear();
  // 120 and 10 units of the multipliers fit; their sum, 130, does not.
  last.net_income.balance = All(0);
  last.net_income.balance[0] = 120 * files::kOverflowUnit;
  last.net_income.balance[12] = 10 * files::kOverflowUnit;
  Write(last);
  const auto before = Snapshot();
  EXPECT_EQ(Start("YYYYY1Y"), platform::ScriptEnded::kExitStatus);
  EXPECT_TRUE(ScreenHas("A total is too large to carry into the new year: nothing was changed.")) << m.ScreenDump();
  EXPECT_FALSE(ScreenHas("Your diskette is now ready"));
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace tw::newyear::test
