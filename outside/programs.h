// Tallywick: every program of this installation, for running in one process.
#pragma once

#include "framework/state/session.h"

namespace tw::outside {

const ModuleRegistry& AllPrograms();

}  // namespace tw::outside
