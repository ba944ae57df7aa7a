// fileutil: "Net Worth, Net Income & Budget", the test of the two totals
// records of the account file against the accounts they summarise.
#pragma once

#include <string_view>

#include "framework/state/session.h"

namespace tw::fileutil {

// Recomputes the net-worth, net-income and budget figures from the listed
// accounts, shows the stored and the computed figures, marks each figure
// that differs with "*" and writes the corrected totals records (only
// those; the equity account and every other account are only read).
// Returns false when the user left with Last Menu before anything was
// written.
bool NetWorthTest(Session& s, std::string_view caption);

}  // namespace tw::fileutil
