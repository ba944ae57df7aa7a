// Print Checks: whole runs of the module from its entry to the return entry
// on a diskette of the disk tool, the checks printed to a printer file.
// The books (February 1986 is the active month):
//   record 1  CHECKING January  check 201 P  20.00   (another month)
//   record 2  CHECKING February check 205 P  1,234.56 CITY POWER, memo
//   record 3  CHECKING February check 203 P  45.00    CORNER MARKET
//   record 4  CHECKING February check 204 O  60.00    (not P)
//   record 5  CHECKING February deposit  P   500.00   (no check)
//   record 6  CHECKING February charge   P   25.00    (no check number)
//   record 7  CHECKING February check 207 P  10.00    no payee: refused
//   record 8  CHECKING February check 206 P  12,000.00 JOE'S GARAGE
//   record 9  SAVINGS  February check 300 P  5.00     (another register)
// So the run lists 203, 205, 206 and 207 and asks for 203, 205 and 206.
#include <gtest/gtest.h>

#include <chrono>
#include <array>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "checks/checks.h"
#include "checks/forms.h"
#include "checks/run.h"
#include "framework/books/books.h"
#include "framework/change/change.h"
#include "framework/files/encoding.h"
#include "framework/files/records.h"
#include "outside/standins.h"
#include "platform/dos_files.h"
#include "tests/support/descriptions.h"
#include "tests/support/headless_session.h"
#include "tools/disktool/builder.h"
#include "tools/disktool/description.h"

namespace tw::test {
namespace {

// Stands in for the master menu: reaching it ends the run with 42. Tests can so tell a module that
// left by itself from one still waiting when the keys ran out.
constexpr int kMenuReached = 42;
void MenuReached(Session&) { throw RunEnd{kMenuReached}; }

// Transactions get their record numbers in the order written here. Check 205 comes before 203, so
// check-number order 203, 205, 206 is record order 3, 2, 8. Accounts and payees have to stay ahead
// of the first [[batch]], because ManyChecks cuts the text there and adds a batch of its own.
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
    desc::kOwnersEquity, desc::kCashCheckingSavings, desc::kEarnedIncomeSalaries, desc::kHousingUtilities,
    R"([[category]]
number = 30104
name = "Food"

[[account]]
name = "CHECKING"
category = 102
start = 20000.00
[[account]]
name = "SAVINGS"
category = 103
start = 5000.00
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
for = "ACCT 4471"
[[payee]]
name = "ACME PAYROLL"
kind = "payor"
[[payee]]
name = "CORNER MARKET"
[[payee]]
name = "JOE'S GARAGE"

[[batch]]
month = 1
register = "CHECKING"
transaction = [
  { date = "1986-01-05", check = 201, status = "P", payee = "CORNER MARKET", amount = 20.00, account = "FOOD" },
]
[[batch]]
month = 2
register = "CHECKING"
transaction = [
  { date = "1986-02-10", check = 205, status = "P", payee = "CITY POWER", amount = 1234.56, account = "UTILITIES", memo = "FEBRUARY BILL" },
  { date = "1986-02-03", check = 203, status = "P", payee = "CORNER MARKET", amount = 45.00, account = "FOOD" },
  { date = "1986-02-04", check = 204, status = "O", payee = "CORNER MARKET", amount = 60.00, account = "FOOD" },
  { date = "1986-02-15", deposit = true, status = "P", payee = "ACME PAYROLL", amount = 500.00, account = "SALARY" },
  { date = "1986-02-16", charge = true, status = "P", amount = 25.00, account = "FOOD" },
  { date = "1986-02-17", check = 207, status = "P", amount = 10.00, account = "FOOD" },
  { date = "1986-02-20", check = 206, status = "P", payee = "JOE'S GARAGE", amount = 12000.00, account = "FOOD" },
]
[[batch]]
month = 2
register = "SAVINGS"
transaction = [
  { date = "1986-02-21", check = 300, status = "P", payee = "CORNER MARKET", amount = 5.00, account = "FOOD" },
]
)"});

// CHECKING is the first [[account]] in the book, yet its account number is 2, so the position in
// the text cannot be used in its place.
constexpr int kChecking = 2;
// Status codes as stored in the transaction's status word, where they are multiplied by 1024: P is
// 12288 and R is 8192.
constexpr int kP = 12, kR = 8;
const std::vector<std::string> kFiles = {"ACT0.DAT", "TRN0.DAT", "DIS0.DAT", "MEM0.DAT", "BAT0.IDX",
                                         "PAY0.DAT", "IAC0.IDX", "IPA0.IDX", "USR0.DAT"};

std::string At(int col, std::string_view text) { return std::string(static_cast<size_t>(col - 1), ' ') + std::string(text); }

// The continuous form of a check, by hand from its layout (21 lines).
std::vector<std::string> Continuous(std::string_view number, std::string_view date, std::string_view payee,
                                    std::string_view for_text, std::string_view figures, std::string_view words,
                                    std::string_view memo) {
  std::vector<std::string> form(21);
  // The number ends at column 75 whatever its length: "203" has three digits and starts at 76 - 3
  // = 73.
  form[1] = At(76 - static_cast<int>(number.size()), number);
  form[3] = At(62, date);
  form[6] = At(10, payee);
  // Padding to 63 characters puts the figures at column 64. A payee of more than 54 characters
  // would be cut here.
  form[6].resize(63, ' ');
  form[6] += figures;
  form[8] = At(6, words);
  form[11] = At(10, payee);
  // An absent text has to leave an empty line. At(10, "") would give nine blanks, which is not
  // equal to the empty line expected.
  if (!for_text.empty()) form[12] = At(10, for_text);
  if (!memo.empty()) form[16] = At(8, memo);
  return form;
}

const std::vector<std::string> kCheck203 =
    Continuous("203", "02/03/1986", "CORNER MARKET", "", "*********45.00",
               "Forty-Five and 00/100" + std::string(72 - 21, '*'), "");
const std::vector<std::string> kCheck205 =
    Continuous("205", "02/10/1986", "CITY POWER", "ACCT 4471", "******1,234.56",
               "One Thousand Two Hundred Thirty-Four and 56/100" + std::string(72 - 47, '*'), "FEBRUARY BILL");
const std::vector<std::string> kCheck206 =
    Continuous("206", "02/20/1986", "JOE'S GARAGE", "", "*****12,000.00",
               "Twelve Thousand and 00/100" + std::string(72 - 26, '*'), "");

// Puts whole forms one after another in printing order, to be compared with everything the printer
// received. A form listed twice is expected twice.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> forms) {
  std::vector<std::string> out;
  for (const auto& f : forms) out.insert(out.end(), f.begin(), f.end());
  return out;
}

// One diskette, one headless session and the modules a run can pass to, with the shared state set
// as if Checking had just been picked under Print Checks. Disk and state carry over from one Run
// to the next, so tests that need untouched books build a new machine.
class CheckMachine {
 public:
  explicit CheckMachine(std::string_view book = kBook)
      : m(HeadlessSession::Options{.fill_block = &FillLauncherBlock, .printer_files = true}) {
    disktool::WriteDiskette(disktool::BuildDiskette(disktool::ParseDescription(book, "checks")), m.DataDir(), true);
    SharedState& st = m.state();
    // The names come from ModuleTable, so a module that hands over by its table entry lands in the
    // function registered here. The two destinations are needed as well as the module itself,
    // since leaving goes through them.
    registry.Add(st.ModuleTable[entry::kCheckPrinting], &checks::ChkTwick);
    registry.Add(st.ModuleTable[entry::kReturn], &outside::ReturnEntry);
    registry.Add(st.ModuleTable[entry::kMainMenu], &MenuReached);
    m.InstallProgram(entry::kCheckPrinting);
    m.InstallProgram(entry::kReturn);
    m.InstallProgram(entry::kMainMenu);
    st.TestMode = 1;
    // Twelve names of three letters and then the year, which has to agree with the year of kBook.
    st.MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1986";
    st.UserName = "PAT SAMPLE";
    st.ActiveMonth = 2;
    st.FunctionCode = 26;
    st.GroupPosition = 1;
    st.CurrentAccount = kChecking;
    st.ItemCaption = "Checking";
    st.MenuPath = "AFB";  // Transactions, Print Checks, Checking
    st.SetupStage = 4;
    st.PrinterCount = 1;
    st.OutputDevice = 1;
    SetCursorKeys(st);
    SetScanKeys(st);
    // Taken last, when the diskette is written and nothing has run, so it is the state that later
    // comparisons start from.
    for (const std::string& f : kFiles) before[f] = ReadBytes(m.DataDir() / f);
  }

  // Runs from the module's entry until it reaches the menu or the keys are used up. In the second
  // case the screen stays as it was at the waiting question, which is what the TextAt and Row
  // checks read.
  int Run(std::string_view keys) {
    m.keys().Type(keys);
    try {
      return RunInProcess(m.session(), registry, entry::kCheckPrinting);
    } catch (const platform::ScriptEnded&) {
      return platform::ScriptEnded::kExitStatus;
    }
  }

  std::vector<std::string> Printed() const { return CrLfLines(ReadBytes(m.PrinterPath(1))); }

  // Records count from 1: record 3 starts at byte 2 * 14 = 28.
  int StatusOf(long record) const {
    const files::TransactionRecord t = files::DecodeTransaction(
        m.Peek("TRN0.DAT", (record - 1) * files::kTransactionLength, files::kTransactionLength));
    return t.Status().status;
  }

  // Compares byte for byte with the snapshot. At most one file can be excepted, and a test that
  // excepts TRN0.DAT has to check its contents separately.
  void ExpectUnchanged(std::string_view except = {}) const {
    for (const std::string& f : kFiles)
      if (f != except) {
        EXPECT_EQ(ReadBytes(m.DataDir() / f), before.at(f)) << f << " changed";
      }
  }

  // TRN0.DAT as before with the status words of `records` changed from P to R.
  std::string MarkedR(std::initializer_list<long> records) const {
    // Builds the expected file from the snapshot, not from the current disk, so any other changed
    // byte shows up in the comparison. The order of the records given does not matter.
    std::string trn = before.at("TRN0.DAT");
    for (const long r : records) {
      // The status word is bytes 5 and 6 of a record, low byte first; for record 3 that is bytes
      // 33 and 34.
      const size_t at = static_cast<size_t>((r - 1) * files::kTransactionLength + 5);
      // The casts matter where char is signed: a low byte of 0x80 or more would otherwise extend
      // its sign over the high byte.
      const int word = static_cast<uint8_t>(trn[at]) | static_cast<uint8_t>(trn[at + 1]) << 8;
      // Taking off 12 * 1024 and adding 8 * 1024 lowers the word by 4096 and leaves its low ten
      // bits alone: 12293 becomes 8197. This holds for records that are P; with another status the
      // result would be meaningless.
      const int recoded = word - kP * 1024 + kR * 1024;
      trn[at] = static_cast<char>(recoded & 0xFF);
      trn[at + 1] = static_cast<char>(recoded >> 8);
    }
    return trn;
  }

  HeadlessSession m;
  ModuleRegistry registry;
  std::map<std::string, std::string> before;
};

// testing::Test has a Run of its own, so without the using-declaration the name would be ambiguous
// in the tests. Each TEST_F gets a new machine.
class CheckRun : public ::testing::Test, public CheckMachine {
 protected:
  using CheckMachine::Run;
};

// Confirm all three, the first form, the printer, no test pattern, ready.
constexpr std::string_view kPrintAll = "YYY{Enter}{Enter}N{Enter}";

// With no keys the run stops at its first question, so the freshly drawn list can be read.
TEST_F(CheckRun, TheListInCheckNumberOrder) {
  EXPECT_EQ(Run(""), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(m.TextAt(2, 29, 23), "Print Checks - CHECKING");
  EXPECT_EQ(m.TextAt(6, 4, 5), "CHECK");
  EXPECT_EQ(m.TextAt(6, 56, 6), "AMOUNT");
  // Number 3-8, date 11, payee 23, amount 50-61, what is done 64.
  struct Row {
    int row;
    std::string number, date, payee, amount, mark;
  };
  const Row rows[] = {{8, "   203", "02/03/1986", "CORNER MARKET", "       45.00", "No"},
                      {9, "   205", "02/10/1986", "CITY POWER", "    1,234.56", "No"},
                      {10, "   206", "02/20/1986", "JOE'S GARAGE", "   12,000.00", "No"},
                      {11, "   207", "02/17/1986", "", "       10.00", "No payee"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.number);
    EXPECT_EQ(m.TextAt(r.row, 3, 6), r.number);
    EXPECT_EQ(m.TextAt(r.row, 11, 10), r.date);
    // The payee is compared with blanks up to its full 26 columns, so leftovers from an earlier
    // screen would be noticed.
    EXPECT_EQ(m.TextAt(r.row, 23, 26), r.payee + std::string(26 - r.payee.size(), ' '));
    EXPECT_EQ(m.TextAt(r.row, 50, 12), r.amount);
    EXPECT_EQ(m.TextAt(r.row, 64, 10), r.mark + std::string(10 - r.mark.size(), ' '));
  }
  EXPECT_EQ(m.Row(12), std::string(80, ' ')) << "no deposit, charge, O, January or SAVINGS check";
  EXPECT_EQ(m.TextAt(20, 5, 23), "Print check 203 (Y/N)? ");
  // The selection bar is visible in the attributes alone; the text of both rows looks the same
  // with or without it.
  EXPECT_NE(m.Attr(8, 10), m.Attr(9, 10)) << "the bar on 203";
  ExpectUnchanged();
}

TEST_F(CheckRun, LastMenuGoesBackOneQuestion) {
  struct Case {
    std::string keys, question;
  };
  // Each case starts the module again on the same machine. Several of them print all three checks,
  // yet none answers Y to the last question, so the checks are still P for the next case.
  const Case cases[] = {
      {"YY{Esc}", "Print check 205 (Y/N)?"},
      {"YYY{Esc}", "Print check 206 (Y/N)?"},
      {"YYY{Enter}{Esc}", "Check form:"},
      {"YYY{Enter}{Enter}{Esc}", "Print to:"},
      {"YYY{Enter}{Enter}N{Enter}{Esc}", "Leave without marking the checks printed (Y/N)?"},
      {"YYY{Enter}{Enter}N{Enter}{Esc}N", "Did all checks print correctly (Y/N)?"},
      {"YYY{Enter}{Enter}N{Enter}N{Esc}", "Did all checks print correctly (Y/N)?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.keys), platform::ScriptEnded::kExitStatus) << c.keys;
    EXPECT_EQ(m.TextAt(20, 5, c.question.size()), c.question) << c.keys;
  }
  EXPECT_EQ(Run("{Esc}"), kMenuReached) << "Last Menu at the first check leaves";
  ExpectUnchanged();
}

TEST_F(CheckRun, PrintedAndMarkedR) {
  // After Y, the first Esc leaves the message about the marked checks and returns to the list,
  // where 207 remains; the second leaves the list.
  EXPECT_EQ(Run(std::string(kPrintAll) + "Y{Esc}{Esc}"), kMenuReached);
  EXPECT_EQ(Printed(), Join({kCheck203, kCheck205, kCheck206}));
  EXPECT_EQ(ReadBytes(m.DataDir() / "TRN0.DAT"), MarkedR({3, 2, 8}));
  ExpectUnchanged("TRN0.DAT");
  EXPECT_EQ(m.state().MenuPath, "AFB") << "back where the master menu was left";
  // Still P for three different reasons: 201 belongs to January, 207 has no payee and 300 is in
  // the SAVINGS register.
  for (long r : {1L, 7L, 9L}) EXPECT_EQ(StatusOf(r), kP) << r;
}

TEST_F(CheckRun, TheMarkedOnesAreNotListedAgain) {
  EXPECT_EQ(Run(std::string(kPrintAll) + "Y{Esc}"), platform::ScriptEnded::kExitStatus);
  // Only 207 is left, and it cannot be printed.
  EXPECT_EQ(m.TextAt(8, 3, 6), "   207");
  // A list can have rows and still ask nothing: 207 is shown, but the missing payee rules it out.
  EXPECT_NE(m.Row(24).find("None Of These Checks Can Be Printed"), std::string::npos);
}

TEST_F(CheckRun, SkippedChecksAreNeitherPrintedNorMarked) {
  // The N answers for 205, the second in check-number order, so records 3 and 8 change and record
  // 2 does not.
  EXPECT_EQ(Run("YNY{Enter}{Enter}N{Enter}Y{Esc}"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(Printed(), Join({kCheck203, kCheck206}));
  EXPECT_EQ(ReadBytes(m.DataDir() / "TRN0.DAT"), MarkedR({3, 8}));
  // 205 is offered again.
  EXPECT_EQ(m.TextAt(8, 3, 6), "   205");
}

TEST_F(CheckRun, PrintAgainFromACheck) {
  // N: from 205 on again, then Y marks all three.
  EXPECT_EQ(Run(std::string(kPrintAll) + "N205{Enter}{Enter}Y{Esc}{Esc}"), kMenuReached);
  // Three forms from the first printing and two from the second make 105 lines. Going back to 205
  // does not take back what was already printed.
  EXPECT_EQ(Printed(), Join({kCheck203, kCheck205, kCheck206, kCheck205, kCheck206}));
  // 205 and 206 went out twice but are recoded once; a second change of 4096 would give a
  // different word.
  EXPECT_EQ(ReadBytes(m.DataDir() / "TRN0.DAT"), MarkedR({3, 2, 8}));
  ExpectUnchanged("TRN0.DAT");
}

TEST_F(CheckRun, RefusalsLeaveTheBooksAlone) {
  struct Case {
    std::string what, keys, row, text;
  };
  // Three N are enough, as 207 is never asked about. Check 204 does exist in the register, but its
  // status is O, so it was not printed and its number is refused as a place to start again.
  const std::vector<Case> cases = {
      {"no check chosen", "NNN", "24", "No Check Chosen"},
      {"a number that was not printed", std::string(kPrintAll) + "N204{Enter}", "24", "Not One Of The Checks Printed"},
      {"leaving without marking asks", std::string(kPrintAll) + "{Esc}", "20",
       "Leave without marking the checks printed (Y/N)?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.keys), platform::ScriptEnded::kExitStatus) << c.what;
    EXPECT_NE(m.Row(std::stoi(c.row)).find(c.text), std::string::npos) << c.what << ": " << m.Row(std::stoi(c.row));
    ExpectUnchanged();
  }
  // Leaving without marking: nothing written, back to the master menu.
  EXPECT_EQ(Run(std::string(kPrintAll) + "{Esc}Y"), kMenuReached);
  ExpectUnchanged();
}

TEST_F(CheckRun, NoChecksInTheMonth) {
  // kBook has no March batch. The month is read from the shared state, so it has to be set before
  // Run.
  m.state().ActiveMonth = 3;
  EXPECT_EQ(Run(""), platform::ScriptEnded::kExitStatus);
  EXPECT_NE(m.Row(24).find(" No Checks To Print For CHECKING In March "), std::string::npos) << m.Row(24);
  EXPECT_EQ(Run("{Esc}"), kMenuReached);
  ExpectUnchanged();
}

TEST_F(CheckRun, PrinterFailureGivenUpMarksNothing) {
  // Operation 1 on LPT1: is the open, operation 6 its fifth line.
  m.files().InjectFault("LPT1:", 6, platform::dos_error::kDeviceFault);
  // Esc at the printer message gives up the whole job, and the question that could mark the checks
  // is not reached.
  EXPECT_EQ(Run(std::string(kPrintAll) + "{Esc}"), platform::ScriptEnded::kExitStatus);
  EXPECT_NE(m.Row(24).find("Printing Stopped: No Check Was Marked Printed"), std::string::npos) << m.Row(24);
  EXPECT_EQ(Printed().size(), 4u) << "four lines of check 203 went out";
  ExpectUnchanged();
  // Back through the questions to the list, and out: still nothing marked.
  EXPECT_EQ(Run("{Esc}"), kMenuReached);
  ExpectUnchanged();
}

TEST_F(CheckRun, PrinterFailureContinuedPrintsEveryLineOnce) {
  m.files().InjectFault("LPT1:", 30, platform::dos_error::kDeviceFault);
  EXPECT_EQ(Run(std::string(kPrintAll) + "x Y{Esc}{Esc}"), kMenuReached);
  // The line that failed is sent again on continuing. All 63 lines arrive, with none missing and
  // none doubled.
  EXPECT_EQ(Printed(), Join({kCheck203, kCheck205, kCheck206}));
  EXPECT_EQ(ReadBytes(m.DataDir() / "TRN0.DAT"), MarkedR({3, 2, 8}));
}

// A printer that is a command: the checks are its input; a command that
// fails (exit status 1) has not printed them, and giving up marks nothing.
TEST_F(CheckRun, APrinterCommandTakesTheChecks) {
  const std::string out = (m.DataDir() / "job.out").string();
  m.files().SetPrinterTimeout(std::chrono::milliseconds(5000));
  // A printer name that begins with "|" is run as a command with the checks as its input. This one
  // copies them to a file that can be compared.
  m.files().SetPrinter(1, "|sh -c \"cat > " + out + "\"");
  EXPECT_EQ(Run(std::string(kPrintAll) + "Y{Esc}{Esc}"), kMenuReached);
  EXPECT_EQ(CrLfLines(ReadBytes(out)), Join({kCheck203, kCheck205, kCheck206}));
  EXPECT_EQ(ReadBytes(m.DataDir() / "TRN0.DAT"), MarkedR({3, 2, 8}));
}

TEST_F(CheckRun, AFailingPrinterCommandMarksNothing) {
  m.files().SetPrinterTimeout(std::chrono::milliseconds(5000));
  // cat reads all the input before the exit, so every line is accepted and the exit status is the
  // sole sign of failure.
  m.files().SetPrinter(1, "|sh -c \"cat >/dev/null; exit 1\"");
  EXPECT_EQ(Run(std::string(kPrintAll)), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(m.TextAt(25, 28, 23), " PRINTER NOT AVAILABLE ");
  EXPECT_EQ(Run(std::string(kPrintAll) + "{Esc}"), platform::ScriptEnded::kExitStatus);
  EXPECT_NE(m.Row(24).find("Printing Stopped: No Check Was Marked Printed"), std::string::npos) << m.Row(24);
  ExpectUnchanged();
}

TEST_F(CheckRun, TestPatternsThenALaserFormOnDisk) {
  // Laser check on top; Disk; a test pattern twice; the checks.
  EXPECT_EQ(Run("YNN{Right}{Enter}{Right}{Enter}CHECKS{Enter}Y{Enter}Y{Enter}N{Enter}Y{Esc}"),
            platform::ScriptEnded::kExitStatus);
  const std::vector<std::string> lines = CrLfLines(ReadBytes(m.DataDir() / "CHECKS.PRN"));
  ASSERT_EQ(lines.size(), 3u * 66u) << "two patterns and one check";
  const checks::CheckLayout& laser = checks::ReadyLayouts()[1];
  EXPECT_EQ(laser.key, "laser_top");
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 66), checks::TestPattern(laser));
  EXPECT_EQ(lines[1], At(70, "XXXXXX"));
  // The second pattern starts at index 66, so its first stub is at 66 + 24; the check itself
  // starts at 132.
  EXPECT_EQ(lines[66 + 24], At(6, std::string(68, 'X')));
  EXPECT_EQ(lines[132 + 1], At(73, "203"));
  EXPECT_EQ(lines[132 + 24], At(6, "CHECK    203  02/03/1986  CORNER MARKET" + std::string(15, ' ') + "*********45.00"));
  EXPECT_EQ(ReadBytes(m.DataDir() / "TRN0.DAT"), MarkedR({3}));
}

// Fourteen checks: the list takes two pages, the bar and the page follow
// the question, and all fourteen are printed in check-number order.
TEST(ManyChecks, TheListPagesWithTheQuestions) {
  std::string book = kBook.substr(0, kBook.find("[[batch]]"));
  book += "[[batch]]\nmonth = 2\nregister = \"CHECKING\"\ntransaction = [\n";
  // Written from 514 down to 501, so record 1 holds the highest number and the list has to be
  // sorted to come out in check-number order.
  for (int i = 14; i >= 1; --i)
    book += "  { date = \"1986-02-" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\", check = " +
            std::to_string(500 + i) + ", status = \"P\", payee = \"CORNER MARKET\", amount = " + std::to_string(i) +
            ".00, account = \"FOOD\" },\n";
  book += "]\n";
  CheckMachine f(book);
  // Eleven answers use up the first page, rows 8 to 18. The question for the twelfth check, 512,
  // has to turn the page.
  EXPECT_EQ(f.Run(std::string(11, 'Y')), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(f.m.TextAt(20, 5, 23), "Print check 512 (Y/N)? ");
  EXPECT_EQ(f.m.TextAt(8, 3, 6), "   512") << "page 2 begins with the twelfth";
  EXPECT_NE(f.m.Row(4).find("Page 2 of 2"), std::string::npos) << f.m.Row(4);
  EXPECT_EQ(f.Run(std::string(14, 'Y') + "{Enter}{Enter}N{Enter}Y{Esc}"), platform::ScriptEnded::kExitStatus);
  const std::vector<std::string> lines = CrLfLines(ReadBytes(f.m.PrinterPath(1)));
  ASSERT_EQ(lines.size(), 14u * 21u);
  // Each form has 21 lines with the number on its second: check 503 is at index 2 * 21 + 1 = 43.
  for (int i = 1; i <= 14; ++i) EXPECT_EQ(lines[static_cast<size_t>((i - 1) * 21 + 1)], At(73, std::to_string(500 + i)));
  for (long r = 1; r <= 14; ++r) EXPECT_EQ(f.StatusOf(r), kR) << r;
}

// Marking is one change: stopped at any disk step, killed or by a power
// cut, the next run finds TRN0.DAT with all three checks still P or all
// three R, and every other file as it was.
TEST(MarkingCrash, EveryDiskStepLeavesAllOrNoneMarked) {
  long total = 0;
  std::vector<checks::CheckItem> items;
  std::string after;
  {
    CheckMachine f;
    const books::Books b = books::LoadBooks(f.m.session(), {.payees = true});
    items = checks::GatherChecks(b, f.m.state(), kChecking, 2);
    // The list is in check-number order, so 207, the highest number, is the last item.
    items.pop_back();  // 207 has no payee
    ASSERT_EQ(items.size(), 3u);
    checks::MarkPrinted(f.m.session(), items);
    // Taken after one undisturbed marking. It sets the range of stopping points below, and the
    // file read next is the finished state to compare with.
    total = f.m.files().DiskSteps();
    after = ReadBytes(f.m.DataDir() / "TRN0.DAT");
    EXPECT_EQ(after, f.MarkedR({3, 2, 8}));
  }
  ASSERT_GT(total, 3);
  for (const bool power_cut : {false, true}) {
    int saw_before = 0;
    // Both ends are included: n = 0 stops before the first step, and n = total lets the marking
    // finish. Each n needs a new machine, since the previous one was left stopped; the items still
    // fit, as the same book gives the same records.
    for (long n = 0; n <= total; ++n) {
      CheckMachine f;
      f.m.files().CrashAfter(n, power_cut);
      bool crashed = false;
      try {
        checks::MarkPrinted(f.m.session(), items);
      } catch (const platform::SimulatedCrash&) {
        crashed = true;
      }
      EXPECT_EQ(crashed, n < total) << n;
      if (!crashed) f.m.files().StopNow();
      // The next run is a separate session that shares nothing with the stopped one but the data
      // directory, so recovery has to work from what is on disk.
      HeadlessSession next({.fill_block = FillCoreBlock});
      next.files().SetDrive('B', f.m.DataDir());
      EXPECT_NE(change::Recover(next.session(), 'B'), change::Outcome::kDamaged) << n;
      const std::string now = ReadBytes(f.m.DataDir() / "TRN0.DAT");
      EXPECT_TRUE(now == f.before.at("TRN0.DAT") || now == after)
          << (power_cut ? "power cut" : "killed") << " after step " << n;
      saw_before += now == f.before.at("TRN0.DAT");
      // When no step was cut off, the old state is no longer acceptable: the marks have to be
      // there.
      if (n == total) {
        EXPECT_EQ(now, after);
      }
      f.ExpectUnchanged("TRN0.DAT");
    }
    // At least two stopping points must leave the checks at P. Otherwise the loop would not show
    // that an interrupted marking can be undone or never take effect.
    EXPECT_GT(saw_before, 1);
  }
}

// Damaged books: the run ends normally, and whatever it writes is status
// words of TRN0.DAT; every other file stays byte for byte.
TEST(DamagedChecks, TheRunEndsAndWritesOnlyStatusWords) {
  constexpr const char* kDamaged[] = {"TRN0.DAT", "DIS0.DAT", "MEM0.DAT", "BAT0.IDX", "ACT0.DAT", "PAY0.DAT"};
  int listed = 0;
  for (unsigned seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    CheckMachine f;
    // The seed fixes the whole sequence, so a failing seed named in the trace damages the same
    // bytes again.
    std::mt19937 rng(seed);
    // About one byte in rate is replaced. Seeds 1, 2, 3 and 4 give 50, 20, 5 and 200, from heavy
    // damage to light.
    const int rate = std::array{200, 50, 20, 5}[seed % 4];
    for (const char* name : kDamaged) {
      std::string bytes = ReadBytes(f.m.DataDir() / name);
      for (char& b : bytes)
        if (static_cast<int>(rng() % static_cast<unsigned>(rate)) == 0) b = static_cast<char>(rng() & 0xFF);
      // One file in four or so is also cut to a random shorter length, possibly to nothing. The
      // test for empty comes before the remainder, which would otherwise divide by zero.
      if (rng() % 4 == 0 && !bytes.empty()) bytes.resize(rng() % bytes.size());
      WriteBytes(f.m.DataDir() / name, bytes);
    }
    // The damaged files become the new starting point; compared with the intact ones, they would
    // all count as changed.
    for (const std::string& name : kFiles) f.before[name] = ReadBytes(f.m.DataDir() / name);
    int status = 0;
    try {
      status = f.Run(std::string(kPrintAll) + "Y{Esc}{Esc}{Esc}{Esc}");
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    EXPECT_TRUE(status == kMenuReached || status == platform::ScriptEnded::kExitStatus) << status;
    listed += f.m.Row(6).find("PAYEE/PAYOR") != std::string::npos;
    f.ExpectUnchanged("TRN0.DAT");
    const std::string was = f.before.at("TRN0.DAT"), now = ReadBytes(f.m.DataDir() / "TRN0.DAT");
    // The lengths have to agree before the loop, which reads both strings at the same index.
    ASSERT_EQ(now.size(), was.size());
    for (size_t i = 0; i < now.size(); ++i)
      if (now[i] != was[i]) {
        // Only the two status bytes of a 14-byte record may differ: byte 33 is 2 * 14 + 5 and
        // passes, byte 35 does not.
        EXPECT_TRUE(i % 14 == 5 || i % 14 == 6) << "byte " << i;
      }
  }
  EXPECT_GT(listed, 5) << "some damaged books reach the list";
}

}  // namespace
}  // namespace tw::test
