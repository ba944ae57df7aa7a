// Test support: data diskettes built in-process from descriptions.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tw::test {

// Builds the books `toml` describes into `dir`, replacing what is there;
// `name` names the description in its error messages.
void MakeDiskette(std::string_view toml, const std::filesystem::path& dir, const std::string& name = "fixture");
// The demo books of samples/household.toml, built into `dir` the same way.
void MakeSampleBooks(const std::filesystem::path& dir);

}  // namespace tw::test
