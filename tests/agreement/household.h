// The household month the agreement tests enter: a small household's books
// for March 1986 (and one transaction moved on to April), with every
// figure the books must hold afterwards worked out by hand.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "framework/books/posting.h"
#include "framework/state/session.h"

namespace tw::agreement {

// Cents in stored signs (debit positive), months 0..12 of the data year.
using Months = std::array<long long, 13>;

// An account the household month touches, with its month-end balances.
struct Touched {
  std::string name;     // as stored, blanks trimmed
  int index = 0;        // account index
  char kind = 'A';      // A asset, L liability, I income, E expense
  std::string journal;  // its name in the exported journal
  Months balance{};
};

// One line of the checking account's register (txnrpt, March to April).
struct RegisterLine {
  std::string reference;  // columns 1-4
  std::string date;       // "Mar 01 86"
  std::string payee;      // trimmed
  char status = ' ';
  bool deposit = false;
  long long amount = 0;   // cents, as shown
  long long balance = 0;  // running balance after the line, cents
};

// What "Transactions with Distributions" prints under a transaction: its
// distribution lines as marker, account and amount ("dep SALARY 300000")
// and its memo lines ("memo GROSS PAY"), in chain order.
struct Distributed {
  std::string reference;
  std::vector<std::string> lines;
};

// A batch of the checking register in "Transactions by Batch": its number
// counted from the year's first batch, its month, the items listed and
// their net amount.
struct BatchTotal {
  int number = 0;
  std::string month;  // "Mar 86"
  int items = 0;
  long long net = 0;
};

// txnrpt's "Transactions by Payee" (3) or "by Payor" (4) of one name over
// the year: its TRANSACTIONS line.
struct PayeeTotal {
  int report = 3;
  int payee = 0;
  int items = 0;
  long long net = 0;  // cents: money in less money out
};

struct Expected {
  std::vector<Touched> accounts;
  Months net_income{};  // the net-income totals record, stored
  Months net_worth{};   // the net-worth totals record, stored
  Months equity{};      // the equity account, stored
  std::string equity_name;
  std::vector<RegisterLine> checking_register;  // March and April
  std::vector<Distributed> checking_distributions;  // the same, with a payee
  std::vector<PayeeTotal> payee_totals;
  std::vector<BatchTotal> checking_batches;  // March and April
  long long checking_begin = 0;                 // end of February
  int checking_index = 0;
  int register_first = 3, register_last = 4;    // the register's months
  int active_month = 4;
  // Transactions the new year keeps (not deleted, void or cleared).
  int kept_by_new_year = 0;
};

// The chart, payees and starting balances (no transactions), as a disk
// tool description.
std::string_view ChartDescription();
// The same books with the household month already in them as the writers
// must leave it (the voided check at 0, the deleted ones with status X),
// written out by hand.
std::string FinalDescription();

// The month as the entry screens hand it to the writers: the twelve
// appends (T1..T9 and T11 in CHECKING, T10 in VISA, T12 in SAVINGS, records
// 1 to 12 in that order), then the corrections.
std::vector<books::Draft> MonthDrafts();
books::Draft CorrectedT3();  // 64.10 -> 68.40, same month
books::Draft MovedT9();      // Mar 20 45.00 -> Apr 2 47.50
// Enters the month through the writers: the appends, then Replace of T3
// (record 3), Replace of T9 (record 9) into April (record 13), Void of T7
// and Delete of T8.
void EnterThroughWriters(Session& s);

// The month typed at the master menu, from its top to its top again: the
// active month set to March; Enter March Transactions in CHECKING (T1-T9,
// T11), VISA (T10) and SAVINGS (T12); Review/Change in CHECKING: T3's
// amount changed, T7 voided, T8 and T9 deleted; the active month set to
// April and T9 entered there (the screens keep a transaction in its month,
// so its move is a delete and a new entry); then the reconciliation.
std::string MonthByKeys();

// The hand-worked figures after the whole month.
const Expected& HouseholdExpected();
// The same after the checking account is reconciled with a statement that
// shows checks 102 and 103 (T3, T4): they become cleared.
const Expected& ReconciledExpected();
// The statement's ending balance of that reconciliation, and the keys of
// it from the master menu: Transactions, Reconcile, Checking (the one
// checking account, accepted), the ending balance, the two checks marked,
// Enter; then from the account-kind menu the master menu reopens at back
// to its top.
inline constexpr const char* kReconcileKeys = "A{Enter}D{Enter}B{Enter}{Enter}4399.15{Enter}{Space}{Space}{Enter}{Esc}{Esc}";

// Account indexes of the chart (the order of its [[account]] entries).
namespace acct {
inline constexpr int kEquity = 1, kChecking = 2, kSavings = 3, kVisa = 4, kSalary = 5, kInterest = 6,
                     kGroceries = 7, kUtilities = 8, kHousehold = 9, kDining = 10, kMedical = 11, kTaxes = 12;
}
// Payee numbers.
namespace payee {
inline constexpr int kAcme = 1, kCornerMarket = 2, kCityElectric = 3, kHardware = 4, kDrSmith = 5, kGasCo = 6,
                     kBistro = 7, kFirstSavings = 8, kVisaBank = 9;
}

}  // namespace tw::agreement
