// Test fixture: a small book written straight into ACT0.DAT, GRP0.DAT and
// IGR0.IDX of a headless machine's data diskette, and a way to run one
// statement report to a disk file and read it back.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tests/support/report_lines.h"
#include "stmtrpt/stmtrpt.h"
#include "tests/support/headless_session.h"

namespace tw::stmtrpt::test {

// Amounts are given as shown (liabilities owed and income positive), in
// cents; balance[j] is the month-end balance (year to date for income
// statement accounts), budget[j] the cumulative budget.
struct BookAccount {
  int number = 0;
  std::string name;
  std::array<double, 13> balance{};
  std::array<double, 13> budget{};
  int kind = 0;
  double basis = 0;
};

class Book {
 public:
  // Outline lines in chart order.
  Book& Class(int number, const std::string& name);
  Book& Group(int number, const std::string& name);
  Book& Caption(int number, const std::string& name);
  Book& Account(const BookAccount& account);
  // Gives the account numbered `number` other balances.
  Book& Replace(int number, const std::array<double, 13>& balance);
  // Every month j = 1..12 at `value` (a balance that does not move).
  static std::array<double, 13> Flat(double value);
  // Year to date of `per_month` in each month 1..12.
  static std::array<double, 13> Cumulative(double per_month);

  double prior_net_income = 0;
  std::string equity_name = "OWNER'S EQUITY";
  std::array<double, 13> equity{};

  // Writes the three files to the session's data diskette.
  void Write(tw::test::HeadlessSession& h) const;

 private:
  struct Line {
    int number, level, reference;
  };
  std::vector<Line> lines_;
  std::vector<std::pair<int, std::string>> groups_;  // record number order
  std::vector<BookAccount> accounts_;                // account index 2, 3, ...
};

// A headless machine with a data year Jan..Dec 1988, keys set as the master
// menu sets them, test mode on and disk output to B:OUT.PRN.
class Machine {
 public:
  Machine();
  tw::test::HeadlessSession h;
  Session& s() { return h.session(); }
  SharedState& b() { return h.state(); }
  // The report file's lines (empty when it does not exist), and removes it.
  std::vector<std::string> TakeReport();
  // Runs report `number` of `group` for `month` to the disk file.
  std::vector<std::string> Run(int number, Group group, int month);
};

// Reading report lines: tests/support/report_lines.h.
using tw::test::Contains;
using tw::test::ExpectGolden;
using tw::test::FindLine;
using tw::test::PageBody;

}  // namespace tw::stmtrpt::test
