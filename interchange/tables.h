// interchange: the tables of the interchange files, built from the books in
// memory. Money is in the signs the reports show (liabilities and income
// negated, so normal balances are positive), dates are text "03/05/1987".
#pragma once

#include "framework/books/books.h"
#include "framework/books/walk.h"
#include "framework/report/dif.h"
#include "framework/state/state.h"

namespace tw::interchange {

// The column heading of month m of the data year: "Mar 1987".
std::string MonthHeading(const SharedState& state, int m);

// The chart of accounts with month-end balances: "Number", "Name" and one
// column per month of the range; a row per listed account (IAC0.IDX) in
// account-number order.
report::DifTable ChartTable(const books::Books& books, const SharedState& state, books::MonthRange months);

// The income statement and budget month by month: "Number", "Name", then
// for each month of the range its actual (the month's own change) and its
// budget (the month's own part of the cumulative budget); a row per listed
// income or expense account in account-number order, then "NET INCOME"
// (income less expenses) in every column.
report::DifTable IncomeTable(const books::Books& books, const SharedState& state, books::MonthRange months);

// The transactions of registers over the range: "Account", "Date",
// "Number", "Payee", "Status", "Amount" (money in positive, out negative),
// "Balance" (the register's running balance); each register begins with a
// "BEGINNING BALANCE" row. `account` < 0: every listed account with a
// transaction in the range, in alphabetical-index order.
report::DifTable TransactionTable(const books::Books& books, const SharedState& state, books::MonthRange months,
                                  int account);

}  // namespace tw::interchange
