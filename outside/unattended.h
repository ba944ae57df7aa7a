// Tallywick launcher: printing the automatic reports with nobody at the
// keyboard (tallywick --auto-reports LIST), e.g. at month end from cron.
#pragma once

#include <filesystem>
#include <functional>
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

// Whether a report module (a queue module code 1..5) serves a menu code:
// the master menu hands the code's FunctionCode to that module, or it is
// one of the special codes (11, 12) the module takes.
bool MenuOfModule(int module, int menu_code);

// A report an automatic list can name, as the module's own menus give it.
struct AutoReportItem {
  int module = 0;     // queue module code
  int menu_code = 0;
  int report = 0;
  std::string name;   // the caption of its menu entry
  bool operator==(const AutoReportItem&) const = default;
};
// Every report of every module's menus that a list can name, found by
// running lists of reports 1..15 of each menu through the modules over the
// diskette of `machine`, read as an unattended run reads it (nothing
// prints). Empty when the diskette cannot be read.
std::vector<AutoReportItem> AutoReportCatalogue(SharedState block, const platform::MachineConfig& machine);
// The catalogue as the README's table and as the lines of the man page.
std::string CatalogueTable(const std::vector<AutoReportItem>& items);
std::string CatalogueManLines(const std::vector<AutoReportItem>& items);

// Runs `list` (or, when it is empty, the list kept on the data diskette)
// headless: the diskette's user record and indexes are read as start-up
// reads them, reports meant for the screen go to the disk report file, and
// the run ends when the queue is back at the master menu. Returns the exit
// status; `message` says what happened: the reports printed, or the one
// failure that ended the run (a device, the diskette, an entry that printed
// nothing), each with its own words and a non-zero status. `prepare` sees
// the run's file model before anything is read (the tests' fault seam).
int RunUnattended(SharedState& block, const platform::MachineConfig& machine,
                  std::vector<report::QueueEntry> list, std::string& message,
                  const std::function<void(platform::DosFiles&)>& prepare = {});

}  // namespace tw::outside
