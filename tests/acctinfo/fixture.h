// acctinfo tests: a small household's books with a stock, a credit card and
// income and expense accounts, and the machine that runs the writers and
// the module over them.
#pragma once

#include <initializer_list>
#include <map>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "framework/files/records.h"
#include "tests/support/headless_session.h"

namespace tw::test {

// Account indexes: the equity account is 1, the others follow in the order
// of the description.
namespace info {
inline constexpr int kEquity = 1, kChecking = 2, kAcme = 3, kVisa = 4, kSalary = 5, kFood = 6, kUtilities = 7,
                     kStateTax = 8;
}  // namespace info

// January to December 1988, March active, today Mar 15 88. Net income
// record 9999 (read as stored), net worth record 19999 and equity 19998.
//   CHECKING (102, Bank Accounts) 1,000.00;
//   ACME STOCK (120, Common Stocks) 1,250.00, its detail area empty;
//   VISA CARD (10101, Credit Cards) owes 200.00;
//   SALARY (20101), FOOD (30103), UTILITIES (30103), STATE TAX (30105);
//   no budgets, no tax codes.
// Outline lines: 1 ASSETS, 2 CASH, 3 Bank, 4 CHECKING, 5 Stocks, 6 ACME,
// 7 LIABILITIES, 8 CURRENT LIABILITIES, 9 Credit Cards, 10 VISA CARD,
// 11 INCOME, 12 EARNED INCOME, 13 Salaries, 14 SALARY, 15 EXPENSES,
// 16 HOUSING, 17 Household, 18 FOOD, 19 UTILITIES, 20 Taxes, 21 STATE TAX.
extern const std::string kInfoBook;

using Files = std::map<std::string, std::string>;

class InfoMachine : public HeadlessSession {
 public:
  explicit InfoMachine(std::string_view book = kInfoBook, bool record_frames = false);
  Session& s() { return session(); }
  Files Snapshot() const;
  std::string AccountBytes(int index) const;
  files::AccountRecord Account(int index) const;
  std::string OutlineBytes() const;
  // fileutil's "Net Worth, Net Income & Budget" over the diskette: true
  // when it found both totals records correct (nothing written then).
  bool TotalsCorrect();
  // A report of assetrpt (function code 34), stmtrpt (60 the income
  // statements) or listrpt (35 the tax menu, 54 the account lists) chosen by its menu letter, to B:<stem>.PRN; the
  // file's lines.
  std::vector<std::string> Report(Int function_code, std::string_view letter, const std::string& stem);
  // Runs module `entry` with `keys` until it reaches the master menu
  // (kMenuReached) or the keys run out.
  int RunModule(int entry, std::string_view keys);
  // Runs Account Information as the master menu starts it.
  int RunInfo(std::string_view keys);
  // The first presented screen with `text` on a row (nullptr none).
  const platform::TextScreen* FrameWith(std::string_view text) const;

  ModuleRegistry registry;
};

// The differing byte positions of two files of the same length (a list of
// offsets, all of them when the lengths differ).
std::vector<long> Differences(const std::string& before, const std::string& after);

// A line from `pieces` {column, text}, trailing blanks removed: expected
// lines written out by column as the layouts give them.
std::string At(std::initializer_list<std::pair<int, std::string_view>> pieces);
// The lines from the first whose text (trailing blanks removed) is `first`,
// `count` of them, each without trailing blanks; empty when none is.
std::vector<std::string> From(const std::vector<std::string>& lines, const std::string& first, size_t count);
// The same from the first line that begins with `prefix`.
std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& prefix, size_t count);

}  // namespace tw::test
