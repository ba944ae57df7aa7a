// Tallywick framework: the automatic-entry actions of a payee or payor.
// The lists show them (the action's shown name, charge or deposit, and a
// preview of the amount it would give, worked out from its account's
// figures of the report month); transaction entry runs them when the payee
// is chosen and gets the distribution and memo lines they propose.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/books/books.h"
#include "framework/files/detail.h"
#include "framework/files/records.h"
#include "framework/state/state.h"

namespace tw::books {

inline constexpr int kNamedActions = 120;  // codes 0..119 have a stored name

// An action's name as stored: a prefix saying how its amount is previewed
// (one letter M..V, a four-letter formula, or Z for none), then the name.
// Codes 120..127 carry a text instead.
std::string_view StoredActionName(int magnitude);

struct ActionName {
  std::string_view shown;    // the name without its prefix
  std::string_view preview;  // "" none, one letter M..V, or operator + three operands
};
// A prefix from "M" on is one letter, an earlier one four; codes without a
// stored name have neither.
ActionName NameOf(int magnitude);

// Periods per year of a frequency code 0..7 (0 irregular, 365 daily, ...).
int PeriodsPerYear(int frequency);

// The figures of an action's account for the report month, signs as shown
// (liabilities and income negated): month-end balances of the month and the
// month before, cumulative budgets of both.
struct AccountMonth {
  files::DetailArea detail;
  double balance = 0, previous_balance = 0;
  double budget = 0, previous_budget = 0;
};
AccountMonth AccountMonthOf(const files::AccountRecord& account, int month);

// The preview of an action: "" when it has none or when it needs account
// figures and `account` is null (the register account of a multiple
// distribution, unknown until the transaction is entered). Money in the
// 11-character money field, figures in the figure format, a text action
// its text.
std::string Preview(const files::AutoEntry& action, int frequency, const AccountMonth* account);

// A four-letter formula: operator A (product of the three operands), B
// (first x second / third), C ((first - second) x third), D (first - second
// - third) or E (second - third, at most the first, at least 0) over
// operands A..N; the result in dollars becomes cents, in the money field.
std::string FormulaPreview(std::string_view formula, const files::AutoEntry& action, int frequency,
                           const AccountMonth* account);

// The shown text of a zero divisor in a formula.
inline constexpr std::string_view kNoQuotient = "**********.**";

// The value of a four-letter formula in cents (the result in dollars times
// 100, rounded); empty for a malformed formula, a formula that needs account
// figures without `account`, or operator B over a zero third operand.
std::optional<double> FormulaValue(std::string_view formula, const files::AutoEntry& action, int frequency,
                                   const AccountMonth* account);

// --- What the actions propose to transaction entry -------------------------------------

// How a proposed distribution line gets its amount.
enum class LineRule {
  kFigure,     // worked out from its account's figures or the stored constant
  kEnter,      // to be entered by the user
  kRemaining,  // the transaction's amount less the lines before it, times `factor`
};

struct ProposedLine {
  int position = 0;        // the action's place, 0..9
  int code = 0;            // the signed action code
  int account = 0;         // account index; the register account for a multiple distribution's first
  bool deposit = false;    // the code's sign: negative codes are deposits, positive ones charges
  LineRule rule = LineRule::kEnter;
  double factor = 1;       // kRemaining: the share of the remaining amount
  std::optional<double> amount;  // cents, on the line's own side; empty = to be entered
  bool operator==(const ProposedLine&) const = default;

  // The amount on the transaction's side (as a split's lines hold it): the
  // amount when the line is on the transaction's side, else its negation;
  // 0 while it is to be entered.
  double SideAmount(bool transaction_deposit) const {
    const double a = amount.value_or(0);
    return deposit == transaction_deposit ? a : -a;
  }
};

struct ProposedMemo {
  int position = 0;     // the action's place, 0..9
  int after_lines = 0;  // proposed lines before it: it belongs to line after_lines - 1 (0: the transaction)
  std::string text;     // the text proposed, at most 26 characters
  bool enter = false;   // the user types (the rest of) it
  bool operator==(const ProposedMemo&) const = default;
};

struct Proposal {
  std::vector<ProposedLine> lines;
  std::vector<ProposedMemo> memos;
  // A Net Distribution action: the transaction's amount is the net of its
  // lines (see NetOf).
  bool net_distribution = false;
  bool operator==(const Proposal&) const = default;
};

// What the entry form knows when the payee is chosen.
struct EntryFacts {
  int register_account = 0;      // CurrentAccount
  int month = 1;                 // the transaction's month in the data year, 1..12
  bool deposit = false;          // the transaction's side (reference below 0)
  std::optional<double> amount;  // the transaction's amount in cents, once typed
};

// Runs the payee's ten actions in order up to the first End Entries:
// * Skip Entry, Net Distribution, the codes without a name (and the
//   numbered placeholders) propose no line; Net Distribution sets the flag;
// * Enter Amount proposes a line to be entered on its account;
// * Amt from Next Account takes the amount of the next proposed line (to be
//   entered when that has none);
// * Balance x (Rate/Cycle): the month-end balance x rate 1 / 100 / the
//   payee's periods per year (to be entered for an irregular payee);
//   (Rate x Qty) - Balance: rate 1 x rate 2 in dollars less the balance;
//   Payment w/Budget Limit: detail amount 3, at most the month's budget
//   where the month has a budget above 0;
// * the figures of the single-letter actions (balance, monthly budget,
//   payment, cost basis, proceeds; rate and quantity read as dollars) and
//   the formulas (to be entered where a formula divides by zero) from the
//   action account's figures of `facts.month`, shown signs; Constant
//   Amount its stored amount;
// * Remaining Amount, Remaining Amount x Factor and Sales Tax (the tax
//   contained in the remaining amount: remaining x rate / (100 + rate)) are
//   remaining-amount lines, worked out when the amount is known (FillRemaining);
// * Enter Memo, Memo=Month ("January 1987": the full month name and its
//   year), Memo=For (the payee's for/from text) and their combinations
//   (month, a blank, the for/from text) and the text codes 120-127 (their
//   text) propose memo lines; the "& Enter" forms and Enter Memo leave the
//   memo to be typed (on after the proposed text).
// The first action of a payee with the multiple-distribution flag names the
// register account. Every amount is rounded to the cent.
Proposal ProposeEntries(const Books& books, const SharedState& state, const files::PayeeRecord& payee,
                        const EntryFacts& facts);

// Works out the remaining-amount lines for a transaction of `amount` cents
// on the side `deposit`: each takes the amount less the side amounts of the
// lines before it (still to be entered: 0), times its factor, rounded.
void FillRemaining(Proposal& p, bool deposit, double amount);

// The net of the lines other than the register account's, deposit
// positive (deposit lines add, charge lines subtract); empty while a line
// is to be entered.
std::optional<double> NetOf(const Proposal& p, int register_account);

// The memo text of Memo=Month for month m of the data year: "January 1987".
std::string MonthMemo(const SharedState& state, int m);

}  // namespace tw::books
