// fileutil: file sizes, the tests and corrections of the data files, and
// the deletion of last year's transactions. mainmenu loads it for
// "Reconfigure Your System"; it goes back through module-table entry 30.
#pragma once

#include "framework/state/session.h"

namespace tw::fileutil {

void FileUtil(Session& s);

}  // namespace tw::fileutil
