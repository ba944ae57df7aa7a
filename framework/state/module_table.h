// Tallywick framework: the names of the module table and the disk table.
// Program names of this installation. mainmenu and the five report modules
// differ only in their first three characters (their name codes), so that
// writing a code over entry 30 names another module.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "framework/state/state.h"

namespace tw {

// Name codes in the order of the automatic-report module codes 0..5.
inline constexpr std::array<std::string_view, 6> kNameCodes = {"MNU", "STM", "TXN", "LST", "AST", "TRL"};
inline constexpr std::string_view kNameTail = "TWICK";

// The launcher's module table: data files (no drive yet), programs, time log.
std::array<std::string, entry::kCount + 1> DefaultModuleTable();
// Disk numbers per entry and the seven disk names.
std::array<Int, entry::kCount + 1> DefaultDiskNumbers();
std::array<std::string, 7> DefaultDiskNames();

// Prefixes the data-file entries 1..16 with a drive ("B:" or "" for the
// current drive), replacing any drive they had.
void SetDataDrive(SharedState& state, std::string_view drive);

}  // namespace tw
