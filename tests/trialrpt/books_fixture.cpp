// trialrpt tests: a headless machine with a small hand-made book.
#include "tests/trialrpt/books_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "framework/files/records.h"
#include "tests/support/descriptions.h"
#include "tests/support/diskette.h"

namespace tw::test {

namespace fs = std::filesystem;

namespace {
// Holds the fixture book as text and builds a headless machine around it. The constructor writes
// the book to the data folder and fills the shared state; after that the record helpers read,
// change and write back single records, for states the text does not describe. Such changes must
// come before the books are loaded. The order of the joined pieces matters: a bare key such as
// "tax = 1" belongs to the table opened last, here the one at the end of the piece before it.
const std::string kFixtureBookText = desc::Join({
    R"(
owner = "PAT SAMPLE"
first_month = 1
year = 1986
prior_net_income = 500.00

[capacity]
transactions = 40
distributions = 20
memos = 10
batches = 10
payees = 10
accounts = 12

)",
    desc::kOwnersEquity,
    "\n",
    desc::kCashCheckingSavings,
    desc::kCreditCards,
    desc::kEarnedIncomeSalaries,
    R"(tax = 1
[[category]]
number = 20102
name = "Gifts"
)",
    desc::kHousingUtilities,
    R"([[category]]
number = 30104
name = "Food"

)",
    desc::kCheckingAndSavings,
    R"([[account]]
name = "VISA CARD"
category = 10101
start = 200.00
[[account]]
name = "SALARY"
category = 20101
tax = 1
[[account]]
name = "GIFTS"
category = 20102
[[account]]
name = "UTILITIES"
category = 30103
[[account]]
name = "FOOD"
category = 30104

[[payee]]
name = "CITY POWER"
for = "METER 7"
[[payee]]
name = "ACME PAYROLL"
for = "PAT"
kind = "payor"
[[payee]]
name = "CORNER MARKET"

[[batch]]
month = 1
register = "CHECKING"
transaction = [
  { date = "1986-01-05", check = 101, status = "C", payee = "CITY POWER", amount = 100.00, account = "UTILITIES" },
  { date = "1986-01-15", deposit = true, status = "C", payee = "ACME PAYROLL", amount = 2000.00, account = "SALARY" },
  { date = "1986-01-20", check = 102, status = "C", payee = "CORNER MARKET", amount = 150.00, split = [ { account = "FOOD", amount = 120.00, memo = "GROCERIES" }, { account = "UTILITIES", amount = 30.00 } ] },
]
[[batch]]
month = 2
register = "VISA CARD"
transaction = [
  { date = "1986-02-03", charge = true, status = "C", amount = 45.00, account = "FOOD" },
  { date = "1986-02-10", charge = true, status = "C", amount = 45.00, account = "FOOD" },
  { date = "1986-02-11", deposit = true, status = "C", amount = 45.00, account = "FOOD" },
]
[[batch]]
month = 2
register = "CHECKING"
transaction = [
  { date = "1986-02-12", check = 103, status = "C", amount = 200.00, account = "VISA CARD" },
  { date = "1986-02-14", deposit = 1, status = "C", amount = 50.00, account = "GIFTS" },
  { date = "1986-02-15", check = 104, status = "C", amount = 50.00, account = "GIFTS" },
  { date = "1986-02-16", check = 106, status = "X", amount = 100.00, account = "FOOD" },
]
[[batch]]
month = 3
register = "CHECKING"
transaction = [
  { date = "1986-03-03", check = 107, status = "V", payee = "CITY POWER", amount = 60.00, account = "UTILITIES" },
]
)"});
}  // namespace

// A view into the string above, which must therefore be defined first and stay unchanged.
const std::string_view kFixtureBook = kFixtureBookText;

// The base class is built first, since MakeDiskette needs its DataDir().
TrialMachine::TrialMachine(std::string_view toml, bool printer_files)
    : HeadlessSession(Options{.fill_block = FillLauncherBlock, .printer_files = printer_files}) {
  MakeDiskette(toml, DataDir());
  SharedState& st = state();
  st.TestMode = 1;  // scripted keys are never flushed
  // Twelve names of three letters, then the year: month m starts at offset 3 * (m - 1), so March
  // is at 6 and the year at 36.
  st.MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1986";
  st.UserName = "PAT SAMPLE";
  st.TodayDate = "Mar 15 88";
  st.ActiveMonth = 3;
  st.FunctionCode = 59;
  st.ItemCaption = "Transactions by Account";
  // February to March is the starting range the session tests count on, as in "No Activity
  // From:February 1986  To:March 1986".
  st.RangeStart = 2;
  st.RangeEnd = 3;
  st.EntryState = 0;
  st.SetupStage = 4;
  SetCursorKeys(st);
  SetScanKeys(st);
}

std::string TrialMachine::ReadRecord(const std::string& file, long record, int length) const {
  // Record 1 starts at offset 0; with records of 10 bytes, record 3 would start at 20.
  return Peek(file, (record - 1) * length, static_cast<size_t>(length));
}

void TrialMachine::WriteRecord(const std::string& file, long record, int length, const std::string& bytes) const {
  // Bytes beyond `length` are cut off so that they can not run into the next record.
  Poke(file, (record - 1) * length, std::string_view(bytes).substr(0, static_cast<size_t>(length)));
}

void TrialMachine::AddToBalance(int index, int month, double cents) const {
  const long r = files::AccountRecordNumber(index);
  std::string rec = ReadRecord("ACT0.DAT", r, files::kAccountLength);
  // Amounts are in cents: adding 1000 raises the balance by 10.00.
  const double v = files::GetAccountAmount(rec, r, files::Area::kB, month);
  files::PutAccountAmount(rec, r, files::Area::kB, month, v + cents);
  WriteRecord("ACT0.DAT", r, files::kAccountLength, rec);
}

void TrialMachine::MemoBeforeSplit(long transaction, long memo, const std::string& text, int single_account) const {
  files::TransactionRecord t =
      files::DecodeTransaction(ReadRecord("TRN0.DAT", transaction, files::kTransactionLength));
  // A positive link is the first distribution record of a split. On failure the assertion leaves
  // this method before anything is written, but the calling test goes on.
  ASSERT_GT(t.link, 0) << "transaction " << transaction << " is not split";
  files::MemoRecord m;
  // Takes over the old link before it is replaced below; otherwise the distributions would drop
  // out of the chain.
  m.next = t.link;
  m.text = text;
  // Pads or cuts the text to 26 characters; "NEW SCALE" gets 17 blanks.
  m.text.resize(26, ' ');
  WriteRecord("MEM0.DAT", memo, files::kMemoLength, files::EncodeMemo(m));
  // The sign tells the two kinds of link apart: memo 9 is stored as -9.
  t.link = static_cast<Int>(-memo);
  t.account = single_account;
  WriteRecord("TRN0.DAT", transaction, files::kTransactionLength, files::EncodeTransaction(t));
}

std::vector<std::string> TrialMachine::DiskLines(const std::string& name) const {
  // ToDisk removes TEST.PRN before each run, so its lines can not stem from an earlier report.
  return CrLfLines(ReadBytes(DataDir() / name), false);
}

}  // namespace tw::test
