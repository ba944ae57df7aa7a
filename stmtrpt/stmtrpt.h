// stmtrpt: income statements and balance sheets.
// The module's entry function, and the statement engine that the menus,
// the tests and the benchmark drive: the account walk list read from the
// chart-of-accounts outline, the monthly totals gathered once per run, the
// heading table and the report runs.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "framework/files/accounts.h"
#include "framework/files/outline.h"
#include "framework/report/output.h"
#include "framework/report/qualifier.h"
#include "framework/state/session.h"

namespace tw::stmtrpt {

// The module: entry check, report-module entry, menus, leaving.
void StmtRpt(Session& s);

// Report numbers: the entry numbers of the report menu.
namespace rpt {
inline constexpr int kIncomeGroup = 1;
inline constexpr int kBalanceGroup = 2;
inline constexpr int kQualifier = 3;
inline constexpr int kMonthAndYtd = 4;         // income statement, month and year to date
inline constexpr int kChangeMonthAndYtd = 5;   // change in net worth, month and year to date
inline constexpr int kTwelveMonthChange = 7;   // 12 month change in net worth
inline constexpr int kTwelveMonth = 8;         // twelve month income statement / balance sheet
inline constexpr int kTwelveMonthBudget = 9;
inline constexpr int kSummaryIncome = 10;
inline constexpr int kSummaryBalance = 11;
inline constexpr int kSelectMonth = 12;
inline constexpr int kAnalysis = 13;           // balance sheet analysis
inline constexpr int kStartingBalances = 14;
inline constexpr int kIncomeAnalysis = 15;     // year to date income analysis
inline constexpr int kCostBasis = 16;
inline constexpr int kOutputMenu = 17;
inline constexpr int kToScreen = 18;           // 18..21: the devices 1..4
inline constexpr int kLastEntry = 21;
}  // namespace rpt

enum class Group { kIncome, kBalance };

// One line of the account walk list. Kinds: 0 passed over, 1 class header,
// 2 group header, 3 caption, 4 posting account.
namespace kind {
inline constexpr int kNone = 0, kClass = 1, kGroup = 2, kCaption = 3, kAccount = 4;
}
struct WalkEntry {
  int number = 0;
  int kind = 0;
  int reference = 0;  // group record (kinds 1-3) or account index (kind 4)
  std::string name;   // kinds 1-3: the group file's name, trailing blanks removed
};

// The totals gathered over the accounts that pass the qualifier, months
// 0..12. The income and expense sums add whole-dollar values.
struct MonthlyTotals {
  std::array<double, 13> asset{}, liability{}, working{};
  std::array<double, 13> income_actual{}, income_budget{}, expense_actual{}, expense_budget{};
};

// A posting account as a statement reads it: liabilities and income
// negated, so every class is positive in its natural direction.
struct Account {
  int index = 0;
  int number = 0;
  std::string name;                 // as stored, 26 characters
  std::array<double, 13> balance{}; // B[0..12]
  std::array<double, 13> budget{};  // A[1..12] (income statement accounts)
  double basis = 0;                 // detail amount 1 of an account with a kind
};

// Class of an account number or class header: 0 assets, 1 liabilities,
// 2 income, 3 expenses.
using files::ClassOf;
inline bool IsWorkingAsset(int number) { return number < 600; }

// The report output of the statements: the Professional footer text, the
// page line centred, titles centred with the qualifier.
inline constexpr report::ReportOptions kReportOptions{true, report::PageLinePlace::kCentred, true};

// Heading table size (entries 0..60).
inline constexpr int kHeadingCount = 61;

class Statements {
 public:
  // With its own report output (tests, benchmarks), or over the module's.
  explicit Statements(Session& s);
  Statements(Session& s, report::Report& output);
  Statements(const Statements&) = delete;
  Statements& operator=(const Statements&) = delete;

  Session& session() { return s_; }
  report::Report& output() { return report_; }

  // --- Set-up ---------------------------------------------------------------------
  // The walk list from IGR0.IDX and the names of GRP0.DAT (once per run).
  void LoadChart();
  const std::vector<WalkEntry>& Walk() const { return walk_; }
  // 1-based walk positions: the class header 20000 (Count() + 1 when none)
  // and the second class header (the first after the assets).
  int IncomeStart() const { return income_start_; }
  int AssetsEnd() const { return assets_end_; }
  int Count() const { return static_cast<int>(walk_.size()); }

  // The monthly totals: gathered when first needed and again after the
  // qualifier changed. Inside a report run `poll` reads the keyboard between
  // accounts, so a long gathering can be halted or abandoned like the
  // report; totals left half gathered are gathered again next time.
  void Gather(bool poll = false);
  void EnsureGathered(bool poll = false);
  const MonthlyTotals& Totals() const { return totals_; }

  // --- Month and headings ------------------------------------------------------------
  int Month() const { return month_; }
  void SetMonth(int m);
  // The full month name of month m of the data year, trailing blanks removed.
  std::string MonthName(int m) const;
  // Rebuilds the heading table for the report month.
  void BuildHeadings();
  std::vector<std::string>& Headings() { return report_.Headings; }

  // --- Accounts -------------------------------------------------------------------------
  // The account of `index` when it passes the qualifier.
  std::optional<Account> ReadAccount(int index);
  // A totals record (-1, 0) or the equity account (1), never qualified.
  Account ReadRecord(int index);
  // The name of the equity account (record 3), trailing blanks removed.
  std::string EquityName();

  // --- Running -------------------------------------------------------------------------------
  Group group = Group::kBalance;
  // Runs report `number` of the current group on the current device. The
  // 132-column reports refuse the screen (" PRINTER ONLY ").
  report::ReportOutcome Run(int number);
  static bool IsWide(int number) { return number >= rpt::kTwelveMonthChange && number <= rpt::kTwelveMonthBudget; }
  std::string Layout(int number) const;
  // "/" + qualifier when one is chosen.
  std::string QualifierSuffix() const;

 private:
  void Body(int number);
  void Init();

  Session& s_;
  std::optional<report::Report> own_report_;
  report::Report& report_;
  files::AccountFile accounts_;
  std::vector<WalkEntry> walk_;
  int income_start_ = 1;
  int assets_end_ = 1;
  bool chart_loaded_ = false;
  MonthlyTotals totals_;
  report::QualifierWatch watch_;
  int month_ = 1;
  std::string month_table_;  // twelve full names, nine characters each
};

// The report bodies (income.cpp, balance.cpp).
void IncomeStatement(Statements& st);       // 4
void SummaryIncome(Statements& st);         // 10
void IncomeAnalysis(Statements& st);        // 15
void TwelveMonthIncome(Statements& st, bool budget);  // 8, 9
void BalanceAnalysis(Statements& st, bool starting);  // 13, 14
void SummaryBalance(Statements& st);        // 11
void CostBasis(Statements& st);             // 16
void TwelveMonthBalance(Statements& st);    // 8
void ChangeInNetWorth(Statements& st);      // 5
void TwelveMonthChange(Statements& st);     // 7

}  // namespace tw::stmtrpt
