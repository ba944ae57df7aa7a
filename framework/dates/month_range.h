// Tallywick framework: "Select Range of Months".
// The start month is chosen first, then the finish month, which can not lie
// before it. The range lives in RangeStart and RangeEnd of the shared
// state block, so it survives module switches.
#pragma once

#include <string>

#include "framework/state/session.h"

namespace tw::dates {

// RangeStart and RangeEnd brought into 1..12 with the finish not before the
// start.
void NormaliseRange(SharedState& state);

// The selection screen; `month_table` holds the twelve full month names,
// nine characters each.
void SelectRange(Session& s, const std::string& month_table);

}  // namespace tw::dates
