// Tallywick framework: walks over the books in memory.
#include "framework/books/walk.h"

#include <algorithm>

#include "framework/books/posting.h"

namespace tw::books {

// The test reads only the batch record, so a rejected batch is skipped without looking at its
// transactions. The account is captured by value, so the filter can outlive this call.
BatchFilter BatchOfRegister(int account) {
  return [account](const Batch& b) { return b.record.register_account == account; };
}

// Only status 0 is dropped; voided transactions still pass.
TransactionFilter NotDeleted() {
  return [](const files::TransactionRecord& t) { return t.Status().status != 0; };
}

TransactionFilter WithStatus(int status) {
  return [status](const files::TransactionRecord& t) { return t.Status().status == status; };
}

// The entry is turned into a record number once, here, and each transaction's link goes through
// the same conversion before they are compared.
TransactionFilter WithPayee(int entry, int flag_offset) {
  // A link and an entry name the same payee record with or without the
  // flag offset.
  const long record = files::PayeeRecordNumber(entry, flag_offset);
  return [record, flag_offset](const files::TransactionRecord& t) {
    const int link = t.Status().payee;
    // Link 0 means no payee and is ruled out before the conversion, so such a transaction cannot
    // match.
    return link != 0 && files::PayeeRecordNumber(link, flag_offset) == record;
  };
}

TransactionFilter InRegister(int account) {
  return [account](const files::TransactionRecord& t) { return t.register_account == account; };
}

// Every filter must accept the transaction. An empty function is passed over, since calling it
// would throw, and an empty list accepts everything.
TransactionFilter AllOf(std::vector<TransactionFilter> filters) {
  return [filters = std::move(filters)](const files::TransactionRecord& t) {
    return std::all_of(filters.begin(), filters.end(), [&](const TransactionFilter& f) { return !f || f(t); });
  };
}

// Calls accumulate: a batch must pass every filter added, whereas a second Polling call replaces
// the first.
Walk& Walk::Batches(BatchFilter filter) {
  batch_filters_.push_back(std::move(filter));
  return *this;
}

Walk& Walk::Where(TransactionFilter filter) {
  filters_.push_back(std::move(filter));
  return *this;
}

Walk& Walk::Polling(Poll poll) {
  poll_ = std::move(poll);
  return *this;
}

bool Walk::Taken(const Batch& b) const {
  return std::all_of(batch_filters_.begin(), batch_filters_.end(), [&](const BatchFilter& f) { return !f || f(b); });
}

bool Walk::Passes(const files::TransactionRecord& t) const {
  return std::all_of(filters_.begin(), filters_.end(), [&](const TransactionFilter& f) { return !f || f(t); });
}

// By month, the whole batch list is scanned once per month of the range; otherwise one pass keeps
// the stored order. With batches of months 3, 2, 3 and the range 2 to 4, the first way visits 2,
// 3, 3 and the second 3, 2, 3. Any of the three callbacks may be empty.
void Walk::Run(const std::function<void(const Batch&)>& begin, const std::function<void(const Posting&)>& visit,
               const std::function<void(const Batch&)>& end) const {
  const bool by_month = order_ == BatchOrder::kByMonth;
  const int from = by_month ? months_.first : 1;
  const int to = by_month ? months_.last : 1;
  for (int month = from; month <= to; ++month) {
    for (const Batch& b : books_.batches) {
      // Polling comes before the month and filter tests, so it also runs for skipped batches, and
      // by month it runs for every batch again in each pass.
      if (poll_) poll_();
      const int m = b.record.month;
      if (by_month ? m != month : !months_.Contains(m)) continue;
      if (!Taken(b)) continue;
      // The begin and end callbacks run for every batch taken, even when none of its transactions
      // passes the filters.
      if (begin) begin(b);
      // Without a visitor, as from ForEachBatch, the transaction records are not read at all.
      if (visit) {
        for (int i = 0; i < b.count; ++i) {
          const long number = b.first + i;
          const files::TransactionRecord& t = books_.Transaction(number);
          if (Passes(t)) visit(Posting{b, number, t});
        }
      }
      if (end) end(b);
    }
  }
}

void Walk::ForEachBatch(const std::function<void(const Batch&)>& visit) const { Run(visit, {}, {}); }

void Walk::ForEach(const std::function<void(const Posting&)>& visit) const { Run({}, visit, {}); }

std::span<const files::TransactionRecord> TransactionsOf(const Books& books, const Batch& batch) {
  const long size = static_cast<long>(books.transactions.size());
  // Transactions are numbered from 1, matching their index, so slot 0 is never part of a batch.
  if (batch.first < 1 || batch.first >= size || batch.count <= 0) return {};
  // A count running past the loaded records is cut short: with size 101, first 98 and count 10,
  // the span covers 98, 99 and 100. It is a view into books.transactions and lasts only as long as
  // that storage.
  const long n = std::min<long>(batch.count, size - batch.first);
  return std::span<const files::TransactionRecord>(books.transactions)
      .subspan(static_cast<size_t>(batch.first), static_cast<size_t>(n));
}

files::ChainEnd ForEachInChain(const Books& books, const files::TransactionRecord& t,
                               const std::function<bool(const files::ChainItem&)>& visit) {
  // The form with text bytes must be tested first: it uses memo_links too, so the links-only test
  // below would otherwise catch it and leave the text unused.
  if (books.memos.empty() && !books.memo_text_bytes.empty())
    return files::WalkChain(books.distributions, books.memo_links, books.memo_text_bytes, t.link, visit);
  if (books.memos.empty() && !books.memo_links.empty())
    return files::WalkChain(books.distributions, books.memo_links, t.link, visit);
  return files::WalkChain(books.distributions, books.memos, t.link, visit);
}

void ForEachDistribution(const Books& books, const files::TransactionRecord& t,
                         const std::function<void(const files::DistributionRecord&)>& visit) {
  ForEachDistributionOf(books, t, visit);
}

void ForEachMemo(const Books& books, const files::TransactionRecord& t,
                 const std::function<void(const files::MemoRecord&)>& visit) {
  ForEachInChain(books, t, [&](const files::ChainItem& item) {
    if (item.memo) visit(item.memo_record);
    return true;
  });
}

bool IsSplit(const Books& books, const files::TransactionRecord& t) {
  const int link = t.DistributionLink();
  // A link of 0 or above settles the question without a walk; a negative one needs the chain
  // searched for a distribution.
  if (link >= 0) return link > 0;
  bool distributions = false;
  ForEachInChain(books, t, [&](const files::ChainItem& item) {
    distributions = !item.memo;
    // Returning false at the first distribution ends the search; a chain holding only memos runs
    // to its end and is no split.
    return !distributions;
  });
  return distributions;
}

// Several lines to the same account are summed, so 300 and 200 give 500. No value means either no
// split or no line for the account, which differs from lines that sum to 0.
std::optional<double> ShareOf(const Books& books, const files::TransactionRecord& t, int account) {
  if (!IsSplit(books, t)) return std::nullopt;
  std::optional<double> share;
  ForEachDistribution(books, t, [&](const files::DistributionRecord& d) {
    if (d.account == account) share = share.value_or(0.0) + d.amount;
  });
  return share;
}

// An index outside the table is ignored. The flag records that something was posted even if the
// sum returns to 0, as after 500 and -500, so Of can tell that from no activity.
void Activity::Add(int index, double amount) {
  if (!ValidIndex(index)) return;
  sums_[static_cast<size_t>(index)] += amount;
  any_[static_cast<size_t>(index)] = true;
}

std::optional<double> Activity::Of(int index) const {
  if (!ValidIndex(index) || !any_[static_cast<size_t>(index)]) return std::nullopt;
  return sums_[static_cast<size_t>(index)];
}

// Each transaction feeds every account it posts to, not just its register: an unsplit payment of
// 2500 from account 3 to account 7 adds -2500 to 3 and 2500 to 7.
Activity ScanActivity(const Books& books, MonthRange months, const Poll& poll) {
  Activity activity;
  Walk(books, months).Where(NotDeleted()).Polling(poll).ForEach([&](const Posting& p) {
    // Whole cents in doubles add exactly in any order.
    ForEachEffectOf(books, p.record, [&](const Effect& e) { activity.Add(e.account, e.amount); });
  });
  return activity;
}

}  // namespace tw::books
