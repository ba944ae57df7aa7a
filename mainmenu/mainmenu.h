// Tallywick: the start-up and master-menu module.
#pragma once

#include "framework/state/session.h"

namespace tw::mainmenu {

// The module's entry function.
void MainMenu(Session& s);

}  // namespace tw::mainmenu
