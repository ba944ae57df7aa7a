// Tallywick framework: the chain walk of DIS0.DAT and MEM0.DAT records.
// A chain is a transaction's distribution and memo records, each linking to
// the next; one routine follows it for every kind of record store, ending a
// chain that points outside its file or loops back on itself.
#pragma once

#include <array>
#include <memory>
#include <unordered_set>

#include "framework/files/transactions.h"

namespace tw::files {

// The records a walk has been to (record * 2 + 1 for a memo record). A
// chain is a handful of records: those are looked up in a short list, and
// only a chain longer than that (damaged links) goes on in a hash set.
class ChainVisited {
 public:
  // False when `key` was there already.
  bool Insert(long key) {
    if (!set_) {
      for (size_t i = 0; i < n_; ++i)
        if (few_[i] == key) return false;
      if (n_ < few_.size()) {
        few_[n_++] = key;
        return true;
      }
      set_ = std::make_unique<std::unordered_set<long>>(few_.begin(), few_.end());
    }
    return set_->insert(key).second;
  }

 private:
  // Only the first n_ entries are ever read, so the list is left unfilled.
  std::array<long, 32> few_;
  size_t n_ = 0;
  std::unique_ptr<std::unordered_set<long>> set_;
};

// The walk itself, for any store of records: `distribution(r)` gives
// distribution record r, `memo(r, m)` fills memo record r into m (at least
// its link), `visit(item)` returns false to stop. Every WalkChain is this
// routine; a walk over the books in memory calls it directly, so a report
// that walks every chain pays no call through a function object per record.
template <class Distribution, class Memo, class Visit>
ChainEnd WalkChainWith(long distribution_count, long memo_count, Int link, Distribution&& distribution, Memo&& memo,
                       Visit&& visit) {
  ChainVisited seen;
  // One item serves the whole walk, so a walk allocates nothing of its own.
  ChainItem item{false, 0, {}, MemoRecord{0, std::string()}};
  long next = link == kLinkMarker ? 0 : link;
  while (next != 0) {
    item.memo = next < 0;
    item.record = item.memo ? -next : next;
    if (item.record > (item.memo ? memo_count : distribution_count)) return ChainEnd::kOutside;
    if (!seen.Insert(item.record * 2 + (item.memo ? 1 : 0))) return ChainEnd::kLoop;
    if (item.memo) {
      item.distribution = {};
      memo(item.record, item.memo_record);
      next = item.memo_record.next;
    } else {
      item.memo_record.next = 0;
      item.memo_record.text.clear();
      item.distribution = distribution(item.record);
      next = item.distribution.next;
    }
    if (!visit(item)) return ChainEnd::kStopped;
  }
  return ChainEnd::kEnd;
}

}  // namespace tw::files
