// txnentry: what the entry screens show of a month and of the form as it is
// filled: the register's month-end balance with the transfers line, what
// remains of a split, refusals of impossible input, payees of one name,
// key labels, and the last entry date an account keeps. Figures worked out
// by hand from the household book (fixture.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "framework/books/walk.h"
#include "framework/report/line.h"
#include "framework/text/text.h"
#include "outside/standins.h"
#include "tests/txnentry/fixture.h"

namespace tw::test {
namespace {

using namespace household;
using report::Line;

constexpr std::string_view kDate = "{Enter}{Enter}{Enter}";

std::string Trimmed(const std::string& row) { return text::TrimRight(row); }

// A payment of 50.00 to VISA CARD from checking (check 1042), then the
// card's own register. It owed 200.00 at the start of March and has no
// entries of its own, so its lines end at 200.00; the payment lowers what
// it owes to 150.00, in the card's money-in (PAYMENT) column as the printed
// register lists it.
TEST(EntryFigures, ACardRegisterEndsAtTheMonthEndBalanceWithTheTransfersLine) {
  EntryMachine m;
  m.Run(EntryMachine::ToChecking('B') + std::string(kDate) + "{Enter}{Enter}50{Enter}VISA{Enter}{Enter}{Enter}{Enter}" +
        "{Esc}D{Enter}{Enter}");
  ASSERT_NE(m.Row(2).find("VISA CARD"), std::string::npos) << m.ScreenDump();
  EXPECT_EQ(Trimmed(m.Row(5)), Trimmed(Line().Put(6, "BEGINNING BALANCE").Put(66, "      200.00").Text()));
  EXPECT_EQ(Trimmed(m.Row(6)), Trimmed(Line()
                                          .Put(6, "Changes in Account Balances/Transfers")
                                          .Put(44, "       50.00")
                                          .Put(66, "      150.00")
                                          .Text()));
  EXPECT_EQ(Trimmed(m.Row(12)), Trimmed(Line().Put(6, "ENDING BALANCE").Put(66, "      150.00").Text()));
  // The account's March balance agrees.
  EXPECT_EQ(m.Books().Account(kVisa).balance[3], -15000);
}

// The demo's VISA CARD in December: its own lines end at 369.85; the
// 168.42 payment entered from checking lowers what it owes to 201.43
// (369.85 - 168.42), the account's December balance.
TEST(EntryFigures, TheDemoCardEndsAtItsDecemberBalance) {
  std::ifstream file(std::filesystem::path(TALLYWICK_SOURCE_DIR) / "samples" / "household.toml");
  std::stringstream demo;
  demo << file.rdbuf();
  EntryMachine m(demo.str());
  // Start-up, Transactions, Enter, Credit Cards, its one account.
  m.Run("{Enter}{Enter}{Enter}OP{Enter}{Enter}A{Enter}B{Enter}D{Enter}{Enter}");
  ASSERT_NE(m.Row(2).find("VISA CARD"), std::string::npos) << m.ScreenDump();
  EXPECT_EQ(Trimmed(m.Row(10)).substr(59), "3.52        369.85") << m.ScreenDump();
  EXPECT_EQ(Trimmed(m.Row(11)), Trimmed(Line()
                                           .Put(6, "Changes in Account Balances/Transfers")
                                           .Put(44, "      168.42")
                                           .Put(66, "      201.43")
                                           .Text()));
  EXPECT_EQ(Trimmed(m.Row(12)), Trimmed(Line().Put(6, "ENDING BALANCE").Put(66, "      201.43").Text()));
}

// CHECKING's own register has no transfers line: its lines end at the
// month-end balance (3,000.00 less check 1041's 60.00).
TEST(EntryFigures, ARegisterWithoutTransfersHasNoTransfersLine) {
  EntryMachine m;
  m.Run(EntryMachine::ToChecking('B'));
  EXPECT_EQ(Trimmed(m.Row(12)), Trimmed(Line().Put(6, "ENDING BALANCE").Put(66, "    2,940.00").Text()));
  EXPECT_FALSE(m.ScreenHas("Transfers"));
}

// A check of 85.40 split: line 1 FOOD 60.00 with a memo, line 2 HOUSEHOLD
// 20.00. What is left stands beside "Remaining:" at every step: 25.40
// after line 1 (also while line 2, offered the 25.40, is asked), 5.40
// after line 2 and while line 3 is asked.
TEST(EntryFigures, RemainingShowsWhatIsLeftAtEveryStepOfASplit) {
  struct Case {
    std::string_view name;
    std::string keys;  // after the amount
    std::string_view left;
  };
  const std::string line1 = "FOOD{Enter}60{Enter}";
  const std::string to_line2 = line1 + "BREAD{Enter}{Enter}";
  const std::vector<Case> cases = {
      {"line 1's memo", line1, "25.40"},
      {"line 2's account", to_line2, "25.40"},
      {"line 2's amount", to_line2 + "HOUSE{Enter}", "25.40"},
      {"line 2's memo", to_line2 + "HOUSE{Enter}20{Enter}", "5.40"},
      {"line 3's account", to_line2 + "HOUSE{Enter}20{Enter}{Enter}", "5.40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntryMachine m;
    m.Run(EntryMachine::ToChecking('B') + std::string(kDate) + "{Enter}{Enter}85.40{Enter}" + c.keys);
    const std::string want = Line().Put(55, "Remaining:").Put(68, std::string(11 - c.left.size(), ' ') + std::string(c.left)).Text();
    EXPECT_EQ(Trimmed(m.Row(17)).substr(54), Trimmed(want).substr(54)) << m.ScreenDump();
  }
}

// The household book with GAS COMPANY (payee 5), whose automatic entry is
// its account UTILITIES with the amount entered.
std::string WithGasCompany() {
  return std::string(kHouseholdBook) + R"(
[[payee]]
name = "GAS COMPANY"
entries = [ { action = "Enter Amount", account = "UTILITIES" } ]
)";
}

// A 75.00 check to GAS COMPANY: line 1 comes with UTILITIES and is offered
// the 75.00 that remains; Enter takes it and the check is saved.
TEST(EntryFigures, ALineWithThePayeesAccountIsOfferedWhatRemains) {
  EntryMachine m(WithGasCompany());
  const std::string to_amount = EntryMachine::ToChecking('B') + std::string(kDate) + "{Enter}GAS{Enter}75{Enter}{Enter}";
  m.Run(to_amount);
  EXPECT_EQ(Trimmed(m.Row(18).substr(0, 45)), Line().Put(1, "1.").Put(4, "UTILITIES").Put(32, "      75.00").Text())
      << m.ScreenDump();
  EntryMachine saved(WithGasCompany());
  saved.Run(to_amount + "{Enter}{Enter}{Enter}");
  EXPECT_EQ(saved.FrameWith(" AMOUNT NOT VALID "), nullptr);
  const books::Books b = saved.Books();
  ASSERT_EQ(b.batches.size(), 2u);
  EXPECT_EQ(b.batches[1].count, 2) << "check 1041 and the new one";
  // UTILITIES took 60.00 from check 1041 and 75.00 now: 135.00 in March.
  EXPECT_EQ(b.Account(kUtilities).balance[3], 13500);
}

// Impossible input gets a short reason on the status rows and stays in the
// field for correction: a day of 32 in March, an amount of -5.
TEST(EntryFigures, ImpossibleInputIsRefusedAndKept) {
  struct Case {
    std::string_view name;
    std::string keys;      // in the Enter form of CHECKING
    std::string_view reason;
    int row, col;          // the field
    std::string_view kept;  // what it shows after Continue
  };
  const std::vector<Case> cases = {
      {"a day of 32", "{Enter}32{Enter}", " DAY NOT VALID: MAR HAS 31 DAYS ", 14, 8, "Mar 32 88"},
      {"an amount of -5", std::string(kDate) + "{Enter}{Enter}-5{Enter}", " AMOUNT CANNOT BE NEGATIVE ", 16, 10,
       "         -5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntryMachine m;
    m.Run(EntryMachine::ToChecking('B') + c.keys + "{Enter}");
    const platform::TextScreen* refused = m.FrameWith(c.reason);
    ASSERT_NE(refused, nullptr) << m.ScreenDump();
    EXPECT_NE(refused->RowText(24).find(c.reason), std::string::npos);
    EXPECT_EQ(m.Row(c.row).substr(static_cast<size_t>(c.col - 1), c.kept.size()), c.kept) << m.ScreenDump();
    EXPECT_EQ(m.Row(24).find("Continue"), std::string::npos) << "the refusal is gone";
  }
  // Corrected, the day is taken: Mar 15 88.
  EntryMachine m;
  m.Run(EntryMachine::ToChecking('B') + "{Enter}32{Enter}{Enter}15{Enter}{Enter}");
  EXPECT_EQ(m.Row(14).substr(7, 9), "Mar 15 88") << m.ScreenDump();
}

// Two payees named CORNER MARKET: the household's (payee 3, no for text)
// and the DELI one (payee 5). Scanning the payee field with Scan Right
// goes through the alphabetical index: ACME PAYROLL, CITY POWER, then the
// two CORNER MARKETs, each shown with its own for text beside the name (the
// DELI one with "For: DELI", the other with none), then WATER WORKS.
TEST(EntryFigures, TwoPayeesOfOneNameAreToldApartWhileScanning) {
  const std::string book = std::string(kHouseholdBook) + R"(
[[payee]]
name = "CORNER MARKET"
for = "DELI"
)";
  EntryMachine m(book);
  m.Run(EntryMachine::ToChecking('B') + std::string(kDate) + "{Enter}{Right}{Right}{Right}{Right}{Right}");
  // Frames of the scan: the field in bar colours at column 9 on row 15.
  std::vector<std::string> seen;  // name and what stands beside it, in order
  for (const platform::TextScreen& f : m.frames()) {
    const std::string row = f.RowText(15);
    if (f.Shown(15, 9).attr != f.Shown(15, 2).attr) {  // the chooser's bar
      const std::string entry = Trimmed(row.substr(8, 26)) + "|" + Trimmed(row.substr(36));
      if (seen.empty() || seen.back() != entry) seen.push_back(entry);
    }
  }
  const std::vector<std::string> corner = {"CORNER MARKET|", "CORNER MARKET|For: DELI"};
  bool both = false;
  for (size_t k = 0; k + 1 < seen.size(); ++k)
    if ((seen[k] == corner[0] && seen[k + 1] == corner[1]) || (seen[k] == corner[1] && seen[k + 1] == corner[0]))
      both = true;
  EXPECT_TRUE(both) << ::testing::PrintToString(seen);
  EXPECT_NE(std::find(seen.begin(), seen.end(), "CITY POWER|For: METER 7"), seen.end()) << ::testing::PrintToString(seen);
}

// The Last Menu key's label says what it does: in the payee, the
// distribution-account and the memo fields it goes back one field; the stand-in screen's
// key returns to the menu it came from.
TEST(EntryFigures, KeyLabelsSayWhatTheKeyDoes) {
  struct Case {
    std::string_view name;
    std::string keys;
    int col;
    std::string_view label;  // row 25 from `col`, after the key's own label
  };
  const std::vector<Case> cases = {
      {"payee", EntryMachine::ToChecking('B') + std::string(kDate) + "{Enter}", 24, " Last Field"},
      {"distribution account", EntryMachine::ToChecking('B') + std::string(kDate) + "{Enter}{Enter}10{Enter}", 24,
       " Last Field"},
      {"memo (row 24)", EntryMachine::ToChecking('B') + std::string(kDate) + "{Enter}{Enter}10{Enter}FOOD{Enter}{Enter}", 1,
       " Last Field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntryMachine m;
    m.Run(c.keys);
    const std::string row = Trimmed(m.Row(c.col == 1 ? 24 : 25));
    EXPECT_NE(row.find(c.label), std::string::npos) << m.ScreenDump();
    EXPECT_EQ(row.find("Menu"), c.label == " Last Menu" ? row.find(c.label) + 6 : std::string::npos) << row;
    EXPECT_EQ(row.find("Master Menu"), std::string::npos) << row;
  }
}

// The one stand-in left (the exit module): its key goes back to the menu
// it came from, and says so.
TEST(EntryFigures, TheStandInsKeySaysItGoesBackToTheLastMenu) {
  EntryMachine m;
  EXPECT_THROW(outside::RunStandIn(m.session(), entry::kExitModule), platform::ScriptEnded);
  const std::string row = Trimmed(m.Row(25));
  EXPECT_NE(row.find(" Last Menu"), std::string::npos) << m.ScreenDump();
  EXPECT_EQ(row.find("Master Menu"), std::string::npos) << row;
}

// CHECKING as a "Bank Accounts" account (kind 2, whose line 4 shows "Last
// Entry Date" from detail word 2), last entry Mar 2 88 (check 1041). A
// check saved on Mar 15 88 moves the date on; one of Mar 1 88 is earlier
// and leaves it. The same check on the household's CHECKING, whose kind
// keeps no such date, leaves word 2 at 0.
TEST(EntryFigures, ASavedTransactionMovesTheLastEntryDateOn) {
  std::string bank(kHouseholdBook);
  const std::string detail = "detail = { word1 = 1040 }";
  bank.replace(bank.find(detail), detail.size(), "kind = \"Bank Accounts\"\ndetail = { word1 = 1040, date2 = 1988-03-02 }");
  struct Case {
    std::string_view name;
    std::string book;
    std::string date_keys;
    Int word2;  // packed: (year - 1980) * 512 + month * 32 + day
  };
  const std::vector<Case> cases = {
      {"a later date", bank, std::string(kDate), static_cast<Int>(8 * 512 + 3 * 32 + 15)},
      {"an earlier date", bank, "{Enter}1{Enter}{Enter}", static_cast<Int>(8 * 512 + 3 * 32 + 2)},
      {"a kind without the field", std::string(kHouseholdBook), std::string(kDate), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntryMachine m(c.book);
    m.Run(EntryMachine::ToChecking('B') + c.date_keys + "{Enter}{Enter}25{Enter}FOOD{Enter}{Enter}{Enter}{Enter}");
    const books::Books b = m.Books();
    ASSERT_EQ(b.batches[1].count, 2) << m.ScreenDump();
    EXPECT_EQ(b.Account(kChecking).detail.date2, c.word2);
    EXPECT_EQ(b.Account(kChecking).detail.word1, 1042) << "the check number follows the last check";
  }
}

}  // namespace
}  // namespace tw::test
