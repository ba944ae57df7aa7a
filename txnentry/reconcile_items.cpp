// txnentry: the cleared and outstanding transactions of an account.
#include "txnentry/reconcile_items.h"

#include <algorithm>
#include <optional>

#include "framework/books/posting.h"
#include "framework/books/walk.h"

namespace tw::txnentry {

namespace {

constexpr int kVoid = 1, kCleared = 2;

// What `t` posts to `account`; nullopt when it does not belong to the
// account at all.
std::optional<double> PostedTo(const books::Books& books, const files::TransactionRecord& t, int account) {
  double amount = 0;
  bool posts = t.register_account == account;
  for (const books::Effect& e : books::EffectsOf(books, t))
    if (e.account == account) {
      amount += e.amount;
      posts = true;
    }
  if (!posts) return std::nullopt;
  return amount;
}

}  // namespace

double Shown(const books::Books& books, int account, double stored) {
  return files::IsSignAdjusted(books.AccountNumber(account)) ? -stored : stored;
}

ReconcileBook GatherReconcile(const books::Books& books, int account, int month) {
  ReconcileBook r;
  r.account = account;
  r.start = books.Account(account).balance[0];

  // Last year's kept batches: their postings are all in the starting
  // balance; the outstanding ones are not yet on any statement.
  for (const books::Batch& b : books.batches) {
    if (!books.IsKept(b)) continue;
    for (int i = 0; i < b.count; ++i) {
      const long number = b.first + i;
      const files::TransactionRecord& t = books.Transaction(number);
      const int status = t.Status().status;
      if (status == 0 || status == kVoid || status == kCleared) continue;
      const std::optional<double> amount = PostedTo(books, t, account);
      if (!amount) continue;
      r.kept_outstanding += *amount;
      r.outstanding.push_back({number, 0, true, t, *amount});
    }
  }
  r.cleared = r.start - r.kept_outstanding;

  const books::MonthRange months{1, std::clamp(month, 1, 12)};
  books::Walk(books, months, books::BatchOrder::kByMonth)
      .Batches([&books](const books::Batch& b) { return !books.IsKept(b); })
      .Where(books::NotDeleted())
      .ForEach([&](const books::Posting& p) {
        const files::TransactionRecord& t = p.record;
        const std::optional<double> amount = PostedTo(books, t, account);
        if (!amount) return;
        const int status = t.Status().status;
        if (status == kVoid) return;
        if (status == kCleared) {
          r.cleared += *amount;
          return;
        }
        r.outstanding.push_back({p.number, p.batch.record.month, false, t, *amount});
      });
  // A statement lists by date: within its month each item goes by its date;
  // last year's (month 0) come first.
  std::stable_sort(r.outstanding.begin(), r.outstanding.end(), [](const ReconcileItem& a, const ReconcileItem& b) {
    return a.month != b.month ? a.month < b.month : a.transaction.date < b.transaction.date;
  });
  return r;
}

}  // namespace tw::txnentry
