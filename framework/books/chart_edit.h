// Tallywick framework: the writers of the chart of accounts.
// Adding, changing, moving and deleting accounts, groups and categories,
// the starting balances, and a whole starting chart put in place of the old
// one. Each writer loads what it needs, checks everything, and only then
// writes, as one all-or-nothing change over exactly the files it touches;
// a check that fails throws ChartRefused (its text is the screens'
// message) with nothing written.
//
// What the rest of the system relies on, and every writer keeps:
//   * an account takes the number of its category; its account line
//     (level 4) follows the category line, after the accounts already there;
//   * heading lines (classes, groups, categories) stand in the order of
//     their numbers, each group inside its class, each category inside the
//     group of its number rounded down to 100;
//   * IAC0.IDX lists every account in use, the equity account included, in
//     the order of the 26-character names as stored; a free slot's name
//     starts with "~";
//   * the net-worth totals record, read with its own sign and added to the
//     equity account, is the sum of the other balance-sheet accounts; the
//     net-income totals record is minus the sum of the income-statement
//     accounts and of their budgets (fileutil's test finds both correct).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/files/outline.h"
#include "framework/files/records.h"
#include "framework/state/session.h"

namespace tw::books {

struct ChartRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The chart as the writers and the screens see it.
struct Chart {
  // Every record of ACT0.DAT by account index + 1 (element 0 the net-income
  // record, 1 the net-worth record, 2 the equity account): stored signs.
  std::vector<files::AccountRecord> accounts;
  std::vector<files::GroupRecord> groups;  // by GRP0.DAT record number, element 0 unused
  files::Outline outline;
  std::vector<Int> index{0};  // IAC0.IDX
  int allocated = 0;          // account slots ACT0.DAT holds

  int Allocated() const { return allocated; }
  const files::AccountRecord& Account(int index) const;
  int Number(int index) const { return files::AccountNumberOf(Account(index).number); }
  bool Listed(int index) const;
  // Outline line of the heading numbered `number` (a class, group or
  // category), of the account line of `index`; 0 when there is none.
  int HeadingLine(int number) const;
  int AccountLine(int index) const;
  // The name of the heading on line k (26 characters as stored).
  std::string HeadingName(int line) const;
};

Chart LoadChart(Session& s);

// The rules of a number, as the screens ask them.
// "" when `number` can be a new group or category; else why not.
std::string HeadingNumberProblem(const Chart& c, int number);
// "" when `name` can be the name of account `index` (0 for a new one).
std::string AccountNameProblem(const Chart& c, std::string_view name, int index);

struct NewAccount {
  std::string name;
  int category = 0;   // number of its category line
  int kind = 0;       // balance-sheet accounts: 0..42
  int tax = 0;        // 0..127
  double start = 0;   // balance-sheet accounts: starting balance in cents as shown (owed positive)
};
// Takes the first free slot ("~" name or a blank record). Returns its index.
int AddAccount(Session& s, const NewAccount& a);

struct AccountChange {
  std::string name;
  int kind = 0;  // balance-sheet accounts only
  int tax = 0;   // not for the equity account (it has no line)
};
void ChangeAccount(Session& s, int index, const AccountChange& change);
// To another category (its number becomes the category's); not across
// the balance sheet and the income statement.
void MoveAccount(Session& s, int index, int category);
// Refused while a transaction, distribution, batch or automatic entry uses
// the account, or while a balance is not zero; the budget goes out of the
// net-income record with it. The slot becomes a free "~" slot.
void DeleteAccount(Session& s, int index);
// Area B amount 0 of a balance-sheet account (cents as shown) and the
// month-end balances 1..12 moved by the same difference, the net-worth
// totals record moved with them.
void SetStartingBalance(Session& s, int index, double shown);

// A group (a multiple of 100) or a category (any other number, in an
// existing group); classes are fixed.
void AddHeading(Session& s, int number, std::string_view name, int tax);
// Name of any heading; tax code of a category.
void ChangeHeading(Session& s, int number, std::string_view name, int tax);
// A category to a new number (its group is the number rounded down to 100),
// its accounts with it.
void MoveCategory(Session& s, int number, int new_number);
// A group or category with nothing below it.
void DeleteHeading(Session& s, int number);

// A whole chart: ACT0.DAT's records from record 1 (the two totals records,
// the equity account, the accounts), GRP0.DAT's records, the outline and
// the alphabetical index, as the disk tool builds them.
struct StartingChart {
  std::vector<files::AccountRecord> accounts;
  std::vector<files::GroupRecord> groups;  // record 1 first
  files::Outline outline;
  std::vector<Int> index{0};
};
// The chart a starting chart makes, for showing it before it is chosen.
Chart ChartOf(const StartingChart& chart);
StartingChart ChartFromFiles(std::string_view act0, std::string_view grp0, std::string_view igr0, std::string_view iac0);

// Transaction records in use (this year's and last year's kept ones).
bool HoldsTransactions(Session& s);
// Puts `chart` in place of the accounts, headings, outline and index. With
// transactions on the diskette it is refused unless `start_year_over`,
// which empties the transaction, distribution, memo and batch files (their
// counters back to 1) in the same change.
void InstallChart(Session& s, const StartingChart& chart, bool start_year_over);

// The set-up stage of USR0.DAT moved on from `stage` to `stage` + 1 (and in
// the shared block); nothing when the diskette is at another stage.
void FinishSetupStage(Session& s, int stage);

}  // namespace tw::books
