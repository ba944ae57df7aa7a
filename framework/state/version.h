// Tallywick: the version texts of this release, in one place. The start-up
// screen shows the edition's line, the user record carries the short text
// written at exit, and `--version` of every command prints both editions.
#pragma once

#include <string>
#include <string_view>

namespace tw {

inline constexpr std::string_view kProfessionalVersion = "Professional Version 1.1P";
inline constexpr std::string_view kPersonalVersion = "Personal Version 1.2";
// The version text of the user record (five characters, blank-padded).
inline constexpr std::string_view kRecordVersionText = "1.1P ";

// The start-up screen's line for an edition (1 Professional, else Personal).
constexpr std::string_view EditionVersion(int edition) {
  return edition == 1 ? kProfessionalVersion : kPersonalVersion;
}

// What `--version` prints for a command.
inline std::string VersionLine(std::string_view command) {
  return std::string(command) + " " + std::string(kProfessionalVersion) + ", " + std::string(kPersonalVersion);
}

}  // namespace tw
