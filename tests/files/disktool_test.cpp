// tallywick-disk: create -> dump -> compare on the sample books, faulty
// descriptions, generated books, and damaged diskettes read whole.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "framework/files/files.h"
#include "framework/text/text.h"
#include "tests/files/fixture.h"
#include "tools/disktool/builder.h"
#include "tools/disktool/cli.h"
#include "tools/disktool/description.h"
#include "tools/disktool/dump.h"
#include "tools/disktool/generate.h"
#include "tools/disktool/session.h"

namespace tw::files::test {
namespace {

namespace fs = std::filesystem;
using disktool::DisketteSession;

// The path hangs off the source folder compiled into the test, so the sample is found whatever the
// working directory is.
const fs::path kSample = fs::path(TALLYWICK_SOURCE_DIR) / "samples" / "household.toml";

// Outcome of one run of the tool. The tests below expect status 0 for success, 1 for a job that
// was refused or failed, and 2 for a faulty command line.
struct Result {
  int status;
  std::string out, err;
};

// Runs the tool inside the test process with string streams in place of the console. The umask set
// by a test therefore applies to the files the tool makes.
Result Tool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = disktool::RunDiskTool(args, out, err);
  return {status, out.str(), err.str()};
}

// Binary mode keeps the record bytes as they are. A file that cannot be opened gives the same
// empty string as an empty file, so existence needs its own check where it matters.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The order of a directory iterator is unspecified; sorting makes the result comparable with a
// written-out list and with another run. Subfolders are named but not entered.
std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The figures of every listed account, read through the account reader as
// stored (no sign adjustment), by account index.
struct BookFigures {
  std::map<int, AccountFigures> accounts;
  // The two totals records are not on the account list, so the walk does not reach them; they are
  // read by their own indexes and held apart from the accounts.
  AccountFigures net_income, net_worth;
  BatchHeader header;
};

// The list has to be loaded before the walk, which runs over what LoadAccountList left in the
// session state. The checks use balances 0 (start of the year) to 12 (end of the last month), so
// the reads ask for that whole range.
BookFigures Read(Session& s) {
  BookFigures b;
  AccountFile f(s);
  LoadAccountList(s);
  WalkList(s.state.AccountList, [&](int index) { b.accounts[index] = f.Read(index, 4, 0, 12); });
  b.net_income = f.Read(kNetIncomeIndex, 4, 0, 12);
  b.net_worth = f.Read(kNetWorthIndex, 4, 0, 12);
  b.header = ReadBatchHeader(s);
  return b;
}

// The books balance as the trial balance and the file test read them: the
// totals records agree with the accounts, and every account's change over
// each month is the activity that the transactions of that month's batches
// post to it.
void ExpectBalanced(const fs::path& dir) {
  // The session is borrowed from ds by reference, so ds has to stay in scope for as long as s and
  // the file readers built on it are used.
  DisketteSession ds(dir);
  Session& s = ds.session();
  const BookFigures b = Read(s);
  for (int j = 0; j <= 12; ++j) {
    // Sums are whole cents held in doubles. These stay exact up to 2^53, far above any total
    // reached here, so the comparisons can be for equality without a tolerance.
    double income = 0, income_budget = 0, worth = 0;
    for (const auto& [index, a] : b.accounts) {
      // Figures are stored debit-positive: with a salary of -290,000 and groceries of 2,500 the
      // sum is -287,500, and the totals record has to hold the negated sum, a net income of
      // 287,500.
      if (IsIncomeStatement(a.number)) {
        income += a.balance[static_cast<size_t>(j)];
        income_budget += a.budget[static_cast<size_t>(j)];
      } else if (index != kEquityIndex) {
        // The equity account is left out because it is the other side of the equation: net worth
        // and equity, both sign-adjusted, must together give this sum of assets and liabilities.
        worth += a.balance[static_cast<size_t>(j)];
      }
    }
    // Income and expense accounts count from 0 at the start of the year, so the net-income record
    // is compared from month 1 on, while net worth has a starting figure to compare at 0.
    if (j >= 1) {
      EXPECT_EQ(b.net_income.balance[static_cast<size_t>(j)], -income) << "net income, month " << j;
      EXPECT_EQ(b.net_income.budget[static_cast<size_t>(j)], -income_budget) << "budgeted net income, month " << j;
    }
    // SignAdjust changes the figures it is given, and b stays as read for the activity check
    // further down, so the adjustment works on copies.
    AccountFigures nw = b.net_worth, equity = b.accounts.at(kEquityIndex);
    SignAdjust(nw);
    SignAdjust(equity);
    EXPECT_EQ(nw.balance[static_cast<size_t>(j)] + equity.balance[static_cast<size_t>(j)], worth) << "net worth, month " << j;
  }

  // Activity per account and month, by the trial balance's posting rule.
  std::map<int, std::array<double, 13>> activity;
  TransactionFile trn(s);
  DistributionFile dis(s);
  MemoFile mem(s);
  BatchFile bat(s);
  // Counts the posted transactions so that books in which nothing was walked cannot pass as
  // balanced.
  int walked = 0;
  for (const BatchSpan& span : BatchSpans(bat, b.header)) {
    // Batches numbered below header word 4 stay out of the activity; only those from that number
    // on are compared with the monthly balances.
    if (span.batch < b.header.Word(4)) continue;
    // The month comes from the batch. The date of the single transaction plays no part in where it
    // posts.
    const size_t m = static_cast<size_t>(span.record.month);
    for (long r = span.first_transaction; r < span.first_transaction + span.count; ++r) {
      const TransactionRecord t = trn.Read(r);
      // Status 0 marks a deleted transaction, which posts nothing though its record still holds an
      // amount. A void check has status 1 and gets past this line.
      if (t.Status().status < 1) continue;
      const double a = t.amount;
      const int reg = t.register_account, d = t.account;
      // A payment of 25.00 from CHECKING for GROCERIES posts -2,500 to the register and +2,500 to
      // the other account; a deposit turns both signs.
      activity[reg][m] += t.IsDeposit() ? a : -a;
      // When both fields name the same account, a second posting would cancel the first and the
      // register would show no movement.
      if (d != reg) activity[d][m] += t.IsDeposit() ? -a : a;
      if (t.DistributionLink() > 0) {
        const ChainEnd end = WalkChain(dis, mem, t.link, [&](const ChainItem& item) {
          // Split lines are added with the sign they are stored with, for deposits and payments
          // alike, unlike the transaction amount above. Memo lines share the chain but carry no
          // amount.
          if (!item.memo) activity[item.distribution.account][m] += item.distribution.amount;
          return true;
        });
        EXPECT_EQ(end, ChainEnd::kEnd) << "transaction " << r;
      }
      ++walked;
    }
  }
  EXPECT_GT(walked, 0);
  // Goes over all the listed accounts, not just those with postings: activity[index] makes a
  // zero-filled row for an account no transaction touched, whose balance then has to stay level
  // from month to month.
  for (const auto& [index, a] : b.accounts) {
    for (int m = 1; m <= 12; ++m) {
      // The first month of an income or expense account is measured from 0, not from balance[0]. A
      // salary standing at -290,000 after month 1 thus needs activity of -290,000, while cash
      // starting at 12,000 needs only the difference from 12,000.
      const double before = IsIncomeStatement(a.number) && m == 1 ? 0 : a.balance[static_cast<size_t>(m - 1)];
      EXPECT_EQ(a.balance[static_cast<size_t>(m)] - before, activity[index][static_cast<size_t>(m)])
          << "account " << text::TrimRight(a.name) << ", month " << m;
    }
  }
}

// Gives each test a temporary folder of its own, in which descriptions and diskette folders lie
// side by side. Several tests list that folder to prove that the tool left nothing extra in it.
class DiskToolTest : public ::testing::Test {
 protected:
  // Only names the folder and does not make it; the tool is expected to create it, and refuses one
  // that is not empty.
  fs::path Books(const std::string& name = "BOOKS") const { return dir.path() / name; }
  // The temporary stream is destroyed at the end of its statement, which flushes and closes the
  // file before the path is handed to the tool. The default name matters: expected error messages
  // begin with "test.toml:".
  fs::path Describe(const std::string& toml, const std::string& name = "test.toml") const {
    std::ofstream(dir.path() / name, std::ios::binary) << toml;
    return dir.path() / name;
  }
  TempDir dir;
};

// --- The sample books -----------------------------------------------------------------

class SampleBooks : public DiskToolTest {
 protected:
  // Builds the sample books afresh for each test, so a test may damage or replace them. A fatal
  // failure here keeps the test body from running on books that do not exist.
  void SetUp() override {
    const Result r = Tool({"create", kSample.string(), Books().string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("42 accounts, 26 payees and payors, 313 transactions"), std::string::npos) << r.out;
  }
};

TEST_F(SampleBooks, FilesFilledToTheirCapacities) {
  // Sizes are capacity times record length, whatever is in use: 257 account records are 255
  // accounts plus the two totals records. The index files instead follow the contents, with one
  // two-byte word more than entries: 43 words for 42 accounts, 27 for 26 payees.
  const std::pair<const char*, size_t> sizes[] = {
      {"ACT0.DAT", 257 * 128}, {"PAY0.DAT", 1000 * 64}, {"TRN0.DAT", 10000 * 14}, {"DIS0.DAT", 8000 * 7},
      {"MEM0.DAT", 1500 * 28}, {"BAT0.IDX", 32 + 1016 * 4}, {"USR0.DAT", 254}, {"IAC0.IDX", 43 * 2},
      {"IPA0.IDX", 27 * 2},
  };
  for (const auto& [name, size] : sizes) EXPECT_EQ(fs::file_size(Books() / name), size) << name;
  const std::string act = Slurp(Books() / "ACT0.DAT");
  EXPECT_EQ(act.substr(128 * 44, 128), BlankAccount()) << "an unused account slot: 2 totals records, 42 accounts";
  // Offset 28 x 1499 is the last of the 1,500 memo records, so this shows that the filling reaches
  // the end of the file.
  EXPECT_EQ(Slurp(Books() / "MEM0.DAT").substr(28 * 1499), BlankMemo());
  EXPECT_EQ(Slurp(Books() / "PAY0.DAT").substr(0, 64), BlankPayee()) << "record 1 is no payee";
  EXPECT_EQ(Listing(Books()), (std::vector<std::string>{"ACT0.DAT", "BAT0.IDX", "DIS0.DAT", "GRP0.DAT", "HLP0.DAT",
                                                        "HLP0.IDX", "IAC0.IDX", "IGR0.IDX", "IPA0.IDX", "MEM0.DAT",
                                                        "PAY0.DAT", "RPT0.DAT", "TRN0.DAT", "USR0.DAT"}));
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"BOOKS"})) << "no temporary folder left behind";
}

TEST_F(SampleBooks, FiguresWorkedOutByHand) {
  DisketteSession ds(Books());
  Session& s = ds.session();
  const BookFigures b = Read(s);
  // Stored names are padded with blanks, hence the trimming. An unknown name throws, since there
  // is no figure to return a reference to; the reference that is returned points into b and lives
  // as long as it does.
  auto account = [&](std::string_view name) -> const AccountFigures& {
    for (const auto& [index, a] : b.accounts)
      if (text::TrimRight(a.name) == name) return a;
    throw std::runtime_error("no account " + std::string(name));
  };
  // Twelve withdrawals of 100.00 on top of 120.00.
  EXPECT_EQ(account("CASH ON HAND").balance[0], 12000);
  EXPECT_EQ(account("CASH ON HAND").balance[12], 132000);
  // Jamie pays 50.00 of the 600.00 loan back in March and in September.
  EXPECT_EQ(account("LOAN TO JAMIE HENDERSON").balance[2], 60000);
  EXPECT_EQ(account("LOAN TO JAMIE HENDERSON").balance[3], 55000);
  EXPECT_EQ(account("LOAN TO JAMIE HENDERSON").balance[8], 55000);
  EXPECT_EQ(account("LOAN TO JAMIE HENDERSON").balance[9], 50000);
  EXPECT_EQ(account("LOAN TO JAMIE HENDERSON").balance[12], 50000);
  // The dentist's bill and the escrow and CD are never touched.
  EXPECT_EQ(account("DR. LOPEZ - DENTAL BILL").balance[12], -18000);
  EXPECT_EQ(account("MORTGAGE ESCROW").balance[12], 85000);
  EXPECT_EQ(account("CD - FIRST NATIONAL").balance[12], 500000);
  // The IRA contribution of April.
  EXPECT_EQ(account("IRA - PAT").balance[3], 400000);
  EXPECT_EQ(account("IRA - PAT").balance[4], 600000);
  // The shares sold in June leave at their cost; the gain is income.
  EXPECT_EQ(account("XYZ CORP SHARES").balance[5], 180000);
  EXPECT_EQ(account("XYZ CORP SHARES").balance[6], 0);
  // Income is stored as a credit, so a gain of 650.00 reads as -65,000.
  EXPECT_EQ(account("CAPITAL GAINS").balance[6], -65000);
  // January's mortgage payment: 725.00 less the interest 61,250.00 x 11.25% / 12 = 574.22.
  EXPECT_EQ(account("MORTGAGE - HOME SAVINGS").balance[0], -6125000);
  // The unrounded interest is 574.21875, stored as 574.22. The remaining 150.78 pays off the loan,
  // which moves from -6,125,000 to -6,109,922.
  EXPECT_EQ(account("MORTGAGE - HOME SAVINGS").balance[1], -6125000 + (72500 - 57422));
  EXPECT_EQ(account("MORTGAGE INTEREST").balance[1], 57422);
  // Property tax in April and October, budgeted the same.
  EXPECT_EQ(account("PROPERTY TAXES").balance[3], 0);
  EXPECT_EQ(account("PROPERTY TAXES").balance[4], 64000);
  EXPECT_EQ(account("PROPERTY TAXES").balance[12], 128000);
  EXPECT_EQ(account("PROPERTY TAXES").budget[4], 64000);
  EXPECT_EQ(account("PROPERTY TAXES").budget[12], 128000);
  // Salary: 2,900.00 a month, stored as a credit.
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(account("SALARY - PAT").balance[static_cast<size_t>(m)], -290000.0 * m);
  // July: the church and the fund; the duplicate entry was deleted.
  const AccountFigures& gifts = account("CONTRIBUTIONS");
  // The difference of two month-end balances isolates July. Had the deleted duplicate of 25.00
  // been posted, it would be 10,000 instead of 7,500.
  EXPECT_EQ(gifts.balance[7] - gifts.balance[6], 5000 + 2500);
  // One void check (spoiled, no amount) and one deleted duplicate.
  TransactionFile trn(s);
  int voided = 0, deleted = 0;
  // Word 5 is the number of the next free transaction, so the last one in use lies just below it:
  // 314 in the header for 313 transactions.
  for (long r = 1; r < b.header.Word(5); ++r) {
    const TransactionRecord t = trn.Read(r);
    if (t.Status().status == 1) {
      ++voided;
      EXPECT_EQ(t.amount, 0);
    }
    if (t.Status().status == 0) {
      ++deleted;
      // Deleting leaves the amount in the record; the status alone keeps it out of the balances.
      EXPECT_EQ(t.amount, 2500);
    }
  }
  EXPECT_EQ(voided, 1);
  EXPECT_EQ(deleted, 1);
  // The equity account starts at 0 and nothing posts to it.
  EXPECT_EQ(b.accounts.at(kEquityIndex).balance[12], 0);
  // Net worth at the start: the balance-sheet accounts' starting balances.
  AccountFigures nw = b.net_worth;
  SignAdjust(nw);
  // Cash, checking, savings, CD, escrow, the loan to Jamie, the shares, the
  // IRA, the home and the sedan, less the card, the dentist, the mortgage and
  // the car loan.
  EXPECT_EQ(nw.balance[0], 12000 + 321540 + 850000 + 500000 + 85000 + 60000 + 625000 + 180000 + 400000 + 9500000 +
                               750000 - 64000 - 18000 - 6125000 - 480000);
}

TEST_F(SampleBooks, TotalsRecordsAndActivityBalance) { ExpectBalanced(Books()); }

TEST_F(SampleBooks, IndexesOutlineAndUserRecord) {
  DisketteSession ds(Books());
  Session& s = ds.session();
  LoadAccountList(s);
  LoadPayeeList(s);
  AccountFile acc(s);
  PayeeFile pay(s);
  // Name order, byte by byte.
  std::string previous;
  // The comparison is strict, so it checks for duplicate names as well as for the order.
  WalkList(s.state.AccountList, [&](int index) {
    const std::string name = acc.Read(index, 1).name;
    EXPECT_LT(previous, name);
    previous = name;
  });
  EXPECT_EQ(AccountPosition(s.state.AccountList, kEquityIndex) > 0, true) << "the equity account is listed";
  std::pair<std::string, std::string> last;
  int periodic = 0;
  // Payees sort by name and then by their "for" text, so two entries may share a name as long as
  // that text differs.
  WalkList(s.state.PayeeList, [&](int entry) {
    const Payee p = pay.Read(entry);
    // The periodic mark travels in the list entry itself and is told apart with PayeeFlagOffset.
    // It repeats what the record's due date says, and the two must agree for a list to show the
    // right mark.
    EXPECT_EQ(HasPeriodicMark(entry, s.state.PayeeFlagOffset), p.record.due_date != 0) << text::TrimRight(p.record.name);
    periodic += HasPeriodicMark(entry, s.state.PayeeFlagOffset);
    const std::pair<std::string, std::string> key{p.record.name, p.record.for_text};
    EXPECT_LT(last, key);
    last = key;
  });
  EXPECT_EQ(periodic, 9);

  // Every account but the equity account has a line of level 4 right after
  // the category of its number (or after the accounts already there).
  const Outline o = LoadOutline(s);
  GroupFile groups(s);
  int accounts = 0;
  for (int k = 1; k <= o.Count(); ++k) {
    // What a line's reference points to depends on its level: account lines refer to the account
    // file, all the others to the group file. Reading one through the wrong file would give an
    // unrelated record.
    if (o.Level(k) != kAccountLevel) {
      EXPECT_EQ(text::TrimRight(groups.Read(o.reference[static_cast<size_t>(k)]).name).empty(), false) << "line " << k;
      EXPECT_EQ(groups.Read(o.reference[static_cast<size_t>(k)]).number, o.number[static_cast<size_t>(k)]);
      continue;
    }
    ++accounts;
    // Steps back over the accounts listed before this one to reach their common category. The
    // outline opens with a class line, so the search has a line to stop at.
    int j = k - 1;
    while (o.Level(j) == kAccountLevel) --j;
    EXPECT_EQ(o.Level(j), kCategoryLevel) << "line " << k;
    EXPECT_EQ(o.number[static_cast<size_t>(j)], o.number[static_cast<size_t>(k)]) << "line " << k;
    const AccountFigures a = acc.Read(o.reference[static_cast<size_t>(k)], 1);
    EXPECT_EQ(a.number, o.number[static_cast<size_t>(k)]);
    if (text::TrimRight(a.name) == "MORTGAGE INTEREST") {
      // The tax code stands on the account's line and also on the line of its category, so both
      // are checked.
      EXPECT_EQ(o.TaxCode(k), 61);
      EXPECT_EQ(o.TaxCode(j), 61);
    }
    if (text::TrimRight(a.name) == "XYZ CORP SHARES") {
      EXPECT_EQ(o.TaxCode(k), 127);
    }
  }
  // The sample has 42 accounts, and the equity account has no line of its own.
  EXPECT_EQ(accounts, 41);
  EXPECT_EQ(o.Level(1), kClassLevel);

  const UserRecord u = ReadUserRecord(s);
  EXPECT_EQ(u.setup_stage, 4);
  EXPECT_EQ(static_cast<uint8_t>(u.raw1[0]), 132);
  EXPECT_EQ(u.in_use, 129);
  EXPECT_EQ(text::TrimRight(u.user_name), "PAT & ROBIN HENDERSON");
  // Twelve names of three letters followed by the four-digit year, 40 characters without
  // separators.
  EXPECT_EQ(u.month_names, "JanFebMarAprMayJunJulAugSepOctNovDec1986");
  EXPECT_EQ(u.days, (std::array<int, 12>{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}));
  EXPECT_EQ(DateText(u.last_use_date), "Dec 31 86");
  EXPECT_EQ(u.active_month, 12);
  EXPECT_EQ(u.password, "________");

  // The standard help pages, 2 to 16 and 18 to 22 (the status choosers,
  // the range of months, the new diskette, the password, the import); the
  // count is the highest page + 1, and page 17 has no entries.
  HelpIndexFile help(s);
  HelpTextFile text(s);
  EXPECT_EQ(help.PageCount(), 23);
  EXPECT_TRUE(help.HasPage(13));
  EXPECT_TRUE(help.HasPage(18));
  EXPECT_TRUE(help.HasPage(22));
  EXPECT_FALSE(help.HasPage(23));
  EXPECT_TRUE(help.ReadPage(17).empty());
  const std::vector<HelpEntry> month = help.ReadPage(13);
  // Has to be fatal: the next line takes the first element, which an empty page does not have.
  ASSERT_FALSE(month.empty());
  EXPECT_EQ(text.ReadText(month[0].record, month[0].offset), "Selecting Another Month");
  const std::vector<HelpEntry> status = help.ReadPage(18);
  ASSERT_FALSE(status.empty());
  EXPECT_EQ(text.ReadText(status[0].record, status[0].offset), "Selecting the Transaction Status");
  EXPECT_EQ(status[0].row, 3);
  // "(Esc)" in the key-label colour (routine 4), its words after it.
  const auto esc = std::find_if(status.begin(), status.end(),
                                [&](const HelpEntry& e) { return text.ReadText(e.record, e.offset) == "(Esc)"; });
  ASSERT_NE(esc, status.end());
  EXPECT_EQ(esc->colour, 4);
  ASSERT_NE(esc + 1, status.end());
  EXPECT_EQ(text.ReadText(esc[1].record, esc[1].offset), "Return to the menu");
  EXPECT_EQ(esc[1].colour, 1);
  // "(Esc)" takes five columns and one blank follows, so its explanation starts six columns
  // further right.
  EXPECT_EQ(esc[1].column, esc->column + 6);
}

TEST_F(SampleBooks, DumpAsJson) {
  const Result r = Tool({"dump", Books().string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json j = nlohmann::json::parse(r.out);
  ASSERT_EQ(j["ACT0.DAT"].size(), 257u);
  const auto& checking = j["ACT0.DAT"][4];  // record 5: the second account
  EXPECT_EQ(checking["name"], "FIRST NATIONAL CHECKING");
  EXPECT_EQ(checking["balance"][0], 321540);
  // The JSON library treats 321540 and 321540.0 as equal, so comparing values cannot tell them
  // apart; the type check makes sure that cents are written as integers.
  EXPECT_TRUE(checking["balance"][12].is_number_integer());
  EXPECT_EQ(checking["kind"], 2);
  EXPECT_EQ(checking["detail"]["text"], "ACCT 0042-1187");
  EXPECT_EQ(j["TRN0.DAT"].size(), 10000u);
  EXPECT_EQ(j["TRN0.DAT"][0]["date"]["text"], "Jan  1 86");
  // Day + 32 x month + 512 x (year - 1980): 1 + 32 + 6 x 512 = 3105.
  EXPECT_EQ(j["TRN0.DAT"][0]["date"]["packed"], 3105);
  EXPECT_TRUE(j["TRN0.DAT"][0]["amount"].is_number_integer());
  EXPECT_EQ(j["BAT0.IDX"]["header"]["next_transaction"], 314);
  EXPECT_EQ(j["BAT0.IDX"]["header"]["allocated_accounts"], 255);
  EXPECT_EQ(j["USR0.DAT"]["setup_stage"], 4);
  EXPECT_EQ(j["RPT0.DAT"]["length"], 0);

  // Create the same books again: the same dump.
  ASSERT_EQ(Tool({"create", kSample.string(), Books("AGAIN").string()}).status, 0);
  // The two folders have different names, so equal output also shows that the dump does not
  // contain the path.
  EXPECT_EQ(Tool({"dump", Books("AGAIN").string()}).out, r.out);
}

TEST_F(SampleBooks, AnExistingDiskette) {
  const std::string before = Slurp(Books() / "ACT0.DAT");
  const Result again = Tool({"create", kSample.string(), Books().string()});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("not an empty folder"), std::string::npos) << again.err;
  EXPECT_EQ(Slurp(Books() / "ACT0.DAT"), before);
  // A stray file tells replacing from overwriting: it would survive if --force only wrote the data
  // files over the old ones.
  std::ofstream(Books() / "EXTRA.TXT") << "x";
  const Result forced = Tool({"generate", "--seed", "4", Books().string(), "--force"});
  ASSERT_EQ(forced.status, 0) << forced.err;
  EXPECT_FALSE(fs::exists(Books() / "EXTRA.TXT")) << "the folder was replaced";
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"BOOKS"}));
}

// A new diskette folder is the owner's alone (0700, files 0600), whatever
// the umask, made afresh and when replaced.
TEST_F(SampleBooks, TheBooksAreTheOwnersAlone) {
  // Masks the result to the nine read, write and execute bits, so special bits such as
  // set-group-ID cannot upset the comparison.
  const auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
  // With a mask of 0 new files get exactly the permissions the tool asks for; a strict mask would
  // hide a mode that is too wide. The mask belongs to the whole process, so it is put back
  // afterwards.
  const mode_t old_mask = ::umask(0);
  for (const char* step : {"created", "replaced"}) {
    if (std::string(step) == "replaced") {
      ASSERT_EQ(Tool({"generate", "--seed", "4", Books().string(), "--force"}).status, 0);
    }
    EXPECT_EQ(mode(Books()), fs::perms::owner_all) << step;
    for (const auto& entry : fs::directory_iterator(Books()))
      EXPECT_EQ(mode(entry.path()), fs::perms::owner_read | fs::perms::owner_write) << step << " " << entry.path();
  }
  // A dump to a file and an export hold the books too: new files 0600.
  const fs::path dump = dir.path() / "books.json", ledger = dir.path() / "books.journal";
  ASSERT_EQ(Tool({"dump", Books().string(), "-o", dump.string()}).status, 0);
  ASSERT_EQ(Tool({"export", Books().string(), "--format", "ledger", "-o", ledger.string()}).status, 0);
  // Opening an existing file keeps its old permissions, so a left-over temporary file open to
  // everybody would pass its mode on to the export unless the tool deals with it.
  std::ofstream(ledger.string() + ".partial") << "left over";
  fs::permissions(ledger.string() + ".partial", fs::perms::all);
  ASSERT_EQ(Tool({"export", Books().string(), "--format", "ledger", "-o", ledger.string()}).status, 0);
  ::umask(old_mask);
  EXPECT_EQ(mode(dump), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(mode(ledger), fs::perms::owner_read | fs::perms::owner_write) << "also over a left-over temporary file";
}

// --- Faulty descriptions ---------------------------------------------------------------

const char* const kBase = R"(owner = "TEST BOOKS"
year = 1986
[[group]]
number = 100
name = "CASH"
[[category]]
number = 101
name = "Bank"
[[group]]
number = 30100
name = "LIVING"
[[category]]
number = 30101
name = "Food"
[[account]]
name = "CHECKING"
category = 101
start = 100.00
[[account]]
name = "GROCERIES"
category = 30101
budget = 10.00
[[payee]]
name = "MARKET"
[[payee]]
name = "EMPLOYER"
kind = "payor"
[[batch]]
month = 1
register = "CHECKING"
transaction = [
  { date = 1986-01-05, check = 101, payee = "MARKET", amount = 25.00, account = "GROCERIES" },
]
)";

// Changes the first occurrence only. A missing text throws, because otherwise an edit to the base
// description could silently turn a faulty case back into the good one.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("no \"" + from + "\" in the description");
  return text.replace(at, from.size(), to);
}

// Has to match the transaction in kBase character for character, since it serves as the text to
// look for.
const std::string kTxn = R"({ date = 1986-01-05, check = 101, payee = "MARKET", amount = 25.00, account = "GROCERIES" })";

// The cases below each change this description in one place or a few. That it is accepted
// unchanged shows that their errors come from the change.
TEST_F(DiskToolTest, TheBaseDescriptionIsGood) {
  const Result r = Tool({"create", Describe(kBase).string(), Books().string()});
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectBalanced(Books());
}

TEST_F(DiskToolTest, AFaultyDescriptionNamesTheEntryAndWritesNothing) {
  struct Case {
    const char* what;
    std::string toml;
    const char* message;
  };
  // Some limits worked out: two accounts exceed a capacity of 2 because the equity account makes a
  // third. A start of 21,474,836.00 is accepted, but 10.00 more gives 2,147,484,600 cents, past
  // the largest signed 32-bit number, 2,147,483,647. Split lines of 20.00 and 4.99 miss the amount
  // by one cent.
  const Case cases[] = {
      {"unknown account", Replace(kBase, "account = \"GROCERIES\" }", "account = \"GROCERYS\" }"),
       "test.toml:32: batch 1, transaction 1 (1986-01-05): unknown account \"GROCERYS\""},
      {"duplicate number", std::string(kBase) + "[[group]]\nnumber = 100\nname = \"MORE CASH\"\n", "group 100: duplicate number"},
      {"capacity exceeded", Replace(kBase, kTxn, kTxn + ",\n" + kTxn) + "[capacity]\ntransactions = 1\n",
       "transaction 2 (1986-01-05): the transaction file is full (capacity 1)"},
      {"accounts capacity", std::string(kBase) + "[capacity]\naccounts = 2\n", "capacity exceeded: 3 accounts"},
      {"amount out of range", Replace(kBase, "amount = 25.00", "amount = 30000000.00"), "\"amount\" is out of range"},
      {"fractions of a cent", Replace(kBase, "amount = 25.00", "amount = 25.001"), "fractions of a cent"},
      {"balance out of range",
       Replace(Replace(kBase, "start = 100.00", "start = 21474836.00"), kTxn,
               R"({ date = 1986-01-05, deposit = true, amount = 10.00, account = "GROCERIES" })"),
       "account \"CHECKING\": the balance at the end of month 1 (21474846.00) is out of range"},
      {"bad date", Replace(kBase, "date = 1986-01-05", "date = \"1986-02-30\""), "is not a date of the calendar"},
      {"a year without a form", Replace(kBase, "date = 1986-01-05", "date = 2044-01-05"), "cannot be stored"},
      {"a payor for a payment", Replace(kBase, "payee = \"MARKET\"", "payee = \"EMPLOYER\""),
       "a payment names a payee, and \"EMPLOYER\" is a payor"},
      {"a payee for a deposit", Replace(kBase, "check = 101", "deposit = true"),
       "a deposit names a payor, and \"MARKET\" is a payee"},
      {"unknown payee", Replace(kBase, "payee = \"MARKET\"", "payee = \"BAZAAR\""), "unknown payee \"BAZAAR\""},
      {"split that does not add up",
       Replace(kBase, "account = \"GROCERIES\" }",
               "split = [ { account = \"GROCERIES\", amount = 20.00 }, { account = \"GROCERIES\", amount = 4.99 } ] }"),
       "the split lines add up to 2499 cents, the transaction amount is 2500"},
      {"the register as its own distribution", Replace(kBase, "account = \"GROCERIES\" }", "account = \"CHECKING\" }"),
       "the distribution account is the register account itself"},
      {"duplicate account name", std::string(kBase) + "[[account]]\nname = \"CHECKING\"\ncategory = 101\n",
       "account \"CHECKING\": duplicate account name"},
      {"category without its group", std::string(kBase) + "[[category]]\nnumber = 205\nname = \"Orphan\"\n",
       "category 205: its group 200 is not in the description"},
      {"unknown key", Replace(kBase, "amount = 25.00", "amout = 25.00"), "unknown key \"amout\""},
      {"no reference", Replace(kBase, "check = 101, ", ""), "needs exactly one of"},
      {"a TOML error", Replace(kBase, "year = 1986", "year = "), "test.toml:2:"},
      {"a budget on an asset", Replace(kBase, "start = 100.00", "start = 100.00\nbudget = 5.00"),
       "only income and expense accounts have a budget"},
      {"a name too long", Replace(kBase, "name = \"MARKET\"", "name = \"THE VERY BIG MARKET ON MAIN STREET\""),
       "longer than 26 characters"},
      {"automatic entries beyond ten bytes",
       Replace(kBase, "name = \"MARKET\"",
               "name = \"MARKET\"\nentries = [ { code = 104, account = \"GROCERIES\", amount = 1.00 }, "
               "{ code = 120, text = \"TOO LONG\" } ]"),
       "the automatic entries need 14 parameter bytes, and a payee has 10"},
      {"an unknown kind", Replace(kBase, "start = 100.00", "start = 100.00\nkind = \"Piggy Bank\""),
       "unknown account kind \"Piggy Bank\""},
  };
  // All cases use the same folder: the description is overwritten each time, and the next case
  // relies on this one having left no BOOKS behind.
  for (const Case& c : cases) {
    const Result r = Tool({"create", Describe(c.toml).string(), Books().string()});
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
    EXPECT_FALSE(fs::exists(Books())) << c.what;
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"test.toml"})) << c.what << ": nothing left behind";
  }
}

// Tells a command line that makes no sense (status 2) from a sensible one whose job fails (status
// 1), so that scripts can rely on the difference.
TEST_F(DiskToolTest, CommandLine) {
  EXPECT_EQ(Tool({}).status, 2);
  EXPECT_EQ(Tool({"create", "only-one"}).status, 2);
  EXPECT_EQ(Tool({"generate", "--size", "huge", Books().string()}).status, 2);
  EXPECT_EQ(Tool({"frobnicate"}).status, 2);
  const Result missing = Tool({"create", (dir.path() / "none.toml").string(), Books().string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("cannot be read"), std::string::npos);
  const Result nodir = Tool({"dump", (dir.path() / "nowhere").string()});
  EXPECT_EQ(nodir.status, 1);
  EXPECT_EQ(Tool({"--help"}).status, 0);

  // A folder without a single data file is no diskette to dump.
  fs::create_directories(dir.path() / "empty");
  const Result empty = Tool({"dump", (dir.path() / "empty").string()});
  EXPECT_EQ(empty.status, 1);
  EXPECT_NE(empty.err.find("holds no data-diskette file"), std::string::npos) << empty.err;
  EXPECT_EQ(empty.out, "");

  // Seeds that do not fit 64 bits without a sign are refused, not wrapped.
  for (const char* seed : {"-1", "18446744073709551616", "99999999999999999999", "12x", ""}) {
    const Result r = Tool({"generate", "--seed", seed, Books().string()});
    EXPECT_EQ(r.status, 2) << seed;
    EXPECT_NE(r.err.find("--seed must be a whole number"), std::string::npos) << seed << ": " << r.err;
    EXPECT_FALSE(fs::exists(Books())) << seed;
  }
  EXPECT_EQ(Tool({"generate", "--seed", "18446744073709551615", Books().string()}).status, 0);
}

TEST_F(DiskToolTest, NamesThatCodePage437CannotStoreAreNamedInAWarning) {
  // "€" has no code page 437 form; "é" and "½" have.
  const std::string toml = Replace(Replace(kBase, "name = \"MARKET\"", "name = \"CAFÉ € ½\""),
                                   "payee = \"MARKET\"", "payee = \"CAFÉ € ½\"");
  // The name is changed both in the payee entry and in the transaction, so the lookup still
  // succeeds. Each place earns its own warning, but the books are made all the same, with only the
  // euro sign replaced.
  const Result r = Tool({"create", Describe(toml).string(), Books().string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("test.toml:24: payee: \"name\" "), std::string::npos) << r.err;  // the payee entry
  EXPECT_NE(r.err.find("test.toml:32: batch 1, transaction 1 (1986-01-05): \"payee\" "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("\"CAFÉ € ½\" holds characters that code page 437 cannot store; stored as \"CAFÉ ? ½\""),
            std::string::npos)
      << r.err;
  const Result clean = Tool({"create", Describe(kBase).string(), (dir.path() / "clean").string()});
  ASSERT_EQ(clean.status, 0);
  // Without such characters the error stream stays empty, so any output there means a warning.
  EXPECT_EQ(clean.err, "");
}

TEST_F(DiskToolTest, LeapYearsAndAYearStartingInJuly) {
  const std::string toml = Replace(Replace(kBase, "year = 1986", "year = 1987\nfirst_month = 7"), "date = 1986-01-05",
                                   "date = 1987-07-05");
  // The transaction date moves along with the start of the year: month 1 of the batch now means
  // July.
  ASSERT_EQ(Tool({"create", Describe(toml).string(), Books().string()}).status, 0);
  DisketteSession ds(Books());
  const UserRecord u = ReadUserRecord(ds.session());
  EXPECT_EQ(u.month_names, "JulAugSepOctNovDecJanFebMarAprMayJun1987");
  // With July as element 0, February is element 7. It falls in 1988, the year after the one named
  // in the record, so the leap-year rule has to use the calendar year of the month and not the
  // starting year.
  EXPECT_EQ(u.days[7], 29) << "February 1988";
  EXPECT_EQ(u.days[0], 31);
}

// --- Generated books --------------------------------------------------------------------

TEST_F(DiskToolTest, GenerateIsDeterministic) {
  ASSERT_EQ(Tool({"generate", "--size", "small", "--seed", "5", Books("A").string()}).status, 0);
  ASSERT_EQ(Tool({"generate", "--size", "small", "--seed", "5", Books("B").string()}).status, 0);
  ASSERT_EQ(Tool({"generate", "--seed", "6", Books("C").string()}).status, 0);
  // Compares every file byte for byte, so a time stamp or a random draw not derived from the seed
  // would show up here.
  for (const std::string& name : Listing(Books("A"))) {
    EXPECT_EQ(Slurp(Books("A") / name), Slurp(Books("B") / name)) << name;
  }
  EXPECT_NE(Slurp(Books("A") / "TRN0.DAT"), Slurp(Books("C") / "TRN0.DAT"));
  ExpectBalanced(Books("A"));
  ExpectBalanced(Books("C"));
}

// The next-free counter stops at 32767, the largest signed 16-bit number, and must still be able
// to name a record after the last one used. That leaves records 1 to 32766.
TEST_F(DiskToolTest, GenerateMaxFillsEveryCapacityWithoutWrapping) {
  const Result r = Tool({"generate", "--size", "max", "--seed", "11", Books().string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("255 accounts, 999 payees and payors, 32766 transactions"), std::string::npos) << r.out;
  DisketteSession ds(Books());
  Session& s = ds.session();
  BatchHeader h = ReadBatchHeader(s);
  for (Counted c : {Counted::kTransactions, Counted::kDistributions, Counted::kMemos}) {
    EXPECT_EQ(h.Word(NextFreeWord(c)), 32767) << "counter " << static_cast<int>(c);
    EXPECT_EQ(h.Word(AllocatedWord(c)), 32767);
    EXPECT_EQ(InUse(h, c), 32766);
    EXPECT_EQ(Allocate(h, c), std::nullopt) << "no record past the last one the counter can name";
  }
  LoadAccountList(s);
  LoadPayeeList(s);
  // Element 0 of a loaded list is the number of entries; the entries follow it.
  EXPECT_EQ(s.state.AccountList[0], 255);
  EXPECT_EQ(s.state.PayeeList[0], 999);
  // The file has one record more than are in use, 32,767 x 14 = 458,738 bytes.
  EXPECT_EQ(fs::file_size(Books() / "TRN0.DAT"), 32767u * 14);
  ExpectBalanced(Books());
}

TEST_F(DiskToolTest, GenerateHalfHasHalfTheRecordsOfMax) {
  const Result r = Tool({"generate", "--size", "half", "--seed", "11", Books().string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("255 accounts, 999 payees and payors, 16383 transactions"), std::string::npos) << r.out;
  DisketteSession ds(Books());
  BatchHeader h = ReadBatchHeader(ds.session());
  // Half of 32,766 is 16,383, which leaves one of the 16,384 transaction records unused. The
  // distribution and memo files are filled to their last record.
  EXPECT_EQ(InUse(h, Counted::kTransactions), 16383);
  for (Counted c : {Counted::kDistributions, Counted::kMemos}) EXPECT_EQ(InUse(h, c), 16384) << static_cast<int>(c);
  EXPECT_EQ(fs::file_size(Books() / "TRN0.DAT"), 16384u * 14);
  EXPECT_EQ(fs::file_size(Books() / "DIS0.DAT"), 16384u * 7);
  EXPECT_EQ(fs::file_size(Books() / "MEM0.DAT"), 16384u * 28);
  ExpectBalanced(Books());
}

// --- Damaged diskettes --------------------------------------------------------------------

TEST_F(DiskToolTest, DamagedDiskettesDumpWithoutCrashOrHang) {
  ASSERT_EQ(Tool({"generate", "--seed", "9", Books().string()}).status, 0);
  // A fixed seed makes the damage the same in each run, so a failing round can be repeated.
  std::mt19937 rng(1234);
  const std::vector<std::string> names = Listing(Books());
  // Twelve rounds take each of the four kinds of damage three times, with different random bytes
  // as the generator runs on.
  for (int round = 0; round < 12; ++round) {
    for (const std::string& name : names) {
      std::string bytes = Slurp(Books() / name);
      switch (round % 4) {
        case 0:  // random bytes here and there
          // Hits about one byte in fifty, and at least one. The test for an empty file comes
          // before the remainder is taken, as dividing by a size of 0 is undefined.
          for (size_t i = 0; i < bytes.size() / 50 + 1 && !bytes.empty(); ++i) bytes[rng() % bytes.size()] = static_cast<char>(rng());
          break;
        case 1:  // cut short at an odd length
          // The remainder is below the old size, so at least one byte is lost; the cut may fall in
          // the middle of a record.
          bytes.resize(bytes.empty() ? 0 : rng() % bytes.size());
          break;
        case 2:  // all bytes random
          for (char& c : bytes) c = static_cast<char>(rng());
          break;
        default:  // empty
          bytes.clear();
      }
      std::ofstream(Books() / name, std::ios::binary | std::ios::trunc) << bytes;
    }
    const nlohmann::ordered_json j = disktool::DumpDiskette(Books());
    // Each of the 14 files keeps its entry in the dump, even when nothing in it can be read.
    EXPECT_EQ(j.size(), 14u) << "round " << round;
    // Every chain of every transaction ends.
    DisketteSession ds(Books());
    Session& s = ds.session();
    TransactionFile trn(s);
    DistributionFile dis(s);
    MemoFile mem(s);
    trn.Open();
    long items = 0;
    for (long r = 1; r <= trn.RecordCount(); ++r) {
      // The callback counts and returns true, so it never ends the walk itself. Random links may
      // point back into their own chain, and stopping there is up to WalkChain.
      WalkChain(dis, mem, trn.Read(r).link, [&](const ChainItem&) { return ++items > 0; });
    }
    // No chain may visit more items than there are distribution and memo records together. With 3
    // transactions, 2 distributions and 1 memo the limit is 3 x 3 + 1 = 10.
    EXPECT_LE(items, trn.RecordCount() * (dis.DataRecords() + mem.DataRecords()) + 1);
    // Restores whole books from the same seed, so each round starts from undamaged files and
    // damage does not add up; --force is needed because the folder exists.
    ASSERT_EQ(Tool({"generate", "--seed", "9", Books().string(), "--force"}).status, 0);
  }
}

}  // namespace
}  // namespace tw::files::test
