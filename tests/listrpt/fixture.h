// listrpt tests: a headless machine with a small hand-made book, and whole
// sessions of the module through RunInProcess.
//
// The book (data year Jan..Dec 1986, report month March):
//   ASSETS     CASH (100): Checking (101) CHECKING/JS (2);
//              account 3 is a free slot ("~", not in the index or chart);
//              INVESTMENTS (200): Brokerage (201) ACME STOCK/JS (4, Common
//              Stocks: cost basis 1,000.00, payment 25.00, price 8.5,
//              100 shares), BOND FUND/PB (5)
//   LIABILITIES CURRENT LIABILITIES (10100): Credit Cards (10101) VISA CARD/PB (6)
//   INCOME     EARNED INCOME (20100): Salaries (20101, tax 1) SALARY/JS (7, tax 1)
//   EXPENSES   HOUSING (30100): Utilities (30103) POWER (8)
//   equity     OWNERS EQUITY (1)
// Payees: 1 CITY POWER (payee, due Apr 15 86 every 2 months, set 2,
//   "Payment Amount" deposit on ACME STOCK/JS), 2 ACME PAYROLL (payor, due
//   Apr 15 86 1st/15th, set 1, "Constant Amount" 1,250.50 deposit on
//   SALARY/JS), 3 CORNER MARKET (both: "Rate x Qty" on ACME STOCK/JS, "Enter
//   Memo"), 4 BIG BANK (both, multiple distribution: "Account Balance" on the
//   register account, "Cost Basis x Factor" 0.5 on ACME STOCK/JS).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/state/session.h"
#include "tests/support/headless_session.h"
#include "tests/support/records.h"

namespace tw::test {

extern const std::string_view kListBook;

class ListMachine : public HeadlessSession {
 public:
  // The list book (account 3 made a free slot), or another book.
  explicit ListMachine(std::string_view toml = kListBook);

  // Runs the module from the master menu's entry `function_code` with
  // `keys`; the run ends where the master menu would start (kMenuReached)
  // or when the keys run out.
  int Run(Int function_code, std::string_view keys);
  // The lines of a disk report file on B:.
  std::vector<std::string> DiskLines(const std::string& name) const;
  // Sends reports to B:<stem>.PRN.
  void ReportToDisk(const std::string& stem);

  ModuleRegistry registry;
};

// A line from `pieces` {column, text}, trailing blanks removed: the
// expected lines are written out by column as the layouts give them.
std::string At(std::initializer_list<std::pair<int, std::string_view>> pieces);

// The body lines of a report file: on each 66-line page the lines after
// the heading block (`heading_lines`; page 1 also has the printer set-up
// line) up to line 55, the blank fill at the end of a page dropped.
std::vector<std::string> BodyLines(const std::vector<std::string>& lines, int heading_lines);

}  // namespace tw::test
