// Tallywick disk tool: the help pages every new data diskette carries.
#pragma once

#include <vector>

#include "tools/disktool/description.h"

namespace tw::disktool {

// One page for each help topic the screens offer (framework/screen/help.h),
// texts in code page 437, key labels in the key-label colour. A description
// that brings a page of the same number keeps its own.
std::vector<HelpPage> StandardHelpPages();

// The description's pages and, for every topic it leaves out, the standard
// page, in page order.
std::vector<HelpPage> HelpPagesOf(const Description& d);

}  // namespace tw::disktool
