// Tallywick configuration: the launcher's settings file.
// The configuration changes the keys it owns (the monitor, the cursor
// control, the printers) and leaves every other key as it was. The file is
// written whole to a temporary file beside it, synced and renamed into
// place, so a stop at any moment leaves the old file or the new one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "config/colours.h"

namespace tw::config {

// The settings file of this run: the launcher names it in the environment
// (TALLYWICK_SETTINGS) for the programs it starts. Empty when none is known.
std::filesystem::path SettingsPath();
inline constexpr const char* kSettingsVariable = "TALLYWICK_SETTINGS";

struct SettingsEdit {
  std::string table;  // "" for the top level, else "printers"
  std::string key;
  std::variant<std::string, bool, int64_t> value;
};

// Applies the edits to the file (made, with its folder, when missing) and
// writes it again atomically. Returns an error message, or "" when done; on
// an error the file is as it was.
std::string UpdateSettings(const std::filesystem::path& file, const std::vector<SettingsEdit>& edits);

// A string setting of the file ("" when the file, the table or the key is
// missing or the value is no string).
std::string ReadSettingText(const std::filesystem::path& file, const std::string& table, const std::string& key);

// The colour set of the file's [colours] or [monochrome_colours], over the
// default set.
ColourSet ReadColourSet(const std::filesystem::path& file, bool monochrome);

}  // namespace tw::config
