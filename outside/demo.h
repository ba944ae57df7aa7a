// Tallywick launcher: the demo data diskette.
#pragma once

#include <filesystem>
#include <string>

namespace tw::outside {

// The per-user demo diskette, made from the sample books with the
// data-diskette tool (beside the launcher) on first use. Returns the
// directory, or an empty path with `error` set.
std::filesystem::path DemoDiskette(const std::filesystem::path& program_dir, std::string& error);

}  // namespace tw::outside
