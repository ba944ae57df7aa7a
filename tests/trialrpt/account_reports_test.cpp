// trialrpt: transactions by account and the set reports over the fixture book.
#include <gtest/gtest.h>

#include "framework/report/output.h"
#include "tests/trialrpt/books_fixture.h"
#include "trialrpt/account_reports.h"
#include "framework/books/walk.h"
#include "trialrpt/headings.h"

namespace tw::test {
namespace {

// Runs the account listing and the set reports over the fixture book, sends each to a disk file
// and checks the resulting lines by column. ByAccount and SetReport do the shared work: they load
// the books, gather entries or accounts, build the headings and print through ToDisk. The last
// tests compare the entry lists directly, without printing. The constants are the indexes of the
// fixture's accounts in the book.
constexpr int kChecking = 2, kSavings = 3, kVisa = 4, kUtilities = 7, kFood = 8;

// The books are loaded on each call, after the report is set up, so changes a test made to the
// data files beforehand are in the listing. The body captures locals by reference, which holds
// because ToDisk runs it before returning.
std::vector<std::string> ByAccount(TrialMachine& m, int index, int first, int last) {
  report::Report r(m.session(), report::ReportOptions{false, report::PageLinePlace::kColumn37, false});
  const books::Books books = books::LoadBooks(m.session(), books::LoadOptions{.payees = true});
  const auto entries = trialrpt::ListingEntries(books, index, first, last);
  trialrpt::BuildListingHeadings(m.session(), r, first, last, "Transactions by Account");
  r.FooterLayout = std::string(trialrpt::kMultipleFooterLayout);
  return m.ToDisk(r, [&] { trialrpt::PrintListing(m.session(), r, books, index, first, last, entries, true); });
}

// `class_entry` is the class-menu entry that selects the accounts; `tax` narrows them to those
// with a tax code and also changes the title.
std::vector<std::string> SetReport(TrialMachine& m, int class_entry, bool tax, int first, int last) {
  report::Report r(m.session(), report::ReportOptions{false, report::PageLinePlace::kColumn37, false});
  const books::Books books = books::LoadBooks(m.session(), books::LoadOptions{.payees = true});
  const auto accounts = trialrpt::SetAccounts(m.state(), books, class_entry, tax);
  trialrpt::BuildListingHeadings(m.session(), r, first, last,
                                 tax ? "Transactions for Tax Accounts" : "Transactions for All Accounts");
  return m.ToDisk(r, [&] { trialrpt::PrintSetReport(m.session(), r, books, accounts, first, last); });
}

// The line of a transaction, by its reference and date columns.
std::string TransactionLine(const std::vector<std::string>& lines, std::string_view reference_and_date) {
  return LineStarting(lines, reference_and_date);
}

TEST(ByAccount, CheckToAnExpenseSitsInOppositeColumns) {
  TrialMachine m;
  struct Case {
    int account;
    std::string caption;  // heading caption over the amount's column
    int caption_column, amount_column;
  };
  // Check 101 is seen from both its sides: CHECKING has the 100.00 in columns 67 to 77, UTILITIES
  // in 58 to 68. Each caption starts five columns to the right of its amount field.
  const std::vector<Case> cases = {{kChecking, "  Charge", 72, 67}, {kUtilities, "Increase", 63, 58}};
  for (const Case& c : cases) {
    const std::vector<std::string> lines = ByAccount(m, c.account, 1, 1);
    std::string heading;
    for (const std::string& l : lines)
      if (l.find("PAYEE/PAYOR") != std::string::npos) heading = l;
    ASSERT_FALSE(heading.empty()) << "account " << c.account;
    EXPECT_EQ(Field(heading, c.caption_column, 8), c.caption) << "account " << c.account;
    const std::string line = TransactionLine(lines, " 101 Jan  5 86");
    EXPECT_EQ(Field(line, c.amount_column, 11), "     100.00") << "account " << c.account;
    EXPECT_EQ(Field(line, 16, 10), "CITY POWER") << "account " << c.account;
    EXPECT_EQ(Field(line, 43, 7), "METER 7") << "account " << c.account;
  }
}

TEST(ByAccount, SplitShareIsMarkedAndTheFooterExplainsIt) {
  TrialMachine m;
  // January to March brings in check 101, the 30.00 share of check 102 and check 107, whose 60.00
  // counts although the fixture marks it void.
  const std::vector<std::string> lines = ByAccount(m, kUtilities, 1, 3);
  const std::string share = TransactionLine(lines, " Chg Jan 20 86");
  ASSERT_FALSE(share.empty()) << "the share carries the charge marker of the register account";
  EXPECT_EQ(Field(share, 56, 1), "*");
  EXPECT_EQ(Field(share, 58, 11), "      30.00");
  EXPECT_FALSE(LineStarting(lines, "*  PART OF A MULTIPLE DISTRIBUTION").empty());
  // 100.00 + 30.00 + 60.00 explain the whole change: no unexplained line.
  EXPECT_TRUE(LineStarting(lines, "     Changes in Account Balances").empty());
  EXPECT_EQ(Field(LineStarting(lines, std::string(28, ' ') + "INCREASES"), 57), "      190.00");
  ExpectGolden(lines, "trialrpt/golden/by_account_utilities_jan_mar.prn");
}

TEST(ByAccount, SplitWhoseChainStartsWithAMemoListsItsShares) {
  TrialMachine m;
  // Transaction 3 is check 102. Its link becomes -9, and memo 9 leads on to the first distribution
  // record. Code that stopped at the memo would lose the shares, and code that trusted the
  // single-distribution byte would list the check under SAVINGS.
  m.MemoBeforeSplit(3, 9, "NEW SCALE", kSavings);
  // FOOD's share of check 102 is 120.00 of the 150.00, marked as a share.
  std::vector<std::string> lines = ByAccount(m, kFood, 1, 1);
  const std::string share = TransactionLine(lines, " Chg Jan 20 86");
  EXPECT_EQ(Field(share, 56, 1), "*");
  EXPECT_EQ(Field(share, 58, 11), "     120.00");
  EXPECT_FALSE(LineStarting(lines, "*  PART OF A MULTIPLE DISTRIBUTION").empty());
  // A missing line here means the shares found add up to the account's balance change; a lost
  // share would show as an unexplained amount.
  EXPECT_TRUE(LineStarting(lines, "     Changes in Account Balances").empty());
  lines = ByAccount(m, kUtilities, 1, 1);
  EXPECT_EQ(Field(TransactionLine(lines, " Chg Jan 20 86"), 58, 11), "      30.00");
  EXPECT_TRUE(LineStarting(lines, "     Changes in Account Balances").empty());
  // The single-distribution byte is not a distribution of a split.
  EXPECT_TRUE(TransactionLine(ByAccount(m, kSavings, 1, 1), " 102 Jan 20 86").empty());
  // The one pass over every account gives each the same entries.
  const books::Books books = books::LoadBooks(m.session());
  // The result is indexed by account, so one call serves all four comparisons below.
  const auto all = trialrpt::ListingEntriesByAccount(books, 1, 1);
  for (int index : {kChecking, kSavings, kUtilities, kFood}) {
    const auto own = trialrpt::ListingEntries(books, index, 1, 1);
    // The sizes must agree before the loop indexes both lists, so a difference ends the test here.
    ASSERT_EQ(all[static_cast<size_t>(index)].size(), own.size()) << "account " << index;
    for (size_t i = 0; i < own.size(); ++i) EXPECT_EQ(all[static_cast<size_t>(index)][i].amount, own[i].amount);
  }
  EXPECT_TRUE(all[kSavings].empty());
}

TEST(ByAccount, UnexplainedChangeAndLiabilityColumns) {
  TrialMachine m;
  // The amount is in cents. Only the balance changes and no transaction is added, so the listing
  // has to report the 10.00 itself.
  m.AddToBalance(kUtilities, 3, 1000);  // 10.00 more than the transactions explain
  std::vector<std::string> lines = ByAccount(m, kUtilities, 1, 3);
  EXPECT_EQ(Field(LineStarting(lines, "     Changes in Account Balances"), 57), "       10.00");
  // The explained 190.00 plus the unexplained 10.00.
  EXPECT_EQ(Field(LineStarting(lines, std::string(15, ' ') + "ENDING BALANCE"), 57), "      200.00");

  // The card: its own charges under "  Charge", the check that pays it under
  // "Payment "; the balance owed reads positive in the second column.
  lines = ByAccount(m, kVisa, 2, 2);
  // February on the card runs 200.00 owed, less the 200.00 paid by check 103, plus two charges of
  // 45.00, less the 45.00 refund, which leaves the 45.00 checked below as the ending balance.
  EXPECT_EQ(Field(LineStarting(lines, "     BEGINNING BALANCE"), 66), "      200.00");
  EXPECT_EQ(Field(TransactionLine(lines, " 103 Feb 12 86"), 58, 11), "     200.00");
  EXPECT_EQ(Field(TransactionLine(lines, " Chg Feb  3 86"), 67, 11), "      45.00");
  // The refund from FOOD lowers what is owed, so it stands in the same column as the paying check
  // and carries the "Pymt" marker.
  EXPECT_EQ(Field(TransactionLine(lines, "Pymt Feb 11 86"), 58, 11), "      45.00");
  EXPECT_EQ(Field(LineStarting(lines, std::string(15, ' ') + "ENDING BALANCE"), 66), "       45.00");
  EXPECT_TRUE(LineStarting(lines, "     Changes in Account Balances").empty());
}

TEST(SetReports, TaxAccountsListOnlyAccountsWithATaxCode) {
  TrialMachine m;
  struct Case {
    bool tax;
    std::vector<std::string> listed, not_listed;
  };
  // SALARY has a tax code and GIFTS has none, so only GIFTS changes between the two runs. CHECKING
  // is outside the Income class and must be missing from both.
  const std::vector<Case> cases = {
      {true, {"     SALARY"}, {"     GIFTS", "     CHECKING"}},
      {false, {"     SALARY", "     GIFTS"}, {"     CHECKING"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = SetReport(m, 22, c.tax, 1, 2);  // 22: "Income"
    for (const std::string& name : c.listed) EXPECT_FALSE(LineStarting(lines, name).empty()) << name << " tax " << c.tax;
    for (const std::string& name : c.not_listed)
      EXPECT_TRUE(LineStarting(lines, name).empty()) << name << " tax " << c.tax;
    if (c.tax) {
      // The title is 29 characters long; after 24 blanks it fills columns 25 to 53, whose middle
      // is 39.
      const std::string title = std::string(24, ' ') + "Transactions for Tax Accounts";
      EXPECT_FALSE(LineStarting(lines, title).empty()) << "the title centred on column 39";
      ExpectGolden(lines, "trialrpt/golden/tax_accounts_income_jan_feb.prn");
    }
  }
}

TEST(SetReports, AccountsWithoutTransactionsAreLeftOut) {
  TrialMachine m;
  // Entry 26 takes in all accounts, so an account is missing only for want of entries. Check 107
  // touches CHECKING and UTILITIES and no other account.
  const std::vector<std::string> lines = SetReport(m, 26, false, 3, 3);  // March: only check 107
  EXPECT_FALSE(LineStarting(lines, "     CHECKING").empty());
  EXPECT_FALSE(LineStarting(lines, "     UTILITIES").empty());
  for (const char* name : {"     SAVINGS", "     VISA CARD", "     SALARY", "     FOOD"})
    EXPECT_TRUE(LineStarting(lines, name).empty()) << name;
}

// The set reports take every account's entries from one pass; each account
// must get exactly what its own listing finds, in the same order.
TEST(ListingEntries, OnePassForAllAccountsMatchesEachAccountsOwn) {
  TrialMachine m;
  const books::Books books = books::LoadBooks(m.session(), books::LoadOptions{.payees = true});
  // The whole year, a range that starts after January, and a single month, so that both ends of
  // the range are tested.
  for (const auto& [first, last] : {std::pair{1, 12}, std::pair{2, 3}, std::pair{3, 3}}) {
    const auto all = trialrpt::ListingEntriesByAccount(books, first, last);
    // Two empty lists also agree, so the entries are counted to prove that each range compared
    // something.
    size_t seen = 0;
    // Runs over 256 indexes and not just the fixture's accounts, so an entry filed under a wrong
    // index shows up as a size difference.
    for (int index = 0; index < 256; ++index) {
      const auto own = trialrpt::ListingEntries(books, index, first, last);
      const auto& bulk = all[static_cast<size_t>(index)];
      // Stops the test on a difference, since the loop below reads `bulk` up to the size of `own`.
      ASSERT_EQ(bulk.size(), own.size()) << "account " << index << " months " << first << "-" << last;
      for (size_t k = 0; k < own.size(); ++k) {
        // Comparing position by position also checks the order, which a comparison of totals would
        // miss.
        EXPECT_EQ(bulk[k].record, own[k].record) << "account " << index << " entry " << k;
        EXPECT_EQ(bulk[k].column, own[k].column) << "account " << index << " entry " << k;
        EXPECT_EQ(bulk[k].amount, own[k].amount) << "account " << index << " entry " << k;
        EXPECT_EQ(bulk[k].share, own[k].share) << "account " << index << " entry " << k;
      }
      seen += own.size();
    }
    EXPECT_GT(seen, 0u) << "the fixture has transactions in months " << first << "-" << last;
  }
}

}  // namespace
}  // namespace tw::test
