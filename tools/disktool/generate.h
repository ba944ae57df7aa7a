// tallywick-disk: random consistent books for tests and benchmarks.
// The same seed gives the same description on every machine (the generator
// is our own, not the library's distributions). `small` makes a couple of
// dozen accounts and a few hundred transactions; `max` fills every capacity:
// 255 accounts, 999 payees and payors, and 32766 transactions, distributions
// and memos (files of 32767 records, the most the signed counters allow).
// `half` is `max` with half the records (16383 transactions, 16384
// distributions and memos, files of 16384 records) and the same accounts
// and payees, so a run over both shows how a cost grows with the
// transactions.
#pragma once

#include <cstdint>
#include <string_view>

#include "tools/disktool/description.h"

namespace tw::disktool {

enum class GenerateSize { kSmall, kHalf, kMax };

Description GenerateDescription(GenerateSize size, uint64_t seed);

}  // namespace tw::disktool
