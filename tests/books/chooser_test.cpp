// The type-or-scan chooser over the account index and the payee index.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "framework/books/choosers.h"
#include "tests/support/headless_session.h"

namespace tw::test {
namespace {

std::string Name26(std::string_view name) {
  std::string n(name);
  n.resize(26, ' ');
  return n;
}

class Chooser : public ::testing::Test {
 protected:
  Chooser() {
    SharedState& st = m.state();
    SetScanKeys(st);
    st.PayeeFlagOffset = 1000;
    st.TestMode = 1;  // type-ahead survives the prompt
    // Account indexes 3, 5, 4 in name order: CHECKING, CHILD CARE, SAVINGS.
    books.accounts.resize(7);
    books.accounts[4].name = Name26("CHECKING");
    books.accounts[5].name = Name26("SAVINGS");
    books.accounts[6].name = Name26("CHILD CARE");
    st.AccountList = {3, 3, 5, 4};
    // Payee 1 (record 2, with a periodic transaction) and payee 2 in name order.
    books.payees.resize(4);  // by record number: payee n is record n + 1
    books.payees[2].name = Name26("ACME PAYROLL");
    books.payees[3].name = Name26("CITY POWER");
    st.PayeeList = {2, 1001, 2};
  }
  std::optional<int> Account(std::string_view keys) {
    m.keys().Type(keys);
    return books::ChooseAccount(m.session(), books);
  }
  HeadlessSession m;
  books::Books books;
};

TEST_F(Chooser, TypingScanningAndLeaving) {
  struct Case {
    std::string keys;
    std::optional<int> account;
  };
  const std::vector<Case> cases = {
      {"CH{Enter}", 3},                      // the first name in index order that begins with it
      {"chi{Enter}", 5},                     // typed letters are upper case
      {"{Right}{Enter}", 3},                 // scanning starts at the first entry
      {"{Right}{Right}{Right}{Right}{Enter}", 3},  // and wraps round after the last
      {"{Left}{Enter}", 4},                  // Scan Left starts at the last
      {"{Right}S{Enter}", 4},                // typing after a scan starts a new name
      {"{Esc}", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Account(c.keys), c.account) << c.keys;
}

TEST_F(Chooser, AFieldOfTwentySixCharactersAndANameNotFound) {
  m.keys().Type("ZZ{Enter}{Esc}");
  EXPECT_EQ(books::ChooseAccount(m.session(), books), std::nullopt);
  EXPECT_EQ(m.TextAt(19, 20, 8), "Account:");
  EXPECT_EQ(m.TextAt(19, 29, 20), "ZZ Account NOT found");
  EXPECT_GE(m.Beeps(), 1u);

  m.keys().Type("{Right}{Right}");
  EXPECT_TRUE(HeadlessSession::RunUntilIdle([&] { (void)books::ChooseAccount(m.session(), books); }));
  EXPECT_EQ(m.TextAt(19, 29, 26), Name26("CHILD CARE")) << "the entry on view fills the field";
  EXPECT_NE(m.Row(24).find(" Scan Left"), std::string::npos);
  EXPECT_NE(m.Row(24).find(" Scan Right"), std::string::npos);
}

TEST_F(Chooser, PayeesWithTheirOwnTextsAndTheFlaggedEntry) {
  const screen::IndexChooserTexts texts{.row = 19,
                                        .prompt_column = 19,
                                        .prompt = "      Enter Payee:",
                                        .field_column = 38,
                                        .not_found = " Name NOT found",
                                        .accept = " After Choice"};
  m.keys().Type("AC{Enter}");
  EXPECT_EQ(books::ChoosePayee(m.session(), books, texts), 1001) << "the entry as the index holds it";
  EXPECT_EQ(books.Payee(1001, m.state().PayeeFlagOffset)->name, Name26("ACME PAYROLL"));
  m.keys().Type("{Right}{Right}{Enter}");
  EXPECT_EQ(books::ChoosePayee(m.session(), books, texts), 2);
  EXPECT_EQ(books.Payee(2, m.state().PayeeFlagOffset)->name, Name26("CITY POWER"));
  m.keys().Type("X{Enter}{Esc}");
  EXPECT_EQ(books::ChoosePayee(m.session(), books, texts), std::nullopt);
  EXPECT_EQ(m.TextAt(19, 38, 16), "X Name NOT found");
  EXPECT_EQ(m.TextAt(19, 19, 18), "      Enter Payee:");
  EXPECT_NE(m.Row(25).find(" After Choice"), std::string::npos);
}

TEST_F(Chooser, AnIndexCountBeyondItsEntriesIsCut) {
  m.state().AccountList = {9, 3};  // says nine, holds one
  const books::IndexNames names = books::AccountIndexNames(m.state(), books);
  EXPECT_EQ(names.entries, (std::vector<int>{3}));
  m.keys().Type("{Left}{Enter}");
  EXPECT_EQ(books::ChooseAccount(m.session(), books), 3);
}

}  // namespace
}  // namespace tw::test
