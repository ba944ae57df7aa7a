// Report tests: the shared headless machine with both printers plain files
// in the temporary folder, keys and labels as a launcher would set them, and
// the report members of the block set for two printers.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/headless_session.h"

namespace tw::test {

class Machine : public HeadlessParts {
 public:
  Machine();

  std::filesystem::path PrinterPath(int n) const { return machine_.PrinterPath(n); }
  std::filesystem::path DataDir() const { return machine_.DataDir(); }
  std::filesystem::path SystemDir() const { return machine_.SystemDir(); }
  std::filesystem::path ProgramDir() const { return machine_.ProgramDir(); }
  // Bytes of a host file ("" when missing) and its CR LF lines.
  static std::string ReadBytes(const std::filesystem::path& path) { return test::ReadBytes(path); }
  static std::vector<std::string> Lines(const std::string& bytes) { return CrLfLines(bytes); }
  std::vector<std::string> Printed(int n) const { return Lines(ReadBytes(PrinterPath(n))); }
  // An empty program file for a module-table entry (the loader's presence test).
  void InstallProgram(int entry) { machine_.InstallProgram(entry); }

  std::string Row(int row) const { return machine_.Row(row); }
  std::string TextAt(int row, int col, size_t length) const { return machine_.TextAt(row, col, length); }
  size_t Beeps() const { return machine_.Beeps(); }
  size_t Clicks() const { return machine_.Clicks(); }
};

// Joins lines with CR LF after each, as a printed file holds them.
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace tw::test
