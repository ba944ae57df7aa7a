// tallywick-disk: random consistent books for tests and benchmarks.
// The same seed gives the same description on every machine (the generator
// is our own, not the library's distributions). `small` makes a couple of
// dozen accounts and a few hundred transactions; `max` fills every capacity:
// 255 accounts, 999 payees and payors, and 32766 transactions, distributions
// and memos (files of 32767 records, the most the signed counters allow).
#pragma once

#include <cstdint>
#include <string_view>

#include "tools/disktool/description.h"

namespace tw::disktool {

enum class GenerateSize { kSmall, kMax };

Description GenerateDescription(GenerateSize size, uint64_t seed);

}  // namespace tw::disktool
