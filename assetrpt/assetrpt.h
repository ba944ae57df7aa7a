// assetrpt: asset and liability information and the investment reports.
// The module's one entry function; mainmenu loads it for "Asset/Liability
// Reports" (FunctionCode 34), and automatic reports hand over to it.
#pragma once

#include "framework/state/session.h"

namespace tw::assetrpt {

void AssetRpt(Session& s);

}  // namespace tw::assetrpt
