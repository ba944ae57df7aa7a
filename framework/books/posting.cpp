// Tallywick framework: the posting rules and the transaction writers.
#include "framework/books/posting.h"

#include "framework/books/walk.h"

namespace tw::books {

std::vector<Effect> EffectsOf(const Books& books, const files::TransactionRecord& t) {
  std::vector<Effect> effects;
  if (t.Status().status == 0) return effects;
  const int r = t.register_account;
  const bool split = IsSplit(books, t);
  const int d = split ? r : t.account;
  const double sign = t.IsDeposit() ? 1.0 : -1.0;
  effects.push_back({r, sign * t.amount});
  if (d != r) effects.push_back({d, -sign * t.amount});
  if (split)
    ForEachDistribution(books, t, [&](const files::DistributionRecord& dist) {
      effects.push_back({dist.account, dist.amount});
    });
  return effects;
}

// The writers are built on their own branch.
long Append(Session&, const Draft&) { throw PostingRefused("not built yet"); }
long Replace(Session&, long, const Draft&) { throw PostingRefused("not built yet"); }
void Void(Session&, long) { throw PostingRefused("not built yet"); }
void Delete(Session&, long) { throw PostingRefused("not built yet"); }
void SetStatuses(Session&, const std::vector<std::pair<long, int>>&) { throw PostingRefused("not built yet"); }
std::vector<Effect> EffectsOf(const Draft&) { return {}; }
Draft DraftOf(const Books&, long) { return {}; }
std::string DraftProblem(const Books&, const Draft&) { return {}; }

}  // namespace tw::books
