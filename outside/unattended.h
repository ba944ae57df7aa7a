// Tallywick launcher: printing the automatic reports with nobody at the
// keyboard (tallywick --auto-reports LIST), e.g. at month end from cron.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "framework/report/autoreport.h"
#include "framework/state/state.h"
#include "platform/platform.h"

namespace tw::outside {

// Reads a list of reports from a TOML file ([[report]] tables with module,
// menu, report, device, month, first, last, account, payee, qualifier).
// Returns an error message naming the entry, or empty.
std::string LoadReportList(const std::filesystem::path& file, std::vector<report::QueueEntry>& list);

// Runs `list` (or, when it is empty, the list kept on the data diskette)
// headless: the diskette's user record and indexes are read as start-up
// reads them, reports meant for the screen go to the disk report file, and
// the run ends when the queue is back at the master menu. Returns the exit
// status; `message` says what happened.
int RunUnattended(SharedState& block, const platform::MachineConfig& machine,
                  std::vector<report::QueueEntry> list, std::string& message);

}  // namespace tw::outside
