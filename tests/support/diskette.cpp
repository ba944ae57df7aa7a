// Test support: data diskettes built in-process from descriptions.
#include "tests/support/diskette.h"

#include "tools/disktool/builder.h"
#include "tools/disktool/description.h"

namespace tw::test {

// The text passes through parse, build and write in that order, and `name` goes only to the
// parser.
void MakeDiskette(std::string_view toml, const std::filesystem::path& dir, const std::string& name) {
  disktool::WriteDiskette(disktool::BuildDiskette(disktool::ParseDescription(toml, name)), dir, true);
}

void MakeSampleBooks(const std::filesystem::path& dir) {
  // The sample is looked up under TALLYWICK_SOURCE_DIR; `dir` is only where the built books go.
  const auto books = disktool::LoadDescription(std::filesystem::path(TALLYWICK_SOURCE_DIR) / "samples" / "household.toml");
  disktool::WriteDiskette(disktool::BuildDiskette(books), dir, true);
}

}  // namespace tw::test
