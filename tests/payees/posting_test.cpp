// Payee set-up from the transaction module: the periodic transactions that
// fall due in the active month posted from Enter, and a new payee added
// from the entry form.
#include <gtest/gtest.h>

#include "framework/books/payee_edit.h"
#include "framework/files/encoding.h"
#include "framework/text/text.h"
#include "tests/payees/fixture.h"

namespace tw::test {
namespace {

// Start-up, Transactions, Enter, Checking, its one account.
constexpr const char* kToEnter = "{Enter}{Enter}{Enter}OP{Enter}{Enter}A{Enter}B{Enter}B{Enter}{Enter}";
// The date field: month, day and year as shown.
constexpr const char* kDate = "{Enter}{Enter}{Enter}";

std::string Dump(const PayeeMachine& m) {
  std::string out;
  for (int r = 1; r <= 25; ++r) out += m.Row(r) + "\n";
  return out;
}

// A monthly payee due on `day` of `month` 1988 whose entries are a constant
// 45.00 to UTILITIES.
int Periodic(PayeeMachine& m, const char* name, int month, int day, int frequency = 5) {
  files::PayeeRecord p = NewPayee(name, "");
  p.flags.frequency = frequency;
  p.frequency_count = 1;
  p.due_date = files::PackDate(1988, month, day);
  files::AutoEntries e{};
  e[0].code = 104;
  e[0].account = book::kUtilities;
  e[0].factor = 4500;
  books::SetEntries(p, e, false);
  return books::AddPayee(m.session(), p);
}

TEST(PostWhatFallsDue, TheDuePaymentIsEnteredWithItsEntriesAndItsDateMovesOn) {
  PayeeMachine m;
  const int gas = Periodic(m, "GAS CO", 3, 20);
  Periodic(m, "LATER CO", 4, 2);  // due in April: not offered in March
  // Y to GAS CO; the form's date (Mar 20 88), check 1041 + 1 = 1042 and the
  // payee as offered; the amount 45.00, which the constant fills in; save.
  // Then the usual new form, left.
  m.Run(std::string(kToEnter) + "Y" + kDate + "{Enter}{Enter}" + "45.00{Enter}" + "{PgDn}" + "{Esc}");
  ASSERT_EQ(m.keys().Remaining(), 0u) << Dump(m);
  EXPECT_EQ(m.FrameWith("LATER CO"), nullptr) << "April's is not offered";
  const books::Books b = m.Books();
  // The second transaction of the year: check 1042 Mar 20 88 to GAS CO.
  const files::TransactionRecord& t = b.Transaction(2);
  EXPECT_EQ(t.date, 20 + 32 * 3 + 512 * 8);
  EXPECT_EQ(t.reference, 1042);
  EXPECT_EQ(t.Status().payee, gas);
  EXPECT_EQ(t.amount, 4500);
  EXPECT_EQ(t.account, book::kUtilities);
  // CHECKING 1,000.00 - 60.00 - 45.00; UTILITIES 60.00 + 45.00.
  EXPECT_EQ(b.Account(book::kChecking).balance[3], 89500);
  EXPECT_EQ(b.Account(book::kUtilities).balance[3], 10500);
  // Due one month on: Apr 20 88 = 20 + 32 x 4 + 512 x 8 = 4244; still marked.
  EXPECT_EQ(b.payees.at(static_cast<size_t>(gas) + 1).due_date, 4244);
  EXPECT_TRUE(m.PayeeIndexCorrect());
  // listrpt's "Periodic Transactions-Date Order" shows the next due date.
  const std::vector<std::string> list = m.PayeeReport("F");
  bool shown = false;
  for (const std::string& l : list)
    if (l.find("GAS CO") != std::string::npos) shown = l.find("Apr 20 88") != std::string::npos;
  EXPECT_TRUE(shown);
}

TEST(PostWhatFallsDue, NoPostsNothingAndKeepsTheDate) {
  PayeeMachine m;
  const std::string before = m.File("TRN0.DAT");
  const int weekly = Periodic(m, "PAPER BOY", 3, 10, 2);
  // Mar 10: N; nothing more is offered, nothing is written.
  m.Run(std::string(kToEnter) + "N" + "{Esc}");
  ASSERT_EQ(m.keys().Remaining(), 0u) << Dump(m);
  EXPECT_EQ(m.File("TRN0.DAT"), before);
  EXPECT_EQ(m.Books().payees.at(static_cast<size_t>(weekly) + 1).due_date, files::PackDate(1988, 3, 10));
}

TEST(PostWhatFallsDue, AWeeklyPaymentIsOfferedAgainWhileItFallsInTheMonth) {
  PayeeMachine m;
  const int weekly = Periodic(m, "PAPER BOY", 3, 24, 2);
  // Mar 24 posted (45.00); Mar 31 offered next and refused.
  m.Run(std::string(kToEnter) + "Y" + kDate + "{Enter}{Enter}45.00{Enter}{PgDn}" + "N" + "{Esc}");
  ASSERT_EQ(m.keys().Remaining(), 0u) << Dump(m);
  EXPECT_NE(m.FrameWith("Enter PAPER BOY due Mar 31 88 (Y/N)?"), nullptr);
  EXPECT_EQ(m.Books().payees.at(static_cast<size_t>(weekly) + 1).due_date, files::PackDate(1988, 3, 31));
}

TEST(NewPayeeFromTheForm, ANameNotFoundIsAddedOnYesAndTheTransactionGoesOn) {
  PayeeMachine m;
  // Date, check number; NEWCO is no payee: Y adds it; 12.00 to UTILITIES; save.
  m.Run(std::string(kToEnter) + kDate + "{Enter}" + "NEWCO{Enter}" + "Y" + "12.00{Enter}" + "UTIL{Enter}" + "{PgDn}" + "{Esc}");
  ASSERT_EQ(m.keys().Remaining(), 0u) << Dump(m);
  EXPECT_NE(m.FrameWith("Add it as a new payee (Y/N)?"), nullptr);
  const books::Books b = m.Books();
  ASSERT_GE(b.payees.size(), 5u);
  EXPECT_EQ(b.payees[5].name, "NEWCO                     ");
  EXPECT_EQ(b.payees[5].flags.kind, files::kPayeeKind);
  EXPECT_EQ(b.Transaction(2).Status().payee, 4);
  EXPECT_EQ(b.Transaction(2).amount, 1200);
  EXPECT_EQ(m.state().PayeeList, (std::vector<Int>{4, 2, 1, 3, 4}));
  EXPECT_TRUE(m.PayeeIndexCorrect());
}

// Two CITY POWER names: scanning the payee field shows each one's for/from
// text beside it.
TEST(NewPayeeFromTheForm, TwoNamesAlikeAreToldApartByTheirForTextWhileScanned) {
  // Index: ACME, CITY POWER/AAA, CITY POWER/METER 7, CORNER.
  const std::pair<const char*, const char*> cases[] = {{"{Right}{Right}", "AAA          "},
                                                      {"{Right}{Right}{Right}", "METER 7      "}};
  for (const auto& [scan, shown] : cases) {
    PayeeMachine m;
    books::AddPayee(m.session(), NewPayee("CITY POWER", "AAA"));
    m.Run(std::string(kToEnter) + kDate + "{Enter}" + scan);
    // The name's 26 characters, two blanks, then the labelled for/from text.
    EXPECT_EQ(m.TextAt(15, 9, 40), "CITY POWER" + std::string(18, ' ') + "For: " + std::string(shown).substr(0, 7))
        << Dump(m);
  }
}

}  // namespace
}  // namespace tw::test
