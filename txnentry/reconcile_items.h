// txnentry: what a statement is reconciled against. The transactions that
// post to the account, split into those already cleared and those still
// outstanding, and the cleared balance they give.
//
// A transaction posts to the account when it was entered in the account's
// register or when one of its distributions goes to it (a transfer entered
// in another register), so a statement that shows a transfer can be
// balanced. Outstanding are those neither deleted, void nor cleared: last
// year's that the new-year preparation kept, then this year's of months
// 1..m.
//
// The cleared balance of month m is the account's balance at the start of
// the year, less what the kept transactions still outstanding posted to
// the account (the starting balance holds every kept transaction, the bank
// only the cleared ones), plus what every cleared transaction of this
// year's months 1..m posts (the posting rule of framework/books/posting.h).
// Marking an item adds what it posts, a kept one's as much as this year's.
// Figures are kept in stored signs; the screen shows them as the account's
// normal balance (liabilities negated).
#pragma once

#include <vector>

#include "framework/books/books.h"

namespace tw::txnentry {

struct ReconcileItem {
  long record = 0;                 // transaction record
  int month = 0;                   // its batch's month; 0 for last year's
  bool kept = false;               // last year's, kept by the new-year preparation
  files::TransactionRecord transaction;
  double amount = 0;               // what it posts to the account, stored sign
};

struct ReconcileBook {
  int account = 0;
  double start = 0;          // balance at the start of the year, stored sign
  double kept_outstanding = 0;  // what last year's outstanding ones posted, stored sign
  double cleared = 0;        // start - kept_outstanding + this year's cleared ones, stored sign
  // Last year's first, by date; then this year's month by month, by date
  // within the month; else in entry order.
  std::vector<ReconcileItem> outstanding;
};

// `books` loaded with the earlier batches, or last year's are not seen.
ReconcileBook GatherReconcile(const books::Books& books, int account, int month);

// Stored sign to shown sign and back: liabilities (and income) are negated.
double Shown(const books::Books& books, int account, double stored);

}  // namespace tw::txnentry
