// txnentry: the cleared and outstanding transactions of an account.
#include "txnentry/reconcile_items.h"

#include <algorithm>

#include "framework/books/posting.h"
#include "framework/books/walk.h"

namespace tw::txnentry {

namespace {
constexpr int kVoid = 1, kCleared = 2;
}  // namespace

double Shown(const books::Books& books, int account, double stored) {
  return files::IsSignAdjusted(books.AccountNumber(account)) ? -stored : stored;
}

ReconcileBook GatherReconcile(const books::Books& books, int account, int month) {
  ReconcileBook r;
  r.account = account;
  r.start = books.Account(account).balance[0];
  r.cleared = r.start;
  const books::MonthRange months{1, std::clamp(month, 1, 12)};
  books::Walk(books, months, books::BatchOrder::kByMonth)
      .Where(books::NotDeleted())
      .ForEach([&](const books::Posting& p) {
        const files::TransactionRecord& t = p.record;
        double amount = 0;
        bool posts = t.register_account == account;
        for (const books::Effect& e : books::EffectsOf(books, t))
          if (e.account == account) {
            amount += e.amount;
            posts = true;
          }
        if (!posts) return;
        const int status = t.Status().status;
        if (status == kVoid) return;
        if (status == kCleared) {
          r.cleared += amount;
          return;
        }
        r.outstanding.push_back({p.number, p.batch.record.month, t, amount});
      });
  // A statement lists by date: within its month each item goes by its date.
  std::stable_sort(r.outstanding.begin(), r.outstanding.end(), [](const ReconcileItem& a, const ReconcileItem& b) {
    return a.month != b.month ? a.month < b.month : a.transaction.date < b.transaction.date;
  });
  return r;
}

}  // namespace tw::txnentry
