// fileutil: "Delete Last Year's Transactions". The transactions and batches
// of last year that the new-year preparation kept sit in front of this
// year's; this moves this year's records down to the start of their files
// and rewinds the counters of the batch-index header. Distributions and
// memos stay where they are, so every link stays valid.
#pragma once

#include "framework/state/session.h"

namespace tw::fileutil {

void DeleteLastYear(Session& s);

}  // namespace tw::fileutil
