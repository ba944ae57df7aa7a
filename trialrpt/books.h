// trialrpt: the books in memory.
// A report run reads every file it needs once, each file in one disk
// routine (one retry unit), into this snapshot; the reports then work on
// memory only. The activity scan and the per-account listings are pure
// functions over the snapshot.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/files/outline.h"
#include "framework/files/records.h"
#include "framework/state/session.h"

namespace tw::trialrpt {

// A batch with the records of its transactions.
struct Batch {
  int number = 0;
  files::BatchRecord record;
  long first = 0;  // first transaction record
  int count = 0;   // transactions, cut at the transactions in use
};

struct Books {
  files::BatchHeader header;
  std::vector<Batch> batches;                           // the current year's batches in order
  std::vector<files::TransactionRecord> transactions;   // by record number, element 0 unused
  std::vector<files::DistributionRecord> distributions; // by record number, element 0 unused
  std::vector<files::MemoRecord> memos;                 // by record number, element 0 unused
  // Accounts by account index + 1 (element 0 the net-income record, 1 the
  // net-worth record, 2 the equity account): full values, stored signs.
  std::vector<files::AccountRecord> accounts;
  files::Outline outline;
  std::vector<files::PayeeRecord> payees;  // by record number, element 0 unused; empty unless asked

  // The account of an index; a blank record for an index the file lacks.
  const files::AccountRecord& Account(int index) const;
  int AccountNumber(int index) const { return files::AccountNumberOf(Account(index).number); }
  // The payee record a transaction's payee link names (nullptr for none).
  const files::PayeeRecord* Payee(int link, int flag_offset) const;
  const files::TransactionRecord& Transaction(long record) const;
};

struct LoadOptions {
  bool payees = false;  // the account listings print payee names
};

// Reads the batch-index header and every file the reports use.
Books LoadBooks(Session& s, const LoadOptions& options = {});

// Account index stored in a record byte: 0..255.
inline bool ValidIndex(int index) { return index >= 0 && index <= 255; }

// Activity per account index: a sum, or none at all (distinct from 0).
class Activity {
 public:
  Activity() : sums_(256, 0.0), any_(256, false) {}
  void Add(int index, double amount);
  std::optional<double> Of(int index) const;
  double OrZero(int index) const { return Of(index).value_or(0.0); }

 private:
  std::vector<double> sums_;
  std::vector<bool> any_;
};

// The transactions (not deleted) of the batches whose month lies in
// first..last: in record order, or month by month when `by_month` (the
// account listings). `poll` runs between batches (the halt check of long
// report loops).
using Poll = std::function<void()>;
void ForEachTransaction(const Books& books, int first, int last, bool by_month,
                        const std::function<void(const files::TransactionRecord&)>& visit, const Poll& poll = {});

// The activity of every account over the months first..last: register
// postings (a payment takes the amount from the register account and gives
// it to the distribution account, a deposit the other way round), and the
// distribution records of split transactions with their stored signs.
Activity ScanActivity(const Books& books, int first, int last, const Poll& poll = {});

// A transaction is split when its link names a distribution record; a
// negative link (memo lines after the single distribution) is not a split.
inline bool IsSplit(const files::TransactionRecord& t) { return t.DistributionLink() > 0; }

// Sum of the distribution records of a split transaction that go to
// `account`; nullopt when none does. Memo records are passed over.
std::optional<double> ShareOf(const Books& books, const files::TransactionRecord& t, int account);

}  // namespace tw::trialrpt
