// Reconcile ... Statement: whole sessions from the module's entry to the
// return entry on a diskette made by the disk tool (and one turned into the
// next year's by the new-year preparation). The cleared balance and the
// difference are worked out by hand from the books below.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/books/posting.h"
#include "framework/files/encoding.h"
#include "framework/files/records.h"
#include "newyear/newyear.h"
#include "outside/standins.h"
#include "tests/support/descriptions.h"
#include "tests/support/headless_session.h"
#include "tools/disktool/builder.h"
#include "tools/disktool/description.h"
#include "txnentry/txnentry.h"

namespace tw::test {
namespace {

constexpr int kMenuReached = 42;
void MenuReached(Session&) { throw RunEnd{kMenuReached}; }

// January to December 1986, active month February. CHECKING starts at
// 1,000.00; cleared already: check 101 (100.00) and the 2,000.00 deposit, so
// the cleared balance starts at 1,000.00 - 100.00 + 2,000.00 = 2,900.00.
// Transaction records:
//   1 check 101 C 100.00          2 deposit C 2,000.00
//   3 check 102 O 150.00          4 check 103 O 60.00
//   5 deposit O 500.00            6 check 104 V 80.00 (void: not listed)
//   7 check 105 X 40.00 (deleted: not listed)
//   8 SAVINGS register: a 300.00 withdrawal to CHECKING, O (a transfer in)
//   9 check 106 O 45.00 (Feb)     10 bank charge O 25.00 (Feb)
//  11 check 107 O 70.00 (March: after the active month, not listed)
//  12 VISA CARD charge O 30.00 (Feb; another account)
// Outstanding, month by month and by date: 3, 4, 8, 5, 9, 10.
const std::string kBook = desc::Join({R"(
owner = "PAT SAMPLE"
first_month = 1
year = 1986

[capacity]
transactions = 40
distributions = 20
memos = 10
batches = 10
payees = 10
accounts = 12
)",
    desc::kOwnersEquity, desc::kCashCheckingSavings, desc::kCreditCards, desc::kEarnedIncomeSalaries,
    desc::kHousingUtilities, R"([[category]]
number = 30104
name = "Food"

[[account]]
name = "CHECKING"
category = 102
start = 1000.00
[[account]]
name = "SAVINGS"
category = 103
start = 5000.00
[[account]]
name = "VISA CARD"
category = 10101
start = 200.00
[[account]]
name = "SALARY"
category = 20101
[[account]]
name = "UTILITIES"
category = 30103
[[account]]
name = "FOOD"
category = 30104

[[payee]]
name = "CITY POWER"
[[payee]]
name = "ACME PAYROLL"
kind = "payor"
[[payee]]
name = "CORNER MARKET"

[[batch]]
month = 1
register = "CHECKING"
transaction = [
  { date = "1986-01-05", check = 101, status = "C", payee = "CITY POWER", amount = 100.00, account = "UTILITIES" },
  { date = "1986-01-15", deposit = true, status = "C", payee = "ACME PAYROLL", amount = 2000.00, account = "SALARY" },
  { date = "1986-01-20", check = 102, status = "O", payee = "CORNER MARKET", amount = 150.00, account = "FOOD" },
  { date = "1986-01-21", check = 103, status = "O", payee = "CITY POWER", amount = 60.00, account = "UTILITIES" },
  { date = "1986-01-31", deposit = true, status = "O", payee = "ACME PAYROLL", amount = 500.00, account = "SALARY" },
  { date = "1986-01-31", check = 104, status = "V", amount = 80.00, account = "FOOD" },
  { date = "1986-01-31", check = 105, status = "X", amount = 40.00, account = "FOOD" },
]
[[batch]]
month = 1
register = "SAVINGS"
transaction = [
  { date = "1986-01-28", charge = true, status = "O", amount = 300.00, account = "CHECKING" },
]
[[batch]]
month = 2
register = "CHECKING"
transaction = [
  { date = "1986-02-03", check = 106, status = "O", payee = "CORNER MARKET", amount = 45.00, account = "FOOD" },
  { date = "1986-02-28", charge = true, status = "O", amount = 25.00, account = "FOOD" },
]
[[batch]]
month = 3
register = "CHECKING"
transaction = [
  { date = "1986-03-02", check = 107, status = "O", amount = 70.00, account = "FOOD" },
]
[[batch]]
month = 2
register = "VISA CARD"
transaction = [
  { date = "1986-02-10", charge = true, status = "O", amount = 30.00, account = "FOOD" },
]
)"});

constexpr int kChecking = 2;
const std::vector<std::string> kFiles = {"ACT0.DAT", "TRN0.DAT", "DIS0.DAT", "MEM0.DAT", "BAT0.IDX",
                                         "PAY0.DAT", "IAC0.IDX", "IPA0.IDX", "USR0.DAT"};

class ReconcileSession : public ::testing::Test {
 protected:
  explicit ReconcileSession(std::string_view toml = kBook) {
    disktool::WriteDiskette(disktool::BuildDiskette(disktool::ParseDescription(toml, "reconcile")), m.DataDir(),
                            true);
    SharedState& st = m.state();
    registry.Add(st.ModuleTable[entry::kTransactionModule], &txnentry::EntTwick);
    registry.Add(st.ModuleTable[entry::kReturn], &outside::ReturnEntry);
    registry.Add(st.ModuleTable[entry::kMainMenu], &MenuReached);
    m.InstallProgram(entry::kTransactionModule);
    m.InstallProgram(entry::kReturn);
    m.InstallProgram(entry::kMainMenu);
    st.TestMode = 1;
    st.MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1986";
    st.UserName = "PAT SAMPLE";
    st.TodayDate = "Mar 15 88";
    st.ActiveMonth = 2;
    st.TransactionAction = 3;
    st.FunctionCode = 26;
    st.CurrentAccount = kChecking;
    st.ItemCaption = "Reconcile February Statement";
    st.MenuPath = "ADB";  // Transactions, Reconcile, Checking
    st.SetupStage = 4;
    SetCursorKeys(st);
    SetScanKeys(st);
    for (const std::string& f : kFiles) before[f] = ReadBytes(m.DataDir() / f);
  }

  int Run(std::string_view keys) {
    m.keys().Type(keys);
    try {
      return RunInProcess(m.session(), registry, entry::kTransactionModule);
    } catch (const platform::ScriptEnded&) {
      return platform::ScriptEnded::kExitStatus;
    }
  }

  // The data files byte for byte as they were, but `except`.
  void ExpectUnchanged(std::string_view except = {}) const {
    for (const std::string& f : kFiles)
      if (f != except) {
        EXPECT_EQ(ReadBytes(m.DataDir() / f), before.at(f)) << f << " changed";
      }
  }

  int StatusOf(long record) const {
    const files::TransactionRecord t =
        files::DecodeTransaction(m.Peek("TRN0.DAT", (record - 1) * files::kTransactionLength, files::kTransactionLength));
    return t.Status().status;
  }

  std::string Difference() const { return m.TextAt(10, 66, 12); }
  std::string Cleared() const { return m.TextAt(9, 66, 12); }

  HeadlessSession m;
  ModuleRegistry registry;
  std::map<std::string, std::string> before;
};

TEST_F(ReconcileSession, TheListAndTheFiguresBeforeAnyMark) {
  EXPECT_EQ(Run("3525{Enter}"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(m.TextAt(4, 26, 28), "Reconcile February Statement");
  EXPECT_EQ(m.TextAt(8, 5, 17), "Account: CHECKING");
  EXPECT_EQ(m.TextAt(9, 5, 38), "Statement Ending Balance:     3,525.00");
  EXPECT_EQ(Cleared(), "    2,900.00");
  EXPECT_EQ(Difference(), "      625.00");  // 3,525.00 - 2,900.00
  EXPECT_EQ(m.TextAt(10, 5, 32), "Outstanding:    6   Marked:    0");
  // The six outstanding ones in month and entry order; money out at 59, in at 47.
  EXPECT_EQ(m.TextAt(13, 1, 31), "  102  Jan 20 86  CORNER MARKET");
  EXPECT_EQ(m.TextAt(13, 59, 11), "     150.00");
  EXPECT_EQ(m.TextAt(13, 74, 1), "O");
  EXPECT_EQ(m.TextAt(14, 1, 28), "  103  Jan 21 86  CITY POWER");
  EXPECT_EQ(m.TextAt(15, 1, 30), "  Chg  Jan 28 86  From SAVINGS") << "the transfer SAVINGS entered";
  EXPECT_EQ(m.TextAt(15, 47, 11), "     300.00") << "money in";
  EXPECT_EQ(m.TextAt(15, 59, 11), std::string(11, ' '));
  EXPECT_EQ(m.TextAt(16, 1, 30), "  Dep  Jan 31 86  ACME PAYROLL");
  EXPECT_EQ(m.TextAt(16, 47, 11), "     500.00");
  EXPECT_EQ(m.TextAt(17, 1, 16), "  106  Feb  3 86");
  EXPECT_EQ(m.TextAt(18, 8, 9), "Feb 28 86");
  EXPECT_EQ(m.TextAt(18, 59, 11), "      25.00");
  EXPECT_EQ(m.Row(19), std::string(80, ' ')) << "nothing of March, nothing void or deleted";
  EXPECT_NE(m.Attr(13, 10), m.Attr(14, 10)) << "the bar on the first one";
  ExpectUnchanged();
}

TEST_F(ReconcileSession, MarksBringTheDifferenceToZeroAndEnterRecordsThem) {
  // Mark 102 (-150.00), pass 103, mark the transfer (+300.00) and the
  // deposit (+500.00), pass 106, mark the bank charge (-25.00).
  struct Step {
    std::string keys;
    std::string cleared, difference;
  } steps[] = {
      {"{Space}", "    2,750.00", "      775.00"},                       // 2,900 - 150
      {"{Space}{Down}{Space}", "    3,050.00", "      475.00"},          // + 300
      {"{Space}{Down}{Space}{Space}", "    3,550.00", "      -25.00"},   // + 500
      {"{Space}{Down}{Space}{Space}{Down}{Space}", "    3,525.00", "         .00"},  // - 25
  };
  for (const Step& step : steps) {
    EXPECT_EQ(Run("3525{Enter}" + step.keys), platform::ScriptEnded::kExitStatus);
    EXPECT_EQ(Cleared(), step.cleared) << step.keys;
    EXPECT_EQ(Difference(), step.difference) << step.keys;
  }
  EXPECT_NE(m.Row(22).find("Statement and Cleared Balance Agree"), std::string::npos);
  EXPECT_EQ(m.TextAt(10, 5, 32), "Outstanding:    6   Marked:    4");
  EXPECT_EQ(m.TextAt(13, 74, 1), "C");
  EXPECT_EQ(m.TextAt(14, 74, 1), "O");
  ExpectUnchanged();

  EXPECT_EQ(Run("3525{Enter}{Space}{Down}{Space}{Space}{Down}{Space}{Enter}"), kMenuReached);
  EXPECT_EQ(m.state().MenuPath, "ADB");
  const int want[] = {2, 2, 2, 4, 2, 1, 0, 2, 4, 2, 4, 4};  // records 1..12
  for (long r = 1; r <= 12; ++r) EXPECT_EQ(StatusOf(r), want[r - 1]) << "record " << r;
  // Only the status words of records 3, 5, 8 and 10 changed: status 2 over 4.
  std::string trn = before.at("TRN0.DAT");
  for (long r : {3L, 5L, 8L, 10L}) {
    const size_t at = static_cast<size_t>((r - 1) * files::kTransactionLength + 5);
    const int word = static_cast<uint8_t>(trn[at]) | static_cast<uint8_t>(trn[at + 1]) << 8;
    const int recoded = word - 4 * 1024 + 2 * 1024;
    trn[at] = static_cast<char>(recoded & 0xFF);
    trn[at + 1] = static_cast<char>(recoded >> 8);
  }
  EXPECT_EQ(ReadBytes(m.DataDir() / "TRN0.DAT"), trn);
  ExpectUnchanged("TRN0.DAT");

  // Reconciled again: the cleared balance now holds them, two are left.
  EXPECT_EQ(Run("3525{Enter}"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(Cleared(), "    3,525.00");
  EXPECT_EQ(m.TextAt(10, 5, 32), "Outstanding:    2   Marked:    0");
}

TEST_F(ReconcileSession, ACreditCardShowsWhatIsOwed) {
  // VISA CARD owes 200.00 at the start; its 30.00 charge of February is
  // outstanding. Owed, as the statement says it: 200.00, then 230.00.
  m.state().CurrentAccount = 4;
  EXPECT_EQ(Run("230{Enter}"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(Cleared(), "      200.00");
  EXPECT_EQ(Difference(), "       30.00");
  EXPECT_EQ(m.TextAt(11, 50, 20), "Payment       Charge") << "the card's own column headings";
  EXPECT_EQ(m.TextAt(13, 1, 16), "  Chg  Feb 10 86");
  EXPECT_EQ(m.TextAt(13, 59, 11), "      30.00") << "a charge raises what is owed";
  EXPECT_EQ(Run("230{Enter}{Space}"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(Cleared(), "      230.00");
  EXPECT_EQ(Difference(), "         .00");
  ExpectUnchanged();
}

TEST_F(ReconcileSession, LeavingWithoutRecordingWritesNothing) {
  // Nothing marked: Last Menu leaves at once, also from the balance field.
  EXPECT_EQ(Run("{Esc}"), kMenuReached);
  EXPECT_EQ(Run("100{Enter}{Esc}"), kMenuReached);
  // Marked: the question; N stays (the mark still there), Y leaves.
  EXPECT_EQ(Run("100{Enter}{Space}{Esc}"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(m.TextAt(22, 5, 56), "Leave without recording the cleared transactions? (Y/N) ");
  EXPECT_EQ(Run("100{Enter}{Space}{Esc}N"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(m.Row(22), std::string(80, ' ')) << "the question is gone";
  EXPECT_EQ(m.TextAt(10, 5, 32), "Outstanding:    6   Marked:    1");
  EXPECT_EQ(Run("100{Enter}{Space}{Esc}Y"), kMenuReached);
  EXPECT_EQ(m.state().MenuPath, "ADB");
  // A difference that is not zero asks before recording; N records nothing.
  EXPECT_EQ(Run("100{Enter}{Space}{Enter}N{Esc}Y"), kMenuReached);
  // Enter with nothing marked leaves without writing.
  EXPECT_EQ(Run("3525{Enter}{Enter}"), kMenuReached);
  EXPECT_EQ(m.state().MenuPath, "ADB");
  // The Master Menu key asks the same, then leaves for the top of the master menu.
  EXPECT_EQ(Run("100{Enter}{Space}{F3}Y"), kMenuReached);
  EXPECT_EQ(m.state().MenuPath, "");
  ExpectUnchanged();
}

TEST_F(ReconcileSession, OddKeysChangeNothing) {
  // In the list: a letter and a function key are not available; the marks
  // and figures stay.
  size_t beeps = m.Beeps();
  EXPECT_EQ(Run("3525{Enter}{Space}q{F12}"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(m.Beeps(), beeps + 2);
  EXPECT_EQ(Difference(), "      775.00");
  EXPECT_EQ(m.TextAt(10, 5, 32), "Outstanding:    6   Marked:    1");

  // The balance field: letters are refused, texts that are no amount (three
  // decimals, a sign inside, nine dollar places) beep and are asked again.
  struct Case {
    std::string typed;
    size_t beeps;
  } cases[] = {{"12a", 1}, {"1.234{Enter}", 1}, {"1-2{Enter}", 1}, {"123456789{Enter}", 1}, {"-{Enter}", 1},
               {"{Enter}", 1}};
  for (const Case& c : cases) {
    beeps = m.Beeps();
    EXPECT_EQ(Run(c.typed), platform::ScriptEnded::kExitStatus) << c.typed;
    EXPECT_EQ(m.Beeps(), beeps + c.beeps) << c.typed;
    EXPECT_EQ(Difference(), std::string(12, ' ')) << c.typed << ": no statement yet";
  }
  // A negative statement balance and one with cents only are amounts.
  EXPECT_EQ(Run("-12.5{Enter}"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(Difference(), "   -2,912.50");  // -12.50 - 2,900.00
  EXPECT_EQ(Run(".05{Enter}"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(Difference(), "   -2,899.95");
  // The statement balance changed from the list: Left, a new amount.
  EXPECT_EQ(Run("100{Enter}{Left}3525{Enter}"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(Difference(), "      625.00");
  ExpectUnchanged();
}

// The same accounts, and one January batch of twelve outstanding checks
// 201..212 of 10.00, 20.00, ..., 120.00: nine to a page, so two pages.
std::string LongBook() {
  const std::string_view book = kBook;
  std::string toml(book.substr(0, book.find("[[batch]]")));
  toml += "[[batch]]\nmonth = 1\nregister = \"CHECKING\"\ntransaction = [\n";
  for (int i = 1; i <= 12; ++i)
    toml += "  { date = \"1986-01-" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\", check = " +
            std::to_string(200 + i) + ", status = \"O\", amount = " + std::to_string(10 * i) +
            ".00, account = \"FOOD\" },\n";
  return toml + "]\n";
}

class LongRegister : public ReconcileSession {
 protected:
  LongRegister() : ReconcileSession(LongBook()) {}
};

TEST_F(LongRegister, PagesOfNineAndMarksOnBothPages) {
  EXPECT_EQ(Run("0{Enter}"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(m.TextAt(8, 63, 15), "Page   1 of   2");
  EXPECT_EQ(m.TextAt(13, 1, 5), "  201");
  EXPECT_EQ(m.TextAt(21, 1, 5), "  209");
  EXPECT_EQ(m.TextAt(21, 59, 11), "      90.00");
  EXPECT_EQ(m.TextAt(10, 5, 32), "Outstanding:   12   Marked:    0");

  struct Step {
    std::string keys;
    std::string page;
    int bar_row;       // the row with the bar
    std::string ref;   // the check on it
  } steps[] = {
      {"{PgDn}", "Page   2 of   2", 13, "  210"},
      {"{PgDn}{PgDn}", "Page   1 of   2", 13, "  201"},   // round to the first page
      {"{Up}", "Page   2 of   2", 15, "  212"},           // before the first: the last
      {"{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}", "Page   2 of   2", 13, "  210"},
      {"{PgDn}{Down}{PgUp}", "Page   1 of   2", 13, "  201"},  // a page back: its first
  };
  for (const Step& st : steps) {
    EXPECT_EQ(Run("0{Enter}" + st.keys), platform::ScriptEnded::kExitStatus) << st.keys;
    EXPECT_EQ(m.TextAt(8, 63, 15), st.page) << st.keys;
    EXPECT_EQ(m.TextAt(st.bar_row, 1, 5), st.ref) << st.keys;
    const int other = st.bar_row == 13 ? 14 : 13;
    EXPECT_NE(m.Attr(st.bar_row, 10), m.Attr(other, 10)) << st.keys << ": the bar";
  }
  EXPECT_EQ(Run("0{Enter}{PgDn}"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(m.Row(16), std::string(80, ' ')) << "three on the second page";

  // Mark 201 (10.00) on the first page and 211 (110.00) on the second:
  // 1,000.00 - 10.00 - 110.00 = 880.00, the statement's balance.
  EXPECT_EQ(Run("880{Enter}{Space}{PgDn}{Down}{Space}"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(Cleared(), "      880.00");
  EXPECT_EQ(Difference(), "         .00");
  EXPECT_EQ(m.TextAt(14, 74, 1), "C");
  EXPECT_EQ(Run("880{Enter}{Space}{PgDn}{Down}{Space}{Enter}"), kMenuReached);
  for (long r = 1; r <= 12; ++r) EXPECT_EQ(StatusOf(r), r == 1 || r == 11 ? 2 : 4) << "record " << r;
  ExpectUnchanged("TRN0.DAT");
}


// Last year's transactions kept by the new year. The same accounts; 1986
// ends with these (CHECKING starts 1986 at 1,000.00):
//   Nov CHECKING  check 301 C 100.00    check 302 O 150.00
//                 check 303 V 0.00      deposit O 500.00 (Nov 30)
//   Dec SAVINGS   a 300.00 withdrawal to CHECKING, O (Dec 28)
//   Dec CHECKING  check 304 O 60.00 (Dec 15)   check 305 C 40.00
//   Dec VISA CARD charge O 30.00 (Dec 10)
// CHECKING at the end of 1986, so at the start of 1987: 1,000.00 - 100.00
// - 150.00 + 500.00 + 300.00 - 60.00 - 40.00 = 1,450.00. The bank has seen
// only 301 and 305: 1,000.00 - 100.00 - 40.00 = 860.00. The new year keeps
// what is not cleared or void, in entry order: records 1 (302), 2 (the
// deposit), 3 (the SAVINGS withdrawal), 4 (304), 5 (the VISA charge);
// 1987's first transaction is record 6, its first batch batch 5.
// Then January 1987, through the writers: record 6 check 306 O 25.00 (Jan
// 5), record 7 a deposit C 200.00 (Jan 10).
// Cleared balance in January: 1,450.00 less what the kept outstanding ones
// posted to CHECKING (-150.00 + 500.00 + 300.00 - 60.00 = 590.00), plus the
// cleared deposit: 1,450.00 - 590.00 + 200.00 = 1,060.00 (the bank's 860.00
// and this year's 200.00).
// Outstanding: last year's first by date (302 Nov 20, the deposit Nov 30,
// 304 Dec 15, the withdrawal Dec 28), then 306.
std::string LastYearBook() {
  const std::string_view book = kBook;
  std::string toml(book.substr(0, book.find("[[batch]]")));
  return toml + R"(
[[batch]]
month = 11
register = "CHECKING"
transaction = [
  { date = "1986-11-03", check = 301, status = "C", amount = 100.00, account = "FOOD" },
  { date = "1986-11-20", check = 302, status = "O", payee = "CORNER MARKET", amount = 150.00, account = "FOOD" },
  { date = "1986-11-25", check = 303, status = "V", amount = 0.00, account = "FOOD" },
  { date = "1986-11-30", deposit = true, status = "O", payee = "ACME PAYROLL", amount = 500.00, account = "SALARY" },
]
[[batch]]
month = 12
register = "SAVINGS"
transaction = [
  { date = "1986-12-28", charge = true, status = "O", amount = 300.00, account = "CHECKING" },
]
[[batch]]
month = 12
register = "CHECKING"
transaction = [
  { date = "1986-12-15", check = 304, status = "O", payee = "CITY POWER", amount = 60.00, account = "UTILITIES" },
  { date = "1986-12-31", check = 305, status = "C", amount = 40.00, account = "FOOD" },
]
[[batch]]
month = 12
register = "VISA CARD"
transaction = [
  { date = "1986-12-10", charge = true, status = "O", amount = 30.00, account = "FOOD" },
]
)";
}

constexpr int kSalary = 5, kFood = 7, kVisa = 4;

class KeptFromLastYear : public ReconcileSession {
 protected:
  KeptFromLastYear() : ReconcileSession(LastYearBook()) {
    // Begin a New Year: a new year, a copy made, January, 1987, keep what
    // is not cleared, last year's budget, ready; the closing prompt.
    SharedState& st = m.state();
    registry.Add(st.ModuleTable[entry::kNewYear], &newyear::NewYear);
    m.InstallProgram(entry::kNewYear);
    st.ActiveMonth = 12;
    m.keys().Type("YYYYY1Y{Enter}");
    EXPECT_EQ(RunInProcess(m.session(), registry, entry::kNewYear), kMenuReached);
    EXPECT_EQ(st.MonthNames, "JanFebMarAprMayJunJulAugSepOctNovDec1987");
    EXPECT_EQ(st.ActiveMonth, 1);
    const files::BatchHeader h = files::DecodeBatchHeader(m.Peek("BAT0.IDX", 0, files::kBatchHeaderLength));
    EXPECT_EQ(h.Word(1), 6) << "five transactions kept";
    EXPECT_EQ(h.Word(4), 5) << "four batches kept";

    books::Draft check;
    check.register_account = kChecking;
    check.month = 1;
    check.date = files::PackDate(1987, 1, 5);
    check.reference = 306;
    check.status = 4;
    check.amount = 2500;
    check.lines = {{kFood, 2500, {}}};
    EXPECT_EQ(books::Append(m.session(), check), 6);
    books::Draft deposit = check;
    deposit.date = files::PackDate(1987, 1, 10);
    deposit.reference = -2;
    deposit.status = 2;
    deposit.amount = 20000;
    deposit.lines = {{kSalary, 20000, {}}};
    EXPECT_EQ(books::Append(m.session(), deposit), 7);
    m.files().CloseAll();

    st.TransactionAction = 3;
    st.CurrentAccount = kChecking;
    st.ItemCaption = "Reconcile January Statement";
    st.MenuPath = "ADB";
    for (const std::string& f : kFiles) before[f] = ReadBytes(m.DataDir() / f);
  }

  // TRN0.DAT as it was with the status code of `records` changed from O to C.
  std::string WithCleared(const std::vector<long>& records) const {
    std::string trn = before.at("TRN0.DAT");
    for (long r : records) {
      const size_t at = static_cast<size_t>((r - 1) * files::kTransactionLength + 5);
      const int word = static_cast<uint8_t>(trn[at]) | static_cast<uint8_t>(trn[at + 1]) << 8;
      const int recoded = word - 4 * 1024 + 2 * 1024;
      trn[at] = static_cast<char>(recoded & 0xFF);
      trn[at + 1] = static_cast<char>(recoded >> 8);
    }
    return trn;
  }
};

TEST_F(KeptFromLastYear, LastYearsOutstandingOnesComeFirstAndStayOutOfTheClearedBalance) {
  // The statement shows 302, the deposit and 304 of last year and this
  // year's deposit: 860.00 - 150.00 + 500.00 - 60.00 + 200.00 = 1,350.00.
  EXPECT_EQ(Run("1350{Enter}"), platform::ScriptEnded::kExitStatus);
  EXPECT_NE(m.Row(4).find("Reconcile January Statement"), std::string::npos);
  EXPECT_EQ(Cleared(), "    1,060.00");
  EXPECT_EQ(Difference(), "      290.00");  // 1,350.00 - 1,060.00
  EXPECT_EQ(m.TextAt(10, 5, 32), "Outstanding:    5   Marked:    0");
  struct Row {
    std::string start;  // columns 1..30
    std::string in, out, last_year;
  } rows[] = {
      {"  302  Nov 20 86  CORNER MARKET", "", "     150.00", "LY"},
      {"  Dep  Nov 30 86  ACME PAYROLL", "     500.00", "", "LY"},
      {"  304  Dec 15 86  CITY POWER", "", "      60.00", "LY"},
      {"  Chg  Dec 28 86  From SAVINGS", "     300.00", "", "LY"},
      {"  306  Jan  5 87", "", "      25.00", ""},
  };
  for (int i = 0; i < 5; ++i) {
    const Row& r = rows[i];
    const int row = 13 + i;
    EXPECT_EQ(m.TextAt(row, 1, r.start.size()), r.start) << "row " << row;
    EXPECT_EQ(m.TextAt(row, 47, 11), r.in.empty() ? std::string(11, ' ') : r.in) << "row " << row;
    EXPECT_EQ(m.TextAt(row, 59, 11), r.out.empty() ? std::string(11, ' ') : r.out) << "row " << row;
    EXPECT_EQ(m.TextAt(row, 74, 1), "O") << "row " << row;
    EXPECT_EQ(m.TextAt(row, 76, 2), r.last_year.empty() ? "  " : r.last_year) << "row " << row;
  }
  EXPECT_EQ(m.Row(18), std::string(80, ' ')) << "nothing cleared or void, nothing of another account";
  ExpectUnchanged();
}

TEST_F(KeptFromLastYear, MarkingLastYearsOnesRecordsTheirStatusWordsOnly) {
  // Each mark adds what the item posted to CHECKING, last year's as this
  // year's: 1,060.00 - 150.00 = 910.00; + 500.00 = 1,410.00; - 60.00 =
  // 1,350.00, the statement's balance.
  struct Step {
    std::string keys;
    std::string cleared, difference;
  } steps[] = {
      {"{Space}", "      910.00", "      440.00"},
      {"{Space}{Space}", "    1,410.00", "      -60.00"},
      {"{Space}{Space}{Space}", "    1,350.00", "         .00"},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(Run("1350{Enter}" + step.keys), platform::ScriptEnded::kExitStatus);
    EXPECT_EQ(Cleared(), step.cleared) << step.keys;
    EXPECT_EQ(Difference(), step.difference) << step.keys;
  }
  EXPECT_NE(m.Row(22).find("Statement and Cleared Balance Agree"), std::string::npos);
  ExpectUnchanged();

  EXPECT_EQ(Run("1350{Enter}{Space}{Space}{Space}{Enter}"), kMenuReached);
  const int want[] = {2, 2, 4, 2, 4, 4, 2};  // records 1..7
  for (long r = 1; r <= 7; ++r) EXPECT_EQ(StatusOf(r), want[r - 1]) << "record " << r;
  EXPECT_EQ(ReadBytes(m.DataDir() / "TRN0.DAT"), WithCleared({1, 2, 4}));
  ExpectUnchanged("TRN0.DAT");

  // Reconciled again: the withdrawal and 306 are left; the cleared balance
  // is 1,450.00 - 300.00 + 200.00 = 1,350.00.
  EXPECT_EQ(Run("1350{Enter}"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(Cleared(), "    1,350.00");
  EXPECT_EQ(Difference(), "         .00");
  EXPECT_EQ(m.TextAt(10, 5, 32), "Outstanding:    2   Marked:    0");
  EXPECT_EQ(m.TextAt(13, 1, 30), "  Chg  Dec 28 86  From SAVINGS");
  EXPECT_EQ(m.TextAt(13, 76, 2), "LY");
  EXPECT_EQ(m.TextAt(14, 1, 5), "  306");
}

TEST_F(KeptFromLastYear, ACreditCardsKeptChargeIsOwedButNotYetOnTheStatement) {
  // VISA CARD owed 200.00 and charged 30.00 in December: it starts 1987
  // owing 230.00; the bank has 200.00 until the charge clears.
  m.state().CurrentAccount = kVisa;
  EXPECT_EQ(Run("230{Enter}"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(Cleared(), "      200.00");
  EXPECT_EQ(Difference(), "       30.00");
  EXPECT_EQ(m.TextAt(13, 1, 16), "  Chg  Dec 10 86");
  EXPECT_EQ(m.TextAt(13, 59, 11), "      30.00");
  EXPECT_EQ(m.TextAt(13, 76, 2), "LY");
  EXPECT_EQ(Run("230{Enter}{Space}"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(Cleared(), "      230.00");
  EXPECT_EQ(Difference(), "         .00");
  ExpectUnchanged();
}

TEST_F(KeptFromLastYear, TheWritersTakeOnlyAStatusForLastYearsOnes) {
  // Last year's postings are in the starting balances: changing, voiding
  // or deleting one would need last year's books. Nothing is written.
  books::Draft d = books::DraftOf(books::LoadBooks(m.session(), {.earlier_batches = true}), 6);
  d.date = files::PackDate(1987, 1, 6);
  struct Refusal {
    std::string what;
    std::function<void()> call;
  } refusals[] = {
      {"replace", [&] { books::Replace(m.session(), 1, d); }},
      {"void", [&] { books::Void(m.session(), 2); }},
      {"delete", [&] { books::Delete(m.session(), 4); }},
      {"status V", [&] { books::SetStatuses(m.session(), {{3, 1}}); }},
      {"status V among others", [&] { books::SetStatuses(m.session(), {{1, 2}, {3, 1}}); }},
      {"status X", [&] { books::SetStatuses(m.session(), {{1, 0}}); }},
  };
  for (const Refusal& r : refusals) {
    EXPECT_THROW(r.call(), books::PostingRefused) << r.what;
    m.files().CloseAll();
    ExpectUnchanged();
  }
  // A status is taken, for last year's and this year's in one change.
  books::SetStatuses(m.session(), {{5, 2}, {3, 2}, {6, 2}});
  m.files().CloseAll();
  EXPECT_EQ(ReadBytes(m.DataDir() / "TRN0.DAT"), WithCleared({3, 5, 6}));
  ExpectUnchanged("TRN0.DAT");
}

}  // namespace
}  // namespace tw::test
