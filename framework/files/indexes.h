// Tallywick framework: the alphabetical indexes IAC0.IDX (file identity 2)
// and IPA0.IDX (4).
// Both are read and written whole into an in-memory list: element 0 the
// count N, elements 1..N the entries in name order (account indexes; payee
// numbers, plus `PayeeFlagOffset` for a payee with a periodic transaction).
// A count that claims more entries than the file holds, or more than the
// list can have, is cut to what is there.
#pragma once

#include <vector>

#include "framework/state/session.h"

namespace tw::files {

std::vector<Int> LoadIndexList(Session& s, int identity, int max_entries);
// Writes element 0 and elements 1..N; sets DataChanged.
void SaveIndexList(Session& s, int identity, const std::vector<Int>& list);

// Into and out of `AccountList` and `PayeeList` of the shared state block.
void LoadAccountList(Session& s);
void SaveAccountList(Session& s);
void LoadPayeeList(Session& s);
void SavePayeeList(Session& s);

// N, never more than the list holds.
int ListCount(const std::vector<Int>& list);
// Position 1..N of an account index in the list, 0 when it is not listed.
int AccountPosition(const std::vector<Int>& list, int index);
// The largest listed account index, 0 for an empty list.
int HighestListedAccount(const std::vector<Int>& list);
// The payee number of a payee index entry, and whether the entry carries
// the periodic-transaction mark.
int PayeeOfEntry(int entry, int flag_offset);
bool HasPeriodicMark(int entry, int flag_offset);

// Calls f(entry) for k = 1..N.
template <class F>
void WalkList(const std::vector<Int>& list, F&& f) {
  const int n = ListCount(list);
  for (int k = 1; k <= n; ++k) f(static_cast<int>(list[static_cast<size_t>(k)]));
}

}  // namespace tw::files
