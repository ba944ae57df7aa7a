// listrpt: whole sessions in one process, from the master menu's entry to
// the return entry, with every list of the account and payee/payor menus.
// The expected lines are written out by column from the layouts.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/report/autoreport.h"
#include "framework/report/output.h"
#include "tests/listrpt/fixture.h"
#include "tests/support/descriptions.h"

namespace tw::test {
namespace {

constexpr Int kAccountNames = 54, kPayeeNames = 55, kTaxReports = 35;
// Account menu: A output, B qualifier, C Personal Chart, D Alphabetical,
// E Numerical, F Master Chart. Payee menu: A output, B-E the name lists,
// F periodic by date, G by set, H payees and I payors with automatic entries.
// After the letter, Enter chooses and Enter answers the readiness prompt.

std::vector<std::string> Range(const std::vector<std::string>& lines, size_t first, size_t count) {
  std::vector<std::string> out;
  for (size_t i = first; i < first + count && i < lines.size(); ++i) out.push_back(lines[i]);
  return out;
}

class ListSession : public ::testing::Test {
 protected:
  // One list to the disk file B:<stem>.PRN, then back to the master menu.
  std::vector<std::string> ToDisk(Int function_code, std::string_view letter, const std::string& stem) {
    m.ReportToDisk(stem);
    EXPECT_EQ(m.Run(function_code, std::string(letter) + "{Enter}{Enter}{Esc}"), kMenuReached) << letter;
    EXPECT_EQ(m.state().MenuPath, "CB") << "left with the path it was entered with";
    return m.DiskLines(stem + ".PRN");
  }
  ListMachine m;
};

TEST_F(ListSession, PersonalChartKeepsOnlyTheHeadingsOfQualifiedAccounts) {
  m.state().AccountQualifier = "JS";
  const std::vector<std::string> lines = ToDisk(kAccountNames, "C", "PCHART");
  ASSERT_EQ(lines.size(), 4u * 66) << "each class on its own page";
  // Page 1: the heading with the first class's title.
  const std::vector<std::string> heading = {
      At({{66, "March 15, 1988"}}),
      At({{35, "PAT SAMPLE"}}),
      At({{26, "Personal Chart of Accounts/JS"}}),
      At({{25, "with Account Names and Numbers"}}),
      "",
      std::string(34, ' ') + "  ASSETS   ",  // heading lines print as they stand
      At({{29, std::string(23, '-')}}),
  };
  EXPECT_EQ(Range(lines, 1, 7), heading);
  // The later pages carry their class's title in heading line 31.
  EXPECT_EQ(lines[66 + 5], std::string(34, ' ') + "LIABILITIES");
  EXPECT_EQ(lines[2 * 66 + 5], std::string(34, ' ') + "  INCOME   ");
  EXPECT_EQ(lines[3 * 66 + 5], std::string(34, ' ') + " EXPENSES  ");
  const std::vector<std::string> body = {
      At({{11, "CASH"}}),
      At({{15, "Checking"}}),
      At({{19, "CHECKING/JS  (2)"}}),
      "",  // a group after the first of its class
      At({{11, "INVESTMENTS"}}),
      At({{15, "Brokerage"}}),  // BOND FUND/PB left out, the category stays
      At({{19, "ACME STOCK/JS  (4)"}}),
      // LIABILITIES: Credit Cards holds no qualified account.
      At({{11, "EARNED INCOME"}}),
      At({{15, "Salaries"}}),  // no tax-line name on a category here
      At({{19, "SALARY/JS  (7)"}, {52, "Wages, Salaries, Tips"}}),
      // EXPENSES: POWER has no qualifier.
  };
  EXPECT_EQ(BodyLines(lines, 7), body);
  // The page line of every page.
  for (int p = 0; p < 4; ++p) EXPECT_EQ(lines[static_cast<size_t>(p * 66 + 58)], At({{37, "Page " + std::to_string(p + 1)}}));
}

TEST_F(ListSession, MasterChartShowsEveryHeadingAndTheTaxLines) {
  m.state().AccountQualifier = "JS";
  const std::vector<std::string> lines = ToDisk(kAccountNames, "F", "MCHART");
  ASSERT_EQ(lines.size(), 4u * 66);
  EXPECT_EQ(lines[3], At({{27, "Master Chart of Accounts/JS"}}));
  const std::vector<std::string> body = {
      At({{11, "CASH"}}),
      At({{15, "Checking"}}),
      At({{19, "CHECKING/JS  (2)"}}),
      "",
      At({{11, "INVESTMENTS"}}),
      At({{15, "Brokerage"}}),
      At({{19, "ACME STOCK/JS  (4)"}}),
      At({{11, "CURRENT LIABILITIES"}}),
      At({{15, "Credit Cards"}}),  // present although none of its accounts is listed
      At({{11, "EARNED INCOME"}}),
      At({{15, "Salaries"}, {52, "Wages, Salaries, Tips"}}),
      At({{19, "SALARY/JS  (7)"}, {52, "Wages, Salaries, Tips"}}),
      At({{11, "HOUSING"}}),
      At({{15, "Utilities"}}),
  };
  EXPECT_EQ(BodyLines(lines, 6), body);
}

// Every account's two lines by the account-list layout.
std::vector<std::string> AccountLines(int index) {
  switch (index) {
    case 1: return {At({{2, "  1"}, {8, "OWNERS EQUITY"}})};
    case 2: return {At({{2, "  2"}, {8, "CHECKING/JS"}, {37, "ASSETS"}, {51, "CASH"}}), At({{54, "Checking"}})};
    case 4:
      return {At({{2, "  4"}, {8, "ACME STOCK/JS"}, {37, "ASSETS"}, {51, "INVESTMENTS"}}), At({{54, "Brokerage"}})};
    case 5:
      return {At({{2, "  5"}, {8, "BOND FUND/PB"}, {37, "ASSETS"}, {51, "INVESTMENTS"}}), At({{54, "Brokerage"}})};
    case 6:
      return {At({{2, "  6"}, {8, "VISA CARD/PB"}, {37, "LIABILITIES"}, {51, "CURRENT LIABILITIES"}}),
              At({{54, "Credit Cards"}})};
    case 7:
      return {At({{2, "  7"}, {8, "SALARY/JS"}, {37, "INCOME"}, {51, "EARNED INCOME"}}), At({{54, "Salaries"}})};
    default:
      return {At({{2, "  8"}, {8, "POWER"}, {37, "EXPENSES"}, {51, "HOUSING"}}), At({{54, "Utilities"}})};
  }
}

std::vector<std::string> AccountsInOrder(std::initializer_list<int> indexes) {
  std::vector<std::string> out;
  for (int i : indexes)
    for (const std::string& l : AccountLines(i)) out.push_back(l);
  return out;
}

TEST_F(ListSession, AccountListsInBothOrders) {
  const std::vector<std::string> by_name = ToDisk(kAccountNames, "D", "ALPHA");
  const std::vector<std::string> heading = {
      At({{66, "March 15, 1988"}}),
      At({{35, "PAT SAMPLE"}}),
      At({{25, "Accounts in Alphabetical Order"}}),
      "",
      "----- ACCOUNT -------------------",
      "Number            Name                 CLASS              GROUP/CATEGORY",
      std::string(79, '-'),
  };
  EXPECT_EQ(Range(by_name, 1, 7), heading);
  EXPECT_EQ(BodyLines(by_name, 7), AccountsInOrder({4, 5, 2, 1, 8, 7, 6}));

  // Slot 3 is free: the numerical order passes it and goes on to slot 8,
  // as many accounts as the index holds.
  const std::vector<std::string> by_number = ToDisk(kAccountNames, "E", "NUMBER");
  EXPECT_EQ(BodyLines(by_number, 7), AccountsInOrder({1, 2, 4, 5, 6, 7, 8}));
}

// The lists use the accounts, the outline and the payees: the transaction,
// distribution and memo files are never opened for them.
TEST_F(ListSession, ListsLeaveTheTransactionFilesUnread) {
  const std::vector<std::string> files = {"TRN0.DAT", "DIS0.DAT", "MEM0.DAT"};
  std::vector<long> before;
  for (const std::string& f : files) before.push_back(m.files().OperationCount(f));
  EXPECT_EQ(BodyLines(ToDisk(kAccountNames, "E", "NUMBER"), 7), AccountsInOrder({1, 2, 4, 5, 6, 7, 8}));
  EXPECT_FALSE(ToDisk(kPayeeNames, "B", "PAYEES").empty());
  for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(m.files().OperationCount(files[i]), before[i]) << files[i];
}

TEST(AccountLists, AnEntryMayEndOnTheNextPage) {
  // Thirty accounts ACCOUNT 01..30 (indexes 2..31) under the category
  // Checking, two lines each. The set-up line and 7 heading lines come
  // first; from line 9 the 23rd account ends at line 54, the 24th stands at
  // line 55, the last body line, and its category line opens page 2 under
  // the heading: an entry keeps no room for its second line.
  std::string book = desc::Join({R"(
owner = "PAT SAMPLE"
first_month = 1
year = 1986
active_month = 3

[capacity]
transactions = 10
distributions = 10
memos = 10
batches = 10
payees = 5
accounts = 40

)",
                                 desc::kOwnersEquity, desc::kCashCheckingSavings});
  for (int i = 1; i <= 30; ++i)
    book += "[[account]]\nname = \"ACCOUNT " + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\"\ncategory = 102\n";
  ListMachine m(book);
  m.ReportToDisk("ENTRIES");
  ASSERT_EQ(m.Run(kAccountNames, "D{Enter}{Enter}{Esc}"), kMenuReached);
  const std::vector<std::string> lines = m.DiskLines("ENTRIES.PRN");
  ASSERT_GE(lines.size(), 2u * 66);
  EXPECT_EQ(lines[8].substr(0, 17), "   2   ACCOUNT 01");
  EXPECT_EQ(lines[9], At({{54, "Checking"}}));
  EXPECT_EQ(lines[54].substr(0, 17), "  25   ACCOUNT 24");
  EXPECT_EQ(lines[66 + 7], At({{54, "Checking"}}));
  EXPECT_EQ(lines[66 + 8].substr(0, 17), "  26   ACCOUNT 25");
}

TEST_F(ListSession, AccountListWithAQualifier) {
  m.state().AccountQualifier = "JS";
  const std::vector<std::string> lines = ToDisk(kAccountNames, "D", "QUAL");
  EXPECT_EQ(lines[3], At({{24, "Accounts in Alphabetical Order/JS"}}));
  EXPECT_EQ(BodyLines(lines, 7), AccountsInOrder({4, 2, 7}));
}

// The payee/payor line: number, name, for/from, set, due date, count, word.
const std::string kCityPower =
    At({{1, "  1"}, {7, "CITY POWER"}, {37, "METER 7"}, {50, "  2"}, {55, "Apr 15 86"}, {64, "  2"}, {67, " month(s)"}});
const std::string kAcme =
    At({{1, "  2"}, {7, "ACME PAYROLL"}, {37, "PAT"}, {50, "  1"}, {55, "Apr 15 86"}, {67, " 1st/15th"}});
const std::string kCorner = At({{1, "  3"}, {7, "CORNER MARKET"}, {50, "  0"}, {67, " irreg"}});
const std::string kBigBank = At({{1, "  4"}, {7, "BIG BANK"}, {50, "  0"}, {67, " irreg"}});

TEST_F(ListSession, PayeeAndPayorListsTakeNamesOfKindBothInBoth) {
  const std::vector<std::string> payees = ToDisk(kPayeeNames, "B", "PAYEES");
  const std::vector<std::string> heading = {
      At({{66, "March 15, 1988"}}),
      At({{35, "PAT SAMPLE"}}),
      At({{26, "Payees in Alphabetical Order"}}),
      "",
      std::string(20, '-') + " PAYEE " + std::string(21, '-') + " --- PERIODIC TRANSACTIONS ----",
      "Number      Name" + std::string(23, ' ') + "For:      Set#  Due Date    How Often",
      std::string(79, '-'),
  };
  EXPECT_EQ(Range(payees, 1, 7), heading);
  EXPECT_EQ(BodyLines(payees, 7), (std::vector<std::string>{kBigBank, kCityPower, kCorner}));

  EXPECT_EQ(BodyLines(ToDisk(kPayeeNames, "C", "PAYEENUM"), 7),
            (std::vector<std::string>{kCityPower, kCorner, kBigBank}));

  const std::vector<std::string> payors = ToDisk(kPayeeNames, "D", "PAYORS");
  EXPECT_EQ(payors[5], std::string(20, '-') + " PAYOR " + std::string(21, '-') + " --- PERIODIC TRANSACTIONS ----");
  EXPECT_EQ(payors[6], "Number      Name" + std::string(23, ' ') + "From:     Set#  Due Date    How Often");
  EXPECT_EQ(BodyLines(payors, 7), (std::vector<std::string>{kAcme, kBigBank, kCorner}));
  EXPECT_EQ(BodyLines(ToDisk(kPayeeNames, "E", "PAYORNUM"), 7), (std::vector<std::string>{kAcme, kCorner, kBigBank}));
}

TEST_F(ListSession, AQualifierDoesNotTouchThePayeeLists) {
  m.state().AccountQualifier = "JS";
  const std::vector<std::string> lines = ToDisk(kPayeeNames, "B", "PAYEEQ");
  EXPECT_EQ(lines[3], At({{26, "Payees in Alphabetical Order"}}));
  EXPECT_EQ(lines[7], std::string(79, '-'));
  EXPECT_EQ(BodyLines(lines, 7).size(), 3u);
}

const std::string kPeriodicAcme = At({{1, " PAYOR"}, {7, "  2"}, {11, "ACME PAYROLL"}, {38, "PAT"}, {51, "  1"},
                                       {56, "Apr 15 86"}, {68, " 1st/15th"}});
const std::string kPeriodicCity = At({{1, " PAYEE"}, {7, "  1"}, {11, "CITY POWER"}, {38, "METER 7"}, {51, "  2"},
                                       {56, "Apr 15 86"}, {65, "  2"}, {68, " month(s)"}});

TEST_F(ListSession, PeriodicTransactionsByDateAndBySet) {
  const std::vector<std::string> by_date = ToDisk(kPayeeNames, "F", "PERDATE");
  EXPECT_EQ(by_date[5], std::string(19, '-') + " PAYEE/PAYOR " + std::string(17, '-') + " --- PERIODIC TRANSACTIONS ---");
  EXPECT_EQ(by_date[6], "Type Number        Name" + std::string(15, ' ') + "For:/From:  Set#  Due Date  How Often");
  // Both are due on Apr 15 86: both listed, in either order.
  std::vector<std::string> body = BodyLines(by_date, 7);
  std::sort(body.begin(), body.end());
  std::vector<std::string> want = {kPeriodicAcme, kPeriodicCity};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(body, want);

  EXPECT_EQ(BodyLines(ToDisk(kPayeeNames, "G", "PERSET"), 7), (std::vector<std::string>{kPeriodicAcme, kPeriodicCity}));

  // Without set numbers the set order has nothing to list.
  for (long record : {2L, 3L}) m.Poke("PAY0.DAT", (record - 1) * 64 + 63, std::string(1, '\0'));
  EXPECT_EQ(BodyLines(ToDisk(kPayeeNames, "G", "PERNONE"), 7),
            (std::vector<std::string>{" NO Periodic Transactions-Set Order"}));
}

const std::vector<std::string> kBigBankEntries = {
    At({{1, "  4"}, {5, "BIG BANK"}, {53, "  0"}, {71, " irreg"}}),
    At({{8, "** MULTIPLE DISTRIBUTION"}, {35, "Account Balance"}, {61, "Chg"}}),
    At({{8, "ACME STOCK/JS"}, {35, "Cost Basis x Factor"}, {61, "Chg"}, {67, "     500.00"}}),  // 1,000 x 0.5 x 1
    "",
};
const std::vector<std::string> kCornerEntries = {
    At({{1, "  3"}, {5, "CORNER MARKET"}, {53, "  0"}, {71, " irreg"}}),
    At({{8, "ACME STOCK/JS"}, {35, "Rate x Qty"}, {61, "Chg"}, {67, "     850.00"}}),  // 8.5 x 100 x 1
    At({{35, "Enter Memo"}, {61, "Chg"}}),
    "",
};

// The blank line after the last payee is not told from the page's blank
// fill, which BodyLines drops.
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  out.pop_back();
  return out;
}

TEST_F(ListSession, PayeesAndPayorsWithAutomaticEntries) {
  const std::vector<std::string> payees = ToDisk(kPayeeNames, "H", "AUTOPAY");
  EXPECT_EQ(payees[5], "--------------------  PAYEE  ---------------------- ---- AUTOMATIC ENTRIES ----");
  EXPECT_EQ(payees[6], "Number    Name                        For:          Set# Due Date   How Often");
  EXPECT_EQ(payees[7], "        Account                     Action               Chg/Dep      Amount");
  const std::vector<std::string> city = {
      At({{1, "  1"}, {5, "CITY POWER"}, {37, "METER 7"}, {53, "  2"}, {59, "Apr 15 86"}, {68, "  2"}, {71, " month(s)"}}),
      At({{8, "ACME STOCK/JS"}, {35, "Payment Amount"}, {61, "Dep"}, {67, "      25.00"}}),  // byte 163
      "",
  };
  EXPECT_EQ(BodyLines(payees, 8), Joined({kBigBankEntries, city, kCornerEntries}));

  const std::vector<std::string> payors = ToDisk(kPayeeNames, "I", "AUTOPAYR");
  const std::vector<std::string> acme = {
      At({{1, "  2"}, {5, "ACME PAYROLL"}, {37, "PAT"}, {53, "  1"}, {59, "Apr 15 86"}, {71, " 1st/15th"}}),
      At({{8, "SALARY/JS"}, {35, "Constant Amount"}, {61, "Dep"}, {73, " 1250.5"}}),
      "",
  };
  EXPECT_EQ(BodyLines(payors, 8), Joined({acme, kBigBankEntries, kCornerEntries}));
}

TEST_F(ListSession, TheFirstActionOfAMultipleDistributionIsMarkedWhateverItsCode) {
  // BIG BANK (record 5) keeps its multiple-distribution flag; its first
  // code, which takes no operand in any of these forms, is replaced.
  struct Case {
    unsigned char byte;
    std::string_view shown;
    std::string_view side;
  };
  const Case cases[] = {
      {1, "Skip Entry", "Chg"},
      {2, "Net Distribution", "Chg"},
      {113, "Enter Memo", "Chg"},
      {128 + 113, "Enter Memo", "Dep"},  // code -113
      {116, "Memo=For", "Chg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shown) + " " + std::string(c.side));
    m.Poke("PAY0.DAT", (5 - 1) * 64 + 43, std::string(1, static_cast<char>(c.byte)));
    const std::vector<std::string> body = BodyLines(ToDisk(kPayeeNames, "H", "MULTI"), 8);
    ASSERT_GE(body.size(), 3u);
    EXPECT_EQ(body[0], kBigBankEntries[0]);
    EXPECT_EQ(body[1], At({{8, "** MULTIPLE DISTRIBUTION"}, {35, c.shown}, {61, c.side}}));
    EXPECT_EQ(body[2], kBigBankEntries[2]) << "the second action reads its account byte as before";
  }
}

TEST(AutomaticEntries, ALiabilitysDetailAmountsPreviewWithItsSign) {
  // VISA CARD/PB owes 1,656.45 (stored -1,656.45) against a balance due of
  // 48,794.54 and a minimum payment of 230.00, stored debit-positive as
  // -48,794.54 and -230.00.
  std::string book(kListBook);
  const std::string_view visa = "name = \"VISA CARD/PB\"\ncategory = 10101\n";
  book.insert(book.find(visa) + visa.size(),
              "kind = 35\nstart = 1656.45\ndetail = { amount1 = -48794.54, amount3 = -230.00 }\n");
  const std::string_view big_bank_second = R"({ action = "Cost Basis x Factor", account = "ACME STOCK/JS", factor = 0.5 })";
  book.replace(book.find(big_bank_second), big_bank_second.size(),
               R"({ action = "(Bal-Cost Basis) x Factor", account = "VISA CARD/PB", factor = 1.06 })");
  const std::string_view city = R"({ action = "Payment Amount", deposit = true, account = "ACME STOCK/JS" })";
  book.replace(book.find(city), city.size(), R"({ action = "Payment Amount", account = "VISA CARD/PB" })");
  ListMachine m(book);
  m.ReportToDisk("LIAB");
  ASSERT_EQ(m.Run(kPayeeNames, "H{Enter}{Enter}{Esc}"), kMenuReached);
  const std::vector<std::string> body = BodyLines(m.DiskLines("LIAB.PRN"), 8);
  ASSERT_GE(body.size(), 6u);
  // (1,656.45 - 48,794.54) x 1.06: -47,138.09 x the factor as its 4-byte
  // real holds it (1.0599999427795410...) is -49,966.3727..., -49,966.37.
  EXPECT_EQ(body[2], At({{8, "VISA CARD/PB"}, {35, "(Bal-Cost Basis) x Factor"}, {61, "Chg"}, {67, "  -49966.37"}}));
  EXPECT_EQ(body[5], At({{8, "VISA CARD/PB"}, {35, "Payment Amount"}, {61, "Chg"}, {67, "     230.00"}}));
}

TEST_F(ListSession, DamagedActionBytesEndThePreviewCleanly) {
  // CORNER MARKET (record 4): code 50 (no name) on account 2; code 120, a
  // text whose length byte (200) runs past the ten bytes; code 5 (no name,
  // no operands); then the end.
  const long at = (4 - 1) * 64;
  m.Poke("PAY0.DAT", at + 43, std::string("\x32\x78\x05\0\0\0\0\0\0\0", 10));
  m.Poke("PAY0.DAT", at + 53, std::string("\x02\xC8SEE MEMO", 10));
  const std::vector<std::string> lines = ToDisk(kPayeeNames, "H", "DAMAGED");
  const std::vector<std::string> corner = {
      At({{1, "  3"}, {5, "CORNER MARKET"}, {53, "  0"}, {71, " irreg"}}),
      At({{8, "CHECKING/JS"}, {61, "Chg"}}),
      At({{35, "Memo Text"}, {61, "Chg"}, {67, "SEE MEMO"}}),
      At({{61, "Chg"}}),
  };
  const std::vector<std::string> body = BodyLines(lines, 8);
  ASSERT_GE(body.size(), corner.size());
  EXPECT_EQ(std::vector<std::string>(body.end() - static_cast<long>(corner.size()), body.end()), corner);
}

TEST_F(ListSession, AutomaticReportFromTheQueueInAnotherMenuThenTheEnd) {
  SharedState& st = m.state();
  report::QueueEntry e;
  e.module = report::module_code::kListRpt;
  e.menu_code = 5;  // Payee/Payor Names
  e.report = 6;     // Payees With Automatic Entries
  e.device = report::device::kDisk;
  e.month = 3;
  st.DiskReportFile = "B:AUTO.";
  st.ReportQueue = report::EncodeEntry(e) + std::string(report::kEntryBytes, '\0') + std::string(1, '\0');
  // Started for the account lists: the entry's menu code switches it over.
  EXPECT_EQ(m.Run(kAccountNames, ""), kMenuReached);
  EXPECT_EQ(st.FunctionCode, kPayeeNames);
  const std::vector<std::string> lines = m.DiskLines("AUTO.PRN");
  ASSERT_GE(lines.size(), 66u);
  EXPECT_EQ(lines[3], At({{26, "Payees With Automatic Entries"}}));
  EXPECT_EQ(BodyLines(lines, 8).front(), kBigBankEntries.front());
}

TEST_F(ListSession, ChartOnTheScreenTurnsAPageForEachClass) {
  m.state().OutputDevice = report::device::kScreen;
  // The Personal Chart stops at its first class change; Page Ahead shows
  // the next class's title in the last three heading lines.
  EXPECT_EQ(m.Run(kAccountNames, "C{Enter}"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(m.TextAt(6, 37, 6), "ASSETS");
  EXPECT_EQ(m.TextAt(8, 11, 4), "CASH");
  EXPECT_NE(m.Row(25).find(" - Page Ahead"), std::string::npos);
  EXPECT_EQ(m.Run(kAccountNames, "C{Enter}{PgDn}"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(m.TextAt(2, 35, 11), "LIABILITIES");
  EXPECT_EQ(m.TextAt(3, 29, 23), std::string(23, '-'));
}

TEST_F(ListSession, SecondPrinterPagesWithTheFooterText) {
  SharedState& st = m.state();
  st.PrinterCount = 2;
  st.Edition = 1;
  st.FooterText = "PREPARED BY THE BOOKKEEPER";
  st.OutputDevice = report::device::kPrinter2;
  EXPECT_EQ(m.Run(kPayeeNames, "C{Enter}{Enter}{Esc}"), kMenuReached);
  const std::vector<std::string> lines = CrLfLines(ReadBytes(m.PrinterPath(2)), false);
  ASSERT_EQ(lines.size(), 66u);
  EXPECT_EQ(BodyLines(lines, 7), (std::vector<std::string>{kCityPower, kCorner, kBigBank}));
  EXPECT_EQ(lines[56], "PREPARED BY THE BOOKKEEPER");
}

std::string Screen(const ListMachine& m) {
  std::string screen;
  for (int r = 1; r <= 25; ++r) screen += m.Row(r) + "\n";
  return screen;
}

TEST_F(ListSession, ThePersonalEditionsAccountMenuHasNoQualifier) {
  EXPECT_EQ(m.Run(kAccountNames, ""), platform::ScriptEnded::kExitStatus);
  EXPECT_NE(Screen(m).find("Choose or Remove Account Qualifier"), std::string::npos);
  m.state().Edition = 0;
  m.state().TestMode = 0;
  EXPECT_EQ(m.Run(kAccountNames, ""), platform::ScriptEnded::kExitStatus);
  const std::string screen = Screen(m);
  EXPECT_EQ(screen.find("Choose or Remove Account Qualifier"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Personal Chart of Accounts"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Master Chart of Accounts"), std::string::npos) << screen;
}

TEST_F(ListSession, TaxMenuOffersTheMonthAndTheOutput) {
  EXPECT_EQ(m.Run(kTaxReports, ""), platform::ScriptEnded::kExitStatus);
  const std::string screen = Screen(m);
  EXPECT_NE(screen.find("Select Another Month"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Change Report Output From"), std::string::npos) << screen;
}

}  // namespace
}  // namespace tw::test
