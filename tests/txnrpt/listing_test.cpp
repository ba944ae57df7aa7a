// txnrpt: the listings of the fixture book, line by line. Every expected
// line is written out from the layouts (columns, money fields worked out by
// hand from the amounts of the book), never taken from the module.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/files/records.h"

#include "tests/txnrpt/fixture.h"

namespace tw::test {
namespace {

using txnrpt::Mode;
namespace listing = txnrpt::listing;

// Compares line by line instead of as whole vectors, so a failure names the body line and shows
// both texts. The checks are EXPECT, not ASSERT: the loop goes on and reports every differing line
// in one run.
void ExpectLines(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  // Running to the longer of the two makes surplus and absent lines fail as well.
  for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
    const std::string g = i < got.size() ? got[i] : "<none>";
    const std::string w = i < want.size() ? want[i] : "<none>";
    EXPECT_EQ(g, w) << "body line " << i + 1;
  }
}

// Covers the running balance over several batches and the closing "Changes" line. The listing adds
// up only what was entered in the CHECKING register and reaches 2,905.00; batches 2 and 4 move
// CHECKING from other registers, and the last line bridges the gap to the true 3,305.00.
TEST(Register, CheckingOverThreeMonths) {
  TxnMachine m;
  const std::vector<std::string> lines = m.ToDisk(m.Select(Mode::kCurrentAccount, listing::kRegister, 1, 3));
  // ASSERT ends the test here if the report is too short, since the loop below indexes the first
  // 11 lines directly.
  ASSERT_GE(lines.size(), 12u);
  // Line 1 is the (empty) printer set-up string, then the heading block.
  const std::vector<std::string> heading = {
      "",
      std::string(65, ' ') + "March 15, 1988",
      std::string(33, ' ') + "PAT SAMPLE",
      std::string(28, ' ') + "Transactions Register ",  // the title and a blank
      std::string(35, ' ') + "CHECKING",
      std::string(19, ' ') + std::string(36, '-'),
      std::string(23, ' ') + "From:January 1986  To:March 1986",
      std::string(49, ' ') + "---- AMOUNT ----",
      report::Line().Put(1, "CHK #").Put(10, "DATE").Put(25, "PAYEE/PAYOR").Put(42, "STATUS").Put(50, "Deposit").Put(60, "Charge").Put(70, "BALANCE").Text(),
      std::string(79, '-'),
      "     BEGINNING BALANCE" + std::string(43, ' ') + "      1,000.00",
  };
  // Heading entries and file lines share the same index because the empty set-up line is included
  // as entry 0.
  for (size_t i = 0; i < heading.size(); ++i) EXPECT_EQ(lines[i], heading[i]) << "line " << i + 1;

  // Deposits add to the running balance of an asset, charges subtract; the
  // void check 1235 is listed and counted, the deleted 1236 is not.
  ExpectLines(BodyAfter(lines, "     BEGINNING BALANCE"),
              {
                  report::Line().Put(1, " 101").Put(6, "Jan  5 86").Put(16, "CITY POWER").Put(44, "C").Put(53, "       100.00").Put(66, "        900.00").Text(),
                  report::Line().Put(1, " Dep").Put(6, "Jan 15 86").Put(16, "ACME PAYROLL").Put(44, "C").Put(45, "     2,000.00").Put(66, "      2,900.00").Text(),
                  report::Line().Put(1, "1234").Put(6, "Jan 20 86").Put(16, "CORNER MARKET").Put(44, "O").Put(53, "       150.00").Put(66, "      2,750.00").Text(),
                  report::Line().Put(1, " Chg").Put(6, "Jan 22 86").Put(44, "C").Put(53, "        25.00").Put(66, "      2,725.00").Text(),
                  report::Line().Put(1, "   3").Put(6, "Jan 25 86").Put(16, "RIVER BANK").Put(44, "C").Put(45, "       300.00").Put(66, "      3,025.00").Text(),
                  report::Line().Put(1, "1235").Put(6, "Feb 12 86").Put(16, "CITY POWER").Put(44, "V").Put(53, "        60.00").Put(66, "      2,965.00").Text(),
                  report::Line().Put(6, "Feb 16 86").Put(16, "RIVER BANK").Put(44, "C").Put(45, "        40.00").Put(66, "      3,005.00").Text(),
                  report::Line().Put(1, "1237").Put(6, "Feb 20 86").Put(16, "CITY POWER").Put(44, "C").Put(53, "        30.00").Put(66, "      2,975.00").Text(),
                  report::Line().Put(1, "1238").Put(6, "Mar  3 86").Put(16, "CORNER MARKET").Put(44, "C").Put(53, "        70.00").Put(66, "      2,905.00").Text(),
                  "",
                  report::Line().Put(44, "--------------").Text(),
                  report::Line().Put(16, " DEPOSITS: Items=  3  Total=      2,340.00").Text(),
                  report::Line().Put(52, "--------------").Text(),
                  report::Line().Put(24, "  CHARGES: Items=  6  Total=        435.00").Text(),
                  // 3,305.00 - 1,000.00 - (2,340.00 - 435.00): the transfer of 100.00
                  // to the card and the 500.00 from the salary register.
                  report::Line().Put(6, "Changes in Account Balances/Transfers").Put(44, "        400.00").Put(66, "      3,305.00").Text(),
              });
}

// The card is a liability, so its captions change along with its signs: "Payment" and "Pymt" stand
// where CHECKING has "Deposit" and "Dep", and " ID" replaces "CHK #".
TEST(Register, OneMonthCardWhoseNetExplainsTheWholeChange) {
  TxnMachine m;
  // First and last month are the same, so the listing begins at the end of January. No January
  // transaction touches the card, and its balance is still the 200.00 it starts the year with.
  const std::vector<std::string> lines = m.ToDisk(m.Select(Mode::kCurrentAccount, listing::kRegister, 2, 2, book::kVisa));
  EXPECT_EQ(lines[8], report::Line().Put(1, " ID").Put(10, "DATE").Put(25, "PAYEE/PAYOR").Put(42, "STATUS").Put(50, "Payment").Put(61, "Charge").Put(70, "BALANCE").Text());
  // Index 0 is the set-up line and 1 to 9 are the heading, which puts the beginning balance at
  // index 10 in each register listing.
  EXPECT_EQ(lines[10], "     BEGINNING BALANCE" + std::string(43, ' ') + "        200.00");
  // A liability grows with a charge; 200.00 + 45.00 - 100.00 = 145.00, the
  // balance at the end of February: no "Changes" line.
  ExpectLines(BodyAfter(lines, "     BEGINNING BALANCE"),
              {
                  report::Line().Put(1, " Chg").Put(6, "Feb  3 86").Put(16, "CORNER MARKET").Put(44, "C").Put(53, "        45.00").Put(66, "        245.00").Text(),
                  report::Line().Put(1, "Pymt").Put(6, "Feb 10 86").Put(16, "RIVER BANK").Put(44, "C").Put(45, "       100.00").Put(66, "        145.00").Text(),
                  "",
                  report::Line().Put(44, "--------------").Text(),
                  report::Line().Put(16, " PAYMENTS: Items=  1  Total=        100.00").Text(),
                  report::Line().Put(52, "--------------").Text(),
                  report::Line().Put(24, "  CHARGES: Items=  1  Total=         45.00").Text(),
              });
}

// An income account can be the register of a batch too. Its single line is captioned "Decr"
// although the balance rises, because the caption follows the kind of entry and not the direction
// of the balance.
TEST(Register, IncomeAccountAsRegister) {
  TxnMachine m;
  // The 2,000.00 it begins with was never entered in this register: it is the January deposit from
  // ACME PAYROLL, distributed to SALARY from CHECKING.
  const std::vector<std::string> lines = m.ToDisk(m.Select(Mode::kCurrentAccount, listing::kRegister, 2, 2, book::kSalary));
  // Income grows with a charge: 2,000.00 + 500.00. Its captions are those of
  // an account that is not a liability.
  EXPECT_EQ(lines[10], "     BEGINNING BALANCE" + std::string(43, ' ') + "      2,000.00");
  // There is no deposit, so the deposit rule and total are left out altogether rather than printed
  // as zero. The running 2,500.00 equals the balance at the end of February, so no "Changes" line
  // follows.
  ExpectLines(BodyAfter(lines, "     BEGINNING BALANCE"),
              {
                  report::Line().Put(1, "Decr").Put(6, "Feb 28 86").Put(44, "C").Put(53, "       500.00").Put(66, "      2,500.00").Text(),
                  "",
                  report::Line().Put(52, "--------------").Text(),
                  report::Line().Put(24, "DECREASES: Items=  1  Total=        500.00").Text(),
              });
}

// The opposite sign of the income case: here a charge lowers the balance. The deleted checks 1236
// of 80.00 and 1239 of 10.00 are also distributed to FOOD and enter none of the figures.
TEST(Register, ExpenseAccountAsRegister) {
  TxnMachine m;
  const std::vector<std::string> lines = m.ToDisk(m.Select(Mode::kCurrentAccount, listing::kRegister, 3, 3, book::kFood));
  // FOOD at the end of February: 120.00 + 25.00 + 45.00. An expense account
  // shrinks with a charge, as its balance does: 190.00 - 15.00. The check of
  // 70.00 to FOOD from the checking register explains the rest of the
  // change to 245.00.
  EXPECT_EQ(lines[10], "     BEGINNING BALANCE" + std::string(43, ' ') + "        190.00");
  // The "Changes" amount is the whole change less the listed net: 245.00 - 190.00 = 55.00, and
  // 55.00 - (-15.00) = 70.00.
  ExpectLines(BodyAfter(lines, "     BEGINNING BALANCE"),
              {
                  report::Line().Put(1, "Decr").Put(6, "Mar 20 86").Put(44, "C").Put(53, "        15.00").Put(66, "        175.00").Text(),
                  "",
                  report::Line().Put(52, "--------------").Text(),
                  report::Line().Put(24, "DECREASES: Items=  1  Total=         15.00").Text(),
                  report::Line().Put(6, "Changes in Account Balances/Transfers").Put(44, "         70.00").Put(66, "        245.00").Text(),
              });
}

// One month holds the main shapes of a transaction: single distribution, split with a memo, no
// payee link, and a numbered deposit. The body is shared with later tests through
// JanuaryDistributionsBody, which lets them state only what they add to it.
TEST(Distributions, JanuaryWithSplitMemoAndTransactionWithoutPayee) {
  TxnMachine m;
  const std::vector<std::string> lines =
      m.ToDisk(m.Select(Mode::kCurrentAccount, listing::kDistributions, 1, 1));
  // The heading sits one column further right than in the plain register, where 49 blanks precede
  // this caption.
  EXPECT_EQ(lines[7], std::string(50, ' ') + "---- AMOUNT ----");
  EXPECT_EQ(lines[8], report::Line().Put(1, "CHK #").Put(10, "DATE").Put(26, "PAYEE/PAYOR").Put(43, "STATUS").Put(51, "Deposit").Put(60, "Charge").Put(68, "DISTRIBUTION").Text());
  // This layout has no running balance, so the amount stands in the deposit total's column 46 and
  // not in column 66.
  EXPECT_EQ(lines[10], report::Line().Put(6, "BEGINNING BALANCE").Put(46, "      1,000.00").Text());
  ExpectLines(BodyAfter(lines, "     BEGINNING BALANCE"), JanuaryDistributionsBody());
}

TEST(Distributions, ATransactionWithoutPayeeShowsItsMemoLinesOnly) {
  // The charge of Jan 22 has no payee link: no distribution lines, but the
  // memo lines of its chain, whether it is a single distribution with a
  // memo (negative link) or a split whose lines carry them.
  const std::string_view charge = R"({ date = "1986-01-22", charge = true, status = "C", amount = 25.00, account = "FOOD" })";
  // Each case supplies the replacement for the charge and the memo lines that should appear under
  // it.
  struct Case {
    std::string_view what, transaction;
    std::vector<std::string> memos;
  } cases[] = {
      {"single distribution",
       R"({ date = "1986-01-22", charge = true, status = "C", amount = 25.00, account = "FOOD", memo = "FINANCE CHARGE" })",
       {report::Line().Put(1, "memo").Put(18, "FINANCE CHARGE").Text()}},
      {"split",
       R"({ date = "1986-01-22", charge = true, status = "C", amount = 25.00, split = [ { account = "FOOD", amount = 20.00, memo = "MONTHLY TRANSFER" }, { account = "GIFTS", amount = 5.00, memo = "FINANCE CHARGE" } ] })",
       {report::Line().Put(1, "memo").Put(18, "MONTHLY TRANSFER").Text(),
        report::Line().Put(1, "memo").Put(18, "FINANCE CHARGE").Text()}},
  };
  // The book text is changed before the machine is built, so each case gets its own diskette.
  for (const Case& c : cases) {
    // Adds the case name to any failure inside this pass of the loop.
    SCOPED_TRACE(c.what);
    std::string book(kFixtureBook);
    // The charge text has to match the fixture book character for character. If it is not found,
    // replace throws std::out_of_range and the test fails instead of running on the unchanged
    // book. The comma after the closing brace is not part of the match and stays in place.
    book.replace(book.find(charge), charge.size(), c.transaction);
    TxnMachine m(false, book);
    std::vector<std::string> want = JanuaryDistributionsBody();
    const std::string line = report::Line().Put(1, " Chg").Put(6, "Jan 22 86").Put(45, "C").Put(54, "        25.00").Text();
    // The new lines belong directly below the Jan 22 charge. Both replacements still add up to
    // 25.00 (the split as 20.00 + 5.00), so the totals of the shared January body hold without
    // change.
    const auto at = std::find(want.begin(), want.end(), line);
    // Guards the insert below, because at + 1 is not valid when the line was not found.
    ASSERT_NE(at, want.end());
    want.insert(at + 1, c.memos.begin(), c.memos.end());
    ExpectLines(BodyAfter(m.ToDisk(m.Select(Mode::kCurrentAccount, listing::kDistributions, 1, 1)), "     BEGINNING BALANCE"),
                want);
  }
}

// A negative link normally goes with a single distribution plus memo, as in transaction 11. This
// test makes sure the listing follows the chain behind the memo before it decides, and does not
// take the account from the record.
TEST(Distributions, SplitWhoseChainStartsWithAMemo) {
  // Check 1234 (record 3) gets a memo in front of its chain: link -9, memo
  // record 9 leading on to its first distribution record; its single-
  // distribution byte names SAVINGS. The distributions are still the split's.
  TxnMachine m;
  files::TransactionRecord t = files::DecodeTransaction(m.Peek("TRN0.DAT", 2 * files::kTransactionLength, files::kTransactionLength));
  // Confirms that the offset really hit check 1234 before anything is overwritten.
  ASSERT_EQ(t.reference, 1234);
  // A positive link names a distribution record. The new memo takes it over as its `next`, so the
  // original chain hangs on behind it unbroken.
  ASSERT_GT(t.link, 0);
  files::MemoRecord memo;
  memo.next = t.link;
  memo.text = "NEW SCALE";
  // Pads the text with blanks to the 26 characters used for the record.
  memo.text.resize(26, ' ');
  // Memo record 9 starts at 8 * kMemoLength. The book itself holds two memos and has room for ten,
  // so this one overwrites nothing in use.
  m.Poke("MEM0.DAT", 8 * files::kMemoLength, files::EncodeMemo(memo));
  t.link = -9;
  // SAVINGS is a decoy. It appears nowhere in the expected lines, so a listing that took this
  // account for a single distribution would fail.
  t.account = book::kSavings;
  m.Poke("TRN0.DAT", 2 * files::kTransactionLength, files::EncodeTransaction(t));

  std::vector<std::string> want = JanuaryDistributionsBody();
  const std::string check = report::Line().Put(1, "1234").Put(6, "Jan 20 86").Put(16, "CORNER MARKET").Put(45, "O").Put(54, "       150.00").Text();
  const auto at = std::find(want.begin(), want.end(), check);
  ASSERT_NE(at, want.end());
  // The memo comes straight after the check and before FOOD, since CORNER MARKET has no "for" text
  // and so no line of that kind stands between them.
  want.insert(at + 1, report::Line().Put(1, "memo").Put(18, "NEW SCALE").Text());
  ExpectLines(BodyAfter(m.ToDisk(m.Select(Mode::kCurrentAccount, listing::kDistributions, 1, 1)), "     BEGINNING BALANCE"),
              want);
}

// February brings together the void check, which is listed and counted, the deleted check 1236,
// which is not, the deposit with reference -1, whose number column stays blank, and the patched
// transaction 11.
TEST(Distributions, FebruaryMemoOnlyAfterTheRegisterAccountItself) {
  TxnMachine m;
  const std::vector<std::string> lines =
      m.ToDisk(m.Select(Mode::kCurrentAccount, listing::kDistributions, 2, 2));
  // The 400.00 under "Changes" is what other registers did to CHECKING in February: 500.00 in from
  // SALARY less 100.00 paid to VISA CARD.
  ExpectLines(BodyAfter(lines, "     BEGINNING BALANCE"),
              {
                  report::Line().Put(1, "1235").Put(6, "Feb 12 86").Put(16, "CITY POWER").Put(45, "V").Put(54, "        60.00").Text(),
                  report::Line().Put(16, "For :").Put(21, "METER 7").Text(),
                  Distribution(" chg", "UTILITIES", false, "        60.00"),
                  report::Line().Put(6, "Feb 16 86").Put(16, "RIVER BANK").Put(45, "C").Put(47, "        40.00").Text(),
                  report::Line().Put(16, "For/From:").Put(25, "LOAN 44").Text(),
                  Distribution(" dep", "GIFTS", true, "        40.00"),
                  // A negative link to the register account itself: the memo alone.
                  report::Line().Put(1, "1237").Put(6, "Feb 20 86").Put(16, "CITY POWER").Put(45, "C").Put(54, "        30.00").Text(),
                  report::Line().Put(16, "For :").Put(21, "METER 7").Text(),
                  report::Line().Put(1, "memo").Put(18, "PAID AT OFFICE").Text(),
                  "",
                  report::Line().Put(46, "--------------").Text(),
                  report::Line().Put(18, " DEPOSITS: Items=  1  Total=         40.00").Text(),
                  report::Line().Put(46, "==============").Text(),
                  report::Line().Put(53, "--------------").Text(),
                  report::Line().Put(25, "  CHARGES: Items=  2  Total=         90.00").Text(),
                  report::Line().Put(53, "==============").Text(),
                  // (3,375.00 - 3,025.00) - (40.00 - 90.00) = 400.00, positive: the lower column.
                  report::Line().Put(6, "Changes in Account Balances/Transfers").Put(46, "        400.00").Text(),
                  report::Line().Put(46, "--------------").Text(),
                  report::Line().Put(16, "ENDING BALANCE").Put(46, "      3,375.00").Text(),
                  report::Line().Put(46, "==============").Text(),
              });
}

// Batch numbers follow the order of the whole book, so the two March batches of CHECKING are 5 and
// 6. Batch 7 is also a March batch but belongs to FOOD, and it does not appear.
TEST(ByBatch, MarchBatchesTheSecondAllDeleted) {
  TxnMachine m;
  const std::vector<std::string> lines = m.ToDisk(m.Select(Mode::kCurrentAccount, listing::kByBatch, 3, 3));
  EXPECT_EQ(lines[3], std::string(28, ' ') + "Transactions by Batch ");
  // Net Amount is signed, so a batch with one charge of 70.00 shows -70.00. The running balance
  // goes from 3,375.00 at the end of February to 3,305.00, the true end of March, and no "Changes"
  // line is due.
  ExpectLines(BodyAfter(lines, "     BEGINNING BALANCE"),
              {
                  report::Line().Put(1, "BATCH #:").Put(9, "   5").Put(17, "Mar").Put(21, "86").Text(),
                  report::Line().Put(1, "1238").Put(6, "Mar  3 86").Put(16, "CORNER MARKET").Put(44, "C").Put(53, "        70.00").Put(66, "      3,305.00").Text(),
                  report::Line().Put(11, "Items=").Put(17, "   1").Put(28, "Net Amount=").Put(39, "        -70.00").Text(),
                  "",
                  // Batch 6 holds only a deleted check: its heading, no footer.
                  report::Line().Put(1, "BATCH #:").Put(9, "   6").Put(17, "Mar").Put(21, "86").Text(),
                  "",
                  report::Line().Put(52, "--------------").Text(),
                  report::Line().Put(24, "  CHARGES: Items=  1  Total=         70.00").Text(),
              });
}

// Lines picked by status do not continue an account balance, so the last column is headed TOTAL
// and starts from zero: 0.00 - 150.00 = -150.00. Check 1234 is the only entry with status O in the
// book.
TEST(ByStatus, OutstandingOnlyWithTheTotalFromZero) {
  TxnMachine m;
  txnrpt::Selection sel = m.Select(Mode::kCurrentAccount, listing::kByStatus, 1, 3);
  // Select leaves the status unset and titles the listing for C, so the code and the title are
  // both replaced here.
  sel.status = 4;  // O
  sel.title = "Transactions by Status (O)";
  const std::vector<std::string> lines = m.ToDisk(sel);
  // With its trailing blank this title is 27 characters long, against 22 for "Transactions
  // Register", and so it starts two columns further left.
  EXPECT_EQ(lines[3], std::string(26, ' ') + "Transactions by Status (O) ");
  EXPECT_EQ(lines[8], report::Line().Put(1, "CHK #").Put(10, "DATE").Put(22, "PAYEE/PAYOR").Put(42, "STATUS").Put(50, "Deposit").Put(60, "Charge").Put(71, "TOTAL").Text());
  // There is no beginning balance line in this listing, so the body is taken from below the rule
  // that closes the heading.
  ExpectLines(BodyAfter(lines, std::string(79, '-')),
              {
                  report::Line().Put(1, "1234").Put(6, "Jan 20 86").Put(16, "CORNER MARKET").Put(44, "O").Put(53, "       150.00").Put(66, "       -150.00").Text(),
                  "",
                  report::Line().Put(53, "--------------").Text(),
                  report::Line().Put(25, "  CHARGES: Items=  1  Total=        150.00").Text(),
              });
}

// RIVER BANK is of both kinds and can be listed as payee or as payor. The two runs must give the
// same body, differing only in the title and the column caption.
TEST(ByPayee, NameOfBothKindsOverTwoAccounts) {
  for (const int which : {listing::kByPayee, listing::kByPayor}) {
    SCOPED_TRACE(which == listing::kByPayee ? "by payee" : "by payor");
    TxnMachine m;
    // The link of transaction 10 names the payee with the flag offset added.
    const long at = 9L * files::kTransactionLength;
    // Transaction 10 is the tenth record, hence the factor 9 in its offset.
    files::TransactionRecord t = files::DecodeTransaction(m.Peek("TRN0.DAT", at, files::kTransactionLength));
    // The status and the payee number share one field, so the status is read out and joined again
    // with the changed number. The listing has to take the offset off before it compares;
    // otherwise the deposit of Feb 16 would drop out and the total would be 400.00 instead of
    // 440.00.
    t.status_payee = files::JoinStatusPayee(t.Status().status, book::kRiverBank + m.state().PayeeFlagOffset);
    m.Poke("TRN0.DAT", at, files::EncodeTransaction(t));

    // The account that Select fills in by default does not limit this mode: the expected lines
    // include the payment entered in the VISA CARD register.
    txnrpt::Selection sel = m.Select(Mode::kPayee, which, 1, 2);
    sel.payee = book::kRiverBank;
    // The name is filled up to 26 characters and the text below to 13. The heading must come out
    // without that padding, as the check on lines[4] shows.
    sel.payee_record.name = "RIVER BANK" + std::string(16, ' ');
    sel.payee_record.for_text = "LOAN 44" + std::string(6, ' ');
    sel.payee_record.flags.kind = files::kBothKinds;
    sel.title = which == listing::kByPayee ? "Transactions by Payee" : "Transactions by Payor";
    const std::vector<std::string> lines = m.ToDisk(sel);
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[4], std::string(25, ' ') + "RIVER BANK For/From:LOAN 44");
    EXPECT_EQ(lines[8], report::Line().Put(1, "CHK #").Put(9, "DATE").Put(29, which == listing::kByPayee ? "PAYEE" : "PAYOR").Put(51, "Deposit").Put(60, "Charge").Put(68, "DISTRIBUTION").Text());
    // Month by month, batch by batch: the account heading each time the
    // account changes. No status letter in this mode.
    ExpectLines(BodyAfter(lines, std::string(79, '-')),
                {
                    "     CHECKING",
                    "     " + std::string(26, '='),
                    report::Line().Put(1, "   3").Put(6, "Jan 25 86").Put(16, "RIVER BANK").Put(47, "       300.00").Text(),
                    report::Line().Put(16, "For/From:").Put(25, "LOAN 44").Text(),
                    Distribution(" dep", "GIFTS", true, "       300.00"),
                    "",
                    "     VISA CARD",
                    "     " + std::string(26, '='),
                    report::Line().Put(1, "Pymt").Put(6, "Feb 10 86").Put(16, "RIVER BANK").Put(47, "       100.00").Text(),
                    report::Line().Put(16, "For/From:").Put(25, "LOAN 44").Text(),
                    Distribution("pymt", "CHECKING", true, "       100.00"),
                    "",
                    "     CHECKING",
                    "     " + std::string(26, '='),
                    report::Line().Put(6, "Feb 16 86").Put(16, "RIVER BANK").Put(47, "        40.00").Text(),
                    report::Line().Put(16, "For/From:").Put(25, "LOAN 44").Text(),
                    Distribution(" dep", "GIFTS", true, "        40.00"),
                    "",
                    report::Line().Put(46, "--------------").Text(),
                    report::Line().Put(18, " DEPOSITS: Items=  3  Total=        440.00").Text(),
                    report::Line().Put(46, "==============").Text(),
                    // The label at 16 reaches column 46: the total and its rules one column on.
                    report::Line().Put(47, "--------------").Text(),
                    report::Line().Put(16, "TRANSACTIONS: Items=  3  Total=").Put(47, "        440.00").Text(),
                    report::Line().Put(47, "==============").Text(),
                });
  }
}

// Accounts with a February batch of their own get a page. SAVINGS has no batch at all, and FOOD
// has its only one in March, so neither appears.
TEST(AllAccounts, EveryRegisterOfFebruaryOnAPageOfItsOwnInNameOrder) {
  TxnMachine m;
  const std::vector<std::string> lines = m.ToDisk(m.Select(Mode::kAllAccounts, listing::kRegister, 2, 2));
  // Pages are 66 lines long and the last one is filled up as well. The ASSERT also protects the
  // direct indexing in the loop below.
  ASSERT_EQ(lines.size(), 3u * 66) << "three whole pages (the set-up line is line 1 of the first)";
  // Each page: its account's name in line 4 and its own beginning balance.
  struct Page {
    std::string name;
    size_t lead;  // 39 - length / 2, rounded half up
    std::string begin;
  };
  // The order is by name, not by batch: VISA CARD has the first February batch but comes last.
  const std::vector<Page> want = {
      {"CHECKING", 35, "      3,025.00"}, {"SALARY", 36, "      2,000.00"}, {"VISA CARD", 35, "        200.00"}};
  for (size_t p = 0; p < want.size(); ++p) {
    // The set-up line takes up one of the 66 lines of page 1, so the first heading starts at index
    // 1 there and at 66 and 132 on the following pages.
    const size_t top = p == 0 ? 1 : 66 * p;  // the first heading line
    EXPECT_EQ(lines[top + 3], std::string(want[p].lead, ' ') + want[p].name) << "page " << p + 1;
    EXPECT_EQ(lines[top + 9], "     BEGINNING BALANCE" + std::string(43, ' ') + want[p].begin) << "page " << p + 1;
    EXPECT_EQ(lines[66 * p + 58], std::string(36, ' ') + "Page " + std::to_string(p + 1)) << "page " << p + 1;
  }
  // The constructor set CHECKING, so this shows that the listing really moves the current account
  // along as it goes from register to register.
  EXPECT_EQ(m.state().CurrentAccount, book::kVisa) << "the last register listed";
}

// The beginning balance belongs to page 1 alone. Later pages repeat the other heading lines and
// carry the running balance on from where the page before stopped.
TEST(Register, LaterPrintedPagesLeaveTheBeginningBalanceOut) {
  // Sixty checks of 1.00 in one batch: more than one printed page.
  std::string book(kFixtureBook);
  std::string checks = "[[batch]]\nmonth = 4\nregister = \"CHECKING\"\ntransaction = [\n";
  // Check numbers run from 2001 to 2060, so the last two digits tell how many checks of 1.00 have
  // been taken off the balance.
  for (int i = 1; i <= 60; ++i)
    checks += "  { date = \"1986-04-10\", check = " + std::to_string(2000 + i) +
              ", status = \"C\", amount = 1.00, account = \"FOOD\" },\n";
  checks += "]\n";
  const std::string_view capacity = "transactions = 40";
  // The book's 15 transactions and these 60 make 75, more than the 40 it has room for.
  book.replace(book.find(capacity), capacity.size(), "transactions = 80");
  TxnMachine m(false, book + checks);
  const std::vector<std::string> lines = m.ToDisk(m.Select(Mode::kCurrentAccount, listing::kRegister, 4, 4));
  // Page 1 takes 43 checks and page 2 the remaining 17, so exactly two pages are filled.
  ASSERT_EQ(lines.size(), 2u * 66);
  EXPECT_EQ(lines[10], "     BEGINNING BALANCE" + std::string(43, ' ') + "      3,305.00");
  EXPECT_EQ(lines[11].substr(0, 4), "2001");
  // Page 2: the heading without its last line, then the next check.
  const std::vector<std::string> page2_heading(lines.begin() + 66, lines.begin() + 75);
  const std::vector<std::string> page1_heading(lines.begin() + 1, lines.begin() + 10);
  EXPECT_EQ(page2_heading, page1_heading);
  EXPECT_EQ(lines[74], std::string(79, '-'));
  // Page 1: the set-up line, 10 heading lines, then register lines while
  // the line number is below 56 - 1 (a line needs one line of room): lines
  // 12..54, checks 2001..2043. Page 2 goes on with 2044 at 3,305.00 - 44.00.
  EXPECT_EQ(lines[53].substr(0, 4), "2043");
  EXPECT_EQ(lines[54], "");
  EXPECT_EQ(lines[75], report::Line().Put(1, "2044").Put(6, "Apr 10 86").Put(44, "C").Put(53, "         1.00").Put(66, "      3,261.00").Text());
}

TEST(ByPayee, DistributionStyleLinesKeepNoRoomBeyondThemselves) {
  // Sixty checks of 1.00 to CITY POWER in April, three lines each (the
  // check, "For :", its distribution). Page 1: the set-up line, 9 heading
  // lines, the account heading at 11 and 12, then the checks from line 13:
  // check 2015 stands at line 55, the last body line, and its "For :" line
  // opens page 2 under the heading.
  std::string book(kFixtureBook);
  std::string checks = "[[batch]]\nmonth = 4\nregister = \"CHECKING\"\ntransaction = [\n";
  for (int i = 1; i <= 60; ++i)
    checks += "  { date = \"1986-04-10\", check = " + std::to_string(2000 + i) +
              ", status = \"C\", payee = \"CITY POWER\", amount = 1.00, account = \"FOOD\" },\n";
  checks += "]\n";
  const std::string_view capacity = "transactions = 40";
  book.replace(book.find(capacity), capacity.size(), "transactions = 80");
  TxnMachine m(false, book + checks);
  // The range is April alone, so the January and February checks to CITY POWER stay out and the
  // first line is check 2001.
  txnrpt::Selection sel = m.Select(Mode::kPayee, listing::kByPayee, 4, 4);
  sel.payee = book::kCityPower;
  sel.payee_record.name = "CITY POWER" + std::string(16, ' ');
  sel.payee_record.for_text = "METER 7" + std::string(6, ' ');
  sel.payee_record.flags.kind = files::kPayeeKind;
  const std::vector<std::string> lines = m.ToDisk(sel);
  // The checks alone give 60 * 3 = 180 body lines, which run on beyond page 2. Only the first page
  // break is looked at, so a lower bound is enough.
  ASSERT_GE(lines.size(), 2u * 66);
  EXPECT_EQ(lines[10], "     CHECKING");
  EXPECT_EQ(lines[12], report::Line().Put(1, "2001").Put(6, "Apr 10 86").Put(16, "CITY POWER").Put(54, "         1.00").Text());
  EXPECT_EQ(lines[54], report::Line().Put(1, "2015").Put(6, "Apr 10 86").Put(16, "CITY POWER").Put(54, "         1.00").Text());
  // Page 2 has nine heading lines at indexes 66 to 74, and the interrupted transaction goes on
  // right below them. The account heading is not repeated at the page break.
  EXPECT_EQ(lines[75], report::Line().Put(16, "For :").Put(21, "METER 7").Text());
  EXPECT_EQ(lines[76], Distribution(" chg", "FOOD", false, "         1.00"));
}

// Looks at the gathered data directly, with no report and no printed lines, so a failure here
// points to the selection of batches and not to the layout.
TEST(Gather, OneMonthTakesOnlyTheRegistersBatchesOfThatMonth) {
  TxnMachine m;
  // Loaded without the payees option that ToDisk uses, as nothing checked here depends on a payee.
  const books::Books b = books::LoadBooks(m.session());
  const txnrpt::Gathered g = txnrpt::Gather(m.session(), b, m.Select(Mode::kCurrentAccount, listing::kRegister, 2, 2));
  ASSERT_EQ(g.registers.size(), 1u);
  ASSERT_EQ(g.registers[0].batches.size(), 1u) << "batches 2 (card) and 4 (salary) of February are not taken";
  EXPECT_EQ(g.registers[0].batches[0].number, 3);
  // Batch 3 holds transactions 8 to 11. Number 9 is deleted, which leaves three; the void number 8
  // still counts.
  EXPECT_EQ(g.registers[0].Listed(), 3) << "the deleted check is not listed";
  EXPECT_TRUE(g.account_has_batch);

  // SAVINGS has no batch in the whole year. That has to give an empty result with the flag false,
  // and not an error.
  const txnrpt::Gathered none = txnrpt::Gather(m.session(), b, m.Select(Mode::kCurrentAccount, listing::kRegister, 1, 12, book::kSavings));
  EXPECT_EQ(none.Listed(), 0);
  EXPECT_FALSE(none.account_has_batch);
}

}  // namespace
}  // namespace tw::test
