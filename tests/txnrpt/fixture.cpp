// txnrpt tests: a headless machine with a small hand-made book.
#include "tests/txnrpt/fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "framework/files/indexes.h"
#include "framework/files/records.h"
#include "tests/support/descriptions.h"
#include "tests/support/diskette.h"

namespace tw::test {

namespace {
// Entries are later addressed by their place in this text: payee 4 is RIVER BANK, transaction 11
// is check 1237, batch 5 is the March batch of check 1238. An entry added or moved in the middle
// shifts the numbers in namespace book, the record offsets the tests poke and the expected lines,
// so new entries belong at the end. Two pieces are also searched for literally by the listing
// tests, "transactions = 40" and the whole Jan 22 charge, so even their spacing has to stay as it
// is.
const std::string kFixtureBookText = desc::Join({
    R"(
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
    desc::kOwnersEquity,
    "\n",
    desc::kCashCheckingSavings,
    desc::kCreditCards,
    desc::kEarnedIncomeSalaries,
    R"([[category]]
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
[[payee]]
name = "RIVER BANK"
for = "LOAN 44"
kind = "both"

[[batch]]
month = 1
register = "CHECKING"
transaction = [
  { date = "1986-01-05", check = 101, status = "C", payee = "CITY POWER", amount = 100.00, account = "UTILITIES" },
  { date = "1986-01-15", deposit = true, status = "C", payee = "ACME PAYROLL", amount = 2000.00, account = "SALARY" },
  { date = "1986-01-20", check = 1234, status = "O", payee = "CORNER MARKET", amount = 150.00, split = [ { account = "FOOD", amount = 120.00, memo = "GROCERIES" }, { account = "UTILITIES", amount = 20.00 }, { account = "GIFTS", amount = 10.00 } ] },
  { date = "1986-01-22", charge = true, status = "C", amount = 25.00, account = "FOOD" },
  { date = "1986-01-25", deposit = 3, status = "C", payee = "RIVER BANK", amount = 300.00, account = "GIFTS" },
]
[[batch]]
month = 2
register = "VISA CARD"
transaction = [
  { date = "1986-02-03", charge = true, status = "C", payee = "CORNER MARKET", amount = 45.00, account = "FOOD" },
  { date = "1986-02-10", deposit = true, status = "C", payee = "RIVER BANK", amount = 100.00, account = "CHECKING" },
]
[[batch]]
month = 2
register = "CHECKING"
transaction = [
  { date = "1986-02-12", check = 1235, status = "V", payee = "CITY POWER", amount = 60.00, account = "UTILITIES" },
  { date = "1986-02-14", check = 1236, status = "X", amount = 80.00, account = "FOOD" },
  { date = "1986-02-16", ref = -1, status = "C", payee = "RIVER BANK", amount = 40.00, account = "GIFTS" },
  { date = "1986-02-20", check = 1237, status = "C", payee = "CITY POWER", amount = 30.00, account = "UTILITIES", memo = "PAID AT OFFICE" },
]
[[batch]]
month = 2
register = "SALARY"
transaction = [
  { date = "1986-02-28", charge = true, status = "C", amount = 500.00, account = "CHECKING" },
]
[[batch]]
month = 3
register = "CHECKING"
transaction = [
  { date = "1986-03-03", check = 1238, status = "C", payee = "CORNER MARKET", amount = 70.00, account = "FOOD" },
]
[[batch]]
month = 3
register = "CHECKING"
transaction = [
  { date = "1986-03-10", check = 1239, status = "X", amount = 10.00, account = "FOOD" },
]
[[batch]]
month = 3
register = "FOOD"
transaction = [
  { date = "1986-03-20", charge = true, status = "C", amount = 15.00, account = "GIFTS" },
]
)"});
}  // namespace

// The view points into kFixtureBookText and owns nothing. Both are set up at run time, in the
// order they stand in this file, so this definition has to stay below the string it views.
const std::string_view kFixtureBook = kFixtureBookText;

// The book is written to disk first, then one record is patched, then the session state is filled
// in. The patch is applied to whatever book is passed in, so a replacement for kFixtureBook must
// keep check 1237 as its eleventh transaction. The tests do so by swapping text in place or
// appending batches at the end.
TxnMachine::TxnMachine(bool printer_files, std::string_view toml)
    : HeadlessSession(Options{.fill_block = FillLauncherBlock, .printer_files = printer_files}) {
  // The files have to exist before the Peek and Poke below can work on TRN0.DAT.
  MakeDiskette(toml, DataDir());
  // Transaction 11: its single distribution is the register account itself,
  // so only its memo line follows it.
  const long at = 10L * files::kTransactionLength;
  // Record n starts at (n - 1) * kTransactionLength, hence the factor 10 for transaction 11. The
  // record is decoded, changed in one field and written back whole, so its memo link, amount and
  // payee stay as the book gave them.
  files::TransactionRecord t = files::DecodeTransaction(Peek("TRN0.DAT", at, files::kTransactionLength));
  t.account = book::kChecking;
  Poke("TRN0.DAT", at, files::EncodeTransaction(t));

  SharedState& st = state();
  st.TestMode = 1;  // scripted keys are never flushed
  // Twelve names of three letters run together, 36 characters, followed by the four digits of the
  // book's year.
  st.MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1986";
  st.UserName = "PAT SAMPLE";
  // The register heading prints this date as "March 15, 1988", so a change here has to be followed
  // in the expected headings.
  st.TodayDate = "Mar 15 88";
  st.ActiveMonth = 3;
  st.FunctionCode = 57;
  st.ItemCaption = "Transaction Entries";
  // This is only the starting value: a listing over all accounts leaves the last register it
  // printed here.
  st.CurrentAccount = book::kChecking;
  st.RangeStart = 1;
  st.RangeEnd = 3;
  st.EntryState = 0;
  st.SetupStage = 4;
  SetCursorKeys(st);
  SetScanKeys(st);
}

// Fills in what every listing needs and changes nothing on the machine. The status code and the
// payee fields are left at their defaults, so tests by status or by payee set them on the returned
// selection before they pass it to ToDisk.
txnrpt::Selection TxnMachine::Select(txnrpt::Mode mode, int listing, int first, int last, int account) const {
  txnrpt::Selection sel;
  sel.mode = mode;
  sel.listing = listing;
  sel.first = first;
  sel.last = last;
  sel.account = account;
  // The title is printed in the heading. The default covers the status listing and names status C;
  // a test that selects another status has to replace the title along with the code.
  switch (listing) {
    case txnrpt::listing::kRegister: sel.title = "Transactions Register"; break;
    case txnrpt::listing::kDistributions: sel.title = "Transactions with Distributions"; break;
    case txnrpt::listing::kByPayee: sel.title = "Transactions by Payee"; break;
    case txnrpt::listing::kByPayor: sel.title = "Transactions by Payor"; break;
    case txnrpt::listing::kByBatch: sel.title = "Transactions by Batch"; break;
    default: sel.title = "Transactions by Status (C)"; break;
  }
  return sel;
}

// Runs the steps in the order they depend on each other: device and account list, books, gathered
// transactions, headings, then the printing itself. The file is read back only after RunReport has
// returned.
std::vector<std::string> TxnMachine::ToDisk(const txnrpt::Selection& sel) {
  // Without this a second run on the same machine could hand back the lines of the run before it.
  // Removing a file that does not exist is not an error.
  std::filesystem::remove(DataDir() / "TEST.PRN");
  state().OutputDevice = report::device::kDisk;
  state().DiskReportFile = "B:TEST.";
  // With kColumn37 the page number starts in column 37, which is why the tests expect 36 blanks in
  // front of "Page".
  report::Report r(session(), report::ReportOptions{false, report::PageLinePlace::kColumn37, false});
  r.PrepareDevice();
  r.AutoReport = report::AutoRun::kRunning;
  // The list stays in the session state, so it is loaded for the first report only and reused by
  // later ones on the same machine.
  if (files::ListCount(state().AccountList) == 0) files::LoadAccountList(session());
  // The books are read at this point, not in the constructor, so records that a test pokes after
  // building the machine still reach the listing.
  const books::Books b = books::LoadBooks(session(), books::LoadOptions{.payees = true});
  const txnrpt::Gathered g = txnrpt::Gather(session(), b, sel);
  txnrpt::BuildHeadings(session(), r, sel);
  report::RunReport(r, 80, [&] { txnrpt::PrintListing(session(), r, b, sel, g); });
  return DiskLines("TEST.PRN");
}

std::vector<std::string> TxnMachine::DiskLines(const std::string& name) const {
  return CrLfLines(ReadBytes(DataDir() / name), false);
}

// Only the first page is searched. If no line starts with `after` the result is empty, and a
// comparison with a non-empty expectation then fails on its first line instead of passing
// unnoticed.
std::vector<std::string> BodyAfter(const std::vector<std::string>& lines, std::string_view after) {
  const Lines body = PageBody(lines, 1);
  auto it = std::find_if(body.begin(), body.end(), [&](const std::string& l) { return l.starts_with(after); });
  // The matching line itself is left out, so the result begins with the first line below it.
  return it == body.end() ? Lines{} : Lines(it + 1, body.end());
}

namespace {
// Both ends are included: 28 to 61 gives 34 dots. `to` may be at the lowest from - 1, which gives
// an empty string; anything lower turns into a huge size and throws.
std::string Dots(int from, int to) { return std::string(static_cast<size_t>(to - from + 1), '.'); }

// A distribution line: marker, the account name at 18, a blank and dots up
// to the amount's field.
std::string DistributionLineOf(std::string_view marker, std::string_view name, bool money_in, std::string_view amount) {
  // UTILITIES has nine letters and fills columns 18 to 26, so column 27 stays blank and the dots
  // run from 28 to 61, right up to the charge amount at 62.
  const int dots_from = 18 + static_cast<int>(name.size()) + 1;
  return report::Line()
      .Put(1, marker)
      .Put(18, name)
      .Put(dots_from, Dots(dots_from, money_in ? 66 : 61))
      .Put(money_in ? 67 : 62, amount)
      .Text();
}

}  // namespace

// The marker and money_in are not checked against each other. Callers pair " chg" with false, and
// " dep" or "pymt" with true.
std::string Distribution(std::string_view marker, std::string_view name, bool money_in, std::string_view amount) {
  return DistributionLineOf(marker, name, money_in, amount);
}

// Returns a fresh vector on each call, so a test can insert its extra memo lines into its own
// copy. The split check counts once with its full 150.00, not as three items: charges are 100.00 +
// 150.00 + 25.00 = 275.00 in 3 items, deposits 2,000.00 + 300.00 = 2,300.00 in 2.
std::vector<std::string> JanuaryDistributionsBody() {
  return {
                  report::Line().Put(1, " 101").Put(6, "Jan  5 86").Put(16, "CITY POWER").Put(45, "C").Put(54, "       100.00").Text(),
                  report::Line().Put(16, "For :").Put(21, "METER 7").Text(),
                  Distribution(" chg", "UTILITIES", false, "       100.00"),
                  report::Line().Put(1, " Dep").Put(6, "Jan 15 86").Put(16, "ACME PAYROLL").Put(45, "C").Put(47, "     2,000.00").Text(),
                  report::Line().Put(16, "From:").Put(21, "PAT").Text(),
                  Distribution(" dep", "SALARY", true, "     2,000.00"),
                  // The split: three distributions with the memo in the middle of the chain.
                  report::Line().Put(1, "1234").Put(6, "Jan 20 86").Put(16, "CORNER MARKET").Put(45, "O").Put(54, "       150.00").Text(),
                  Distribution(" chg", "FOOD", false, "       120.00"),
                  report::Line().Put(1, "memo").Put(18, "GROCERIES").Text(),
                  Distribution(" chg", "UTILITIES", false, "        20.00"),
                  Distribution(" chg", "GIFTS", false, "        10.00"),
                  // Without a payee link: no distribution lines.
                  report::Line().Put(1, " Chg").Put(6, "Jan 22 86").Put(45, "C").Put(54, "        25.00").Text(),
                  report::Line().Put(1, "   3").Put(6, "Jan 25 86").Put(16, "RIVER BANK").Put(45, "C").Put(47, "       300.00").Text(),
                  report::Line().Put(16, "For/From:").Put(25, "LOAN 44").Text(),
                  Distribution(" dep", "GIFTS", true, "       300.00"),
                  "",
                  report::Line().Put(46, "--------------").Text(),
                  report::Line().Put(18, " DEPOSITS: Items=  2  Total=      2,300.00").Text(),
                  report::Line().Put(46, "==============").Text(),
                  report::Line().Put(53, "--------------").Text(),
                  report::Line().Put(25, "  CHARGES: Items=  3  Total=        275.00").Text(),
                  report::Line().Put(53, "==============").Text(),
                  // 3,025.00 - 1,000.00 = 2,300.00 - 275.00: no "Changes" line.
                  report::Line().Put(46, "--------------").Text(),
                  report::Line().Put(16, "ENDING BALANCE").Put(46, "      3,025.00").Text(),
                  report::Line().Put(46, "==============").Text(),
                };
}

}  // namespace tw::test
