// tallywick-disk export: a small book worked by hand, written line by line
// in every format; the month-end balances that ledger, hledger, beancount
// and Python's csv module read from the exports of the hand book, the demo
// books and generated books; damaged and unreadable diskettes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <tuple>

#include "framework/files/files.h"
#include "framework/text/text.h"
#include "platform/cp437.h"
#include "tests/support/headless_session.h"
#include "tools/disktool/builder.h"
#include "tools/disktool/cli.h"
#include "tools/disktool/description.h"
#include "tools/disktool/export_books.h"
#include "tools/disktool/export_formats.h"
#include "tools/disktool/session.h"

namespace tw::disktool {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The hand book: a data year from November 1990, three accounts with
// starting balances, transactions in three months, a deleted one, a void
// one, a split with memo lines and one dated after its batch's month.
constexpr std::string_view kHandBook = R"(
owner = "PAT & ROBIN"
first_month = 11
year = 1990

[equity]
name = "OWNERS EQUITY"
number = 19998

[[group]]
number = 100
name = "CASH & BANK"
[[category]]
number = 101
name = "Checking"
[[category]]
number = 102
name = "Savings"
[[group]]
number = 10100
name = "CARDS"
[[category]]
number = 10101
name = "Credit Cards"
[[group]]
number = 20100
name = "EARNINGS"
[[category]]
number = 20101
name = "Wages"
[[group]]
number = 30100
name = "HOUSEHOLD"
[[category]]
number = 30101
name = "Food"
[[category]]
number = 30102
name = "Rent"

[[account]]
name = 'BANK: "MAIN", CAFÉ'
category = 101
kind = "Bank Accounts"
start = 1000.00
[[account]]
name = "SAVINGS"
category = 102
start = 500.00
[[account]]
name = "VISA"
category = 10101
start = 200.00
[[account]]
name = "SALARY"
category = 20101
[[account]]
name = "GROCERIES"
category = 30101
[[account]]
name = "RENT"
category = 30102

[[payee]]
name = 'MARCHÉ "BON", PARIS: 5'
for = "FOOD"
[[payee]]
name = "LANDLORD"
[[payee]]
name = "EMPLOYER"
kind = "payor"

[[batch]]
month = 1
register = 'BANK: "MAIN", CAFÉ'
transaction = [
  { date = 1990-11-02, check = 101, payee = 'MARCHÉ "BON", PARIS: 5', amount = 45.10, account = "GROCERIES", memo = "WEEKLY [SHOP] date: 2" },
  { date = 1990-11-15, deposit = 7, payee = "EMPLOYER", amount = 1500.00, account = "SALARY", status = "E" },
  { date = 1990-11-20, check = 102, payee = "LANDLORD", amount = 600.00, account = "RENT", status = "X" },
]
[[batch]]
month = 2
register = 'BANK: "MAIN", CAFÉ'
transaction = [
  { date = 1990-12-01, check = 103, payee = "LANDLORD", amount = 600.00, status = "O", memo = "TWO PARTS", split = [
      { account = "RENT", amount = 550.00, memo = "DECEMBER" },
      { account = "GROCERIES", amount = 50.00 } ] },
]
[[batch]]
month = 2
register = "VISA"
transaction = [
  { date = 1990-12-05, charge = true, payee = 'MARCHÉ "BON", PARIS: 5', amount = 30.00, account = "GROCERIES" },
]
[[batch]]
month = 3
register = 'BANK: "MAIN", CAFÉ'
transaction = [
  { date = 1991-01-10, check = 104, amount = 200.00, account = "VISA", status = "R" },
  { date = 1991-01-31, deposit = true, amount = 100.00, account = "SAVINGS", status = "V" },
  { date = 1991-02-03, check = 106, payee = "LANDLORD", amount = 10.00, account = "RENT" },
]
)";

// The journal names of the hand book's accounts.
const std::string kBank = "Assets:CASH & BANK:Checking:BANK- \"MAIN\", CAFÉ";
// A journal name is the class, the group, the category and the account, joined by colons. A colon
// inside a stored name would add a level, which is why kBank has "BANK-" where the book has
// "BANK:".
const std::string kSavings = "Assets:CASH & BANK:Savings:SAVINGS";
const std::string kVisa = "Liabilities:CARDS:Credit Cards:VISA";
const std::string kSalary = "Income:EARNINGS:Wages:SALARY";
const std::string kGroceries = "Expenses:HOUSEHOLD:Food:GROCERIES";
const std::string kRent = "Expenses:HOUSEHOLD:Rent:RENT";
// The equity account has no group or category, so its name has two parts only.
const std::string kOwners = "Equity:OWNERS EQUITY";
// This name and the next belong to no account of the chart. The export adds them as the other side
// of the starting balances and of balance changes that no transaction explains.
const std::string kOpening = "Equity:Opening Balances";
const std::string kChanges = "Equity:Changes in Account Balances";

// Month-end balances worked by hand (cents, debits positive), months 0..3;
// months 4..12 stay at month 3. Savings earns 2.50 in January that no
// transaction explains (poked into the account record below).
//   Nov: check 101 45.10 groceries; deposit 7 1500.00 salary
//   Dec: check 103 600.00 = rent 550.00 + groceries 50.00; VISA charge 30.00 groceries
//   Jan: check 104 200.00 to VISA; void deposit 100.00 from savings; check 106 10.00 rent
using Figures = std::map<std::string, std::array<long long, 13>>;
Figures HandFigures() {
  // The bank, in cents: 100000 - 4510 + 150000 = 245490 in November, - 60000 = 185490 in December,
  // - 20000 + 10000 - 1000 = 174490 in January. The deleted check 102 is left out, but the void
  // deposit still counts. Each column adds up to 0 over all accounts, which is a quick check after
  // changing a figure.
  const std::map<std::string, std::array<long long, 4>> first = {
      {kBank, {100000, 245490, 185490, 174490}}, {kSavings, {50000, 50000, 50000, 40250}},
      {kVisa, {-20000, -20000, -23000, -3000}},  {kSalary, {0, -150000, -150000, -150000}},
      {kGroceries, {0, 4510, 12510, 12510}},     {kRent, {0, 0, 55000, 56000}},
      {kOwners, {0, 0, 0, 0}},                   {kOpening, {-130000, -130000, -130000, -130000}},
      {kChanges, {0, 0, 0, -250}}};
  Figures f;
  for (const auto& [name, months] : first)
    for (int m = 0; m <= 12; ++m) f[name][static_cast<size_t>(m)] = months[static_cast<size_t>(std::min(m, 3))];
  return f;
}

// Reads in binary mode, so line ends arrive unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Drops one CR before each LF, so CSV rows and journal lines can be compared the same way:
// "a\r\nb\n" gives "a" and "b". The line end after the last line adds no empty entry. A test that
// cares about CR LF has to look at the raw text.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

void ExpectLines(const std::string& actual, const std::vector<std::string>& expected) {
  const std::vector<std::string> lines = Lines(actual);
  // Runs to the longer of the two lists, so a line too few or too many is reported as well, and
  // goes on after a mismatch to show every differing line.
  for (size_t k = 0; k < std::max(lines.size(), expected.size()); ++k)
    EXPECT_EQ(k < lines.size() ? lines[k] : "<missing>", k < expected.size() ? expected[k] : "<extra>")
        << "line " << k + 1;
}

struct ToolResult {
  int status;
  std::string out, err;
};

// Runs the disk tool inside the test process, with string streams in place of its output and error
// streams. The arguments start with the subcommand; there is no program name in front.
ToolResult Tool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunDiskTool(args, out, err);
  return {status, out.str(), err.str()};
}

// A diskette written from a description by the disk tool's builder.
void Build(std::string_view toml, const fs::path& dir) {
  WriteDiskette(BuildDiskette(ParseDescription(toml, "hand.toml")), dir, false);
}

// The index of the account named `name` (as stored, blanks trimmed).
int AccountIndexNamed(Session& s, const std::string& name) {
  // Stored names are in code page 437, so the UTF-8 name is converted before comparing. The search
  // covers indexes 1 to 19, enough for the hand book's seven accounts, and gives -1 when none
  // matches.
  files::AccountFile f(s);
  for (int index = 1; index < 20; ++index)
    if (text::TrimRight(f.Read(index, 1).name) == platform::Utf8ToCp437(name)) return index;
  return -1;
}

// The hand book with January's unexplained 2.50 of savings interest.
void BuildHandBook(const fs::path& dir) {
  Build(kHandBook, dir);
  DisketteSession ds(dir);
  files::AccountFile f(ds.session());
  const int savings = AccountIndexNamed(ds.session(), "SAVINGS");
  // A failed ASSERT returns from this function only; the caller goes on with a book that lacks the
  // interest.
  ASSERT_GT(savings, 0);
  files::AccountFigures a = f.Read(savings, 3);
  // The record holds month-end balances, not monthly changes, so the 250 cents go into January and
  // every later month. Raised in month 3 alone, the balance would fall by 2.50 again in February
  // and call for a second adjusting entry.
  for (int m = 3; m <= 12; ++m) a.balance[static_cast<size_t>(m)] += 250;
  f.Write(savings, a, 3);
  // Closed here because the callers go on to open the same folder through the export.
  ds.files().CloseAll();
}

// --- The hand book, line by line ------------------------------------------------------

class HandBook : public ::testing::Test {
 protected:
  // Each test gets a fresh fixture and so a newly built book in a folder of its own; no test sees
  // changes made by another.
  void SetUp() override { BuildHandBook(dir_); }
  // Runs the export on the hand book and returns what it prints. Any text on the error stream
  // fails the test, so this helper suits only books that export without warnings.
  std::string Export(const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"export", dir_.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const ToolResult r = Tool(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return r.out;
  }
  // Must stay declared before dir_, whose initialiser uses it; members are initialised in the
  // order of their declaration.
  TempDir temp_{"tallywick-export"};
  fs::path dir_ = temp_.path() / "books";
};

// The entries of the hand-made books, as both journals write them; `tags`
// gives a transaction's batch, record and status lines.
std::vector<std::string> JournalEntries(const std::function<std::vector<std::string>(int, int, char)>& tags) {
  // Both journal tests share these entries and differ only in their header and in the tag lines
  // the callback makes. Batches are numbered 1 to 4 and records 1 to 8 in the order of the
  // description. The opening entry balances: 1000.00 + 500.00 - 200.00 = 1300.00, with the
  // opposite sign on the last line.
  std::vector<std::string> lines = {
      "1990/11/01 Opening Balances",
      "    " + kBank + "  $1000.00",
      "    " + kSavings + "  $500.00",
      "    " + kVisa + "  $-200.00",
      "    " + kOpening + "  $-1300.00",
      "",
  };
  const auto add = [&](std::vector<std::string> more) { lines.insert(lines.end(), more.begin(), more.end()); };
  // Puts the tags between the title and the postings, the place both formats are expected to have
  // them. The status shows twice, as a tag and as the mark after the date: * for C, ! for E, O and
  // R, nothing for V.
  const auto entry = [&](const std::string& title, int batch, int record, char status,
                         std::vector<std::string> rest) {
    lines.push_back(title);
    add(tags(batch, record, status));
    add(std::move(rest));
  };
  // Brackets would read as a date, "date:" as hledger's posting date.
  entry("1990/11/02 * (101) MARCHÉ \"BON\", PARIS: 5 | FOOD", 1, 1, 'C',
        {"    ; WEEKLY (SHOP) date : 2", "    " + kBank + "  $-45.10", "    " + kGroceries + "  $45.10", ""});
  // A numbered deposit has DEP before its number in the reference. The charge and the unnumbered
  // deposit below have no reference in a journal, although the CSV rows show them as CHG and DEP.
  entry("1990/11/15 ! (DEP 7) EMPLOYER", 1, 2, 'E',
        {"    " + kBank + "  $1500.00", "    " + kSalary + "  $-1500.00", ""});
  // Record 3 is deleted. The memo lines stand where the chain has them.
  entry("1990/12/01 ! (103) LANDLORD", 2, 4, 'O',
        {"    " + kBank + "  $-600.00", "    " + kRent + "  $550.00", "    ; DECEMBER",
         "    " + kGroceries + "  $50.00", "    ; TWO PARTS", ""});
  // The register here is the card, a liability: the charge makes its balance more negative and the
  // groceries take the positive side.
  entry("1990/12/05 * MARCHÉ \"BON\", PARIS: 5 | FOOD", 3, 5, 'C',
        {"    " + kVisa + "  $-30.00", "    " + kGroceries + "  $30.00", ""});
  // This check has no payee, so the title ends after the reference.
  entry("1991/01/10 ! (104)", 4, 6, 'R', {"    " + kBank + "  $-200.00", "    " + kVisa + "  $200.00", ""});
  // A voided transaction is not marked cleared.
  entry("1991/01/31", 4, 7, 'V', {"    " + kBank + "  $100.00", "    " + kSavings + "  $-100.00", ""});
  // Posted in January's batch: dated January 31, its own date second.
  entry("1991/01/31=1991/02/03 * (106) LANDLORD", 4, 8, 'C',
        {"    " + kBank + "  $-10.00", "    " + kRent + "  $10.00", ""});
  // The transactions leave savings at 400.00 at the end of January, while the account record holds
  // 402.50. The 2.50 between them becomes an entry on the last day of the month, without batch,
  // record or status tags.
  add({"1991/01/31 Changes in Account Balances", "    " + kSavings + "  $2.50", "    " + kChanges + "  $-2.50"});
  return lines;
}

TEST_F(HandBook, JournalForLedger) {
  // ledger: the commodity with its format, the tags declared, each
  // account's type on the line below it, one tag a line.
  std::vector<std::string> lines = {
      "; PAT & ROBIN",
      "; months 1990-11-01 to 1991-10-31 of the data year from 1990-11-01, exported by tallywick-disk",
      "",
      "commodity $",
      "    format $1,000.00",
      "tag type",
      "tag batch",
      "tag record",
      "tag status",
  };
  // The five classes come first, then the chart in its own order, then the two accounts the export
  // adds. The bank, described with the kind "Bank Accounts", has type C for cash; savings, with no
  // kind, is a plain asset A.
  for (const auto& [account, type] : std::vector<std::pair<std::string, std::string>>{
           {"Assets", "A"}, {"Liabilities", "L"}, {"Equity", "E"}, {"Income", "R"}, {"Expenses", "X"},
           {kBank, "C"}, {kSavings, "A"}, {kVisa, "L"}, {kSalary, "R"}, {kGroceries, "X"}, {kRent, "X"},
           {kOwners, "E"}, {kOpening, "E"}, {kChanges, "E"}}) {
    lines.push_back("account " + account);
    lines.push_back("    ; type: " + type);
  }
  lines.push_back("");
  for (const std::string& line : JournalEntries([](int batch, int record, char status) {
         return std::vector<std::string>{"    ; batch: " + std::to_string(batch),
                                         "    ; record: " + std::to_string(record),
                                         std::string("    ; status: ") + status};
       }))
    lines.push_back(line);
  ExpectLines(Export({"--format", "ledger"}), lines);
}

TEST_F(HandBook, JournalForHledger) {
  // Account names contain single blanks, so two blanks have to stand between a name and the
  // comment with its type; after one blank the comment would be read as part of the name.
  std::vector<std::string> lines = {
      "; PAT & ROBIN",
      "; months 1990-11-01 to 1991-10-31 of the data year from 1990-11-01, exported by tallywick-disk",
      "",
      "commodity $1,000.00",
      "account Assets  ; type: A",
      "account Liabilities  ; type: L",
      "account Equity  ; type: E",
      "account Income  ; type: R",
      "account Expenses  ; type: X",
      "account " + kBank + "  ; type: C",
      "account " + kSavings + "  ; type: A",
      "account " + kVisa + "  ; type: L",
      "account " + kSalary + "  ; type: R",
      "account " + kGroceries + "  ; type: X",
      "account " + kRent + "  ; type: X",
      "account " + kOwners + "  ; type: E",
      "account " + kOpening + "  ; type: E",
      "account " + kChanges + "  ; type: E",
      "",
  };
  // Here the three tags share one comment line and are separated by commas, where the ledger
  // journal has a line for each.
  for (const std::string& line : JournalEntries([](int batch, int record, char status) {
         return std::vector<std::string>{"    ; batch: " + std::to_string(batch) + ", record: " +
                                         std::to_string(record) + ", status: " + status};
       }))
    lines.push_back(line);
  ExpectLines(Export({"--format", "hledger"}), lines);
}

TEST_F(HandBook, Beancount) {
  const std::string text = Export({"--format", "beancount"});
  const std::vector<std::string> lines = Lines(text);
  // Beancount allows no blanks or punctuation other than hyphens in account names. Each run of
  // such characters becomes one hyphen, so "CASH & BANK" gives CASH-BANK. Every account is opened
  // on the first day of the data year, before any entry uses it.
  const std::vector<std::string> opens = {
      "1990-11-01 open Assets:CASH-BANK:Checking:BANK-MAIN-CAFÉ USD",
      "1990-11-01 open Assets:CASH-BANK:Savings:SAVINGS USD",
      "1990-11-01 open Liabilities:CARDS:Credit-Cards:VISA USD",
      "1990-11-01 open Income:EARNINGS:Wages:SALARY USD",
      "1990-11-01 open Expenses:HOUSEHOLD:Food:GROCERIES USD",
      "1990-11-01 open Expenses:HOUSEHOLD:Rent:RENT USD",
      "1990-11-01 open Equity:OWNERS-EQUITY USD",
      "1990-11-01 open Equity:Opening-Balances USD",
      "1990-11-01 open Equity:Changes-in-Account-Balances USD"};
  // The loop below reads up to lines[12], the last of the nine open directives that start at
  // lines[4]; a shorter text must stop the test here.
  ASSERT_GT(lines.size(), 12u);
  EXPECT_EQ(lines[0], "option \"title\" \"PAT & ROBIN\"");
  EXPECT_EQ(lines[1], "option \"operating_currency\" \"USD\"");
  for (size_t k = 0; k < opens.size(); ++k) EXPECT_EQ(lines[4 + k], opens[k]);
  // The first transaction and the split, whole.
  const std::string first =
      "1990-11-02 * \"MARCHÉ \\\"BON\\\", PARIS: 5\" \"FOOD\"\n"
      "  batch: 1\n"
      "  record: 1\n"
      "  status: \"C\"\n"
      "  reference: \"101\"\n"
      "  memo: \"WEEKLY [SHOP] date: 2\"\n"
      "  Assets:CASH-BANK:Checking:BANK-MAIN-CAFÉ  -45.10 USD\n"
      "  Expenses:HOUSEHOLD:Food:GROCERIES  45.10 USD\n";
  EXPECT_NE(text.find(first), std::string::npos) << text;
  // The description gives TWO PARTS as the memo of the whole transaction, but it is expected below
  // the last posting, where the chain holds it. The memo of the first transaction, which has no
  // split, stands with the transaction's own data, with its brackets unchanged because it is a
  // quoted string here.
  const std::string split =
      "1990-12-01 ! \"LANDLORD\" \"\"\n"
      "  batch: 2\n"
      "  record: 4\n"
      "  status: \"O\"\n"
      "  reference: \"103\"\n"
      "  Assets:CASH-BANK:Checking:BANK-MAIN-CAFÉ  -600.00 USD\n"
      "  Expenses:HOUSEHOLD:Rent:RENT  550.00 USD\n"
      "    memo: \"DECEMBER\"\n"
      "  Expenses:HOUSEHOLD:Food:GROCERIES  50.00 USD\n"
      "    memo: \"TWO PARTS\"\n";
  EXPECT_NE(text.find(split), std::string::npos) << text;
  // Check 106 is dated February 3 but belongs to January's batch. The entry takes the last day of
  // January, so that January's balance includes it, and keeps its own date under "dated".
  EXPECT_NE(text.find("1991-01-31 * \"LANDLORD\" \"\"\n  batch: 4\n  record: 8\n  status: \"C\"\n"
                      "  reference: \"106\"\n  dated: 1991-02-03\n"),
            std::string::npos);
  // The adjusting entry has a single text after its flag and goes straight to its postings, with
  // no batch, record or status between.
  EXPECT_NE(text.find("1991-01-31 * \"Changes in Account Balances\"\n"
                      "  Assets:CASH-BANK:Savings:SAVINGS  2.50 USD\n"
                      "  Equity:Changes-in-Account-Balances  -2.50 USD\n"),
            std::string::npos);
}

TEST_F(HandBook, CsvOneRowPerPosting) {
  const std::string csv = Export({"--format", "csv"});
  // A field with a comma or a quote is put in quotes and its inner quotes are doubled. Names
  // without either, such as the savings account's, stay bare even with blanks and an ampersand.
  const std::string bank = "\"Assets:CASH & BANK:Checking:BANK- \"\"MAIN\"\", CAFÉ\"";
  const std::string marche = "\"MARCHÉ \"\"BON\"\", PARIS: 5 | FOOD\"";
  const std::vector<std::string> lines = Lines(csv);
  // Every row repeats the date, batch, reference, payee, status and register account of its
  // transaction, so it can be sorted or filtered alone. Opening and adjusting rows leave empty
  // what only a transaction has. The memo of an unsplit transaction stands on the register's row,
  // and memos of split parts on the rows of their postings.
  const std::vector<std::string> expected = {
      "date,batch,reference,payee,status,register account,account,amount,memo",
      "1990-11-01,,,Opening Balances,,," + bank + ",1000.00,",
      "1990-11-01,,,Opening Balances,,,Assets:CASH & BANK:Savings:SAVINGS,500.00,",
      "1990-11-01,,,Opening Balances,,,Liabilities:CARDS:Credit Cards:VISA,-200.00,",
      "1990-11-01,,,Opening Balances,,,Equity:Opening Balances,-1300.00,",
      "1990-11-02,1,101," + marche + ",C," + bank + "," + bank + ",-45.10,WEEKLY [SHOP] date: 2",
      "1990-11-02,1,101," + marche + ",C," + bank + ",Expenses:HOUSEHOLD:Food:GROCERIES,45.10,",
      "1990-11-15,1,DEP 7,EMPLOYER,E," + bank + "," + bank + ",1500.00,",
      "1990-11-15,1,DEP 7,EMPLOYER,E," + bank + ",Income:EARNINGS:Wages:SALARY,-1500.00,",
      "1990-12-01,2,103,LANDLORD,O," + bank + "," + bank + ",-600.00,",
      "1990-12-01,2,103,LANDLORD,O," + bank + ",Expenses:HOUSEHOLD:Rent:RENT,550.00,DECEMBER",
      "1990-12-01,2,103,LANDLORD,O," + bank + ",Expenses:HOUSEHOLD:Food:GROCERIES,50.00,TWO PARTS",
      "1990-12-05,3,CHG," + marche + ",C," + kVisa + "," + kVisa + ",-30.00,",
      "1990-12-05,3,CHG," + marche + ",C,Liabilities:CARDS:Credit Cards:VISA,Expenses:HOUSEHOLD:Food:GROCERIES,30.00,",
      "1991-01-10,4,104,,R," + bank + "," + bank + ",-200.00,",
      "1991-01-10,4,104,,R," + bank + ",Liabilities:CARDS:Credit Cards:VISA,200.00,",
      "1991-01-31,4,DEP,,V," + bank + "," + bank + ",100.00,",
      "1991-01-31,4,DEP,,V," + bank + ",Assets:CASH & BANK:Savings:SAVINGS,-100.00,",
      "1991-01-31,4,106,LANDLORD,C," + bank + "," + bank + ",-10.00,",
      "1991-01-31,4,106,LANDLORD,C," + bank + ",Expenses:HOUSEHOLD:Rent:RENT,10.00,",
      "1991-01-31,,,Changes in Account Balances,,,Assets:CASH & BANK:Savings:SAVINGS,2.50,",
      "1991-01-31,,,Changes in Account Balances,,,Equity:Changes in Account Balances,-2.50,"};
  ExpectLines(csv, expected);
  // Lines() has removed the CRs before the comparison above, so the line ends are checked on the
  // raw text.
  EXPECT_NE(csv.find("\r\n"), std::string::npos) << "rows end in CR LF";
}

TEST_F(HandBook, RangeOfMonthsOpensWithTheBalancesBefore) {
  // December and January: the opening entry carries November's month-end
  // balances, income and expenses included.
  const std::string journal = Export({"--format", "ledger", "--from", "dec", "--to", "3"});
  // The month is given once by name and once by number. In a data year from November, "dec" is
  // month 2 and 3 is January.
  const std::vector<std::string> lines = Lines(journal);
  ASSERT_GT(lines.size(), 30u);
  EXPECT_EQ(lines[1], "; months 1990-12-01 to 1991-01-31 of the data year from 1990-11-01, exported by tallywick-disk");
  // The bank opens at 1000.00 - 45.10 + 1500.00 = 2454.90. Rent is still 0 after November and gets
  // no line. The opening balances account stays at -1300.00, because the salary and groceries
  // postings already account for the rest.
  const std::string opening = "1990/12/01 Opening Balances\n"
                              "    " + kBank + "  $2454.90\n"
                              "    " + kSavings + "  $500.00\n"
                              "    " + kVisa + "  $-200.00\n"
                              "    " + kSalary + "  $-1500.00\n"
                              "    " + kGroceries + "  $45.10\n"
                              "    " + kOpening + "  $-1300.00\n\n"
                              "1990/12/01 ! (103) LANDLORD\n";
  EXPECT_NE(journal.find(opening), std::string::npos) << journal;
  // The header names 1990-11-01 with hyphens, so the search for slashes finds only entry dates.
  EXPECT_EQ(journal.find("1990/11/"), std::string::npos);
  EXPECT_NE(journal.find("1991/01/31 Changes in Account Balances"), std::string::npos);
}

TEST_F(HandBook, BadCommandLines) {
  struct Case {
    std::vector<std::string> args;
    int status;
    // An empty text leaves the message unchecked, as for the unknown format, where only the status
    // 2 matters.
    std::string err;
  };
  // January to December is in order in a calendar, but with November as the first month they are
  // months 3 and 2. "ju" fits both June and July and is refused rather than settled for one of
  // them.
  const std::vector<Case> cases = {
      {{"--format", "ledger", "--from", "13"}, 1, "tallywick-disk: --from 13: not a month (1..12 or a month name)\n"},
      {{"--format", "ledger", "--from", "Jan", "--to", "Dec"}, 1,
       "tallywick-disk: --to comes before --from in the data year\n"},
      {{"--format", "ledger", "--to", "ju"}, 1, "tallywick-disk: --to ju: not a month (1..12 or a month name)\n"},
      {{"--format", "gnucash"}, 2, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"export", dir_.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolResult r = Tool(args);
    EXPECT_EQ(r.status, c.status) << c.args[1];
    if (!c.err.empty()) {
      EXPECT_EQ(r.err, c.err);
    }
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(HandBook, OutputFileAndItsReport) {
  const fs::path file = temp_.path() / "books.journal";
  const ToolResult r = Tool({"export", dir_.string(), "--format", "ledger", "-o", file.string()});
  EXPECT_EQ(r.status, 0);
  // Seven accounts are the six of the description and the equity account. Of the eight
  // transactions the deleted one is not counted, and the one adjusting entry is the savings
  // interest.
  EXPECT_EQ(r.out, "exported " + dir_.string() + " to " + file.string() +
                       ": 7 accounts, 7 transactions, 1 adjusting entries\n");
  // The file must hold exactly what the export prints without -o, so the report line above must
  // not get into it.
  EXPECT_EQ(Slurp(file), Export({"--format", "ledger"}));
  EXPECT_FALSE(fs::exists(file.string() + ".partial"));
}

TEST(ExportText, DollarsAndMonths) {
  // -5 shows that the sign must not come from the whole dollars, which are 0 there. The last
  // amount does not fit in 32 bits.
  const std::vector<std::pair<long long, std::string>> dollars = {
      {0, "0.00"},          {5, "0.05"},        {-5, "-0.05"},          {100, "1.00"},
      {-123456, "-1234.56"}, {2147483647, "21474836.47"}, {-550000000000, "-5500000000.00"}};
  for (const auto& [cents, text] : dollars) EXPECT_EQ(Dollars(cents), text) << cents;
  // A data year from November.
  const std::vector<std::pair<std::string, int>> months = {
      {"1", 1},    {"12", 12},       {"0", 0},    {"13", 0},   {"007", 0},  {"nov", 1},   {"Nov", 1},
      {"NOVEMBER", 1}, {"dec", 2},   {"oct", 12}, {"ju", 0},   {"jun", 8},  {"july", 9},  {"xyz", 0},
      {"", 0}};
  for (const auto& [text, month] : months) EXPECT_EQ(ParseExportMonth(text, 11), month) << text;
}

TEST(ExportText, AccountNamesTheProgramsAccept) {
  // Parts as stored (code page 437) and the names each format makes of
  // them; the second account of a name gets a number.
  struct Case {
    AccountClass cls;
    std::vector<std::string> path;
    std::string journal, beancount;
  };
  // A colon becomes a hyphen and a run of blanks one blank, as two blanks would end a name in a
  // journal. Beancount parts must start with a capital or a digit: é becomes É, but á, which has
  // no capital in code page 437, gets an X in front, and so does a part with nothing usable left.
  // "\xa0" and "bc" are separate literals because b and c are hex digits.
  const std::vector<Case> cases = {
      {AccountClass::kAssets, {"CASH & BANK", "Checking", "A:B  C"}, "Assets:CASH & BANK:Checking:A-B C",
       "Assets:CASH-BANK:Checking:A-B-C"},
      {AccountClass::kExpenses, {"caf\x82", "\x82t\x82", "\xab" " HALF"}, "Expenses:café:été:½ HALF",
       "Expenses:Café:Été:HALF"},
      {AccountClass::kIncome, {"\xa0" "bc", "1st", "--"}, "Income:ábc:1st:--", "Income:Xábc:1st:X"},
      {AccountClass::kLiabilities, {"VISA"}, "Liabilities:VISA", "Liabilities:VISA"},
      {AccountClass::kLiabilities, {"VISA"}, "Liabilities:VISA 2", "Liabilities:VISA-2"},
      {AccountClass::kEquity, {"OPENING BALANCES"}, "Equity:OPENING BALANCES", "Equity:OPENING-BALANCES"},
      {AccountClass::kEquity, {"Opening Balances"}, "Equity:Opening Balances 2", "Equity:Opening-Balances-2"},
  };
  // All cases go into one book, because the number added to a repeated name depends on the
  // accounts before it.
  ExportBooks books;
  for (const Case& c : cases) {
    ExportAccount a;
    a.account_class = c.cls;
    a.path = c.path;
    books.accounts.push_back(a);
  }
  const ExportNames journal = JournalNames(books), beancount = BeancountNames(books);
  for (size_t k = 0; k < cases.size(); ++k) {
    EXPECT_EQ(journal.accounts[k], cases[k].journal) << k;
    EXPECT_EQ(beancount.accounts[k], cases[k].beancount) << k;
  }
  // The export's own names stay without a number. The chart's "Opening Balances" had to give way
  // and became "Opening Balances 2", while the same words in capitals count as a different name.
  EXPECT_EQ(journal.opening_balances, "Equity:Opening Balances");
  EXPECT_EQ(beancount.changes_in_balances, "Equity:Changes-in-Account-Balances");
}

TEST(ExportText, CsvTextsASpreadsheetWouldRunAreQuoted) {
  ExportBooks books;
  ExportAccount a;
  a.path = {"BANK"};
  books.accounts.push_back(a);
  ExportEntry e;
  e.date = {1990, 11, 2};
  e.batch = 1;
  e.record = 1;
  e.reference = 101;
  e.status = 2;
  // A text that starts with =, + or - gets an apostrophe in front, so that a spreadsheet takes it
  // as text and not as a formula. The quotes inside it are then doubled as in any other field.
  e.payee = "=HYPERLINK(\"x\")";
  e.register_account = 0;
  // The first number of a posting is a place in books.accounts, or kChangesInBalances for the
  // export's own account. The amounts are numbers and stay without an apostrophe, even the
  // negative one.
  e.postings = {{0, -4510, {"+1 CALL"}}, {kChangesInBalances, 4510, {"-"}}};
  books.entries.push_back(e);
  ExpectLines(WriteCsv(books), {"date,batch,reference,payee,status,register account,account,amount,memo",
                                "1990-11-02,1,101,\"'=HYPERLINK(\"\"x\"\")\",C,Assets:BANK,Assets:BANK,-45.10,'+1 CALL",
                                "1990-11-02,1,101,\"'=HYPERLINK(\"\"x\"\")\",C,Assets:BANK,"
                                "Equity:Changes in Account Balances,45.10,'-"});
}

// --- Damage -------------------------------------------------------------------------------

TEST(ExportDamage, DamagedRecordsAreSkippedAndTheBalancesStillAgree) {
  TempDir temp("tallywick-export");
  const fs::path dir = temp.path() / "books";
  BuildHandBook(dir);
  {
    // Record 2 names a register account that does not exist; record 4's
    // chain leads to a distribution of a free account slot.
    DisketteSession ds(dir);
    // Each change below hits a different check of the export: the register account, the account of
    // a distribution and the balance of the postings. Records 2 and 4 will be skipped; record 6
    // will be kept and balanced.
    files::TransactionFile t(ds.session());
    files::TransactionRecord r2 = t.Read(2);
    r2.register_account = 200;
    t.Write(2, r2);
    const files::TransactionRecord r4 = t.Read(4);
    files::DistributionFile d(ds.session());
    // The link of record 4 leads to the first distribution of its split. One bad part is enough to
    // drop the whole transaction, the good part included.
    files::DistributionRecord first = d.Read(r4.DistributionLink());
    first.account = 150;
    d.Write(r4.DistributionLink(), first);
    // Record 6 pays VISA 200.00; made to name its own register account, it
    // posts one side only.
    files::TransactionRecord r6 = t.Read(6);
    r6.account = r6.register_account;
    t.Write(6, r6);
    // The session is closed and its block ends before the export opens the same folder.
    ds.files().CloseAll();
  }
  std::vector<std::string> warnings;
  const ExportBooks books = ReadExportBooks(dir, "", "", warnings);
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_EQ(warnings[0],
            "TRN0.DAT record 2: register account 200 is not an account of the chart; the transaction is skipped");
  // Only the fixed start is compared, since the number of the distribution record is not worked
  // out in this test; the rest of the message is looked for separately.
  EXPECT_EQ(warnings[1].substr(0, 34), "TRN0.DAT record 4: DIS0.DAT record");
  EXPECT_NE(warnings[1].find("names account index 150, which is not in the chart; the transaction is skipped"),
            std::string::npos);
  EXPECT_EQ(warnings[2], "TRN0.DAT record 6: its postings differ by 200.00; the difference goes to "
                         "Equity:Changes in Account Balances");
  // The two skipped transactions come back as adjusting entries: November
  // for the bank (+1500.00) and the salary (-1500.00), December for the
  // bank (-600.00), the rent (+550.00) and the groceries (+50.00); record 6
  // leaves January's 200.00 of VISA unexplained.
  std::map<std::pair<int, std::string>, long long> adjustments;
  const ExportNames names = JournalNames(books);
  for (const ExportEntry& e : books.entries)
    if (e.kind == EntryKind::kAdjustment) adjustments[{e.month, names.Of(e.postings[0].account)}] = e.postings[0].cents;
  // Skipping a transaction does not touch the balances stored in the account records, so its
  // amounts turn up again here. Record 6 still takes 200.00 from the bank, so January needs no
  // entry for the bank, only for VISA, next to the 2.50 of savings.
  const std::map<std::pair<int, std::string>, long long> expected = {
      {{1, kBank}, 150000}, {{1, kSalary}, -150000}, {{2, kBank}, -60000},
      {{2, kRent}, 55000},  {{2, kGroceries}, 5000}, {{3, kSavings}, 250}, {{3, kVisa}, 20000}};
  EXPECT_EQ(adjustments, expected);
  // Every entry must balance by itself, the repaired record 6 included: -20000 for the bank and
  // +20000 for the account of unexplained changes.
  for (const ExportEntry& e : books.entries) {
    long long sum = 0;
    for (const ExportPosting& p : e.postings) sum += p.cents;
    EXPECT_EQ(sum, 0) << "entry of record " << e.record;
    if (e.record == 6) {
      ASSERT_EQ(e.postings.size(), 2u);
      EXPECT_EQ(e.postings[1].account, kChangesInBalances);
      EXPECT_EQ(e.postings[1].cents, 20000);
    }
  }

  // Damage that can be skipped is a warning: the status stays 0 and the messages go to the error
  // stream, apart from the CSV rows.
  const ToolResult r = Tool({"export", dir.string(), "--format", "csv"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err.substr(0, 44), "tallywick-disk: warning: TRN0.DAT record 2: ");
}

TEST(ExportDamage, AFileThatCannotBeReadStopsTheExportAndSaysSo) {
  TempDir temp("tallywick-export");
  const fs::path dir = temp.path() / "books";
  BuildHandBook(dir);
  // A whole missing file is treated differently from a damaged record: the export stops with
  // status 1 and leaves no output file that could be taken for a complete one.
  fs::remove(dir / "TRN0.DAT");
  const fs::path file = temp.path() / "books.journal";
  const ToolResult r = Tool({"export", dir.string(), "--format", "ledger", "-o", file.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tallywick-disk: TRN0.DAT cannot be read (DOS error 53); the export stopped\n");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(Tool({"export", (temp.path() / "none").string(), "--format", "csv"}).status, 1);
  // An empty folder can be opened, so it needs a message of its own, apart from the folder above
  // that does not exist.
  fs::create_directory(temp.path() / "empty");
  const ToolResult empty = Tool({"export", (temp.path() / "empty").string(), "--format", "csv"});
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(empty.err, "tallywick-disk: " + (temp.path() / "empty").string() + ": holds no data-diskette file\n");
}

TEST(ExportDamage, AnOutputFileThatCannotBeWrittenIsAnError) {
  TempDir temp("tallywick-export");
  const fs::path dir = temp.path() / "books";
  BuildHandBook(dir);
  // The parent folder is missing on purpose. The export reports this and does not make the folder.
  const fs::path file = temp.path() / "no-such-folder" / "books.csv";
  const ToolResult r = Tool({"export", dir.string(), "--format", "csv", "-o", file.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tallywick-disk: " + file.string() + ": cannot be written; nothing was exported\n");
}

// --- Round trips through the programs --------------------------------------------------------

struct Program {
  // Holds the status as pclose gives it, which is a wait status and not the plain exit code.
  // Compare it with 0 only; -1 means the command could not be started.
  int status;
  std::string out;
};

// Runs a command line of the test's own making (temporary paths only).
Program Shell(const std::string& command) {
  std::string out;
  // The error stream is joined to the output, so a failed check can show the program's own
  // message. Callers that parse the output have to pass over lines that do not have the expected
  // number of fields.
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (p == nullptr) return {-1, ""};
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  const int status = pclose(p);
  return {status, out};
}

bool Have(const std::string& program) { return Shell("command -v " + program + " >/dev/null").status == 0; }

// Quotes a path for the shell, so blanks in it do no harm. The path must not contain a single
// quote itself.
std::string Q(const fs::path& p) { return "'" + p.string() + "'"; }

// Keeps only digits, minus signs and points, so "$-1,234.56" becomes -123456. The product is
// rounded, not cut off, because 1.15 * 100 is slightly below 115 in a double. A text with none of
// these characters, such as an empty cell, counts as 0.
long long CentsOf(std::string text) {
  std::string t;
  for (char c : text)
    if ((c >= '0' && c <= '9') || c == '-' || c == '.') t += c;
  return t.empty() ? 0 : std::llround(std::stod(t) * 100);
}

// Starts with one empty field, so n separators always give n + 1 fields and empty ones are kept:
// "a\t\tb" gives three. Callers rely on this when they check the number of fields.
std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == separator) out.emplace_back();
    else out.back() += c;
  }
  return out;
}

// One CSV row, quoted fields with doubled quotes (no line breaks inside).
std::vector<std::string> CsvRow(const std::string& line) {
  std::vector<std::string> out(1);
  bool quoted = false;
  for (size_t k = 0; k < line.size(); ++k) {
    const char c = line[k];
    // Has to come before the test for a single quote, which would otherwise end the field at the
    // first of two. The row "a ""b""",c gives the fields a "b" and c.
    if (quoted && c == '"' && k + 1 < line.size() && line[k + 1] == '"') {
      out.back() += '"';
      ++k;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

std::string Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t k = 0;
  while (k < s.size() && s[k] == ' ') ++k;
  return s.substr(k);
}

// Pads month and day with zeros. Ledger is given dates with slashes and hledger dates with
// hyphens.
std::string DateText(const files::CalendarDate& d, char sep) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d%c%02d%c%02d", d.year, sep, d.month, sep, d.day);
  return buf;
}

// The day after the end of month m of the data year.
files::CalendarDate After(const ExportBooks& b, int m) {
  // The programs leave out the end date itself, so the day after the month is what they need.
  // Month 12 has no following month in the data year; its end is the first month's start a year
  // later, 1991-11-01 for the hand book.
  return m < 12 ? b.MonthStart(m + 1) : files::CalendarDate{b.MonthStart(1).year + 1, b.MonthStart(1).month, 1};
}

// Month-end balances of months 1..12 by account name, as each program reads
// them (accounts a program leaves out count as 0).
Figures LedgerFigures(const ExportBooks& b, const fs::path& journal) {
  Figures f;
  for (int m = 1; m <= 12; ++m) {
    // One run for each month, ending the day after it, gives the balance since the start of the
    // journal. The tab separates name and amount because names contain blanks, and --flat prints
    // full names in place of an indented tree.
    const Program p = Shell("ledger -f " + Q(journal) + " balance --flat --empty --no-total -e " +
                            DateText(After(b, m), '/') + " --format '%(account)\\t%(quantity(display_total))\\n'");
    EXPECT_EQ(p.status, 0) << p.out;
    for (const std::string& line : Lines(p.out)) {
      const auto parts = Split(line, '\t');
      if (parts.size() == 2) f[parts[0]][static_cast<size_t>(m)] = CentsOf(parts[1]);
    }
  }
  return f;
}

Figures HledgerFigures(const ExportBooks& b, const fs::path& journal) {
  Figures f;
  // One run gives all months: -M makes a column for each and -H makes them end balances, not
  // monthly changes. The UTF-8 locale is needed because hledger decodes the file by the locale,
  // and the names hold letters outside ASCII.
  const Program p = Shell("LC_ALL=C.UTF-8 hledger -f " + Q(journal) + " balance -M -H -O csv --flat --no-total -b " +
                          DateText(b.MonthStart(1), '-') + " -e " + DateText(After(b, 12), '-'));
  EXPECT_EQ(p.status, 0) << p.out;
  const std::vector<std::string> lines = Lines(p.out);
  // Starts at 1 to pass over the heading row. A usable row has 13 fields, the account and twelve
  // months, so the field number is also the month number.
  for (size_t k = 1; k < lines.size(); ++k) {
    const auto parts = CsvRow(lines[k]);
    if (parts.size() != 13) continue;
    for (int m = 1; m <= 12; ++m) f[Trim(parts[0])][static_cast<size_t>(m)] = CentsOf(parts[static_cast<size_t>(m)]);
  }
  return f;
}

// Sums of the monthly postings, carried forward month by month.
Figures Cumulated(const ExportBooks& b, const std::map<std::string, std::map<std::pair<int, int>, long long>>& sums) {
  // Turns monthly changes into month-end balances; a month without postings repeats the total
  // before it. VISA with -20000, -3000 and +20000 in its first three months gives -20000, -23000
  // and -3000, then -3000 to the end.
  Figures f;
  for (const auto& [account, by_month] : sums) {
    long long total = 0;
    for (int m = 1; m <= 12; ++m) {
      const files::CalendarDate d = b.MonthStart(m);
      // The sums are keyed by calendar year and month, so month 3 of the hand book is looked up as
      // 1991, 1.
      const auto it = by_month.find({d.year, d.month});
      if (it != by_month.end()) total += it->second;
      f[account][static_cast<size_t>(m)] = total;
    }
  }
  return f;
}

Figures BeancountFigures(const ExportBooks& b, const fs::path& file) {
  const Program check = Shell("bean-check " + Q(file));
  EXPECT_EQ(check.status, 0) << check.out;
  // bean-check prints nothing when it finds no errors, so any output counts as a failure, even
  // with status 0.
  EXPECT_EQ(check.out, "");
  // The query gives changes per account and calendar month, not balances; Cumulated adds them up
  // afterwards.
  const Program p = Shell("bean-query -f csv " + Q(file) +
                          " 'SELECT account, year(date) AS y, month(date) AS m, sum(number) AS n GROUP BY 1, 2, 3'");
  EXPECT_EQ(p.status, 0) << p.out;
  std::map<std::string, std::map<std::pair<int, int>, long long>> sums;
  const std::vector<std::string> lines = Lines(p.out);
  for (size_t k = 1; k < lines.size(); ++k) {
    const auto parts = CsvRow(lines[k]);
    if (parts.size() != 4) continue;
    sums[Trim(parts[0])][{std::stoi(Trim(parts[1])), std::stoi(Trim(parts[2]))}] += CentsOf(parts[3]);
  }
  return Cumulated(b, sums);
}

// Python's csv module reads the rows back and sums them per account and month.
Figures CsvFigures(const ExportBooks& b, const fs::path& file) {
  const fs::path script = file.parent_path() / "sum.py";
  // The stream is a temporary and closes at the end of this statement, so the script is complete
  // on disk before Python runs it. The script rounds each amount to whole cents before adding, so
  // no rounding error builds up over many rows.
  std::ofstream(script) << "import csv, sys\n"
                           "rows = list(csv.DictReader(open(sys.argv[1], newline='', encoding='utf-8')))\n"
                           "sums = {}\n"
                           "for r in rows:\n"
                           "    key = (r['account'], r['date'][:7])\n"
                           "    sums[key] = sums.get(key, 0) + round(float(r['amount']) * 100)\n"
                           "for (a, month), cents in sums.items():\n"
                           "    print(a + '\\t' + month + '\\t' + str(cents))\n";
  const Program p = Shell("python3 " + Q(script) + " " + Q(file));
  EXPECT_EQ(p.status, 0) << p.out;
  std::map<std::string, std::map<std::pair<int, int>, long long>> sums;
  for (const std::string& line : Lines(p.out)) {
    const auto parts = Split(line, '\t');
    if (parts.size() != 3) continue;
    // The script prints the month as "1990-11": four digits from place 0 are the year and two from
    // place 5 the month. Amounts are whole cents already and need no CentsOf.
    sums[parts[0]][{std::stoi(parts[1].substr(0, 4)), std::stoi(parts[1].substr(5, 2))}] += std::stoll(parts[2]);
  }
  return Cumulated(b, sums);
}

// Compares months 1..12 of every expected account; a program may list
// parent accounts and zero balances the expectation leaves out.
void ExpectFigures(const Figures& expected, const Figures& actual, const std::string& program) {
  for (const auto& [account, months] : expected) {
    const auto it = actual.find(account);
    for (int m = 1; m <= 12; ++m) {
      // An account the program did not list counts as 0, so it fails only where a balance was
      // expected. Month 0, the starting balance, is not compared.
      const long long got = it == actual.end() ? 0 : it->second[static_cast<size_t>(m)];
      EXPECT_EQ(got, months[static_cast<size_t>(m)]) << program << ": " << account << ", month " << m;
    }
  }
}

// The month-end balances on the diskette, read through the account reader,
// under the names of a format; the export's own two accounts hold what
// balances the books.
Figures DiskFigures(const fs::path& dir, const ExportBooks& books, const ExportNames& names) {
  DisketteSession ds(dir);
  files::AccountFile f(ds.session());
  Figures out;
  std::array<long long, 13> rest{};
  for (size_t k = 0; k < books.accounts.size(); ++k) {
    // books.accounts[k].index is the account's place in the file, while k is its place in the
    // export and in names.accounts; the two must not be mixed up.
    const files::AccountFigures a = f.Read(books.accounts[k].index, 3);
    for (int m = 1; m <= 12; ++m) {
      const long long v = std::llround(a.balance[static_cast<size_t>(m)]);
      out[names.accounts[k]][static_cast<size_t>(m)] = v;
      // Collects what the other side must hold. In January the hand book's accounts add up to
      // 130250, so the rest is -130250: -130000 of opening balances and -250 of unexplained
      // changes.
      rest[static_cast<size_t>(m)] -= v;
    }
  }
  ds.files().CloseAll();
  // No account has this name; RoundTrip reads the entry and removes it before comparing accounts.
  out["(balancing)"] = rest;
  return out;
}

// CaseName uses these values as indexes into its list of program names, so both must keep the same
// order.
enum class Which { kLedger, kHledger, kBeancount, kCsv };

// Exports the book, has one program read the file, and compares its month-end balances with those
// in the account records and, when given, with the figures worked by hand. The comparison with the
// records alone would miss an error shared by the account reader and the export; the hand figures
// would show it.
void RoundTrip(const fs::path& dir, Which which, size_t damaged, const Figures* hand = nullptr) {
  std::vector<std::string> warnings;
  const ExportBooks books = ReadExportBooks(dir, "", "", warnings);
  EXPECT_EQ(warnings.size(), damaged);
  const bool beancount = which == Which::kBeancount;
  // CSV rows use the same account names as the journals; only beancount needs names of its own.
  const ExportNames names = beancount ? BeancountNames(books) : JournalNames(books);
  const char* format = which == Which::kLedger    ? "ledger"
                       : which == Which::kHledger ? "hledger"
                       : beancount               ? "beancount"
                                                 : "csv";
  // Written beside the diskette folder and not into it, so the export never adds a file to the
  // book it reads.
  const fs::path file = dir.parent_path() / (std::string("books.") + format);
  const ToolResult r = Tool({"export", dir.string(), "--format", format, "-o", file.string()});
  ASSERT_EQ(r.status, 0) << r.err;

  // The strict checks of each program pass: every account and commodity
  // declared, every tag known, the entries in date order.
  if (which == Which::kLedger) {
    for (const char* strict : {"--pedantic", "--strict"}) {
      const Program p = Shell("ledger -f " + Q(file) + " " + strict + " balance");
      EXPECT_EQ(p.status, 0) << strict << ": " << p.out;
      // Leaves out the first letter to match both "Warning" and "warning"; a warning alone need
      // not change the exit status.
      EXPECT_EQ(p.out.find("arning"), std::string::npos) << strict << ": " << p.out;
    }
  } else if (which == Which::kHledger) {
    for (const char* check : {"check -s", "check ordereddates"}) {
      const Program p = Shell("LC_ALL=C.UTF-8 hledger -f " + Q(file) + " " + check);
      EXPECT_EQ(p.status, 0) << check << ": " << p.out;
    }
  }

  Figures actual;
  switch (which) {
    case Which::kLedger: actual = LedgerFigures(books, file); break;
    case Which::kHledger: actual = HledgerFigures(books, file); break;
    case Which::kBeancount: actual = BeancountFigures(books, file); break;
    case Which::kCsv: actual = CsvFigures(books, file); break;
  }
  Figures expected = DiskFigures(dir, books, names);
  // The two accounts of the export's own balance the rest.
  std::array<long long, 13> synthetic{};
  // The account records tell only what the two accounts hold together, so their balances are added
  // before the comparison. How the sum divides between them is checked by the hand figures alone.
  for (const std::string& own : {names.opening_balances, names.changes_in_balances}) {
    const auto it = actual.find(own);
    if (it != actual.end())
      for (int m = 1; m <= 12; ++m) synthetic[static_cast<size_t>(m)] += it->second[static_cast<size_t>(m)];
  }
  for (int m = 1; m <= 12; ++m)
    EXPECT_EQ(synthetic[static_cast<size_t>(m)], expected["(balancing)"][static_cast<size_t>(m)])
        << format << ": opening balances and changes, month " << m;
  // Must go before ExpectFigures, which would look for it among the program's accounts, find none
  // and expect 0.
  expected.erase("(balancing)");
  ExpectFigures(expected, actual, format);
  if (hand != nullptr) {
    if (beancount) {
      // The hand figures under beancount's names.
      Figures renamed;
      // Both name lists follow the order of books.accounts, so the same k links a journal name to
      // its beancount name. at() throws when the hand figures lack an account, so a new account in
      // the hand book needs a line in HandFigures too.
      const ExportNames journal = JournalNames(books);
      for (size_t k = 0; k < books.accounts.size(); ++k)
        renamed[names.accounts[k]] = hand->at(journal.accounts[k]);
      renamed[names.opening_balances] = hand->at(kOpening);
      renamed[names.changes_in_balances] = hand->at(kChanges);
      ExpectFigures(renamed, actual, format);
    } else {
      ExpectFigures(*hand, actual, format);
    }
  }
}

// One kind of test book: how to make it in a given folder, whether HandFigures applies to it, and
// how many warnings reading it must give.
struct Books {
  const char* name;
  std::function<void(const fs::path&)> make;
  bool hand = false;
  size_t damaged = 0;  // transactions skipped
};

// Generated books with three transactions whose register byte names no
// account: the adjusting entries must make up for them.
void DamagedBooks(const fs::path& dir) {
  ASSERT_EQ(Tool({"generate", "--seed", "13", dir.string()}).status, 0);
  DisketteSession ds(dir);
  files::TransactionFile t(ds.session());
  // The three records must be in use, or the three warnings that AllBooks expects would not come.
  // The status check stops here if another seed or a changed generator leaves one of them empty.
  for (long r : {5L, 50L, 100L}) {
    files::TransactionRecord rec = t.Read(r);
    ASSERT_NE(rec.Status().status, 0) << r;
    rec.register_account = 250;
    t.Write(r, rec);
  }
  ds.files().CloseAll();
}

// The parameter is the program and the place of the book in AllBooks.
class ProgramsAgree : public ::testing::TestWithParam<std::tuple<Which, int>> {};

const std::vector<Books>& AllBooks() {
  // The order is part of the tests: the parameter is an index into this list and kBooks in
  // CaseName names the entries by the same index. A new book needs a name there and a larger range
  // in the instantiation below.
  static const std::vector<Books> books = {
      {"hand", [](const fs::path& d) { BuildHandBook(d); }, true},
      {"demo", [](const fs::path& d) {
         WriteDiskette(BuildDiskette(LoadDescription(fs::path(TALLYWICK_SOURCE_DIR) / "samples" / "household.toml")),
                       d, false);
       }},
      {"generated 11", [](const fs::path& d) { ASSERT_EQ(Tool({"generate", "--seed", "11", d.string()}).status, 0); }},
      {"generated 12", [](const fs::path& d) { ASSERT_EQ(Tool({"generate", "--seed", "12", d.string()}).status, 0); }},
      {"damaged", DamagedBooks, false, 3},
  };
  return books;
}

TEST_P(ProgramsAgree, MonthEndBalancesToTheCent) {
  const auto [which, book] = GetParam();
  const char* program = which == Which::kLedger    ? "ledger"
                        : which == Which::kHledger ? "hledger"
                        : which == Which::kBeancount ? "bean-query"
                                                     : "python3";
  // Beancount needs two programs, one to check the file and one to query it; with either missing
  // the case is skipped, not failed.
  if (!Have(program) || (which == Which::kBeancount && !Have("bean-check")))
    GTEST_SKIP() << program << " is not installed (tools/ensure-packages installs it)";
  const Books& b = AllBooks()[static_cast<size_t>(book)];
  SCOPED_TRACE(b.name);
  TempDir temp("tallywick-export");
  const fs::path dir = temp.path() / "books";
  b.make(dir);
  const Figures hand = HandFigures();
  RoundTrip(dir, which, b.damaged, b.hand ? &hand : nullptr);
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Which, int>>& info) {
  // Test names may hold only letters, digits and underscores, so "generated 11" cannot be used as
  // it stands. The two parts are joined, as in LedgerHand or CsvDamaged.
  static const char* kPrograms[] = {"Ledger", "Hledger", "Beancount", "Csv"};
  static const char* kBooks[] = {"Hand", "Demo", "Generated11", "Generated12", "Damaged"};
  return std::string(kPrograms[static_cast<int>(std::get<0>(info.param))]) + kBooks[std::get<1>(info.param)];
}

// Four programs by five books make twenty tests, each of which builds its own book and can be run
// alone.
INSTANTIATE_TEST_SUITE_P(Export, ProgramsAgree,
                         ::testing::Combine(::testing::Values(Which::kLedger, Which::kHledger, Which::kBeancount,
                                                              Which::kCsv),
                                            ::testing::Range(0, 5)),
                         CaseName);

// A full diskette (255 accounts, 32766 transactions) through the two faster
// readers.
TEST(ProgramsAgreeOnFullBooks, HledgerAndCsv) {
  TempDir temp("tallywick-export");
  const fs::path dir = temp.path() / "books";
  ASSERT_EQ(Tool({"generate", "--size", "max", "--seed", "1", dir.string()}).status, 0);
  if (Have("hledger")) RoundTrip(dir, Which::kHledger, 0);
  if (Have("python3")) RoundTrip(dir, Which::kCsv, 0);
  // Comes last so that the program that is installed has already done its round trip; the skip
  // only marks the test as incomplete.
  if (!Have("hledger") || !Have("python3")) GTEST_SKIP() << "hledger or python3 is not installed";
}

TEST(ProgramsRead, HledgerStatementsAndLedgerIncome) {
  if (!Have("hledger") || !Have("ledger")) GTEST_SKIP() << "ledger or hledger is not installed";
  TempDir temp("tallywick-export");
  const fs::path dir = temp.path() / "books";
  BuildHandBook(dir);
  const fs::path file = temp.path() / "books.journal";
  // Ledger reads this same file further down, so the hledger format has to stay readable for both
  // programs.
  ASSERT_EQ(Tool({"export", dir.string(), "--format", "hledger", "-o", file.string()}).status, 0);
  // Income statement: salary 1500.00 against groceries 125.10 and rent 560.00.
  const Program is = Shell("LC_ALL=C.UTF-8 hledger -f " + Q(file) + " is -O csv --flat");
  EXPECT_EQ(is.status, 0) << is.out;
  // 1500.00 - 125.10 - 560.00 = 814.90. The statement shows income as positive, although the
  // journal holds it as a credit.
  EXPECT_NE(is.out.find("\"Net:\",\"$814.90\""), std::string::npos) << is.out;
  // Balance sheet: 1744.90 + 402.50 in the bank and savings, 30.00 owed.
  const Program bs = Shell("LC_ALL=C.UTF-8 hledger -f " + Q(file) + " bs -O csv --flat");
  EXPECT_EQ(bs.status, 0) << bs.out;
  // 1744.90 + 402.50 - 30.00 = 2117.40, with the January interest included in savings.
  EXPECT_NE(bs.out.find("\"Net:\",\"$2117.40\""), std::string::npos) << bs.out;
  const Program ledger = Shell("ledger -f " + Q(file) + " balance ^Income --flat --no-total");
  EXPECT_EQ(ledger.status, 0) << ledger.out;
  // Ledger keeps the sign of the journal, so the salary is negative here.
  EXPECT_NE(ledger.out.find("$-1500.00  Income:EARNINGS:Wages:SALARY"), std::string::npos) << ledger.out;
  // Fails if a posting uses an account that the journal does not declare.
  const Program check = Shell("LC_ALL=C.UTF-8 hledger -f " + Q(file) + " check accounts");
  EXPECT_EQ(check.status, 0) << check.out;
  // The payee with quotes, a comma, a colon and a code page 437 letter, as
  // each program reads it (hledger takes the for/from text as its note).
  const Program payees = Shell("LC_ALL=C.UTF-8 hledger -f " + Q(file) + " payees");
  // The line ends on both sides make this match a whole line, so a payee that still had "| FOOD"
  // after it would fail. Ledger does not split the text at the bar and is expected to show it
  // whole.
  EXPECT_NE(payees.out.find("\nMARCHÉ \"BON\", PARIS: 5\n"), std::string::npos) << payees.out;
  const Program ledger_payees = Shell("ledger -f " + Q(file) + " payees");
  EXPECT_NE(ledger_payees.out.find("MARCHÉ \"BON\", PARIS: 5 | FOOD\n"), std::string::npos) << ledger_payees.out;
}

}  // namespace
}  // namespace tw::disktool
