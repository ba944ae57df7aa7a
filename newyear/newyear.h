// newyear: turns a copy of last year's data diskette into the next year's,
// or starts the same year over. mainmenu loads it for "Begin a New Year";
// it goes back through module-table entry 30 however it ends.
#pragma once

#include "framework/state/session.h"

namespace tw::newyear {

void NewYear(Session& s);

}  // namespace tw::newyear
