// txnentry: whole runs from start-up on the household book: a month's
// transactions entered, changed, voided and deleted through the screens;
// the records, the month-end balances and the registers against figures
// worked out by hand; the trial balance, the file test and the register
// listing of the same diskette.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/books/walk.h"
#include "framework/files/records.h"
#include "framework/report/line.h"
#include "framework/text/text.h"
#include "tests/support/report_lines.h"
#include "tests/txnentry/fixture.h"

namespace tw::test {
namespace {

using namespace household;
using report::Line;

// --- Keys ------------------------------------------------------------------------------

// The date as offered (month, day and year sub-fields kept).
constexpr std::string_view kDate = "{Enter}{Enter}{Enter}";

struct KeyLine {
  std::string account;  // typed beginning of the name
  std::string amount;   // typed, "" keeps the amount offered (what remains)
  std::string memo;
};
// A line with any number of memo lines.
struct MemoKeyLine {
  std::string account, amount;
  std::vector<std::string> memos;
};

// One transaction through the form: the date offered, the reference keys
// (nothing: as offered), the payee typed ("" none), the amount, the lines
// (each filled memo line offers the next; Enter on the empty one ends
// them), and Enter at the status, which saves.
std::string EntryWithMemos(std::string_view reference, std::string_view payee, std::string_view amount,
                           const std::vector<MemoKeyLine>& lines) {
  std::string keys = std::string(kDate) + std::string(reference) + "{Enter}" + std::string(payee) + "{Enter}" +
                     std::string(amount) + "{Enter}";
  for (const MemoKeyLine& l : lines) {
    keys += l.account + "{Enter}" + l.amount + "{Enter}";
    for (const std::string& m : l.memos) keys += m + "{Enter}";
    keys += "{Enter}";  // the empty memo line
  }
  return keys + "{Enter}";
}
std::string Entry(std::string_view reference, std::string_view payee, std::string_view amount,
                  const std::vector<KeyLine>& lines) {
  std::vector<MemoKeyLine> with;
  for (const KeyLine& l : lines)
    with.push_back({l.account, l.amount, l.memo.empty() ? std::vector<std::string>{} : std::vector<std::string>{l.memo}});
  return EntryWithMemos(reference, payee, amount, with);
}

// From the menu a module came back to: Last Menu twice is the master menu.
constexpr std::string_view kToMaster = "{Esc}{Esc}";
// Reports, Transactions by Account, to the disk file `name`, Trial Balance.
std::string TrialBalance(const std::string& name) {
  return "D{Enter}G{Enter}B{Enter}B{Enter}" + name + "{Enter}F{Enter}{Enter}{Esc}{Esc}";
}
// Utilities, Reconfigure Your System, Test & Correct Files, the net-worth
// test and back to the master menu.
constexpr std::string_view kNetWorthTest = "C{Enter}B{Enter}D{Enter}A{Enter}{Enter}{Esc}{Esc}{Esc}";
// Reports, Transaction Entries, Checking: the register to the disk file
// `name`; back to the master menu.
std::string RegisterListing(const std::string& name) {
  return "D{Enter}F{Enter}B{Enter}{Enter}B{Enter}B{Enter}" + name + "{Enter}C{Enter}{Enter}{Esc}{Esc}{Esc}";
}
constexpr std::string_view kExit = "G{Enter}{Enter}";

// A register line of the screen and the listing, written out by column.
std::string RegisterRow(std::string_view ref, std::string_view date, std::string_view payee, char status,
                        bool deposit, std::string_view amount, std::string_view balance) {
  return Line()
      .Put(1, ref)
      .Put(6, date)
      .Put(16, payee)
      .Put(44, std::string(1, status))
      .Put(deposit ? 45 : 53, amount)
      .Put(66, balance)
      .Text();
}

std::string Trimmed(const std::string& row) { return text::TrimRight(row); }

// The chain behind a transaction as text: "D account amount" and "M text".
std::vector<std::string> Chain(const books::Books& b, const files::TransactionRecord& t) {
  std::vector<std::string> out;
  books::ForEachInChain(b, t, [&](const files::ChainItem& item) {
    if (item.memo) out.push_back("M " + text::TrimRight(item.memo_record.text));
    else out.push_back("D " + std::to_string(item.distribution.account) + " " + std::to_string(static_cast<long>(item.distribution.amount)));
    return true;
  });
  return out;
}

struct Balance {
  int account;
  int month;
  double cents;  // stored: debit positive
};

void ExpectBalances(const books::Books& b, const std::vector<Balance>& table) {
  for (const Balance& e : table)
    EXPECT_EQ(b.Account(e.account).balance[static_cast<size_t>(e.month)], e.cents)
        << "account " << e.account << " month " << e.month;
}

// --- A month entered ----------------------------------------------------------------------

// In CHECKING: check 1042 to CORNER MARKET for 150.00 split FOOD 120.00
// (memo GROCERIES) and HOUSEHOLD 30.00 (memo SOAP); a deposit of 2,000.00
// from ACME PAYROLL to SALARY; check 1043 for 300.00, a transfer to
// SAVINGS. In VISA CARD: a charge at CORNER MARKET for 45.50 to FOOD.
std::string EnterTheMonth() {
  return EntryMachine::ToChecking('B') +
         Entry("", "CORNER", "150", {{"FOOD", "120", "GROCERIES"}, {"HOUSE", "", "SOAP"}}) +
         Entry("{Right}{Right}", "ACME", "2000", {{"SALARY", "", ""}}) +
         Entry("", "", "300", {{"SAV", "", ""}}) +
         "{Esc}" +                     // out of the form: the Enter menu again
         "D{Enter}{Enter}" +           // Credit Cards, its one account
         Entry("", "CORNER", "45.50", {{"FOOD", "", ""}}) + "{Esc}";
}

TEST(EnterSession, AMonthEnteredAndEveryReportAgrees) {
  EntryMachine m;
  const int status = m.Run(EnterTheMonth() + std::string(kToMaster) + TrialBalance("TBAL") +
                           std::string(kNetWorthTest) + RegisterListing("REG") + std::string(kExit));
  ASSERT_EQ(status, 0) << m.ScreenDump();

  // The register on the screen: March begins at 3,000.00 (1,000.00 and
  // February's 2,000.00); 1041 takes 60.00 (2,940.00), 1042 150.00
  // (2,790.00), the deposit adds 2,000.00 (4,790.00), 1043 takes 300.00
  // (4,490.00).
  const platform::TextScreen* after = m.FrameWith("1043 Mar 15 88");
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(Trimmed(after->RowText(5)), Trimmed(Line().Put(6, "BEGINNING BALANCE").Put(66, "    3,000.00").Text()));
  EXPECT_EQ(Trimmed(after->RowText(6)), Trimmed(RegisterRow("1041", "Mar  2 88", "CITY POWER", 'C', false, "      60.00", "    2,940.00")));
  EXPECT_EQ(Trimmed(after->RowText(7)), Trimmed(RegisterRow("1042", "Mar 15 88", "CORNER MARKET", 'C', false, "     150.00", "    2,790.00")));
  EXPECT_EQ(Trimmed(after->RowText(8)), Trimmed(RegisterRow(" Dep", "Mar 15 88", "ACME PAYROLL", 'C', true, "   2,000.00", "    4,790.00")));
  EXPECT_EQ(Trimmed(after->RowText(9)), Trimmed(RegisterRow("1043", "Mar 15 88", "", 'C', false, "     300.00", "    4,490.00")));
  EXPECT_EQ(Trimmed(after->RowText(12)), Trimmed(Line().Put(6, "ENDING BALANCE").Put(66, "    4,490.00").Text()));
  EXPECT_EQ(after->RowText(14).substr(61, 5), " 1044") << "the next check number is offered";
  // The card's register: it owed 200.00 and owes 245.50 after the charge.
  const std::string card_row = RegisterRow(" Chg", "Mar 15 88", "CORNER MARKET", 'C', false, "      45.50", "      245.50");
  const platform::TextScreen* card = m.FrameWith(card_row.substr(0, 30));
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(Trimmed(card->RowText(6)), Trimmed(card_row));
  // A card's reference words, cells of ten from column 31; the charge is
  // the one offered.
  EXPECT_EQ(card->RowText(14).substr(30, 30), " CHECK #   CHARGE    PAYMENT  ");
  EXPECT_NE(card->Shown(14, 42).attr, card->Shown(14, 32).attr);
  EXPECT_EQ(card->Shown(14, 52).attr, card->Shown(14, 32).attr);

  // The records: three transactions joined March's CHECKING batch (records
  // 3 to 5), the charge opened a batch of its own (record 6, batch 3).
  const books::Books b = m.Books();
  ASSERT_EQ(b.batches.size(), 3u);
  EXPECT_EQ(b.batches[1].record.register_account, kChecking);
  EXPECT_EQ(b.batches[1].record.month, 3);
  EXPECT_EQ(b.batches[1].count, 4);
  EXPECT_EQ(b.batches[2].record.register_account, kVisa);
  EXPECT_EQ(b.batches[2].record.month, 3);
  EXPECT_EQ(b.batches[2].count, 1);
  EXPECT_EQ(b.header.Word(5), 7) << "next free transaction";
  EXPECT_EQ(b.header.Word(8), 4) << "next free batch";

  const files::TransactionRecord& check = b.Transaction(3);
  EXPECT_EQ(check.register_account, kChecking);
  EXPECT_EQ(check.date, files::PackDate(1988, 3, 15));
  EXPECT_EQ(check.reference, 1042);
  EXPECT_EQ(check.Status(), (files::StatusPayee{2, kCornerMarket}));
  EXPECT_EQ(check.amount, 15000);
  EXPECT_EQ(Chain(b, check), (std::vector<std::string>{"D 7 12000", "M GROCERIES", "D 8 3000", "M SOAP"}));
  const files::TransactionRecord& deposit = b.Transaction(4);
  EXPECT_EQ(deposit.reference, -2);
  EXPECT_EQ(deposit.Status(), (files::StatusPayee{2, kAcmePayroll}));
  EXPECT_EQ(deposit.account, kSalary);
  EXPECT_EQ(deposit.amount, 200000);
  EXPECT_EQ(deposit.DistributionLink(), 0);
  const files::TransactionRecord& transfer = b.Transaction(5);
  EXPECT_EQ(transfer.reference, 1043);
  EXPECT_EQ(transfer.Status(), (files::StatusPayee{2, 0}));
  EXPECT_EQ(transfer.account, kSavings);
  EXPECT_EQ(transfer.amount, 30000);
  const files::TransactionRecord& charge = b.Transaction(6);
  EXPECT_EQ(charge.register_account, kVisa);
  EXPECT_EQ(charge.reference, 0);
  EXPECT_EQ(charge.account, kFood);
  EXPECT_EQ(charge.amount, 4550);
  EXPECT_EQ(b.Account(kChecking).detail.word1, 1043) << "the last check number";

  // Month-end balances in stored signs, from March on; February as before.
  ExpectBalances(b, {
                        {kChecking, 2, 300000},  {kChecking, 3, 449000},  {kChecking, 12, 449000},
                        {kSavings, 2, 50000},    {kSavings, 3, 80000},    {kSavings, 12, 80000},
                        {kVisa, 2, -20000},      {kVisa, 3, -24550},      {kVisa, 12, -24550},
                        {kSalary, 2, -200000},   {kSalary, 3, -400000},   {kUtilities, 3, 6000},
                        {kFood, 2, 0},           {kFood, 3, 16550},       {kHousehold, 3, 3000},
                        // Net income through March: 4,000.00 - 60.00 - 165.50 - 30.00.
                        {files::kNetIncomeIndex, 3, 374450},
                    });

  // The trial balance of the same diskette is in balance; the file test
  // finds the totals records correct.
  const std::string tbal = ReadBytes(m.DataDir() / "TBAL.PRN");
  ASSERT_NE(tbal.find("TOTAL"), std::string::npos);
  EXPECT_EQ(tbal.find("* Note: Accounts Are Out of Balance"), std::string::npos) << tbal;
  EXPECT_NE(m.FrameWith("were tested and are correct."), nullptr);

  // txnrpt's register lists the entered transactions with the same balances.
  const std::vector<std::string> reg = CrLfLines(ReadBytes(m.DataDir() / "REG.PRN"));
  // Its money fields are 13 and 14 characters, the screen's 11 and 12.
  EXPECT_EQ(LineStarting(reg, "1042"), RegisterRow("1042", "Mar 15 88", "CORNER MARKET", 'C', false, "       150.00", "      2,790.00"));
  EXPECT_EQ(LineStarting(reg, " Dep Mar 15 88"), RegisterRow(" Dep", "Mar 15 88", "ACME PAYROLL", 'C', true, "     2,000.00", "      4,790.00"));
  EXPECT_EQ(LineStarting(reg, "1043"), RegisterRow("1043", "Mar 15 88", "", 'C', false, "       300.00", "      4,490.00"));
}

// --- Changed, voided, deleted ------------------------------------------------------------------

TEST(ReviewSession, ChangeVoidAndDeleteEachAfterTheQuestion) {
  EntryMachine m;
  // After the month: Review/Change, Checking. The bar starts on the last
  // transaction (1043): its amount becomes 250.00, saved with the save key
  // straight from the amount field. Up: the deposit, voided. Up: 1042,
  // deleted; the first answer N leaves it as it is.
  const std::string review = std::string(kToMaster) + "A{Enter}C{Enter}B{Enter}{Enter}" +
                             "{Enter}C" + std::string(kDate) + "{Enter}{Enter}250{PgDn}Y" +
                             "{Up}{Enter}VY" + "{Up}{Enter}DN" + "{Enter}DY";
  const int status = m.Run(EnterTheMonth() + review);
  ASSERT_EQ(status, platform::ScriptEnded::kExitStatus) << m.ScreenDump();
  EXPECT_NE(m.FrameWith("Save the changes to this transaction (Y/N)?"), nullptr);
  EXPECT_NE(m.FrameWith("Void this transaction (Y/N)?"), nullptr);
  EXPECT_NE(m.FrameWith("Delete this transaction (Y/N)?"), nullptr);

  // 3,000.00 - 60.00 (1041), 1042 deleted, the deposit void (0.00),
  // - 250.00 (1043) = 2,690.00.
  EXPECT_EQ(Trimmed(m.Row(6)), Trimmed(RegisterRow("1041", "Mar  2 88", "CITY POWER", 'C', false, "      60.00", "    2,940.00")));
  EXPECT_EQ(Trimmed(m.Row(7)), Trimmed(RegisterRow(" Dep", "Mar 15 88", "ACME PAYROLL", 'V', true, "        .00", "    2,940.00")));
  EXPECT_EQ(Trimmed(m.Row(8)), Trimmed(RegisterRow("1043", "Mar 15 88", "", 'C', false, "     250.00", "    2,690.00")));
  EXPECT_EQ(Trimmed(m.Row(9)), "");
  EXPECT_TRUE(m.ScreenHas(Trimmed(Line().Put(6, "ENDING BALANCE").Put(66, "    2,690.00").Text())));

  const books::Books b = m.Books();
  EXPECT_EQ(b.Transaction(3).Status().status, 0) << "1042 deleted";
  EXPECT_EQ(b.Transaction(4).Status().status, 1) << "the deposit void";
  EXPECT_EQ(b.Transaction(4).amount, 0);
  EXPECT_EQ(b.Transaction(5).amount, 25000);
  EXPECT_EQ(b.Transaction(5).account, kSavings);
  ExpectBalances(b, {
                        {kChecking, 3, 269000}, {kChecking, 12, 269000}, {kSavings, 3, 75000},
                        {kSalary, 3, -200000},  {kFood, 3, 4550},        {kHousehold, 3, 0},
                        // 2,000.00 - 60.00 - 45.50
                        {files::kNetIncomeIndex, 3, 189450},
                    });
}

// --- Leaving ------------------------------------------------------------------------------

// Every key of a script marked as typed while the program was busy (a
// poll sees it, as keys typed during a save).
std::string TypedWhileBusy(std::string_view keys) {
  std::string out;
  for (size_t i = 0; i < keys.size();) {
    const size_t end = keys[i] == '{' ? keys.find('}', i) + 1 : i + 1;
    out += "{Busy}" + std::string(keys.substr(i, end - i));
    i = end;
  }
  return out;
}

TEST(EnterSession, KeysTypedAheadAcrossASaveGoToTheNextFormInExpertMode) {
  // Check 1042 to CORNER MARKET for 150.00 (FOOD 120.00, HOUSEHOLD 30.00),
  // then, typed while it is being saved, check 1043 for 25.50 to FOOD.
  const std::string first = Entry("", "CORNER", "150", {{"FOOD", "120", ""}, {"HOUSE", "", ""}});
  const std::string second = TypedWhileBusy(Entry("", "", "25.50", {{"FOOD", "", ""}}));
  struct Case {
    const char* what;
    std::string to_form;  // start-up to the form of CHECKING
    long saved;           // transactions saved
  };
  const Case cases[] = {
      // Expert mode keeps type-ahead: the second check goes into its form
      // field by field, as typed.
      {"expert mode", "{Enter}{Enter}{Enter}OP{Enter}{Enter}{F2}ABB{Enter}", 2},
      // Otherwise the keyboard is flushed before every prompt: what was
      // typed during the save is thrown away whole, none of it lands in a
      // field.
      {"expert mode off", EntryMachine::ToChecking('B'), 1},
  };
  for (const Case& c : cases) {
    EntryMachine m;
    m.Run(c.to_form + first + second);
    const books::Books b = m.Books();
    ASSERT_EQ(b.header.Word(5), 3 + c.saved) << c.what << "\n" << m.ScreenDump();
    const files::TransactionRecord& check = b.Transaction(3);
    EXPECT_EQ(check.reference, 1042) << c.what;
    EXPECT_EQ(check.amount, 15000) << c.what;
    if (c.saved == 2) {
      const files::TransactionRecord& next = b.Transaction(4);
      EXPECT_EQ(next.reference, 1043);
      EXPECT_EQ(next.date, files::PackDate(1988, 3, 15));
      EXPECT_EQ(next.Status(), (files::StatusPayee{2, 0}));
      EXPECT_EQ(next.account, kFood);
      EXPECT_EQ(next.amount, 2550);
    } else {
      // The next form waits with nothing typed: the date as offered.
      EXPECT_TRUE(m.ScreenHas("1043")) << m.ScreenDump();
    }
  }
}

TEST(EnterSession, LeavingGoesBackToTheMenuItCameFromOrToTheMasterMenu) {
  struct Case {
    std::string name;
    std::string keys;
    std::string title;  // the menu title on row 4 afterwards
  };
  const std::vector<Case> cases = {
      {"Last Menu at the date", EntryMachine::ToChecking('B') + "{Esc}", "Enter March Transactions"},
      {"Last Menu back from the amount to the date and out",
       EntryMachine::ToChecking('B') + std::string(kDate) + "{Enter}{Enter}{Esc}{Esc}{Esc}{Esc}", "Enter March Transactions"},
      {"Master Menu at the date", EntryMachine::ToChecking('B') + "{F3}", "Master Menu"},
      {"Last Menu in the review", EntryMachine::ToChecking('C') + "{Esc}", "Review/Change March Transactions"},
      {"Master Menu in the review", EntryMachine::ToChecking('C') + "{F3}", "Master Menu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntryMachine m;
    m.Run(c.keys);
    EXPECT_EQ(text::Trim(m.Row(4)), c.title) << m.ScreenDump();
  }
}

TEST(EnterSession, NewEntriesStartWithTheStatusChosenInTheMenu) {
  // Enter Transactions, Select Transaction Status: Right moves C to O; then
  // Checking. The form offers O; a charge saved as offered keeps it.
  EntryMachine m;
  m.Run("{Enter}{Enter}{Enter}OP{Enter}{Enter}A{Enter}B{Enter}G{Enter}{Right}{Enter}B{Enter}{Enter}" +
        Entry("{Right}", "", "12.34", {{"FOOD", "", ""}}));
  EXPECT_EQ(m.TextAt(16, 38, 13), "O Outstanding");
  const books::Books b = m.Books();
  const files::TransactionRecord& t = b.Transaction(3);
  EXPECT_EQ(t.Status().status, 4);
  EXPECT_EQ(t.reference, 0) << "a charge";
  EXPECT_EQ(t.amount, 1234);

  // Help on the status field is the status page.
  EntryMachine h;
  std::string to_status = Entry("", "", "10", {{"FOOD", "", ""}});
  to_status.resize(to_status.size() - 7);
  h.Run(EntryMachine::ToChecking('B') + to_status + "{F1}");
  EXPECT_NE(h.FrameWith("Selecting the Transaction Status"), nullptr);
}

// --- Automatic entries ----------------------------------------------------------------

TEST(EnterSession, APayeesAutomaticEntriesFillInTheLines) {
  EntryMachine m;
  // A check of 60.00 to WATER WORKS: its entries propose UTILITIES 45.00,
  // HOUSEHOLD the remaining 15.00 and the for text as memo; every field is
  // accepted as offered.
  const std::string keys = EntryMachine::ToChecking('B') + std::string(kDate) + "{Enter}WATER{Enter}60{Enter}";
  m.Run(keys + "{Enter}");  // at the first line's amount
  EXPECT_EQ(Trimmed(m.Row(18)), Trimmed(Line().Put(1, "1.").Put(4, "UTILITIES").Put(32, "      45.00").Text()));
  EXPECT_EQ(Trimmed(m.Row(19)), Trimmed(Line().Put(1, "2.").Put(4, "HOUSEHOLD").Put(32, "      15.00").Put(46, "ACCT 12").Text()));

  EntryMachine n;
  n.Run(keys + "{Enter}{Enter}{Enter}" + "{Enter}{Enter}{Enter}{Enter}" + "{Enter}");
  const books::Books b = n.Books();
  const files::TransactionRecord& t = b.Transaction(3);
  EXPECT_EQ(t.reference, 1042);
  EXPECT_EQ(t.Status().payee, kWaterWorks);
  EXPECT_EQ(t.amount, 6000);
  EXPECT_EQ(Chain(b, t), (std::vector<std::string>{"D 6 4500", "D 8 1500", "M ACCT 12"}));
  ExpectBalances(b, {{kChecking, 3, 294000 - 6000}, {kUtilities, 3, 6000 + 4500}, {kHousehold, 3, 1500}});
}

TEST(ReviewSession, ASplitChangedLineByLine) {
  EntryMachine m;
  // Check 1042 (Up twice from 1043): every field as it was but the lines:
  // FOOD 100.00 (memo kept), HOUSEHOLD 50.00 with the memo BLEACH.
  const std::string change = std::string(kToMaster) + "A{Enter}C{Enter}B{Enter}{Enter}" + "{Up}{Up}{Enter}C" +
                             std::string(kDate) + "{Enter}{Enter}{Enter}" + "{Enter}100{Enter}{Enter}{Enter}" +
                             "{Enter}50{Enter}BLEACH{Enter}{Enter}" + "{Enter}Y";
  m.Run(EnterTheMonth() + change);
  const books::Books b = m.Books();
  const files::TransactionRecord& t = b.Transaction(3);
  EXPECT_EQ(t.reference, 1042) << "the same register and month keep the record";
  EXPECT_EQ(t.Status(), (files::StatusPayee{2, kCornerMarket}));
  EXPECT_EQ(t.amount, 15000);
  EXPECT_EQ(Chain(b, t), (std::vector<std::string>{"D 7 10000", "M GROCERIES", "D 8 5000", "M BLEACH"}));
  // FOOD: 100.00 and the card's 45.50; HOUSEHOLD 50.00; CHECKING as before.
  ExpectBalances(b, {{kFood, 3, 14550}, {kHousehold, 3, 5000}, {kChecking, 3, 449000}});
}

// --- Memo lines ------------------------------------------------------------------------------

// In CHECKING: check 1042 to CORNER MARKET for 150.00 split FOOD 120.00
// (memo lines BREAD and MILK) and HOUSEHOLD 30.00 (SOAP); check 1043 for
// 25.00 to UTILITIES with the memo lines WATER BILL and JANUARY.
std::string MemoEntries() {
  return EntryMachine::ToChecking('B') +
         EntryWithMemos("", "CORNER", "150", {{"FOOD", "120", {"BREAD", "MILK"}}, {"HOUSE", "", {"SOAP"}}}) +
         EntryWithMemos("", "", "25", {{"UTIL", "", {"WATER BILL", "JANUARY"}}});
}

std::string MemoText(const books::Books& b, int record) { return Trimmed(b.memos[static_cast<size_t>(record)].text); }

TEST(EnterSession, SeveralMemoLinesOnALineAndOnASingleDistribution) {
  // The form at the second line's amount: FOOD's two memo lines, the
  // second on a row of its own, then line 2 with what remains.
  EntryMachine shown;
  shown.Run(EntryMachine::ToChecking('B') + std::string(kDate) + "{Enter}CORNER{Enter}150{Enter}FOOD{Enter}120{Enter}" +
            "BREAD{Enter}MILK{Enter}{Enter}HOUSE{Enter}");  // at line 2's amount
  EXPECT_EQ(Trimmed(shown.Row(18)), Trimmed(Line().Put(1, "1.").Put(4, "FOOD").Put(32, "     120.00").Put(46, "BREAD").Text()));
  EXPECT_EQ(Trimmed(shown.Row(19)), Trimmed(Line().Put(46, "MILK").Text()));
  EXPECT_EQ(Trimmed(shown.Row(20)), Trimmed(Line().Put(1, "2.").Put(4, "HOUSEHOLD").Put(32, "      30.00").Text())) << shown.ScreenDump();

  EntryMachine m;
  ASSERT_EQ(m.Run(MemoEntries() + "{Esc}"), platform::ScriptEnded::kExitStatus) << m.ScreenDump();
  const books::Books b = m.Books();
  // The book had no distribution or memo records in use: the split takes
  // distributions 1 (FOOD) and 2 (HOUSEHOLD) and memos 1 to 3, the single
  // distribution memos 4 and 5. Chain of 1042: D1 -> M1 -> M2 -> D2 -> M3.
  const files::TransactionRecord& split = b.Transaction(3);
  EXPECT_EQ(split.reference, 1042);
  EXPECT_EQ(split.amount, 15000);
  EXPECT_EQ(split.DistributionLink(), 1);
  EXPECT_EQ(b.distributions[1], (files::DistributionRecord{-1, kFood, 12000}));
  EXPECT_EQ(b.memos[1].next, -2);
  EXPECT_EQ(MemoText(b, 1), "BREAD");
  EXPECT_EQ(b.memos[2].next, 2);
  EXPECT_EQ(MemoText(b, 2), "MILK");
  EXPECT_EQ(b.distributions[2], (files::DistributionRecord{-3, kHousehold, 3000}));
  EXPECT_EQ(b.memos[3].next, 0);
  EXPECT_EQ(MemoText(b, 3), "SOAP");
  // 1043: its account in the record, its link to memo 4, then memo 5.
  const files::TransactionRecord& single = b.Transaction(4);
  EXPECT_EQ(single.reference, 1043);
  EXPECT_EQ(single.account, kUtilities);
  EXPECT_EQ(single.amount, 2500);
  EXPECT_EQ(single.DistributionLink(), -4);
  EXPECT_EQ(b.memos[4].next, -5);
  EXPECT_EQ(MemoText(b, 4), "WATER BILL");
  EXPECT_EQ(b.memos[5].next, 0);
  EXPECT_EQ(MemoText(b, 5), "JANUARY");
  // 2,940.00 - 150.00 - 25.00 = 2,765.00; UTILITIES 60.00 + 25.00.
  ExpectBalances(b, {{kChecking, 3, 276500}, {kFood, 3, 12000}, {kHousehold, 3, 3000}, {kUtilities, 3, 8500}});
}

TEST(EnterSession, TheLineAreaScrollsToTheRowEdited) {
  // FOOD 120.00 with four memo lines and HOUSEHOLD 30.00 take five rows;
  // four are on view.
  const std::string to_line2 = EntryMachine::ToChecking('B') + std::string(kDate) + "{Enter}CORNER{Enter}150{Enter}" +
                               "FOOD{Enter}120{Enter}BREAD{Enter}MILK{Enter}EGGS{Enter}JAM{Enter}{Enter}HOUSE{Enter}";
  const std::string line1 = Trimmed(Line().Put(1, "1.").Put(4, "FOOD").Put(32, "     120.00").Put(46, "BREAD").Text());
  auto memo = [](std::string_view text) { return Trimmed(Line().Put(46, text).Text()); };
  struct Case {
    std::string name, keys;
    std::vector<std::string> rows;  // rows 18 to 21
  };
  const std::vector<Case> cases = {
      {"at line 2's amount: line 1's first row out of view", to_line2,
       {memo("MILK"), memo("EGGS"), memo("JAM"), Trimmed(Line().Put(1, "2.").Put(4, "HOUSEHOLD").Put(32, "      30.00").Text())}},
      // Last Menu: line 2's account, then JAM, EGGS, MILK, BREAD.
      {"back to line 1's first memo line", to_line2 + "{Esc}{Esc}{Esc}{Esc}{Esc}",
       {line1, memo("MILK"), memo("EGGS"), memo("JAM")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntryMachine m;
    m.Run(c.keys);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Trimmed(m.Row(18 + i)), c.rows[static_cast<size_t>(i)]) << m.ScreenDump();
  }
  // From there every memo line kept, the empty one, line 2 as it is, saved.
  EntryMachine m;
  m.Run(to_line2 + "{Esc}{Esc}{Esc}{Esc}{Esc}" + "{Enter}{Enter}{Enter}{Enter}{Enter}" + "{Enter}{Enter}{Enter}{Enter}");
  const books::Books b = m.Books();
  EXPECT_EQ(Chain(b, b.Transaction(3)),
            (std::vector<std::string>{"D 7 12000", "M BREAD", "M MILK", "M EGGS", "M JAM", "D 8 3000"}));
}

TEST(ReviewSession, AMemoLineChangedAndOneTakenOut) {
  // A changed chain is written as new records: room for both changes.
  EntryMachine m(HouseholdWithRoomFor(20, "memos"));
  // Review/Change, Checking; the bar on 1043: every field as it was, its
  // first memo line kept, the second typed over with FEBRUARY. Then 1042
  // (Up): FOOD's second memo line MILK emptied, which ends its memo lines.
  const std::string fields = std::string(kDate) + "{Enter}{Enter}{Enter}" + "{Enter}{Enter}";  // to line 1's memo
  const std::string review = "{Esc}{Esc}{Esc}A{Enter}C{Enter}B{Enter}{Enter}" +
                             ("{Enter}C" + fields + "{Enter}FEBRUARY{Enter}{Enter}{Enter}Y") +
                             ("{Up}{Enter}C" + fields + "{Enter} " + "{Enter}{Enter}{Enter}{Enter}{Enter}Y");  // the Space Bar erases
  m.Run(MemoEntries() + review);
  const books::Books b = m.Books();
  const files::TransactionRecord& single = b.Transaction(4);
  EXPECT_EQ(single.account, kUtilities);
  EXPECT_EQ(Chain(b, single), (std::vector<std::string>{"M WATER BILL", "M FEBRUARY"}));
  EXPECT_EQ(Chain(b, b.Transaction(3)), (std::vector<std::string>{"D 7 12000", "M BREAD", "D 8 3000", "M SOAP"}))
      << m.ScreenDump();
  // Memo lines post nothing: the balances are those of the entries.
  ExpectBalances(b, {{kChecking, 3, 276500}, {kFood, 3, 12000}, {kHousehold, 3, 3000}, {kUtilities, 3, 8500}});
}

// --- Moving to another month ----------------------------------------------------------------

TEST(ReviewSession, ADateInAnotherMonthMovesTheTransactionThere) {
  // After the month: Review/Change, Checking, the bar on 1043 (300.00 to
  // SAVINGS, record 5): the date Apr 15 88, the move agreed, saved from the
  // reference; then the trial balance and the file test.
  const std::string to_review = std::string(kToMaster) + "A{Enter}C{Enter}B{Enter}{Enter}";
  const std::string change = to_review + "{Enter}CApr{Enter}15{Enter}88{Enter}Y{PgDn}Y" + "{Esc}" + std::string(kToMaster);
  EntryMachine m;
  const int status = m.Run(EnterTheMonth() + change + TrialBalance("TBAL") + std::string(kNetWorthTest) + std::string(kExit));
  ASSERT_EQ(status, 0) << m.ScreenDump();
  EXPECT_NE(m.FrameWith("Move this transaction to the April 1988 register (Y/N)?"), nullptr);

  const books::Books b = m.Books();
  EXPECT_EQ(b.Transaction(5).Status().status, 0) << "the March record deleted";
  ASSERT_EQ(b.batches.size(), 4u);
  EXPECT_EQ(b.batches[1].count, 4) << "March's CHECKING batch keeps its records";
  EXPECT_EQ(b.batches[3].record.register_account, kChecking);
  EXPECT_EQ(b.batches[3].record.month, 4);
  EXPECT_EQ(b.batches[3].first, 7);
  EXPECT_EQ(b.batches[3].count, 1);
  EXPECT_EQ(b.header.Word(5), 8) << "next free transaction";
  EXPECT_EQ(b.header.Word(8), 5) << "next free batch";
  const files::TransactionRecord& moved = b.Transaction(7);
  EXPECT_EQ(moved.register_account, kChecking);
  EXPECT_EQ(moved.date, files::PackDate(1988, 4, 15));
  EXPECT_EQ(moved.reference, 1043);
  EXPECT_EQ(moved.Status(), (files::StatusPayee{2, 0}));
  EXPECT_EQ(moved.account, kSavings);
  EXPECT_EQ(moved.amount, 30000);
  // CHECKING ends March at 3,000.00 - 60.00 - 150.00 + 2,000.00 = 4,790.00
  // and April 300.00 lower; SAVINGS stays at 500.00 through March and has
  // 800.00 from April. A transfer moves no income: March's net income as
  // when it was entered.
  ExpectBalances(b, {
                        {kChecking, 3, 479000}, {kChecking, 4, 449000}, {kChecking, 12, 449000},
                        {kSavings, 3, 50000},   {kSavings, 4, 80000},   {kSavings, 12, 80000},
                        {files::kNetIncomeIndex, 3, 374450},
                    });
  const std::string tbal = ReadBytes(m.DataDir() / "TBAL.PRN");
  ASSERT_NE(tbal.find("TOTAL"), std::string::npos);
  EXPECT_EQ(tbal.find("* Note: Accounts Are Out of Balance"), std::string::npos) << tbal;
  EXPECT_NE(m.FrameWith("were tested and are correct."), nullptr);

  // N to the question: the date is asked again, and leaving writes nothing.
  EntryMachine n;
  n.Run(EnterTheMonth());
  const std::string before = ReadBytes(n.DataDir() / "TRN0.DAT");
  EntryMachine again;  // the same month entered, then the move refused
  again.Run(EnterTheMonth() + to_review + "{Enter}CApr{Enter}15{Enter}88{Enter}N{Esc}{Esc}");
  EXPECT_EQ(ReadBytes(again.DataDir() / "TRN0.DAT"), before);
  EXPECT_EQ(again.Books().Transaction(5).Status().status, 2);
}

// --- Paging --------------------------------------------------------------------------------

TEST(ReviewSession, PagingMovesTheBarAndTheRegisterFollows) {
  // Eighteen more checks in March, 1100 to 1117, 1.00 each: the register
  // has the beginning balance and nineteen transactions, sixteen lines on
  // view.
  std::string book = HouseholdWithRoomFor(40);
  book += "[[batch]]\nmonth = 3\nregister = \"CHECKING\"\ntransaction = [\n";
  for (int n = 1100; n <= 1117; ++n)
    book += "  { date = \"1988-03-20\", check = " + std::to_string(n) + ", amount = 1.00, account = \"FOOD\" },\n";
  book += "]\n";
  // Check n leaves 2,940.00 - (n - 1099) x 1.00.
  auto row = [](int n) {
    const int balance = 294000 - (n - 1099) * 100;
    const std::string b = std::to_string(balance / 100);
    return RegisterRow(std::to_string(n), "Mar 20 88", "", 'C', false, "       1.00",
                       "    " + b.substr(0, 1) + "," + b.substr(1) + ".00");
  };
  struct Case {
    std::string keys;
    int bar_row;          // the screen row of the bar
    std::string bar_line;
    std::string first;    // the first register line on view (row 5)
  };
  const std::vector<Case> cases = {
      // The bar starts on the last check; the first line on view is 1102.
      {"", 20, row(1117), row(1102)},
      // Page Up: sixteen transactions up, 1101, the register one line on.
      {"{PgUp}", 5, row(1101), row(1101)},
      // Up twice: the first transaction; the beginning balance stays above it.
      {"{PgUp}{Up}{Up}", 6, RegisterRow("1041", "Mar  2 88", "CITY POWER", 'C', false, "      60.00", "    2,940.00"),
       Line().Put(6, "BEGINNING BALANCE").Put(66, "    3,000.00").Text()},
      // Up once more wraps to the last; Page Down from the first stops at the last.
      {"{PgUp}{Up}{Up}{Up}", 20, row(1117), row(1102)},
      {"{PgUp}{Up}{Up}{PgDn}{PgDn}", 20, row(1117), row(1102)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EntryMachine m(book);
    m.Run(EntryMachine::ToChecking('C') + c.keys);
    EXPECT_EQ(Trimmed(m.Row(c.bar_row)), Trimmed(c.bar_line)) << m.ScreenDump();
    EXPECT_EQ(Trimmed(m.Row(5)), Trimmed(c.first));
    const int other = c.bar_row == 20 ? 19 : c.bar_row + 1;
    EXPECT_NE(m.Attr(c.bar_row, 10), m.Attr(other, 10)) << "the bar";
  }
}

// --- Refusals --------------------------------------------------------------------------------

struct Refusal {
  std::string name;
  std::string keys;     // typed in the Enter form of CHECKING
  std::string shown;    // the message on a screen the run showed
  std::string kept;     // a text the form still shows afterwards ("" none)
};

TEST(EnterSession, RefusedInputGetsItsMessageAndNothingIsPosted) {
  const std::vector<Refusal> cases = {
      {"date outside the data year", "Apr{Enter}01{Enter}87{Enter}", " DATE NOT IN THIS DATA YEAR ", "Apr  1 87"},
      {"date in another month", "Apr{Enter}01{Enter}88{Enter}", " DATE NOT IN MARCH 1988 ", "Apr  1 88"},
      {"amount that does not fit", std::string(kDate) + "{Enter}{Enter}99999999{Enter}", " AMOUNT TOO LARGE ", ""},
      {"split that does not add up",
       std::string(kDate) + "{Enter}CORNER{Enter}100{Enter}FOOD{Enter}60{Enter}{Enter}{Enter}",
       " SPLIT DOES NOT ADD UP: 40.00 REMAINING ", "FOOD"},
      {"split saved short", std::string(kDate) + "{Enter}{Enter}100{Enter}FOOD{Enter}60{PgDn}",
       " SPLIT DOES NOT ADD UP: 40.00 REMAINING ", "60.00"},
      {"no distribution account", std::string(kDate) + "{Enter}{Enter}100{Enter}{Enter}",
       " ENTER THE DISTRIBUTION ACCOUNT ", "100.00"},
      {"the register account itself", std::string(kDate) + "{Enter}{Enter}100{Enter}CHECKING{Enter}{Enter}{Enter}{Enter}",
       " Distribution to the register account itself ", "CHECKING"},
      {"odd key in the reference", std::string(kDate) + "{Home}", " KEY NOT AVAILABLE ", ""},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    EntryMachine m;
    const std::string before = ReadBytes(m.DataDir() / "TRN0.DAT");
    m.Run(EntryMachine::ToChecking('B') + c.keys + "{Enter}");
    EXPECT_NE(m.FrameWith(c.shown), nullptr) << m.ScreenDump();
    if (!c.kept.empty()) {
      EXPECT_TRUE(m.ScreenHas(c.kept)) << m.ScreenDump();
    }
    EXPECT_EQ(ReadBytes(m.DataDir() / "TRN0.DAT"), before) << "nothing written";
  }
}

TEST(EnterSession, RefusedCharactersBeep) {
  struct Case {
    std::string name;
    std::string before;  // keys up to the field
    std::string key;     // the refused key
  };
  const std::string amount = std::string(kDate) + "{Enter}{Enter}";
  std::string to_status = Entry("", "", "10", {{"FOOD", "", ""}});
  to_status.resize(to_status.size() - 7);  // up to the status, before the Enter that saves
  const std::vector<Case> cases = {
      {"a letter in the amount", amount, "x"},
      {"past the field's eleven characters", amount + "12345678.90", "1"},
      {"a number for a charge", std::string(kDate) + "{Right}", "7"},
      {"a sixth digit of a check number", std::string(kDate) + "12345", "6"},
      {"a status that is none of C O T R E P F", to_status, "X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntryMachine without, with;
    without.Run(EntryMachine::ToChecking('B') + c.before);
    with.Run(EntryMachine::ToChecking('B') + c.before + c.key);
    EXPECT_EQ(with.Beeps(), without.Beeps() + 1);
    EXPECT_EQ(with.FrameWith(" KEY NOT AVAILABLE "), nullptr);
  }
  // What the field takes but is no amount gets its message on Enter.
  for (const std::string typed : {".", "12.5.", "12.345"}) {
    SCOPED_TRACE(typed);
    EntryMachine m;
    m.Run(EntryMachine::ToChecking('B') + amount + typed + "{Enter}");
    EXPECT_NE(m.FrameWith(" AMOUNT NOT VALID "), nullptr);
  }
}

TEST(EnterSession, AFullFileSaysSoWritesNothingAndKeepsTheForm) {
  struct Case {
    std::string file;  // the [capacity] line
    int room;          // records allocated: those in use, no more
    std::string keys;  // a check to CORNER MARKET for 150.00 and its lines
    std::string message;
    std::string kept;  // the form after Enter at the message
  };
  const std::vector<Case> cases = {
      {"transactions", 2, Entry("", "CORNER", "150", {{"FOOD", "", ""}}), "TRN0.DAT is full", "1. FOOD"},
      // A split takes a distribution record a line.
      {"distributions", 1, Entry("", "CORNER", "150", {{"FOOD", "100", ""}, {"HOUSE", "", ""}}), "DIS0.DAT is full",
       "2. HOUSEHOLD"},
      // Each memo line takes a memo record.
      {"memos", 1, Entry("", "CORNER", "150", {{"FOOD", "100", "BREAD"}, {"HOUSE", "", "SOAP"}}), "MEM0.DAT is full",
       "SOAP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EntryMachine m(HouseholdWithRoomFor(c.room, c.file));
    std::vector<std::string> before;
    for (const char* f : {"TRN0.DAT", "DIS0.DAT", "MEM0.DAT", "BAT0.IDX", "ACT0.DAT"}) before.push_back(ReadBytes(m.DataDir() / f));
    m.Run(EntryMachine::ToChecking('B') + c.keys + "{Enter}");
    const platform::TextScreen* shown = m.FrameWith("Change File Sizes");
    ASSERT_NE(shown, nullptr) << m.ScreenDump();
    EXPECT_NE(shown->RowText(24).find(c.message), std::string::npos) << shown->RowText(24);
    size_t i = 0;
    for (const char* f : {"TRN0.DAT", "DIS0.DAT", "MEM0.DAT", "BAT0.IDX", "ACT0.DAT"})
      EXPECT_EQ(ReadBytes(m.DataDir() / f), before[i++]) << f << " unchanged";
    EXPECT_TRUE(m.ScreenHas("CORNER MARKET"));
    EXPECT_TRUE(m.ScreenHas("     150.00"));
    EXPECT_TRUE(m.ScreenHas(c.kept)) << m.ScreenDump();
  }
}

}  // namespace
}  // namespace tw::test
