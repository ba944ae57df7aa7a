// newyear: the preparation of the new year's diskette, after the final Y.
#pragma once

#include "framework/state/session.h"
#include "newyear/answers.h"

namespace tw::newyear {

// Rewrites the accounts, payees, kept transactions and batches, the
// batch-index header and the user record as one change of the diskette:
// a stop anywhere leaves last year's books as they were. Shows the progress
// screen, then "Your diskette is now ready..." and waits for Last Menu or
// Enter. Returns without writing anything when last year's figures cannot
// be carried (a totals figure beyond its overflow multiplier), after saying so.
void Prepare(Session& s, const Answers& answers);

}  // namespace tw::newyear
