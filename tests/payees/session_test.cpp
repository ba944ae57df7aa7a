// Payee set-up: whole runs from start-up through the Transactions menu
// into Set Up Transactions, and the new diskette's set-up stage.
#include <gtest/gtest.h>

#include "framework/books/payee_edit.h"
#include "framework/files/encoding.h"
#include "framework/files/user_record.h"
#include "framework/text/text.h"
#include "tests/payees/fixture.h"

namespace tw::test {
namespace {

// Date (month, day, year), operator, the start-up screen; Transactions,
// Set Up Transactions.
constexpr const char* kToSetUp = "{Enter}{Enter}{Enter}OP{Enter}{Enter}A{Enter}E{Enter}";
// Leaves the module, the Transactions menu and ends the run at Exit.
constexpr const char* kLeave = "{Esc}{Esc}G{Enter}";

std::string Dump(const PayeeMachine& m) {
  std::string out;
  for (int r = 1; r <= 25; ++r) out += m.Row(r) + "\n";
  return out;
}

class SetUpTest : public ::testing::Test {
 protected:
  PayeeMachine m;
  std::string PayeeBytes(int number) const { return m.File("PAY0.DAT").substr(static_cast<size_t>(64 * number), 64); }
};

TEST_F(SetUpTest, AddAPayeeWithAPeriodicPayment) {
  // Add: GAS CO, a payee, for ACCT 9, periodic, due Mar 20 88, monthly,
  // every 1, set 2, saved; Last Menu from the next empty form.
  const std::string keys = std::string(kToSetUp) + "A{Enter}" + "gas co{Enter}P{Enter}" + "ACCT 9{Enter}" + "Y" +
                           "Mar{Enter}20{Enter}88{Enter}" + "5{Enter}" + "1{Enter}" + "2{PgDn}" + "{Esc}" + kLeave;
  m.Run(keys);
  ASSERT_EQ(m.keys().Remaining(), 0u) << Dump(m);
  const books::Books b = m.Books();
  const files::PayeeRecord& p = b.payees.at(5);
  EXPECT_EQ(p.name, "GAS CO                    ") << Dump(m);
  EXPECT_EQ(p.for_text, "ACCT 9       ");
  EXPECT_EQ(p.flags.kind, 1);
  EXPECT_EQ(p.flags.frequency, 5);
  EXPECT_EQ(p.frequency_count, 1);
  EXPECT_EQ(p.due_date, 20 + 32 * 3 + 512 * 8);
  EXPECT_EQ(p.set_number, 2);
  EXPECT_TRUE(m.PayeeIndexCorrect());
}

// Two lines for CITY POWER: a constant 45.00 charged to UTILITIES and the
// balance of CHECKING as a deposit; each preview on the screen is the one
// listrpt's list prints.
TEST_F(SetUpTest, AutomaticEntriesAreEditedAsLinesWithTheListsPreview) {
  // Each line: its number, then the line form (action by name, C or D, the
  // account, the figure), taken with Page Down.
  const std::string keys = std::string(kToSetUp) + "D{Enter}" + "CITY{Enter}" + "1" + "Cons{Enter}" + "C{Enter}" +
                           "UTIL{Enter}" + "45.00{PgDn}" + "2" + "Acc{Enter}" + "D{Enter}" + "CHECKING{Enter}{PgDn}";
  m.Run(keys + "{Esc}Y{Esc}" + kLeave);
  ASSERT_EQ(m.keys().Remaining(), 0u) << Dump(m);
  // The screen once both lines stood: line 1 on row 9, line 2 on row 10,
  // the preview from column 67.
  const platform::TextScreen* f = m.FrameWith("Dep Account Balance");
  ASSERT_NE(f, nullptr);
  auto at = [&](int row, int col, size_t n) { return f->RowText(row).substr(static_cast<size_t>(col - 1), n); };
  EXPECT_EQ(at(9, 5, 20), "Chg Constant Amount ");
  EXPECT_EQ(at(9, 35, 9), "UTILITIES");
  EXPECT_EQ(at(10, 5, 20), "Dep Account Balance ");
  // CHECKING's March balance: 1,000.00 less check 1041 of 60.00.
  EXPECT_EQ(at(10, 67, 11), "     940.00");
  const std::string constant_preview = at(9, 67, 12);

  // Codes 104 (0x68) and 128 + 33 = 161 (0xA1); parameters: account 7,
  // 4500 as MBF (00 A0 0C 8D), account 2.
  const std::string bytes = m.File("PAY0.DAT").substr(64 + 43, 20);
  EXPECT_EQ(bytes, std::string("\x68\xA1\0\0\0\0\0\0\0\0" "\x07\x00\xA0\x0C\x8D\x02\0\0\0\0", 20));
  EXPECT_TRUE(m.PayeeIndexCorrect());

  const std::vector<std::string> list = m.PayeeReport("H");
  auto line_with = [&](std::string_view action) -> std::string {
    for (const std::string& l : list)
      if (l.size() > 40 && l.substr(34, action.size()) == action) return l;
    return {};
  };
  const std::string constant = line_with("Constant Amount"), balance = line_with("Account Balance");
  ASSERT_FALSE(constant.empty());
  ASSERT_FALSE(balance.empty());
  EXPECT_EQ(text::Trim(constant.substr(66)), text::Trim(constant_preview));
  EXPECT_EQ(balance.substr(66, 11), "     940.00");
  EXPECT_EQ(balance.substr(60, 3), "Dep");
}

TEST_F(SetUpTest, ChangeMovesTheNameInTheIndexAndDeleteIsRefusedWhileNamed) {
  // CORNER MARKET becomes BAKERY (before CITY POWER); CITY POWER, named by
  // check 1041, cannot be deleted.
  const std::string keys = std::string(kToSetUp) + "B{Enter}" + "CORNER{Enter}" + "BAKERY{PgDn}" + "{Esc}" +
                           "C{Enter}" + "CITY{Enter}" + "Y";
  m.Run(keys);
  ASSERT_EQ(m.keys().Remaining(), 0u) << Dump(m);
  EXPECT_TRUE(m.ScreenHas(" CITY POWER/METER 7 IS NAMED IN 1 TRANSACTION - NOT DELETED ")) << Dump(m);
  m.Run("{Enter}{Esc}" + std::string(kLeave));
  EXPECT_EQ(m.state().PayeeList, (std::vector<Int>{3, 2, 3, 1})) << "ACME, BAKERY, CITY";
  EXPECT_EQ(PayeeBytes(3).substr(0, 26), "BAKERY                    ");
  EXPECT_TRUE(m.PayeeIndexCorrect());
}

// A loan set up on a new name: AUTO BANK's entries from the loan and
// interest accounts, paid monthly.
TEST_F(SetUpTest, TheLoanSetUpFillsTheEntriesFromTwoAccounts) {
  books::AddPayee(m.session(), NewPayee("AUTO BANK", "CAR"));
  const std::string keys = std::string(kToSetUp) + "F{Enter}" + "AUTO{Enter}" + "CAR{Enter}" + "INTEREST{PgDn}" +
                           std::string(kLeave);
  m.Run(keys);
  ASSERT_EQ(m.keys().Remaining(), 0u) << Dump(m);
  const books::Books b = m.Books();
  const files::PayeeRecord& p = b.payees.at(5);
  EXPECT_EQ(p.flags.frequency, 5);
  // Codes 17, 128 + 18, 32; accounts 8 (INTEREST), 5, 5 (CAR LOAN).
  EXPECT_EQ(p.action_codes, std::string("\x11\x92\x20\0\0\0\0\0\0\0", 10));
  EXPECT_EQ(p.action_params, std::string("\x08\x05\x05\0\0\0\0\0\0\0", 10));
}

// ACME PAYROLL's salary: 2,000.00 gross to SALARY, a fixed 300.00 to TAXES.
TEST_F(SetUpTest, TheSalarySetUpFillsGrossPayAndFixedDeductions) {
  const std::string keys = std::string(kToSetUp) + "E{Enter}" + "ACME{Enter}" + "SAL{Enter}" + "2000.00{Enter}" +
                           "TAX{Enter}" + "300.00{PgDn}" + kLeave;
  m.Run(keys);
  ASSERT_EQ(m.keys().Remaining(), 0u) << Dump(m);
  const files::PayeeRecord& p = m.Books().payees.at(3);
  // Codes 128 + 104 (deposit), 104, 2 (Net Distribution); parameters
  // account 6 and 200000 as MBF (IEEE 0x48435000: 00 50 43, exponent 0x90 +
  // 2), account 9 and 30000 (IEEE 0x46EA6000: 00 60 6A, exponent 0x8D + 2).
  EXPECT_EQ(p.action_codes, std::string("\xE8\x68\x02\0\0\0\0\0\0\0", 10));
  EXPECT_EQ(p.action_params, std::string("\x06\x00\x50\x43\x92\x09\x00\x60\x6A\x8F", 10));
}

// Entry 31 at set-up stage 3: the names, and leaving moves the stage to 4.
TEST(PayeeSetupStage, LeavingTheSetUpMovesTheStageOnAndShowsTheMasterMenu) {
  PayeeMachine m;
  m.Poke("USR0.DAT", 0, std::string(1, static_cast<char>(128 + 3)));
  // Date, operator; the set-up module opens; Add, one name; Last Menu twice.
  m.Run("{Enter}{Enter}{Enter}OP{Enter}{Enter}A{Enter}DELTA{Enter}B{PgDn}{Esc}{Esc}");
  EXPECT_EQ(static_cast<unsigned char>(m.Peek("USR0.DAT", 0, 1)[0]), 128 + 4) << Dump(m);
  EXPECT_TRUE(m.ScreenHas("Master Menu")) << Dump(m);
  const books::Books b = m.Books();
  EXPECT_EQ(b.payees.at(5).name.substr(0, 5), "DELTA");
  EXPECT_EQ(b.payees.at(5).flags.kind, 3);
}

}  // namespace
}  // namespace tw::test
