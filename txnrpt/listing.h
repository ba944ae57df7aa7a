// txnrpt: the six transaction listings.
// The transactions of the range are listed month by month, batch by batch,
// in the order of entry: for one register account, for every account with a
// batch in the range (one register after the other, in name order), or for
// one payee or payor over every account. A listing is gathered first (the
// batch index decides which batches are read at all, the filters which
// transactions are listed) and then printed, so a listing that would show
// nothing never opens the output device.
#pragma once

#include <string>
#include <vector>

#include "framework/books/books.h"
#include "framework/books/register.h"
#include "framework/files/records.h"
#include "framework/report/output.h"
#include "framework/state/session.h"

namespace tw::txnrpt {

// The entry modes, from FunctionCode.
enum class Mode { kCurrentAccount, kAllAccounts, kPayee };
Mode ModeOf(int function_code);

// Listings by their menu entry numbers.
namespace listing {
inline constexpr int kRegister = 1;
inline constexpr int kDistributions = 2;
inline constexpr int kByPayee = 3;
inline constexpr int kByPayor = 4;
inline constexpr int kByBatch = 9;
inline constexpr int kByStatus = 10;
}  // namespace listing
bool IsListing(int entry);
// Listings whose transaction line is followed by its distributions and memos.
inline bool DistributionStyle(int entry) {
  return entry == listing::kDistributions || entry == listing::kByPayee || entry == listing::kByPayor;
}

// Everything a listing is run with.
struct Selection {
  Mode mode = Mode::kCurrentAccount;
  int listing = listing::kRegister;
  int first = 1, last = 1;  // month range
  int status = 2;           // the status code of "Transactions by Status"
  int account = 0;          // the register account of the current-account mode
  int payee = 0;            // payee mode: the payee's index entry or payee number
  files::PayeeRecord payee_record;
  std::string title;        // the menu item's text
};

// The transactions of one taken batch that pass the filters.
struct TakenBatch {
  int number = 0;  // counted from the year's first batch (first = 1)
  int month = 0;
  std::vector<files::TransactionRecord> listed;
};

// One register of a listing: its taken batches in traversal order. In the
// payee mode there is one register for every account (account -1).
struct Register {
  int account = -1;
  std::vector<TakenBatch> batches;
  int Listed() const;
};

struct Gathered {
  std::vector<Register> registers;  // only registers with a listed transaction
  bool account_has_batch = false;   // current-account mode: a batch this year at all
  int Listed() const;
};

// The batches and transactions a listing takes: batches of other registers
// are passed over without looking at their transactions.
Gathered Gather(const Session& s, const books::Books& books, const Selection& sel);

// Prints a gathered listing inside a running report (RunReport's body).
void PrintListing(Session& s, report::Report& r, const books::Books& books, const Selection& sel, const Gathered& g);

// Heading lines of a listing in the report's heading table, the layouts and
// the terminated-report footer.
void BuildHeadings(Session& s, report::Report& r, const Selection& sel);

// The money fields of the listings (8 dollar places in 13 characters, 9 in
// 14) and the running-balance rule are the register's
// (framework/books/register.h).
inline std::string Amount8(double cents) { return books::ListingAmount8(cents); }
inline std::string Amount9(double cents) { return books::ListingAmount9(cents); }
using books::DebitClass;
using books::OnMoneyOutSide;

}  // namespace tw::txnrpt
