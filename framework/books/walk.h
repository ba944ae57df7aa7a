// Tallywick framework: walks over the books in memory.
// A walk is a chain of small stages: the batches of a month range (in entry
// order or month by month), filters on the batch (its register account),
// the transactions of each batch in record order, filters on the
// transaction (status, payee, account), and the chain of distribution and
// memo records behind a transaction. Each filter is a predicate of its own,
// so a report takes the stages it needs and nothing is decided by flags
// inside one loop.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "framework/books/books.h"
#include "framework/files/chain_walk.h"
#include "framework/files/transactions.h"

namespace tw::books {

// The halt check of long report loops; runs once for every batch a walk
// looks at.
using Poll = std::function<void()>;

// Months 1..12 of the data year, first..last.
struct MonthRange {
  int first = 1;
  int last = 12;
  bool Contains(int month) const { return month >= first && month <= last; }
};

// The order of the batches: entry order once over the file (the batches
// whose month lies in the range), or month by month (the batches of the
// first month, then those of the next, ...).
enum class BatchOrder { kEntry, kByMonth };

using BatchFilter = std::function<bool(const Batch&)>;
using TransactionFilter = std::function<bool(const files::TransactionRecord&)>;

// --- Batch filters ------------------------------------------------------------------
// Batches entered in the register of `account`.
BatchFilter BatchOfRegister(int account);

// --- Transaction filters ------------------------------------------------------------
// Status 1 or more (status 0 is a deleted transaction).
TransactionFilter NotDeleted();
// One status code (a stored code outside 0..15 reads as 2).
TransactionFilter WithStatus(int status);
// The payee of an index entry or payee number: the link names the same
// payee record, the link and the entry each with or without the flag offset.
TransactionFilter WithPayee(int entry, int flag_offset);
// Entered in the register of `account`.
TransactionFilter InRegister(int account);
// Every filter passes.
TransactionFilter AllOf(std::vector<TransactionFilter> filters);

// A transaction as a walk hands it on.
struct Posting {
  const Batch& batch;
  long number;  // transaction record number
  const files::TransactionRecord& record;
};

// The batches of a month range and their transactions, through the filters
// added. Nothing is copied: the stages look at the snapshot.
class Walk {
 public:
  explicit Walk(const Books& books, MonthRange months = {}, BatchOrder order = BatchOrder::kEntry)
      : books_(books), months_(months), order_(order) {}

  Walk& Batches(BatchFilter filter);
  Walk& Where(TransactionFilter filter);
  Walk& Polling(Poll poll);

  // Every batch taken, in walk order.
  void ForEachBatch(const std::function<void(const Batch&)>& visit) const;
  // Every transaction that passes, in walk order.
  void ForEach(const std::function<void(const Posting&)>& visit) const;
  // Both: `begin` before the transactions of each taken batch (also when
  // none of them passes), `visit` for each one that passes, `end` after.
  void Run(const std::function<void(const Batch&)>& begin, const std::function<void(const Posting&)>& visit,
           const std::function<void(const Batch&)>& end = {}) const;

 private:
  bool Taken(const Batch& b) const;
  bool Passes(const files::TransactionRecord& t) const;

  const Books& books_;
  MonthRange months_;
  BatchOrder order_;
  std::vector<BatchFilter> batch_filters_;
  std::vector<TransactionFilter> filters_;
  Poll poll_;
};

// The transaction records of a batch, in record order.
std::span<const files::TransactionRecord> TransactionsOf(const Books& books, const Batch& batch);

// --- Chains -------------------------------------------------------------------------
// A transaction is split when its chain holds distribution records: a
// positive link names the first one; a negative link starts the chain with
// memo records, and when they lead on to distribution records those are
// the transaction's distributions just the same. A negative link whose
// chain holds only memo records is one distribution (the single-
// distribution account, the whole amount) with memo lines.
bool IsSplit(const Books& books, const files::TransactionRecord& t);

// The distribution and memo records behind a transaction's link, in chain
// order, bounded against links outside the files and loops. `visit`
// returns false to stop.
files::ChainEnd ForEachInChain(const Books& books, const files::TransactionRecord& t,
                               const std::function<bool(const files::ChainItem&)>& visit);
// Only the distribution records of the chain (memo records passed over).
void ForEachDistribution(const Books& books, const files::TransactionRecord& t,
                         const std::function<void(const files::DistributionRecord&)>& visit);
// The same as a template, for a scan over every transaction: the chain
// walk is called directly, with no function object per record.
template <class Visit>
void ForEachDistributionOf(const Books& books, const files::TransactionRecord& t, Visit&& visit) {
  const auto last = [](const auto& v) { return v.empty() ? 0L : static_cast<long>(v.size()) - 1; };
  // The memo records matter here only for their links.
  const bool links = books.memos.empty();
  files::WalkChainWith(
      last(books.distributions), links ? last(books.memo_links) : last(books.memos), t.link,
      [&](long r) -> const files::DistributionRecord& { return books.distributions[static_cast<size_t>(r)]; },
      [&](long r, files::MemoRecord& m) {
        m.next = links ? books.memo_links[static_cast<size_t>(r)] : books.memos[static_cast<size_t>(r)].next;
      },
      [&](const files::ChainItem& item) {
        if (!item.memo) visit(item.distribution);
        return true;
      });
}
// Only the memo records of the chain.
void ForEachMemo(const Books& books, const files::TransactionRecord& t,
                 const std::function<void(const files::MemoRecord&)>& visit);

// Sum of the distribution records of a split transaction that go to
// `account`; nullopt when none does (or the transaction is not split).
std::optional<double> ShareOf(const Books& books, const files::TransactionRecord& t, int account);

// --- Account activity ---------------------------------------------------------------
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

// The activity of every account over a month range: what each transaction
// not deleted posts by the posting rules (EffectsOf, posting.h).
Activity ScanActivity(const Books& books, MonthRange months, const Poll& poll = {});

}  // namespace tw::books
