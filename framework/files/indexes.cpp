// Tallywick framework: the alphabetical indexes.
#include "framework/files/indexes.h"

#include <algorithm>

#include "framework/change/change.h"
#include "framework/diskerr/diskerr.h"
#include "framework/files/data_file.h"
#include "framework/files/encoding.h"
#include "framework/files/records.h"

namespace tw::files {

// Moves an index between its file and a list whose element 0 is the count. Record 1 of the file
// holds that count and entry k sits in record k + 1. The account and payee wrappers differ only in
// file, limit and shared list. Every walk over a list takes its end from ListCount, so a count
// larger than the list cannot lead past it.
std::vector<Int> LoadIndexList(Session& s, int identity, int max_entries) {
  return diskerr::Run(s, identity, diskerr::op::kOpen, [&] {
    const long length = OpenRandom(s, identity, channel::kWholeFile, kIndexLength);
    const long records = length / kIndexLength;
    std::vector<Int> list{0};
    if (records >= 1) {
      // With a stored count of 300, a limit of 255 and 101 records, n is 100. The test for at
      // least one record keeps the upper bound from going below 0.
      const int n = std::clamp<int>(GetWord(s.files().Get(channel::kWholeFile, 1), 0), 0,
                                    static_cast<int>(std::min<long>(max_entries, records - 1)));
      list.reserve(static_cast<size_t>(n) + 1);
      for (int k = 1; k <= n; ++k) list.push_back(GetWord(s.files().Get(channel::kWholeFile, k + 1L), 0));
      list[0] = static_cast<Int>(n);
    }
    s.files().Close(channel::kWholeFile);
    return list;
  });
}

void SaveIndexList(Session& s, int identity, const std::vector<Int>& list) {
  const int n = ListCount(list);
  // Commit comes after the whole write, so an exception on the way leaves the change uncommitted.
  change::Change change(s, {identity});
  diskerr::Run(s, identity, diskerr::op::kWrite, [&] {
    OpenRandom(s, identity, channel::kWholeFile, kIndexLength);
    std::string rec(2, '\0');
    PutWord(rec, 0, n);
    s.files().Put(channel::kWholeFile, 1, rec);
    // Records past n are not rewritten; LoadIndexList stops at the count and does not read them.
    for (int k = 1; k <= n; ++k) {
      PutWord(rec, 0, list[static_cast<size_t>(k)]);
      s.files().Put(channel::kWholeFile, k + 1L, rec);
    }
    s.files().Close(channel::kWholeFile);
    s.state.DataChanged = 1;
  });
  change.Commit();
}

void LoadAccountList(Session& s) { s.state.AccountList = LoadIndexList(s, entry::kAccountIndex, kMaxAccounts); }
void SaveAccountList(Session& s) { SaveIndexList(s, entry::kAccountIndex, s.state.AccountList); }
void LoadPayeeList(Session& s) { s.state.PayeeList = LoadIndexList(s, entry::kPayeeIndex, kMaxPayees); }
void SavePayeeList(Session& s) { SaveIndexList(s, entry::kPayeeIndex, s.state.PayeeList); }

int ListCount(const std::vector<Int>& list) {
  if (list.empty()) return 0;
  return std::clamp<int>(list[0], 0, static_cast<int>(list.size()) - 1);
}

int AccountPosition(const std::vector<Int>& list, int index) {
  const int n = ListCount(list);
  for (int k = 1; k <= n; ++k)
    if (list[static_cast<size_t>(k)] == index) return k;
  return 0;
}

int HighestListedAccount(const std::vector<Int>& list) {
  int highest = 0;
  WalkList(list, [&](int e) { highest = std::max(highest, e); });
  return highest;
}

// With an offset of 1000, entry 1005 is payee 5; an offset of 0 means no entry is marked.
int PayeeOfEntry(int entry, int flag_offset) {
  return flag_offset > 0 && entry >= flag_offset ? entry - flag_offset : entry;
}

bool HasPeriodicMark(int entry, int flag_offset) { return flag_offset > 0 && entry >= flag_offset; }

}  // namespace tw::files
