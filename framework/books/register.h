// Tallywick framework: the register of an account.
// One line per transaction with the running balance, as the transaction
// register lists it and as the entry screens show it: the status letters,
// the running-balance rule by account class, and the line itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/books/books.h"
#include "framework/books/walk.h"
#include "framework/files/records.h"
#include "framework/report/register_captions.h"
#include "framework/state/state.h"

namespace tw::books {

// The status letters by code, from the shared block (the standard letters
// when it holds none).
std::string_view StatusLetters(const SharedState& state);
// The letter of a status code (a code outside 0..15 reads as 2).
char StatusLetterOf(const SharedState& state, int code);
// The status code of a letter: its position in StatusLetters less one
// (C 2, O 4, T 6, R 8, E 10, P 12, F 14); 2 for a letter that is none.
int StatusCodeOf(const SharedState& state, char letter);

// The running-balance rule: asset and expense accounts grow with a deposit,
// liabilities and income with a charge.
bool DebitClass(int account_number);
// Where a balance of the register account stands: the money-in column
// (false) or the money-out column (true).
bool OnMoneyOutSide(int account_number, double balance);
// What a transaction does to the running balance of its register.
double RegisterChange(int account_number, const files::TransactionRecord& t);
// The month-end balance of an account as the register shows it (normal
// balances positive); month 0 is the starting balance.
double ShownBalance(const Books& books, int account, int month);

// Money field texts: 8 dollar places (amounts) and 9 (balances and totals),
// commas where leading blanks make room (11 and 12 characters, the entry
// screens'); the listings' fields keep room for two commas (13 and 14).
std::string Amount8(double cents);
std::string Amount9(double cents);
std::string ListingAmount8(double cents);
std::string ListingAmount9(double cents);
enum class RegisterFields { kScreen, kListing };

// The register's column headings: the reference heading at 1, "DATE",
// "PAYEE/PAYOR", "STATUS", the money-in heading at 50, the money-out
// heading at 59 and "BALANCE" at 70 (trailing blanks removed).
std::string RegisterColumns(const report::RegisterCaptions& captions);
// A register line: reference at 1, date at 6, payee/payor name at 16,
// status letter at 44, the amount at 45 (deposit) or 53 (charge), the
// running balance at 66, in the screens' or the listings' money fields.
std::string RegisterLine(const SharedState& state, const Books& books, const report::RegisterCaptions& captions,
                         const files::TransactionRecord& t, double balance,
                         RegisterFields fields = RegisterFields::kScreen);

// The register of one account over a range of months: the balance before
// the first month and every transaction not deleted, month by month and
// batch by batch in entry order, each with its running balance.
struct RegisterEntry {
  long record = 0;
  files::TransactionRecord transaction;
  double balance = 0;
};
struct AccountRegister {
  double begin = 0;
  std::vector<RegisterEntry> entries;
  double Balance() const { return entries.empty() ? begin : entries.back().balance; }
};
AccountRegister ReadRegister(const Books& books, int account, MonthRange months);

}  // namespace tw::books
