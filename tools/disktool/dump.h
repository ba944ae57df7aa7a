// tallywick-disk: every record of every file of a data diskette as JSON.
// Read through the file operations of the data-diskette layer, as the
// modules read it. Amounts are whole cents (integers), dates are given
// packed and as text, texts in UTF-8 without their trailing blanks. A file
// that cannot be read shows as {"error": DOS error number}.
#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

namespace tw::disktool {

nlohmann::ordered_json DumpDiskette(const std::filesystem::path& dir);

}  // namespace tw::disktool
