// Tallywick framework: the writers of the account information: budgets,
// detail areas, security prices and tax codes.
//
// Each writer checks everything first and writes nothing when a check
// fails (`EditRefused`, with the screen's own words); then it writes one
// all-or-nothing change that touches only the bytes it names:
//   * a budget: area A months 1..12 of an income or expense account and, by
//     the same difference, the budget area of the net-income totals record
//     (with overflow multipliers where its figures pass the 4-byte range),
//     so the file test's computed budget still matches;
//   * a detail area: area A (offsets 28..75) of an asset or liability
//     account;
//   * prices: detail rate 1 and detail word 2 (the valuation date) of
//     securities;
//   * a tax code: bits 1-7 of byte 3 of one IGR0.IDX line (bit 0 kept).
//
// Figures come in as the screens show them: income budgets and the detail
// amounts of a liability positive in their usual state. The writers store
// them debit-positive, as every reader expects (a liability's or an income
// account's figures negated).
#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/books/books.h"
#include "framework/files/records.h"
#include "framework/state/session.h"

namespace tw::books {

struct EditRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// --- Budgets ------------------------------------------------------------------------

// Months 1..12 (element 0 unused), whole cents.
using MonthFigures = std::array<double, 13>;

// Month-by-month figures from cumulative ones and back.
MonthFigures Cumulate(const MonthFigures& monthly);
MonthFigures Monthly(const MonthFigures& cumulative);
// An annual amount spread evenly: each month the twelfth cut to whole cents
// (toward zero), the cents left over in month 12.
MonthFigures SpreadAnnual(double annual);
MonthFigures SameEachMonth(double monthly);

// The budget of an income or expense account as shown (cumulative, income
// positive), and its actuals read the same way (the month-end year-to-date
// figures of area B), which "copy the actuals" takes as the budget.
MonthFigures ShownBudget(const Books& books, int index);
MonthFigures ShownActuals(const Books& books, int index);

// Why the budget cannot be written; empty when it can.
std::string BudgetProblem(Session& s, int index, const MonthFigures& shown_cumulative);
// Writes the cumulative budget (as shown) of account `index` and moves the
// net-income totals record's budget with it.
void WriteBudget(Session& s, int index, const MonthFigures& shown_cumulative);

// --- Detail areas -------------------------------------------------------------------------

// A date in the nine-character form "Jan 31 86" (blank: no date, 0);
// nullopt for text that is no date of the calendar.
std::optional<Int> DetailDate(std::string_view text);

// The detail area of a balance-sheet account as the form shows it: the
// text with zero bytes as blanks, a liability's amounts negated.
files::AccountDetail ShownDetail(const Books& books, int index);
// Why the detail area cannot be written; empty when it can.
std::string DetailProblem(Session& s, int index, const files::AccountDetail& shown);
// Writes the detail area (as shown). A text left as shown keeps its stored
// bytes (zero bytes stay zero bytes).
void WriteDetail(Session& s, int index, const files::AccountDetail& shown);

// --- Marketable securities -------------------------------------------------------------------

// The kinds the securities list and the analysis take: 7-11 and 24.
bool IsSecurityKind(int kind);

// The securities in chart order with their quantity and price as the
// analysis shows them (a liability's negated) and their valuation date.
struct Holding {
  int index = 0;
  std::string name;  // 26 characters
  double quantity = 0, price = 0;
  Int date = 0;
};
std::vector<Holding> Holdings(const Books& books);

struct PriceUpdate {
  int index = 0;     // account index
  double price = 0;  // as the analysis shows it (a liability's negated)
  Int date = 0;      // the valuation date, packed
  bool operator==(const PriceUpdate&) const = default;
};
// One change for every line typed.
void WritePrices(Session& s, const std::vector<PriceUpdate>& updates);

// --- Tax codes ------------------------------------------------------------------------------

// Sets the tax code (0..127) of outline line `line`, a category or an
// account line.
void WriteTaxCode(Session& s, int line, int code);

}  // namespace tw::books
