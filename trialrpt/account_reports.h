// trialrpt: transactions by account, for tax accounts and for all accounts.
// For one account, or for every account of a set chosen from the class
// menu, the transactions of the range that touch the account, the balance
// at the start, the totals of the two money columns, the change no
// transaction explains ("Changes in Account Balances") and the balance at
// the end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/report/output.h"
#include "framework/books/books.h"
#include "framework/books/walk.h"

namespace tw::trialrpt {

// Menu entries of the set reports.
namespace entry_no {
inline constexpr int kTaxAccounts = 17;
inline constexpr int kAllAccounts = 18;
inline constexpr int kAssets = 20;
inline constexpr int kEverything = 26;
}  // namespace entry_no

// One transaction line of an account's listing. What the line shows of the
// transaction is copied in while the walk has the record at hand: an
// account's transactions lie all over the year's file, and the listing then
// reads none of them again.
// (24 bytes: a set report holds one for every line of every account.)
struct ListingEntry {
  double amount = 0;     // absolute
  int32_t record = 0;    // the transaction's record number
  Int date = 0;
  Int reference = 0;
  Int status_payee = 0;
  Int register_account = 0;
  uint8_t column = 0;    // 0 the first money column (amount at 58), 1 the second (67)
  // A share of a multiple distribution: a positive share (a charge to the
  // account) stands in the first column, a negative one in the second.
  bool share = false;
};

// The lines of account `index` over the months first..last, month by month.
std::vector<ListingEntry> ListingEntries(const books::Books& books, int index, int first, int last,
                                         const books::Poll& poll = {});
// The entries of every account (by account index) in one pass.
std::vector<std::vector<ListingEntry>> ListingEntriesByAccount(const books::Books& books, int first, int last,
                                                               const books::Poll& poll = {});

// The accounts of a set report, in chart order: posting accounts of the
// class menu entry's classes, with a tax code when `tax_only`, passing the
// account qualifier.
std::vector<int> SetAccounts(const SharedState& state, const books::Books& books, int class_entry, bool tax_only);

// Heading entries of the listings; `title` is the report title.
void BuildListingHeadings(Session& s, report::Report& report, int first, int last, const std::string& title);

// Prints one account's listing (heading before the first account of the
// report). `first_account` is true for the report's first listed account.
void PrintListing(Session& s, report::Report& report, const books::Books& books, int index, int first, int last,
                  const std::vector<ListingEntry>& entries, bool first_account);

// The set report body: every account of `accounts` with transactions in
// the range, with the account counter on the screen. Returns the number of
// accounts listed.
int PrintSetReport(Session& s, report::Report& report, const books::Books& books, const std::vector<int>& accounts,
                   int first, int last);

// Report 8 without transactions in the range: "No Activity " and the range
// at row 24, until the Last Menu key.
void ShowNoActivity(Session& s, int first, int last);

}  // namespace tw::trialrpt
