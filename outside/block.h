// Tallywick launcher: filling the shared state block for a run.
#pragma once

#include <string>

#include "framework/state/state.h"
#include "outside/settings.h"

namespace tw::outside {

// Fills every member the launcher owns: hand-over marker and version, the
// module and disk tables, colours, keys and labels, quick-access keys, mode
// word, edition and switches, sound, printers, fixed vocabularies. `EntryState`
// is -2 with the user record on the data drive B:. Returns an error message
// (a key setting that is not a key), or empty.
std::string FillBlock(const Settings& settings, SharedState& state);

}  // namespace tw::outside
