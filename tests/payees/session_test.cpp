// Payee set-up: whole runs from start-up through the Transactions menu
// into Set Up Transactions, and the new diskette's set-up stage.
#include <gtest/gtest.h>

#include "framework/books/payee_edit.h"
#include "framework/files/encoding.h"
#include "framework/files/user_record.h"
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
  const std::string keys = std::string(kToSetUp) + "A{Enter}" + "GAS CO{Enter}P" + "ACCT 9{Enter}" + "Y" +
                           "Mar{Enter}20{Enter}88{Enter}" + "5" + "1{Enter}" + "2{Enter}" + "Y" + "{Esc}" + kLeave;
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

}  // namespace
}  // namespace tw::test
namespace tw::test {
TEST(Peek, Form) {
  PayeeMachine m;
  m.Run(std::string("{Enter}{Enter}{Enter}OP{Enter}{Enter}A{Enter}E{Enter}") + "A{Enter}GAS CO{Enter}PACCT 9{Enter}YMar{Enter}20{Enter}88{Enter}5");
  for (int r = 1; r <= 25; ++r) std::printf("%2d|%s\n", r, m.Row(r).c_str());
}
TEST(Peek, Menu) {
  PayeeMachine m;
  m.Run(std::string("{Enter}{Enter}{Enter}OP{Enter}{Enter}A{Enter}E{Enter}"));
  for (int r = 1; r <= 25; ++r) std::printf("%2d|%s\n", r, m.Row(r).c_str());
}
}
