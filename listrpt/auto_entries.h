// Tallywick listrpt: the automatic-entry actions of a payee or payor as the
// lists show them: the action's shown name, charge or deposit, and a preview
// of the amount it would give, worked out from its account's figures of the
// report month.
#pragma once

#include <string>
#include <string_view>

#include "framework/files/detail.h"
#include "framework/files/records.h"

namespace tw::listrpt {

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

}  // namespace tw::listrpt
