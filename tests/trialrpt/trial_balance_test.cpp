// trialrpt: the activity scan and the trial balance over the fixture book.
#include <gtest/gtest.h>

#include "framework/files/records.h"
#include "framework/report/output.h"
#include "tests/trialrpt/books_fixture.h"
#include "framework/books/walk.h"
#include "trialrpt/trial_balance.h"

namespace tw::test {
namespace {

using books::Books;

// Account indexes of the fixture book.
constexpr int kChecking = 2, kSavings = 3, kVisa = 4, kSalary = 5, kGifts = 6, kUtilities = 7, kFood = 8;

struct Row {
  // A prefix of the printed line: the blanks in "TOTAL      " keep it from meeting "TOTAL
  // ASSETS(+)" and the other totals.
  std::string name;  // as printed in columns 1..26
  // Twelve characters each, read from columns 28, 41, 54 and 67, so leading blanks count and an
  // empty column is twelve blanks. The column right after each field is the one that holds a mark.
  std::string beginning, activity, change, ending;
};

// Prints the report for months first..last and returns its lines. The books are read from the
// machine's files on each call, so a test has to make its changes with WriteRecord or AddToBalance
// before calling. Activity comes from the transactions and balances from the account records,
// which is why a change to one side alone can show up as a mark.
std::vector<std::string> TrialBalance(TrialMachine& m, int first, int last) {
  report::Report r(m.session(), report::ReportOptions{false, report::PageLinePlace::kColumn37, false});
  const Books books = books::LoadBooks(m.session());
  trialrpt::BuildTrialHeadings(m.session(), r, first, last);
  return m.ToDisk(r, [&] {
    const books::Activity a = books::ScanActivity(books, {first, last});
    trialrpt::PrintTrialBalance(m.session(), r, books, a, first, last);
  });
}

// Pads to the 26 columns of the name. Without the blanks a short name such as "A" would also fit
// "ACCUMULATED-PRIOR YEARS(-)". A name longer than 26 would be cut.
std::string Padded(std::string name) {
  name.resize(26, ' ');
  return name;
}

// A missing line ends this function only: ASSERT returns from here, the rows after it go
// unchecked, and the calling test carries on.
void ExpectRows(const std::vector<std::string>& lines, const std::vector<Row>& rows, const std::string& what) {
  for (const Row& row : rows) {
    const std::string line = LineStarting(lines, row.name);
    ASSERT_FALSE(line.empty()) << what << ": no line for \"" << row.name << "\"";
    EXPECT_EQ(Field(line, 28), row.beginning) << what << ": " << row.name << " beginning";
    EXPECT_EQ(Field(line, 41), row.activity) << what << ": " << row.name << " activity";
    EXPECT_EQ(Field(line, 54), row.change) << what << ": " << row.name << " change";
    EXPECT_EQ(Field(line, 67), row.ending) << what << ": " << row.name << " ending";
  }
}

// Columns count from 1, so column 40 is l[39]; the size test comes first since a line may end
// before the column. The note's own asterisk stands in column 1 and isn't seen here, so tests look
// for kNote separately.
bool AnyMark(const std::vector<std::string>& lines) {
  for (const std::string& l : lines)
    for (int c : {40, 53, 66, 79})
      if (l.size() >= static_cast<size_t>(c) && l[static_cast<size_t>(c - 1)] == '*') return true;
  return false;
}

const std::string kNote = "* Note: Accounts Are Out of Balance - Use Utilities for Test & Correct Files";

// Amounts are cents with debits positive. January cancels out over the accounts: CHECKING 175000,
// FOOD 12000, UTILITIES 13000 and SALARY -200000.
TEST(ActivityScan, PostsRegisterSidesSplitsAndSkipsDeleted) {
  TrialMachine m;
  const Books books = books::LoadBooks(m.session());
  struct Case {
    int first, last, index;
    // Empty where the account has no transaction in the months; 0.0 is a different result, as for
    // GIFTS, and the report prints a line for it.
    std::optional<double> want;
  };
  const std::vector<Case> cases = {
      {1, 1, kChecking, -10000 + 200000 - 15000},  // the split posts only its register side
      {1, 1, kFood, 12000},                         // split line (with a memo record in the chain)
      {1, 1, kUtilities, 10000 + 3000},             // single distribution and split line
      {1, 1, kSalary, -200000},
      {1, 1, kVisa, std::nullopt},                  // no transaction: none, not 0
      {2, 2, kGifts, 0.0},                          // cancelling transactions: 0, not none
      {2, 2, kFood, 4500},                          // the deleted check 106 is not counted
      {3, 3, kUtilities, 6000},                     // a void check counts
      {1, 12, kSavings, std::nullopt},
  };
  for (const Case& c : cases) {
    const books::Activity a = books::ScanActivity(books, {c.first, c.last});
    EXPECT_EQ(a.Of(c.index), c.want) << "months " << c.first << ".." << c.last << ", account " << c.index;
  }
}

TEST(ActivityScan, DamagedRecordsReadSoundly) {
  TrialMachine m;
  // Check 107 (record 11) with a status word of 16 * 1024: read as cleared.
  std::string t = m.ReadRecord("TRN0.DAT", 11, files::kTransactionLength);
  // Low byte first: bytes 5 and 6 become 0x4000, which is 16384 or 16 * 1024.
  t[5] = 0;
  t[6] = 64;
  m.WriteRecord("TRN0.DAT", 11, files::kTransactionLength, t);
  // Check 101 (record 1) with the -32767 link marker: one distribution.
  t = m.ReadRecord("TRN0.DAT", 1, files::kTransactionLength);
  // Bytes 7 and 8 hold the link, low byte first: 0x8001 is -32767 as a signed 16-bit number.
  t[7] = 1;
  t[8] = static_cast<char>(0x80);
  m.WriteRecord("TRN0.DAT", 1, files::kTransactionLength, t);
  // The split's last distribution record links back to its first: a loop.
  const files::TransactionRecord split = files::DecodeTransaction(m.ReadRecord("TRN0.DAT", 3, 14));
  ASSERT_GT(split.link, 0);
  // The split's last distribution record, following the chain on disk.
  long last = 0;
  // A positive link is a distribution record, a negative one a memo record under its absolute
  // number, and 0 ends the chain. The limit of 20 steps ends the walk even if the chain on disk
  // never reaches 0.
  for (long link = split.link, steps = 0; link != 0 && steps < 20; ++steps) {
    if (link > 0) {
      last = link;
      link = files::DecodeDistribution(m.ReadRecord("DIS0.DAT", link, files::kDistributionLength)).next;
    } else {
      link = files::DecodeMemo(m.ReadRecord("MEM0.DAT", -link, files::kMemoLength)).next;
    }
  }
  ASSERT_GT(last, split.link) << "the split has two distribution records";
  files::DistributionRecord d = files::DecodeDistribution(m.ReadRecord("DIS0.DAT", last, files::kDistributionLength));
  d.next = split.link;
  m.WriteRecord("DIS0.DAT", last, files::kDistributionLength, files::EncodeDistribution(d));

  const Books books = books::LoadBooks(m.session());
  EXPECT_EQ(books.Transaction(11).Status().status, 2);
  const books::Activity jan = books::ScanActivity(books, {1, 1});
  // Check 101's 10000 and the split's 3000; a second round of the loop would add another 3000 here
  // and another 12000 to FOOD.
  EXPECT_EQ(jan.Of(kUtilities), 13000.0) << "marker read as a single distribution, loop walked once";
  EXPECT_EQ(jan.Of(kFood), 12000.0);
  EXPECT_EQ(books::ScanActivity(books, {3, 3}).Of(kUtilities), 6000.0) << "status 16 reads as 2";
}

TEST(TrialBalance, FebruaryToMarchByHand) {
  TrialMachine m;
  const std::vector<std::string> lines = TrialBalance(m, 2, 3);
  // Rows add across: CHECKING 2,750.00 - 260.00 = 2,490.00. Credits are negative, so net income
  // begins at -2,000.00 + 250.00 = -1,750.00, and the net worth total, -300.00 - 500.00 - 1,750.00
  // = -2,550.00, cancels assets less liabilities, 2,750.00 - 200.00. That leaves .00 in TOTAL.
  // GIFTS is printed with zeros because it has transactions that cancel.
  ExpectRows(lines,
             {
                 {Padded("CHECKING"), "    2,750.00", "     -260.00", "         .00", "    2,490.00"},
                 {Padded("VISA CARD"), "     -200.00", "      155.00", "         .00", "      -45.00"},
                 {Padded("SALARY"), "   -2,000.00", "         .00", "         .00", "   -2,000.00"},
                 {Padded("GIFTS"), "         .00", "         .00", "         .00", "         .00"},
                 {Padded("UTILITIES"), "      130.00", "       60.00", "         .00", "      190.00"},
                 {Padded("FOOD"), "      120.00", "       45.00", "         .00", "      165.00"},
                 {"TOTAL ASSETS(+)", "    2,750.00", "     -260.00", "         .00", "    2,490.00"},
                 {"TOTAL LIABILITIES(-)", "     -200.00", "      155.00", "         .00", "      -45.00"},
                 {"TOTAL INCOME(-)", "   -2,000.00", "         .00", "         .00", "   -2,000.00"},
                 {"TOTAL EXPENSES(+)", "      250.00", "      105.00", "         .00", "      355.00"},
                 {"NET WORTH-BEGINNING(-)", "     -300.00", "            ", "            ", "     -300.00"},
                 {"ACCUMULATED-PRIOR YEARS(-)", "     -500.00", "            ", "            ", "     -500.00"},
                 {"NET INCOME-CURRENT YEAR(-)", "   -1,750.00", "      105.00", "         .00", "   -1,645.00"},
                 {Padded("OWNERS EQUITY"), "         .00", "         .00", "         .00", "         .00"},
                 {"CHANGES IN ACCOUNT BAL(-)", "         .00", "            ", "         .00", "         .00"},
                 {"TOTAL NET WORTH(-)", "   -2,550.00", "      105.00", "         .00", "   -2,445.00"},
                 {"TOTAL      ", "         .00", "         .00", "         .00", "         .00"},
             },
             "Feb..Mar");
  EXPECT_TRUE(LineStarting(lines, "SAVINGS").empty()) << "no activity and zero balances: left out";
  EXPECT_FALSE(AnyMark(lines)) << "books in balance carry no mark";
  EXPECT_TRUE(LineStarting(lines, kNote).empty());
  ExpectGolden(lines, "trialrpt/golden/trial_balance_feb_mar.prn");
}

TEST(TrialBalance, RangesOfOneMonthAndFromTheFirstMonth) {
  TrialMachine m;
  // One month: B[1] and B[2].
  ExpectRows(TrialBalance(m, 2, 2),
             {
                 {Padded("CHECKING"), "    2,750.00", "     -200.00", "         .00", "    2,550.00"},
                 {Padded("UTILITIES"), "      130.00", "         .00", "         .00", "      130.00"},
                 {Padded("FOOD"), "      120.00", "       45.00", "         .00", "      165.00"},
             },
             "Feb..Feb");
  // From month 1: the net income beginning is 0, the change column still
  // takes N1[0] (the prior years' 500.00).
  const std::vector<std::string> lines = TrialBalance(m, 1, 3);
  // Beginning figures are now the starting balances: CHECKING 1,000.00 + 1,490.00 = 2,490.00. The
  // net income row doesn't add across, 0 - 1,645.00 + 500.00 against -1,645.00, and is still
  // expected to carry no mark.
  ExpectRows(lines,
             {
                 {Padded("CHECKING"), "    1,000.00", "    1,490.00", "         .00", "    2,490.00"},
                 {Padded("FOOD"), "         .00", "      165.00", "         .00", "      165.00"},
                 {Padded("UTILITIES"), "         .00", "      190.00", "         .00", "      190.00"},
                 {"NET INCOME-CURRENT YEAR(-)", "         .00", "   -1,645.00", "      500.00", "   -1,645.00"},
             },
             "Jan..Mar");
  EXPECT_EQ(LineStarting(lines, "NET INCOME-CURRENT YEAR(-)").find('*'), std::string::npos);
}

TEST(TrialBalance, TwelveCharacterFields) {
  // A book with no batches, so an account's start is both its beginning and its ending figure.
  TrialMachine m(R"(
owner = "BIG FIGURES"
year = 1986
[capacity]
transactions = 5
distributions = 5
memos = 5
batches = 5
payees = 5
accounts = 8
[[group]]
number = 100
name = "CASH"
[[category]]
number = 101
name = "Banks"
[[account]]
name = "A"
category = 101
start = 1234567.89
[[account]]
name = "B"
category = 101
start = -999999.99
[[account]]
name = "C"
category = 101
start = 12345678.90
[[account]]
name = "D"
category = 101
start = -1500000.00
)");
  const std::vector<std::string> lines = TrialBalance(m, 1, 1);
  // Commas go when the figure would pass twelve characters: 1,234,567.89 is exactly twelve and
  // keeps them, while 12,345,678.90 and -1,500,000.00 would take thirteen and are printed without.
  // Shorter figures get blanks on the left.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"A", "1,234,567.89"}, {"B", " -999,999.99"}, {"C", " 12345678.90"}, {"D", " -1500000.00"}};
  for (const auto& [name, want] : cases) {
    const std::string line = LineStarting(lines, Padded(name));
    EXPECT_EQ(Field(line, 28), want) << "account " << name;
    EXPECT_EQ(Field(line, 67), want) << "account " << name;
  }
}

TEST(TrialBalance, SingleDistributionToItsOwnRegisterChangesOnlyThatAccount) {
  // Check 105 of 25.00 in March, written to FOOD and then turned into a
  // distribution to CHECKING itself; the balances are put back as the
  // transaction module leaves them (such a check moves no balance).
  std::string book(kFixtureBook);
  // The new check goes in ahead of check 107 and so becomes record 11. The text must match the
  // book's line exactly, or find returns npos and insert throws.
  const std::string check = R"(  { date = "1986-03-03", check = 107,)";
  book.insert(book.find(check),
              R"(  { date = "1986-03-02", check = 105, status = "C", amount = 25.00, account = "FOOD" },
)");
  TrialMachine m(book);
  std::string t = m.ReadRecord("TRN0.DAT", 11, files::kTransactionLength);
  // Guards the byte change below: if the fixture book gains or loses an earlier transaction,
  // record 11 would be another one.
  ASSERT_EQ(files::DecodeTransaction(t).reference, 105);
  t[9] = static_cast<char>(kChecking);
  m.WriteRecord("TRN0.DAT", 11, files::kTransactionLength, t);
  // Balances are month-end figures carried forward, so a March posting sits in the months from 3
  // to 12. Undoing 25.00 gives CHECKING its 2500 cents back and takes them from FOOD; the
  // net-income record goes up and the net-worth record down, as the two are stored with opposite
  // signs.
  for (int month = 3; month <= 12; ++month) {
    m.AddToBalance(kChecking, month, 2500);
    m.AddToBalance(kFood, month, -2500);
    m.AddToBalance(files::kNetIncomeIndex, month, 2500);
    m.AddToBalance(files::kNetWorthIndex, month, -2500);
  }
  const std::vector<std::string> lines = TrialBalance(m, 3, 3);
  // The check takes 25.00 from the register side and posts nothing back: activity is -60.00 -
  // 25.00 = -85.00, while the balance fell by just 60.00. Change makes up the difference, 2,490.00
  // - 2,550.00 + 85.00 = 25.00.
  ExpectRows(lines, {{Padded("CHECKING"), "    2,550.00", "      -85.00", "       25.00", "    2,490.00"}}, "Mar");
  // Only the register side moved: the activity and change totals fail.
  const std::string total = LineStarting(lines, "TOTAL NET WORTH(-)");
  for (const auto& [col, mark] : std::vector<std::pair<int, char>>{{40, ' '}, {53, '*'}, {66, '*'}, {79, ' '}})
    EXPECT_EQ(Field(total, col, 1)[0], mark) << "column " << col;
  EXPECT_FALSE(LineStarting(lines, kNote).empty());
}

TEST(TrialBalance, SplitWhoseChainStartsWithAMemoStaysInBalance) {
  // Check 102 (record 3) of 150.00 in January: a memo first, then its two
  // distributions FOOD 120.00 and UTILITIES 30.00; its single-distribution
  // byte names SAVINGS, which the split does not use. The balances are those
  // of the book as written, so the figures are those of the split as entered.
  TrialMachine m;
  // The transaction's link is now negative, as it is for a single distribution with memo lines;
  // only following the chain to a distribution record tells that this is a split.
  m.MemoBeforeSplit(3, 9, "NEW SCALE", kSavings);
  const Books books = books::LoadBooks(m.session());
  const books::Activity jan = books::ScanActivity(books, {1, 1});
  EXPECT_EQ(jan.Of(kFood), 12000.0);
  EXPECT_EQ(jan.Of(kUtilities), 10000.0 + 3000.0);
  EXPECT_EQ(jan.Of(kChecking), -10000.0 + 200000.0 - 15000.0);
  // None rather than 15000: the account byte must be ignored for a split.
  EXPECT_EQ(jan.Of(kSavings), std::nullopt);
  // The module keeps only the memo records' links: the memo still leads on
  // to the split's distributions.
  const Books links = books::LoadBooks(m.session(), books::LoadOptions{.memo_texts = false});
  EXPECT_TRUE(links.memos.empty());
  EXPECT_EQ(links.memo_links.size(), books.memos.size());
  EXPECT_TRUE(books::IsSplit(links, links.transactions[3]));
  const books::Activity jan_links = books::ScanActivity(links, {1, 1});
  for (int k : {kChecking, kSavings, kVisa, kSalary, kGifts, kUtilities, kFood})
    EXPECT_EQ(jan_links.Of(k), jan.Of(k)) << "account " << k;
  // A listing keeps the texts as the file's bytes: every chain walks to the
  // same items with the same texts as from the decoded records.
  const Books lazy = books::LoadBooks(m.session(), books::LoadOptions{.memo_texts_when_walked = true});
  EXPECT_TRUE(lazy.memos.empty());
  EXPECT_EQ(lazy.memo_text_bytes.size(), books.memos.size() * files::kMemoTextLength);
  // Turns a chain into strings of memo flag, record number and text, so that two loads compare
  // item by item. Returning true keeps the walk going to the end.
  auto chain = [](const Books& b, const files::TransactionRecord& t) {
    std::vector<std::string> items;
    books::ForEachInChain(b, t, [&](const files::ChainItem& item) {
      items.push_back(std::to_string(item.memo) + ":" + std::to_string(item.record) + ":" + item.memo_record.text);
      return true;
    });
    return items;
  };
  // Two empty chains would compare equal, so this makes sure the inserted memo was really met in
  // the walk.
  bool scale = false;
  for (size_t r = 1; r < books.transactions.size(); ++r) {
    const std::vector<std::string> items = chain(books, books.transactions[r]);
    EXPECT_EQ(chain(lazy, lazy.transactions[r]), items) << "transaction " << r;
    for (const std::string& i : items) scale = scale || i.find("NEW SCALE") != std::string::npos;
  }
  EXPECT_TRUE(scale) << "the memo's text is among the items";
  const std::vector<std::string> lines = TrialBalance(m, 1, 1);
  ExpectRows(lines,
             {
                 {Padded("CHECKING"), "    1,000.00", "    1,750.00", "         .00", "    2,750.00"},
                 {Padded("UTILITIES"), "         .00", "      130.00", "         .00", "      130.00"},
                 {Padded("FOOD"), "         .00", "      120.00", "         .00", "      120.00"},
                 {"TOTAL      ", "         .00", "         .00", "         .00", "         .00"},
             },
             "Jan");
  EXPECT_TRUE(LineStarting(lines, "SAVINGS").empty());
  EXPECT_FALSE(AnyMark(lines));
  EXPECT_TRUE(LineStarting(lines, kNote).empty());
}

// Adds 10.00 to one month of one totals record, leaving accounts and transactions as they are. For
// months 2..3 the beginning column comes from month 1, the ending from month 3, and the change
// column depends on both, so a wrong month marks its own column and change in the total line.
// Activity comes from the transactions, so column 53 stays blank.
TEST(TrialBalance, TotalsRecordChangedPutsTheBooksOutOfBalance) {
  struct Case {
    int index, month;
    // Position stands for column: "* * " means marks in 40 and 66, "  **" in 66 and 79.
    std::string income_marks, total_marks;  // columns with "*": one letter per 40, 53, 66, 79
  };
  // N2 = net-worth record (index 0), N1 = net-income record (index -1).
  const std::vector<Case> cases = {
      {files::kNetWorthIndex, 3, "    ", "  **"},
      {files::kNetIncomeIndex, 3, "   *", "  **"},
      {files::kNetIncomeIndex, 1, "*   ", "* * "},
  };
  for (const Case& c : cases) {
    // A fresh machine for each case, since the added amount stays in the files and would carry
    // into the next.
    TrialMachine m;
    m.AddToBalance(c.index, c.month, 1000);
    const std::vector<std::string> lines = TrialBalance(m, 2, 3);
    auto marks = [](const std::string& line) {
      std::string out;
      for (int col : {40, 53, 66, 79}) out += Field(line, col, 1) == "*" ? '*' : ' ';
      return out;
    };
    const std::string what = "record " + std::to_string(c.index) + " month " + std::to_string(c.month);
    EXPECT_EQ(marks(LineStarting(lines, "NET INCOME-CURRENT YEAR(-)")), c.income_marks) << what;
    EXPECT_EQ(marks(LineStarting(lines, "TOTAL NET WORTH(-)")), c.total_marks) << what;
    EXPECT_FALSE(LineStarting(lines, kNote).empty()) << what;
    if (c.index == files::kNetWorthIndex) ExpectGolden(lines, "trialrpt/golden/trial_balance_out_of_balance.prn");
  }
}

}  // namespace
}  // namespace tw::test
