// txnentry: what a statement is reconciled against. The transactions that
// post to the account, split into those already cleared and those still
// outstanding, and the cleared balance they give.
//
// The cleared balance of month m is the account's balance at the start of
// the year plus what every cleared transaction of months 1..m posts to the
// account (the posting rule of framework/books/posting.h). A transaction
// posts to the account when it was entered in the account's register or
// when one of its distributions goes to it (a transfer entered in another
// register), so a statement that shows a transfer can be balanced.
// Outstanding are the others of months 1..m that are neither deleted,
// void nor cleared. Figures are kept in stored signs; the screen shows
// them as the account's normal balance (liabilities negated).
#pragma once

#include <vector>

#include "framework/books/books.h"

namespace tw::txnentry {

struct ReconcileItem {
  long record = 0;                 // transaction record
  int month = 0;                   // its batch's month
  files::TransactionRecord transaction;
  double amount = 0;               // what it posts to the account, stored sign
};

struct ReconcileBook {
  int account = 0;
  double start = 0;    // balance at the start of the year, stored sign
  double cleared = 0;  // start + the cleared transactions, stored sign
  std::vector<ReconcileItem> outstanding;  // month by month, by date within the month, else in entry order
};

ReconcileBook GatherReconcile(const books::Books& books, int account, int month);

// Stored sign to shown sign and back: liabilities (and income) are negated.
double Shown(const books::Books& books, int account, double stored);

}  // namespace tw::txnentry
