// The agreement checks: the reports, the file test and the export read over
// one diskette.
#include "tests/agreement/agreement.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "framework/books/books.h"
#include "framework/files/records.h"
#include "outside/auto_reports.h"
#include "outside/programs.h"
#include "outside/unattended.h"
#include "tests/support/headless_session.h"
#include "tests/support/report_lines.h"
#include "tools/disktool/cli.h"
#include "tools/disktool/session.h"

namespace tw::agreement {

namespace fs = std::filesystem;
using test::Field;
using test::ReadBytes;

namespace {

// Shared by the typed runs and the unattended report runs, so that neither depends on the day the
// tests are run.
constexpr const char* kFixedClock = "05-01-1986 09:00:00";

// Utilities, Reconfigure Your System, Test & Correct Files, the net-worth
// test, its closing prompt, out of fileutil and back to the master menu.
constexpr const char* kFileTest = "C{Enter}B{Enter}D{Enter}A{Enter}{Enter}{Esc}{Esc}{Esc}";
// Utilities, Begin a New Year: a new year, keeping the uncleared
// transactions, last year's budget; the closing prompt; out of Utilities.
constexpr const char* kNewYear = "C{Enter}C{Enter}YYYYY1Y{Enter}{Esc}";

// A queue entry for the disk device, which is where RunUnattendedReports picks the print up. It
// starts with month 1 and range 1 to 12; callers then overwrite what their report reads: the month
// for statements, the month range for trial balances, the account and its first and last numbers
// for registers, the payee for payee reports.
report::QueueEntry Entry(int module, int menu, int number) {
  report::QueueEntry e;
  e.module = module;
  e.menu_code = menu;
  e.report = number;
  e.device = report::device::kDisk;
  e.month = 1;
  e.range_first = 1;
  e.range_last = 12;
  return e;
}

report::QueueEntry TrialBalanceEntry(const Range& r) {
  report::QueueEntry e = Entry(report::module_code::kTrialRpt, 7, 9);
  e.range_first = r.first;
  e.range_last = r.second;
  return e;
}

// Printed reports and subdirectories are left behind. Files of the same name in `to` are
// overwritten, but a file that stands in `to` alone stays there, so a copy is exact only into a
// fresh directory.
void CopyDiskette(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const auto& f : fs::directory_iterator(from))
    if (f.is_regular_file() && f.path().extension() != ".PRN")
      fs::copy_file(f.path(), to / f.path().filename(), fs::copy_options::overwrite_existing);
}

// Takes off blanks and no other white space. A string of blanks comes back empty, because the
// first loop has used it up before the second one looks at it.
std::string Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t k = 0;
  while (k < s.size() && s[k] == ' ') ++k;
  return s.substr(k);
}

// The line whose first 26 columns hold `name`; "" when none.
std::string NamedLine(const Lines& lines, const std::string& name) {
  // The whole 26-column field is compared after trimming, so an account whose name merely begins
  // with `name` is not taken for it. Shorter lines are passed over, and the first match wins.
  for (const std::string& l : lines)
    if (l.size() >= 26 && Trim(l.substr(0, 26)) == name) return l;
  return "";
}

// The four money columns of a trial-balance line.
struct Columns {
  // In cents. `change` is the part of the movement that no transaction explains;
  // ExpectTrialBalanceInBalance requires it to be 0.
  long long beginning, activity, change, ending;
};
// The four fields start 13 columns apart. A blank field reads as 0 through Cents, so a missing
// figure cannot be told from a zero here; callers first make sure that they have the right line.
Columns TrialColumns(const std::string& line) {
  return {Cents(Field(line, 28)), Cents(Field(line, 41)), Cents(Field(line, 54)), Cents(Field(line, 67))};
}

std::string RangeName(const Range& r) {
  return std::to_string(r.first) + ".." + std::to_string(r.second);
}

// A shell command's standard output and error, and its status.
struct Program {
  // The raw value of pclose, not the exit code itself: 0 still means success, and -1 stands for a
  // command that could not be started.
  int status;
  std::string out;
};
// The redirection is added at the end of the command, so it follows any redirection the command
// brings. With "command -v x >/dev/null" both streams are therefore discarded, and in
// HledgerBalances the error text lands among the rows.
Program Shell(const std::string& command) {
  std::string out;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (p == nullptr) return {-1, ""};
  char buf[4096];
  // Reads to the end of the pipe before pclose waits for the program; a program with much output
  // would otherwise find its pipe closed while still writing.
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  return {pclose(p), out};
}
bool Have(const std::string& program) { return Shell("command -v " + program + " >/dev/null").status == 0; }

// Splits one line of CSV, starting from one empty field: an empty line gives one field and a comma
// at the end gives an empty last field. Commas inside quotation marks belong to the field, so
// "a,b",5 gives a,b and 5. A field that runs over several lines is not handled.
std::vector<std::string> CsvRow(const std::string& line) {
  std::vector<std::string> out(1);
  bool quoted = false;
  for (size_t k = 0; k < line.size(); ++k) {
    const char c = line[k];
    // A doubled mark inside quotes stands for one mark. This case has to come before the plain
    // quote below, which would close and reopen the quotes and lose the mark: "5"" pipe" gives 5"
    // pipe.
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

// --- The checks of the household month --------------------------------------------------

void ExpectStoredFigures(const fs::path& dir, const Expected& e) {
  disktool::DisketteSession ds(dir);
  const books::Books b = books::LoadBooks(ds.session());
  // Closed as soon as the books are loaded; the comparisons below use the loaded figures and need
  // no open file.
  ds.files().CloseAll();
  // Element 0 is the balance the year starts from and 1 to 12 are the month ends, the layout that
  // the beginning and ending checks of the reports rely on. The records hold doubles, so they are
  // rounded to whole cents before an exact comparison.
  auto figures = [&](int index) {
    Months m{};
    const files::AccountRecord& a = b.Account(index);
    for (int j = 0; j <= 12; ++j) m[static_cast<size_t>(j)] = std::llround(a.balance[static_cast<size_t>(j)]);
    return m;
  };
  for (const Touched& t : e.accounts) EXPECT_EQ(figures(t.index), t.balance) << t.name << ": area B";
  EXPECT_EQ(figures(1), e.equity) << "the equity account";
  EXPECT_EQ(figures(0), e.net_worth) << "the net-worth totals record";
  EXPECT_EQ(figures(-1), e.net_income) << "the net-income totals record";
}

// Checks each month range against the same stored month ends. A range s..f must begin with
// balance[s-1] and end with balance[f]: for 3..4 that is balance[2] and balance[4], and the
// activity is their difference.
void ExpectTrialBalances(const fs::path& dir, const Expected& e) {
  const std::vector<Range> ranges = EveryRange();
  const std::map<Range, Lines> reports = TrialBalances(dir, ranges);
  // The loop below walks the reports that were found, so without this check a range that printed
  // nothing would go unnoticed.
  ASSERT_EQ(reports.size(), ranges.size());
  for (const auto& [range, lines] : reports) {
    const auto [s, f] = range;
    const std::string where = "trial balance " + RangeName(range);
    ExpectTrialBalanceInBalance(range, lines);
    for (const Touched& t : e.accounts) {
      const long long begin = t.balance[static_cast<size_t>(s - 1)], end = t.balance[static_cast<size_t>(f)];
      const std::string line = NamedLine(lines, t.name);
      // An account may be left off the report if it is 0 at both ends of the range, even when it
      // moved in between. With a balance at either end its absence is a failure.
      if (line.empty()) {
        EXPECT_TRUE(begin == 0 && end == 0) << where << ": " << t.name << " is missing";
        continue;
      }
      const Columns c = TrialColumns(line);
      EXPECT_EQ(c.beginning, begin) << where << ": " << line;
      EXPECT_EQ(c.activity, end - begin) << where << ": " << line;
      EXPECT_EQ(c.ending, end) << where << ": " << line;
    }
    // Unlike the touched accounts, the equity account must be on the report for each range, so a
    // missing line ends the check.
    const std::string equity = NamedLine(lines, e.equity_name);
    ASSERT_FALSE(equity.empty()) << where;
    const Columns q = TrialColumns(equity);
    const long long q0 = e.equity[static_cast<size_t>(s - 1)], q1 = e.equity[static_cast<size_t>(f)];
    EXPECT_EQ(q.beginning, q0) << where << ": " << equity;
    EXPECT_EQ(q.activity, q1 - q0) << where << ": " << equity;
    EXPECT_EQ(q.ending, q1) << where << ": " << equity;

    const std::string total = test::LineStarting(lines, "TOTAL NET WORTH(-)");
    ASSERT_FALSE(total.empty()) << where;
    const Columns n = TrialColumns(total);
    // The net-worth totals record does not include the equity account, so the printed total is the
    // sum of the two, taken at s-1 for the beginning and at f for the ending.
    EXPECT_EQ(n.beginning, e.net_worth[static_cast<size_t>(s - 1)] + q0) << where << ": " << total;
    EXPECT_EQ(n.ending, e.net_worth[static_cast<size_t>(f)] + q1) << where << ": " << total;
  }
}

// Whole dollars of a figure in cents, as the statements round it, in cents.
long long Dollars(long long cents) { return (cents >= 0 ? cents + 50 : cents - 50) / 100 * 100; }

// The line whose label (columns 1-48, blanks trimmed) is `label`.
std::string Labeled(const Lines& lines, const std::string& label) {
  // A line shorter than 48 columns is compared whole, where NamedLine passes short lines over. The
  // first match wins.
  for (const std::string& l : lines)
    if (Trim(l.substr(0, std::min<size_t>(l.size(), 48))) == label) return l;
  return "";
}

// Balance Sheet Analysis of every month: each touched balance-sheet
// account, the class totals and the net-worth section in whole dollars;
// its TOTAL NET WORTH is also the trial balance's TOTAL NET WORTH(-)
// ending figure with the sign turned.
void ExpectBalanceSheets(const fs::path& dir, const Expected& e) {
  std::vector<Lines> sheets;
  // Twelve entries are one more than a run takes, so the year is printed in two runs of six
  // months.
  for (int first : {1, 7}) {
    std::vector<report::QueueEntry> list;
    for (int m = first; m < first + 6; ++m) {
      report::QueueEntry q = Entry(report::module_code::kStmtRpt, 2, 13);
      q.month = m;
      list.push_back(q);
    }
    std::string message;
    int status = 0;
    const Lines lines = RunUnattendedReports(dir, list, message, status);
    EXPECT_EQ(status, 0) << message;
    for (const std::string& l : lines) {
      // Each heading opens a new sheet, and lines before the first heading are dropped. The sheets
      // come in the order of the queue, so month m is sheets[m - 1]; the count of twelve below
      // guards that pairing.
      if (l.find("BALANCE SHEET ANALYSIS") != std::string::npos) sheets.emplace_back();
      if (!sheets.empty()) sheets.back().push_back(l);
    }
  }
  ASSERT_EQ(sheets.size(), 12u) << "one balance sheet per month";
  std::vector<Range> ranges;
  // A sheet shows the position at the end of month m, which is the ending column of the range
  // 1..m.
  for (int m = 1; m <= 12; ++m) ranges.push_back({1, m});
  const std::map<Range, Lines> trial = TrialBalances(dir, ranges);
  for (int m = 1; m <= 12; ++m) {
    const size_t j = static_cast<size_t>(m);
    const Lines& sheet = sheets[j - 1];
    const std::string where = "balance sheet, month " + std::to_string(m);
    // The ASSERT_ macros need a function that returns void, so inside this lambda a missing line
    // is reported with EXPECT_ and the reading goes on.
    auto figure = [&](const std::string& label) {
      const std::string l = Labeled(sheet, label);
      EXPECT_FALSE(l.empty()) << where << ": no line " << label;
      return Cents(Field(l, 49, 11));
    };
    long long assets = 0, liabilities = 0;
    for (const Touched& t : e.accounts) {
      if (t.kind != 'A' && t.kind != 'L') continue;
      // Liabilities are held as negative balances and printed as positive ones: a stored -25000 is
      // shown as 25000. Assets keep their sign.
      const long long shown = t.kind == 'A' ? t.balance[j] : -t.balance[j];
      (t.kind == 'A' ? assets : liabilities) += shown;
      // A zero balance is not looked up, because `figure` fails on a missing line and the sheet
      // need not list such an account.
      if (shown != 0) {
        EXPECT_EQ(figure(t.name), Dollars(shown)) << where << ": " << t.name;
      }
    }
    // Totals are rounded from the sum in cents, not added up from the rounded lines. Two assets of
    // 10.40 each print as 10, but their total of 20.80 prints as 21.
    EXPECT_EQ(figure("TOTAL ASSETS"), Dollars(assets)) << where;
    EXPECT_EQ(figure("TOTAL LIABILITIES"), Dollars(liabilities)) << where;
    // The net-worth section, shown signs: the records' net worth less the
    // prior years' income at the start, then the year's income, the equity
    // account and what neither explains (nothing).
    const long long start = -e.net_worth[0] - e.net_income[0];
    // The growth in net worth, with the stored sign turned, less the year's income. Going from
    // -100000 to -130000 with an income of 30000 gives (130000 - 100000) - 30000 = 0.
    const long long changes = (-e.net_worth[j] + e.net_worth[0]) - e.net_income[j];
    // This compares the expected figures with each other, not with the sheet, so a slip in the
    // hand-worked table shows as such and not as a wrong report.
    EXPECT_EQ(changes, 0) << where << ": the hand-worked figures leave nothing unexplained";
    EXPECT_EQ(figure("NET WORTH-BEGINNING"), Dollars(start)) << where;
    EXPECT_EQ(figure("ACCUMULATED-PRIOR YEARS"), Dollars(e.net_income[0])) << where;
    EXPECT_EQ(figure("CURRENT YEAR"), Dollars(e.net_income[j])) << where;
    EXPECT_EQ(figure(e.equity_name), Dollars(-e.equity[j])) << where;
    EXPECT_EQ(figure("CHANGES IN ACCT BALANCES"), 0) << where;
    // Both records are negative when there is something to own: -130000 and -20000 make a net
    // worth of 150000, which must equal assets less liabilities.
    const long long worth = -(e.net_worth[j] + e.equity[j]);
    EXPECT_EQ(worth, assets - liabilities) << where << ": the hand-worked figures";
    EXPECT_EQ(figure("TOTAL NET WORTH"), Dollars(worth)) << where;
    // Rounded once from the unrounded figures: the sheet balances.
    EXPECT_EQ(figure("TOTAL LIABILITIES AND NET WORTH"), Dollars(worth + liabilities)) << where;
    EXPECT_EQ(figure("TOTAL LIABILITIES AND NET WORTH"), figure("TOTAL ASSETS")) << where;
    const auto it = trial.find({1, m});
    ASSERT_NE(it, trial.end());
    const std::string total = test::LineStarting(it->second, "TOTAL NET WORTH(-)");
    // The trial balance prints cents, so it is compared with the unrounded net worth, a sharper
    // check than the whole dollars of the sheet.
    EXPECT_EQ(-TrialColumns(total).ending, worth) << "trial balance 1.." << m << ": " << total;
  }
}

// Lines of the reports of `list`, eleven entries a run, in order.
Lines RunReports(const fs::path& dir, const std::vector<report::QueueEntry>& list) {
  Lines all;
  // Twelve entries go out as a run of eleven and a run of one. The lines are joined in queue
  // order, so callers can match the nth line of a kind to the nth entry.
  for (size_t first = 0; first < list.size(); first += outside::kMaxAutoReports) {
    const size_t n = std::min(list.size() - first, static_cast<size_t>(outside::kMaxAutoReports));
    std::string message;
    int status = 0;
    const Lines lines = RunUnattendedReports(dir, {list.begin() + static_cast<long>(first), list.begin() + static_cast<long>(first + n)},
                                             message, status);
    EXPECT_EQ(status, 0) << message;
    all.insert(all.end(), lines.begin(), lines.end());
  }
  return all;
}

// The whole-dollar figures of a statement line after its label (columns
// 1-30), "$" signs passed over.
std::vector<long long> Figures(const std::string& line) {
  // Splits at blanks, so the result depends on the order of the figures and not on their columns.
  // A line that ends within the label gives an empty list, which then differs from the expected
  // figures and fails the comparison.
  std::vector<long long> out;
  std::istringstream in(line.size() > 30 ? line.substr(30) : "");
  for (std::string word; in >> word;)
    if (word != "$") out.push_back(Cents(word));
  return out;
}

// Every line labelled `label` (columns 1-30, trimmed), in order.
std::vector<std::string> AllLabeled(const Lines& lines, const std::string& label) {
  // One hit per report, in print order, is what lets ExpectIncomeStatements use month - 1 as the
  // index. The counts asserted there must hold before any of these lists is indexed.
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (Trim(l.substr(0, std::min<size_t>(l.size(), 30))) == label) out.push_back(l);
  return out;
}

// The month and year-to-date income statement and change in net worth of
// every month: net income (and its budget: SALARY 3,000.00 less GROCERIES
// 400.00 and UTILITIES 100.00 a month), the equity account's change, no
// unexplained change, and the total change in net worth.
void ExpectIncomeStatements(const fs::path& dir, const Expected& e) {
  std::vector<report::QueueEntry> income, worth;
  for (int m = 1; m <= 12; ++m) {
    report::QueueEntry q = Entry(report::module_code::kStmtRpt, 1, 4);
    q.month = m;
    income.push_back(q);
    // The same entry, month included, is turned into the change in net worth report, so the two
    // lists stay in step.
    q.menu_code = 2;
    q.report = 5;
    worth.push_back(q);
  }
  const std::vector<std::string> ni = AllLabeled(RunReports(dir, income), "NET INCOME");
  ASSERT_EQ(ni.size(), 12u) << "one NET INCOME line per income statement";
  const Lines changes = RunReports(dir, worth);
  const std::vector<std::string> cni = AllLabeled(changes, "NET INCOME"), eq = AllLabeled(changes, e.equity_name),
                                 unexplained = AllLabeled(changes, "CHANGES IN ACCT BALANCES"),
                                 total = AllLabeled(changes, "TOTAL CHANGE IN NET WORTH");
  ASSERT_EQ(cni.size(), 12u);
  ASSERT_EQ(eq.size(), 12u);
  ASSERT_EQ(unexplained.size(), 12u);
  ASSERT_EQ(total.size(), 24u) << "after the expenses and again after the liabilities";
  // Net worth as printed at the end of month m, in cents, and at the start of the year for m = 0;
  // the same formula as `worth` in ExpectBalanceSheets.
  auto sum = [&](int m) { return -(e.net_worth[static_cast<size_t>(m)] + e.equity[static_cast<size_t>(m)]); };
  for (int m = 1; m <= 12; ++m) {
    const size_t j = static_cast<size_t>(m), k = j - 1;
    const std::string where = "month " + std::to_string(m);
    // net_income[0] is the income of prior years, while elements 1 to 12 count from the start of
    // this year. January is therefore element 1 itself; taking element 0 off would mix the prior
    // years in.
    const long long month_income = m == 1 ? e.net_income[1] : e.net_income[j] - e.net_income[j - 1];
    // In print order: the month, its budget, the year to date, its budget. 3,000.00 - 400.00 -
    // 100.00 is 2,500.00 or 250000 cents a month, so March's year to date is 750000.
    const std::vector<long long> want_income = {Dollars(month_income), 250000, Dollars(e.net_income[j]), 250000LL * m};
    EXPECT_EQ(Figures(ni[k]), want_income) << where << ": " << ni[k];
    EXPECT_EQ(Figures(cni[k]), (std::vector<long long>{Dollars(month_income), Dollars(e.net_income[j])})) << where;
    // The sign is turned because the account is held negative. Its element 0 is a true opening
    // balance, unlike that of net_income, so January needs no case of its own.
    EXPECT_EQ(Figures(eq[k]), (std::vector<long long>{Dollars(-(e.equity[j] - e.equity[j - 1])), Dollars(-(e.equity[j] - e.equity[0]))}))
        << where << ": " << eq[k];
    EXPECT_EQ(Figures(unexplained[k]), (std::vector<long long>{0, 0})) << where << ": " << unexplained[k];
    // The difference is taken in cents and rounded once; the difference of two rounded totals
    // could be a dollar off.
    const std::vector<long long> want_total = {Dollars(sum(m) - sum(m - 1)), Dollars(sum(m) - sum(0))};
    // Each report gives two of these lines, so month 3 (k = 2) has numbers 4 and 5.
    EXPECT_EQ(Figures(total[2 * k]), want_total) << where << ": " << total[2 * k];
    EXPECT_EQ(Figures(total[2 * k + 1]), want_total) << where << ": " << total[2 * k + 1];
  }
}

// "Transactions with Distributions" of the checking account: under each
// transaction with a payee its distribution lines (the marker says the
// side, the amount stands at column 67 for money in and 62 for money out)
// and memo lines in chain order.
void ExpectDistributions(const fs::path& dir, const Expected& e) {
  report::QueueEntry q = Entry(report::module_code::kTxnRpt, 6, 2);
  q.account = e.checking_index;
  q.range_first = e.register_first;
  q.range_last = e.register_last;
  std::string message;
  int status = 0;
  const Lines lines = RunUnattendedReports(dir, {q}, message, status);
  ASSERT_EQ(status, 0) << message;
  // Filled with lines in the form of the expected table, such as "chg GROCERIES 4500" with the
  // amount in cents, or "memo" and its text. The key is the four-character reference, so
  // transactions that share one would be gathered together.
  std::map<std::string, std::vector<std::string>> under;
  std::string current;
  for (std::string l : lines) {
    // Padded to at least 80 columns, so that the fixed positions read below exist on short lines
    // too.
    l.resize(std::max<size_t>(l.size(), 80), ' ');
    // Positions count from 0. A date such as "Mar 10 86" from position 5 has its first letter at
    // 5, a blank at 8 and its last digit at 13; with the mark at 44 this tells a transaction from
    // headings and distribution lines.
    const bool transaction = std::isalpha(static_cast<unsigned char>(l[5])) && l[8] == ' ' &&
                             std::isdigit(static_cast<unsigned char>(l[13])) && l[44] != ' ';
    if (transaction) {
      current = l.substr(0, 4);
      // Creates the entry even if nothing follows, so a transaction without distributions is found
      // below with an empty list instead of counting as missing.
      under[current];
    } else if (Trim(l).rfind("---", 0) == 0) {
      // A dashed rule closes the transaction: what follows is credited to none until the next
      // transaction line.
      current.clear();
    } else if (!current.empty() && l.rfind("memo", 0) == 0) {
      under[current].push_back("memo " + Trim(l.substr(17, 26)));
    } else if (!current.empty() && (l.substr(1, 3) == "dep" || l.substr(1, 3) == "chg")) {
      const std::string text = Trim(l);
      const std::string amount = text.substr(text.rfind(' ') + 1);
      // The name runs from position 17 up to the dots that lead to the amount; the amount is the
      // last word of the line.
      const std::string name = Trim(l.substr(17, l.find(" .", 17) - 17));
      under[current].push_back(l.substr(1, 3) + " " + name + " " + std::to_string(Cents(amount)));
      EXPECT_EQ(l.find_last_not_of(' ') + 1, l.substr(1, 3) == "dep" ? 79u : 74u)
          << "the amount (13 characters) ends at column 79 for money in, 74 for money out: " << l;
    }
  }
  // Checks the references named in the table and lets others pass. That the account's list of
  // transactions is complete is the business of ExpectRegister.
  for (const Distributed& d : e.checking_distributions) {
    const auto it = under.find(d.reference);
    ASSERT_NE(it, under.end()) << "no transaction " << d.reference;
    EXPECT_EQ(it->second, d.lines) << "under " << d.reference;
  }
}

// Prints the checking register twice: first by line, where each transaction, the running balance
// and the summary are compared, then by batch. Both prints use the same entry, with just the
// report number changed.
void ExpectRegister(const fs::path& dir, const Expected& e) {
  report::QueueEntry q = Entry(report::module_code::kTxnRpt, 6, 1);
  q.account = e.checking_index;
  q.range_first = e.register_first;
  q.range_last = e.register_last;
  std::string message;
  int status = 0;
  const Lines lines = RunUnattendedReports(dir, {q}, message, status);
  ASSERT_EQ(status, 0) << message;

  const std::string begin = test::LineStarting(lines, "     BEGINNING BALANCE");
  ASSERT_FALSE(begin.empty());
  EXPECT_EQ(Cents(Field(begin, 66, 14)), e.checking_begin) << begin;

  // Transaction lines: a date at column 6 and a status letter at 44.
  std::vector<std::string> listed;
  // Each line is brought to exactly 80 columns before the positions are tested, and it is this
  // copy that is kept, so the fixed substr calls below stay within it.
  for (std::string l : lines)
    if (l.resize(80, ' '); l[8] == ' ' && l[11] == ' ' && l.substr(5, 3).find_first_of(' ') == std::string::npos &&
        std::isdigit(static_cast<unsigned char>(l[13])) && l[43] != ' ')
      listed.push_back(l);
  std::string report;
  for (const std::string& l : lines) report += l + "\n";
  // Must hold before the loop, which uses one index for both lists. The whole print goes into the
  // message, since a count alone does not show which line is extra or missing.
  ASSERT_EQ(listed.size(), e.checking_register.size()) << "the register lists exactly the entered transactions:\n"
                                                       << report;
  long long deposits = 0, charges = 0;
  int deposit_count = 0, charge_count = 0;
  for (size_t k = 0; k < listed.size(); ++k) {
    const std::string& l = listed[k];
    // Paired by position, so the order of the register is checked along with its contents.
    const RegisterLine& x = e.checking_register[k];
    EXPECT_EQ(l.substr(0, 4), x.reference) << l;
    EXPECT_EQ(l.substr(5, 9), x.date) << l;
    EXPECT_EQ(Trim(l.substr(15, 28)), x.payee) << l;
    EXPECT_EQ(l[43], x.status) << l;
    EXPECT_EQ(l[54] != ' ', x.deposit) << "deposits (13 characters from 45) have their point at 55, charges (from 53) end at 65: " << l;
    // The field of 21 columns spans the deposit and the charge column. A line fills one of them,
    // so Cents finds a single figure; which side it stands on is checked above.
    EXPECT_EQ(Cents(Field(l, 45, 21)), x.amount) << l;
    EXPECT_EQ(Cents(Field(l, 66, 14)), x.balance) << "running balance: " << l;
    (x.deposit ? deposits : charges) += x.amount;
    // The totals are built from the expected amounts, not from those read, so the summary is
    // checked independently of the lines.
    ++(x.deposit ? deposit_count : charge_count);
  }
  // The summary: the totals of the lines, and no change the lines do not explain.
  const std::string dep = test::FindLine(lines, "DEPOSITS: Items=");
  const std::string chg = test::FindLine(lines, "CHARGES: Items=");
  ASSERT_FALSE(dep.empty());
  ASSERT_FALSE(chg.empty());
  char items[32];
  // The count is padded to three places, as the report prints it. "Items=  4" therefore cannot
  // match the start of a larger count such as "Items= 41".
  std::snprintf(items, sizeof items, "Items=%3d", deposit_count);
  EXPECT_NE(dep.find(items), std::string::npos) << dep;
  std::snprintf(items, sizeof items, "Items=%3d", charge_count);
  EXPECT_NE(chg.find(items), std::string::npos) << chg;
  // Cents gathers the digits of all that follows "Total=", so that figure has to be the last one
  // on the line.
  EXPECT_EQ(Cents(dep.substr(dep.find("Total=") + 6)), deposits) << dep;
  EXPECT_EQ(Cents(chg.substr(chg.find("Total=") + 6)), charges) << chg;
  EXPECT_FALSE(test::Contains(lines, "Changes in Account Balances/Transfers"))
      << "the register's ending balance is what its lines explain";

  // The same register by batch: each batch's heading and footer.
  q.report = 9;
  const Lines by_batch = RunUnattendedReports(dir, {q}, message, status);
  ASSERT_EQ(status, 0) << message;
  // A heading opens a batch with its number and month, and the footer fills in the items and net
  // amount of the batch opened last. A footer before any heading is passed over.
  std::vector<BatchTotal> batches;
  for (const std::string& l : by_batch) {
    if (l.rfind("BATCH #:", 0) == 0) batches.push_back({std::stoi(l.substr(8, 4)), Trim(l.substr(16, 6)), 0, 0});
    if (l.find("Net Amount=") != std::string::npos && !batches.empty()) {
      batches.back().items = std::stoi(l.substr(16, 4));  // 4 columns after "Items=" at 11
      batches.back().net = Cents(l.substr(l.find("Net Amount=") + 11));
    }
  }
  ASSERT_EQ(batches.size(), e.checking_batches.size());
  for (size_t k = 0; k < batches.size(); ++k) {
    const BatchTotal& want = e.checking_batches[k];
    EXPECT_EQ(batches[k].number, want.number) << "batch " << k + 1;
    EXPECT_EQ(batches[k].month, want.month) << "batch " << k + 1;
    EXPECT_EQ(batches[k].items, want.items) << "batch " << k + 1;
    EXPECT_EQ(batches[k].net, want.net) << "batch " << k + 1;
  }
}

// trialrpt's "Transactions for All Accounts" over a few ranges: every
// touched account with a transaction in the range is there with its
// hand-worked ending balance, and no account shows "Changes in Account
// Balances".
void ExpectAccountActivity(const fs::path& dir, const Expected& e) {
  // (A range without any transaction prints nothing at all.)
  const std::vector<Range> ranges = {{3, 3}, {4, 4}, {3, 4}, {1, 12}, {2, 4}};
  std::vector<report::QueueEntry> list;
  for (const Range& r : ranges) {
    report::QueueEntry q = Entry(report::module_code::kTrialRpt, 12, 10);
    q.range_first = r.first;
    q.range_last = r.second;
    list.push_back(q);
  }
  std::string message;
  int status = 0;
  const Lines lines = RunUnattendedReports(dir, list, message, status);
  EXPECT_EQ(status, 0) << message;
  EXPECT_FALSE(test::Contains(lines, "Changes in Account Balances")) << "a change no transaction explains";
  // Reports in order; within each, account blocks: the name, a rule, ...,
  // ENDING BALANCE.
  const std::string rule = "     " + std::string(26, '=');
  // One map per report, from account name to ending balance in cents, in the order of `ranges`.
  std::vector<std::map<std::string, long long>> endings;
  std::string range_line, account;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Later pages repeat the same range line, so a change in that line marks the next report. For
    // this to work, neighbouring entries of `ranges` must differ.
    if (lines[i].find("From:") != std::string::npos && lines[i] != range_line) {
      range_line = lines[i];
      endings.emplace_back();
    }
    // An account's name is known by the rule on the line below it. It stays current until the next
    // such pair, so the ending balance further down is filed under it.
    if (i + 1 < lines.size() && lines[i + 1] == rule) account = Trim(lines[i]);
    if (!endings.empty() && lines[i].rfind("               ENDING BALANCE", 0) == 0)
      endings.back()[account] = Cents(lines[i].substr(30));
  }
  ASSERT_EQ(endings.size(), ranges.size()) << message;
  for (size_t k = 0; k < ranges.size(); ++k) {
    const auto [s, f] = ranges[k];
    // The months with transactions of each touched account: March for all
    // of them, April for CHECKING and UTILITIES (T9).
    for (const Touched& t : e.accounts) {
      // For 4..4 just CHECKING and UTILITIES may appear, and the others must be absent; a range
      // that takes in March must show them all. A touched account with transactions in other
      // months would need this condition changed.
      const bool active = (s <= 3 && 3 <= f) || (s <= 4 && 4 <= f && (t.index == acct::kChecking || t.index == acct::kUtilities));
      const auto it = endings[k].find(t.name);
      if (!active) {
        EXPECT_EQ(it, endings[k].end()) << RangeName(ranges[k]) << ": " << t.name << " has no transaction here";
        continue;
      }
      ASSERT_NE(it, endings[k].end()) << RangeName(ranges[k]) << ": " << t.name << " is missing";
      // Compared by size: a stored -25000 is looked for as 25000.
      EXPECT_EQ(it->second, std::llabs(t.balance[static_cast<size_t>(f)])) << RangeName(ranges[k]) << ": " << t.name;
    }
  }
}

// txnrpt by payee and by payor: each name's transactions over the year.
void ExpectPayeeTotals(const fs::path& dir, const Expected& e) {
  // One entry per expected name, with the table choosing the report by payee or by payor. The
  // table may be longer than one run; RunReports splits it and keeps the order on which the
  // pairing by index below depends.
  std::vector<report::QueueEntry> list;
  for (const PayeeTotal& p : e.payee_totals) {
    report::QueueEntry q = Entry(report::module_code::kTxnRpt, 8, p.report);
    q.payee = p.payee;
    list.push_back(q);
  }
  const Lines lines = RunReports(dir, list);
  std::vector<std::string> totals;
  for (const std::string& l : lines)
    if (l.find("TRANSACTIONS: Items=") != std::string::npos) totals.push_back(l);
  ASSERT_EQ(totals.size(), e.payee_totals.size()) << "one TRANSACTIONS line per name";
  for (size_t k = 0; k < totals.size(); ++k) {
    const PayeeTotal& p = e.payee_totals[k];
    char items[32];
    std::snprintf(items, sizeof items, "Items=%3d", p.items);
    EXPECT_NE(totals[k].find(items), std::string::npos) << "payee " << p.payee << ": " << totals[k];
    EXPECT_EQ(Cents(totals[k].substr(totals[k].find("Total=") + 6)), p.net) << "payee " << p.payee << ": " << totals[k];
  }
}

void ExpectFileTest(const fs::path& dir) {
  std::string shown;
  EXPECT_TRUE(FileTestCorrect(dir, shown)) << shown;
}

// hledger's month-end balances (-H -M) of a journal from month `first` to
// `last` of 1986, by account.
std::map<std::string, Months> HledgerBalances(const fs::path& journal, int first, int last) {
  // hledger's end date is not itself included, so it is the first day of the month after `last`:
  // months 3 to 4 give 1986-03-01 to 1986-05-01. December needs its own case because the next
  // month falls in 1987.
  char range[64];
  if (last == 12) std::snprintf(range, sizeof range, " -b 1986-%02d-01 -e 1987-01-01", first);
  else std::snprintf(range, sizeof range, " -b 1986-%02d-01 -e 1986-%02d-01", first, last + 1);
  // The UTF-8 locale is set because hledger decodes its input by the locale and can stop at a
  // non-ASCII character under a plain one. -H makes the figures balances at the month end instead
  // of changes within the month.
  const Program p = Shell("LC_ALL=C.UTF-8 hledger -f '" + journal.string() + "' balance -M -H -O csv --flat --no-total" + range);
  EXPECT_EQ(p.status, 0) << p.out;
  std::map<std::string, Months> read;
  std::istringstream in(p.out);
  // One column for the account and one per month: months 3 to 4 give 4 - 3 + 2 = 3.
  const size_t columns = static_cast<size_t>(last - first + 2);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto parts = CsvRow(line);
    // Passes over the heading and anything with another number of fields, such as messages, since
    // Shell mixes the error output into the rows.
    if (parts.size() != columns || parts[0] == "account") continue;
    // Months outside the range stay 0 in the map, so callers may compare `first` to `last` and no
    // further.
    for (int m = first; m <= last; ++m) read[parts[0]][static_cast<size_t>(m)] = Cents(parts[static_cast<size_t>(m - first + 1)]);
  }
  return read;
}

// The hledger export of the whole year and of March to April: nothing to
// adjust, and hledger's month-end balances are the hand-worked ones.
void ExpectExport(const fs::path& dir, const Expected& e) {
  struct Part {
    int first, last;
    std::vector<std::string> args;
  };
  // The second part gives one month by name and the other by number, so both ways of writing it
  // are tried.
  const std::vector<Part> parts = {{1, 12, {}}, {3, 4, {"--from", "Mar", "--to", "4"}}};
  for (const Part& part : parts) {
    const std::string where = "export " + std::to_string(part.first) + ".." + std::to_string(part.last);
    // Written beside the diskette and not on it, so `dir` must lie in a directory that may be
    // written to. Both callers pass a "disk" directory inside a temporary one.
    const fs::path journal = dir.parent_path() / "books.journal";
    std::vector<std::string> args = {"export", dir.string(), "--format", "hledger", "-o", journal.string()};
    args.insert(args.end(), part.args.begin(), part.args.end());
    std::ostringstream out, err;
    ASSERT_EQ(disktool::RunDiskTool(args, out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "") << where << ": no record was skipped";
    const std::string text = ReadBytes(journal);
    // The text looked for starts with a line end and an indent, so it matches an entry line of the
    // journal and not a mention of the account elsewhere.
    EXPECT_EQ(text.find("\n    Equity:Changes in Account Balances"), std::string::npos)
        << where << ": no month-end balance needs an adjusting entry: the transactions explain them all";
    // The export's status, messages and adjusting entries have been checked by now, so without
    // hledger just the reading back is left out and the test can still pass.
    if (!Have("hledger")) {
      std::printf("hledger is not installed: the journal was not read back\n");
      continue;
    }
    const std::map<std::string, Months> read = HledgerBalances(journal, part.first, part.last);
    for (const Touched& t : e.accounts) {
      const auto it = read.find(t.journal);
      for (int m = part.first; m <= part.last; ++m) {
        // An account that is absent from hledger's table counts as 0, since hledger leaves out
        // accounts without a balance by default. The equity account below must be there.
        const long long got = it == read.end() ? 0 : it->second[static_cast<size_t>(m)];
        EXPECT_EQ(got, t.balance[static_cast<size_t>(m)]) << where << ", hledger: " << t.journal << ", month " << m;
      }
    }
    const auto eq = read.find("Equity:" + e.equity_name);
    ASSERT_NE(eq, read.end()) << where;
    for (int m = part.first; m <= part.last; ++m)
      EXPECT_EQ(eq->second[static_cast<size_t>(m)], e.equity[static_cast<size_t>(m)]) << where << ", hledger: equity, month " << m;
  }
}

// The new year on a copy: the preparation from the master menu, then
// txnrpt, listrpt and assetrpt run to their end and the new year's trial
// balance carries December's balances and is in balance.
void ExpectNewYear(const fs::path& dir, const Expected& e) {
  // An empty path means that the run failed; NewYearOf has then already reported why.
  const fs::path next = NewYearOf(dir);
  ASSERT_FALSE(next.empty());
  const std::string usr = ReadBytes(next / "USR0.DAT");
  // Twelve month names of three letters and a year of four digits make the 40 characters; the year
  // has moved on from 1986.
  ASSERT_EQ(usr.substr(51, 40), "JanFebMarAprMayJunJulAugSepOctNovDec1987") << "the new year was prepared";
  const files::BatchHeader h = files::DecodeBatchHeader(ReadBytes(next / "BAT0.IDX").substr(0, files::kBatchHeaderLength));
  EXPECT_EQ(h.Word(16), e.kept_by_new_year) << "last year's transactions that are not cleared";
  // With 3 transactions kept, the new year starts at 4.
  EXPECT_EQ(h.Word(1), e.kept_by_new_year + 1) << "the new year starts after them";

  std::vector<report::QueueEntry> list = {
      Entry(report::module_code::kTxnRpt, 10, 1),   // the register of every account
      Entry(report::module_code::kListRpt, 4, 1),   // Personal Chart of Accounts
      Entry(report::module_code::kListRpt, 4, 4),   // Master Chart of Accounts
      Entry(report::module_code::kListRpt, 5, 1),   // Payees in Alphabetical Order
      Entry(report::module_code::kAssetRpt, 9, 1),  // Asset & Liability Information
      Entry(report::module_code::kTrialRpt, 7, 9),  // Trial Balance, the whole year
  };
  std::string message;
  int status = 0;
  const Lines lines = RunUnattendedReports(next, list, message, status);
  EXPECT_EQ(status, 0) << message;
  // The message must begin with the length of the list, so a run that ends normally after fewer
  // reports is caught too.
  EXPECT_EQ(message.rfind(std::to_string(list.size()) + " report(s) printed", 0), 0u) << message;

  const std::map<Range, Lines> trial = TrialBalances(next, {{1, 12}});
  ASSERT_EQ(trial.size(), 1u);
  const Lines& t = trial.begin()->second;
  ExpectTrialBalanceInBalance({1, 12}, t);
  for (const Touched& a : e.accounts) {
    // Balance-sheet accounts start the new year where December ended;
    // income-statement accounts start over at 0.
    const bool balance_sheet = a.kind == 'A' || a.kind == 'L';
    const long long carried = balance_sheet ? a.balance[12] : 0;
    const std::string line = NamedLine(t, a.name);
    // An account with nothing to carry must be absent altogether, not printed with zeros. This is
    // what shows that the income and expense accounts were started over.
    if (carried == 0) {
      EXPECT_TRUE(line.empty()) << "new year: " << line;
      continue;
    }
    ASSERT_FALSE(line.empty()) << "new year: " << a.name;
    const Columns c = TrialColumns(line);
    EXPECT_EQ(c.beginning, carried) << "new year: " << line;
    // The uncleared transactions kept from last year must not count again: their effect is already
    // in the balance carried over.
    EXPECT_EQ(c.activity, 0) << "new year: " << line;
    EXPECT_EQ(c.ending, carried) << "new year: " << line;
  }
}

}  // namespace

// Works on a copy inside a headless session, so `dir` is read and not changed. The result is
// copied out to "new-year" beside `dir`, because the caller goes on to run reports on it after the
// session is gone. On failure it records a test failure and returns an empty path.
fs::path NewYearOf(const fs::path& dir) {
  const fs::path next = dir.parent_path() / "new-year";
  // The run keeps the diskette locked until its machine is gone.
  test::HeadlessSession m;
  m.InstallAllPrograms();
  CopyDiskette(dir, m.DataDir());
  m.clock().Fix(kFixedClock);
  m.keys().Type(std::string(kStartUp) + kNewYear + kLeave);
  int status = -1;
  // ScriptEnded comes when the program asks for a key and the typed script has none left. The
  // screen is then the best clue to where the expected prompts and the real ones parted.
  try {
    status = RunInProcess(m.session(), outside::AllPrograms(), entry::kMainMenu);
  } catch (const platform::ScriptEnded&) {
    ADD_FAILURE() << "the new year waits for a key:\n" << m.ScreenDump();
    return {};
  }
  EXPECT_EQ(status, 0) << m.ScreenDump();
  if (status != 0) return {};
  CopyDiskette(m.DataDir(), next);
  return next;
}

// The 78 pairs (12 + 11 + ... + 1) with first <= last, from 1..1 to 12..12.
std::vector<Range> EveryRange() {
  std::vector<Range> out;
  for (int s = 1; s <= 12; ++s)
    for (int f = s; f <= 12; ++f) out.push_back({s, f});
  return out;
}

// Keeps digits, minus signs and points, so "   1,000.00" becomes 1000.00 and then 100000. The
// caller must cut the field so that it holds one number, with any minus sign in front, as stod
// ignores one at the end. Rounding is needed because a product such as 0.29 * 100 falls just short
// of 29 in binary.
long long Cents(const std::string& field) {
  std::string t;
  for (char c : field)
    if ((c >= '0' && c <= '9') || c == '-' || c == '.') t += c;
  // stod throws on text without a digit, so a blank field, a lone sign or a lone point is taken as
  // 0.
  if (t.empty() || t == "-" || t == ".") return 0;
  return std::llround(std::stod(t) * 100);
}

// Runs the list with a new session's system diskette in drive A and `dir` itself, not a copy, in
// drive B, then reads the print from REPORT.PRN there. Status and message go back to the caller,
// who must check them: the lines are returned after a failed run as well.
Lines RunUnattendedReports(const fs::path& dir, const std::vector<report::QueueEntry>& list, std::string& message,
                           int& status) {
  test::HeadlessSession m;
  m.InstallAllPrograms();
  const fs::path file = dir / "REPORT.PRN";
  // A print left from an earlier run would otherwise be read as this one's. Removing a file that
  // is not there is no error.
  fs::remove(file);
  platform::MachineConfig machine;
  machine.drives['A'] = m.SystemDir();
  machine.drives['B'] = dir;
  machine.program_dir = m.ProgramDir();
  machine.fixed_clock = kFixedClock;
  status = outside::RunUnattended(m.state(), machine, list, message);
  Lines lines = test::CrLfLines(ReadBytes(file));
  fs::remove(file);
  return lines;
}

std::map<Range, Lines> TrialBalances(const fs::path& dir, const std::vector<Range>& ranges) {
  static const std::string kHeading = std::string(32, ' ') + "TRIAL BALANCE";
  std::map<Range, Lines> out;
  // All 78 ranges take seven runs of eleven and one run of a single report.
  for (size_t first = 0; first < ranges.size(); first += outside::kMaxAutoReports) {
    const size_t n = std::min(ranges.size() - first, static_cast<size_t>(outside::kMaxAutoReports));
    std::vector<report::QueueEntry> list;
    for (size_t k = 0; k < n; ++k) list.push_back(TrialBalanceEntry(ranges[first + k]));
    std::string message;
    int status = 0;
    const Lines lines = RunUnattendedReports(dir, list, message, status);
    EXPECT_EQ(status, 0) << message;
    // A report begins at a heading whose range line differs from the one
    // before (its later pages repeat the heading with the same range).
    long report = -1;
    // Emptied for each run, so that the first heading of a run opens a report even if its range
    // line equals the last one seen. Within a run, neighbouring ranges must differ or their
    // reports would be counted as one.
    std::string range_line;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == kHeading && i + 1 < lines.size() && lines[i + 1] != range_line) {
        range_line = lines[i + 1];
        ++report;
      }
      // Lines before the first heading belong to no report, and those of a report beyond the
      // queued number are dropped so that the index stays inside `ranges`; the count below then
      // fails. In the second run, report 2 belongs to ranges[13].
      if (report >= 0 && static_cast<size_t>(report) < n) out[ranges[first + static_cast<size_t>(report)]].push_back(lines[i]);
    }
    EXPECT_EQ(report + 1, static_cast<long>(n)) << "one trial balance per entry: " << message;
  }
  return out;
}

// Holds for any range, without knowing the accounts: a net-worth section is present, no line has
// an asterisk, no unexplained change appears, and the grand total is 0 in its beginning, activity
// and ending columns.
void ExpectTrialBalanceInBalance(const Range& range, const Lines& lines) {
  const std::string where = "trial balance " + RangeName(range);
  ASSERT_FALSE(test::LineStarting(lines, "TOTAL NET WORTH(-)").empty()) << where << ": no net-worth section";
  std::string grand;
  for (const std::string& l : lines) {
    EXPECT_EQ(l.find('*'), std::string::npos) << where << ": " << l;
    // A line of figures is known by the decimal point of its last column, at position 75 with two
    // digits after it. Headings and names without figures are passed over.
    if (l.size() < 78 || l[75] != '.') continue;  // not a line of figures
    // The 22 blanks after the word keep "TOTAL NET WORTH(-)" and the like from being taken for the
    // grand total.
    if (l.compare(0, 27, "TOTAL" + std::string(22, ' ')) == 0) grand = l;
    // The net-income line of a range from the first month takes the prior
    // years' net income into its change column by its own formula.
    if (range.first == 1 && l.rfind("NET INCOME-CURRENT YEAR(-)", 0) == 0) continue;
    EXPECT_EQ(Cents(Field(l, 54)), 0) << where << ": a change no transaction explains: " << l;
  }
  ASSERT_FALSE(grand.empty()) << where << ": no grand total";
  const Columns g = TrialColumns(grand);
  EXPECT_EQ(g.beginning, 0) << where << ": " << grand;
  EXPECT_EQ(g.activity, 0) << where << ": " << grand;
  EXPECT_EQ(g.ending, 0) << where << ": " << grand;
}

// Runs the net-worth file test on a copy and returns true if the run ended with 0, the message
// says the records are correct and the account file is byte for byte as before. `shown` receives
// the message and any reason for failure, ready to be printed by the caller.
bool FileTestCorrect(const fs::path& dir, std::string& shown) {
  // The frames are recorded because the result is gone from the screen by the time the script has
  // left the programs.
  test::HeadlessSession m(test::HeadlessSession::Options{.fill_block = test::FillLauncherBlock, .record_frames = true});
  m.InstallAllPrograms();
  CopyDiskette(dir, m.DataDir());
  m.clock().Fix(kFixedClock);
  const std::string before = ReadBytes(m.DataDir() / "ACT0.DAT");
  m.keys().Type(std::string(kStartUp) + kFileTest + kLeave);
  const int status = RunInProcess(m.session(), outside::AllPrograms(), entry::kMainMenu);
  shown = "";
  // The last frame with the message counts; `shown` stays empty if none had it, and the result is
  // then false.
  for (const platform::TextScreen& f : m.frames())
    if (f.RowText(22).find(" were tested and ") != std::string::npos) shown = Trim(f.RowText(22));
  // The menu both tests and corrects, so unchanged bytes confirm that there was nothing to
  // correct.
  const bool unchanged = ReadBytes(m.DataDir() / "ACT0.DAT") == before;
  if (status != 0) shown += " (the run ended with " + std::to_string(status) + ")";
  if (!unchanged) shown += " (ACT0.DAT was changed)";
  return status == 0 && unchanged && shown.find("Net Worth, Net Income & Budget") == 0 &&
         shown.find(" were tested and are correct.") != std::string::npos;
}

// The checks that fit any set of books: from `e` they read the accounts, the two totals records
// and the equity account with its name, so the register, batch, payee and distribution tables may
// stay empty.
void ExpectFiguresAgree(const fs::path& dir, const Expected& e) {
  test::TempDir work("tallywick-agree");
  const fs::path disk = work.path() / "disk";
  // The copy sits one level down because the export puts its journal in the parent directory. The
  // reports write to the copy as well, so the caller's diskette stays as it was.
  CopyDiskette(dir, disk);
  {
    // Each check has a block of its own, so that its trace ends with it and a failure carries the
    // name of one program.
    SCOPED_TRACE("the records");
    ExpectStoredFigures(disk, e);
  }
  {
    SCOPED_TRACE("trialrpt");
    ExpectTrialBalances(disk, e);
  }
  {
    SCOPED_TRACE("stmtrpt");
    ExpectBalanceSheets(disk, e);
  }
  {
    SCOPED_TRACE("fileutil");
    ExpectFileTest(disk);
  }
  {
    SCOPED_TRACE("export");
    ExpectExport(disk, e);
  }
}

// The fuller set for the household month alone: ExpectIncomeStatements has that month's budget
// written into it, and ExpectAccountActivity knows which accounts moved in March and April. Other
// books belong with ExpectFiguresAgree.
void ExpectHouseholdAgrees(const fs::path& dir, const Expected& e) {
  test::TempDir work("tallywick-agree");
  const fs::path disk = work.path() / "disk";
  CopyDiskette(dir, disk);
  {
    SCOPED_TRACE("the records");
    ExpectStoredFigures(disk, e);
  }
  {
    SCOPED_TRACE("trialrpt");
    ExpectTrialBalances(disk, e);
  }
  {
    SCOPED_TRACE("stmtrpt");
    ExpectBalanceSheets(disk, e);
  }
  {
    SCOPED_TRACE("stmtrpt income");
    ExpectIncomeStatements(disk, e);
  }
  {
    SCOPED_TRACE("txnrpt");
    ExpectRegister(disk, e);
  }
  {
    SCOPED_TRACE("trialrpt account activity");
    ExpectAccountActivity(disk, e);
  }
  {
    SCOPED_TRACE("txnrpt by payee");
    ExpectPayeeTotals(disk, e);
  }
  {
    SCOPED_TRACE("txnrpt distributions");
    ExpectDistributions(disk, e);
  }
  {
    SCOPED_TRACE("fileutil");
    ExpectFileTest(disk);
  }
  {
    SCOPED_TRACE("export");
    ExpectExport(disk, e);
  }
  {
    // Needs `disk` to have a parent it may write to, since the prepared year is placed beside it;
    // `disk` itself keeps the old year.
    SCOPED_TRACE("newyear");
    ExpectNewYear(disk, e);
  }
}

}  // namespace tw::agreement
