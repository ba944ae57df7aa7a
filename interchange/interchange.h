// interchange: "Create DIF Files" (Utilities), program `diftwick`,
// module-table entry 23. Writes the chart of accounts with month-end
// balances, the income statement and budget month by month, or the
// transactions of one register or of all accounts for the range of months
// (RangeStart..RangeEnd) as a Data Interchange Format file that
// spreadsheet programs read. The file name is asked like a disk report's,
// with ".DIF"; the file is written whole in one change of its diskette.
#pragma once

#include <string>

#include "framework/report/dif.h"
#include "framework/state/session.h"

namespace tw::interchange {

void DifTwick(Session& s);

// Writes `table` as the file `name` (a DOS name) in one all-or-nothing
// change: an existing file is replaced whole, or stays as it was. A disk
// error gets the disk report's dialogue: Enter writes the file again, Last
// Menu gives up (false) with nothing written.
bool WriteDifFile(Session& s, const std::string& name, const report::DifTable& table);

}  // namespace tw::interchange
