// Tests of the data-diskette layer: the fixture.
#include "tests/files/fixture.h"

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "framework/state/module_table.h"

namespace tw::files::test {

TempDir::TempDir() {
  std::string templ = (std::filesystem::temp_directory_path() / "tw-files-XXXXXX").string();
  if (!::mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = templ;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string Hex(std::string_view hex) {
  std::string out;
  std::istringstream in{std::string(hex)};
  std::string byte;
  while (in >> byte) out += static_cast<char>(std::stoi(byte, nullptr, 16));
  return out;
}

std::string ShowHex(std::string_view bytes) {
  std::string out;
  char buf[4];
  for (char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>(static_cast<uint8_t>(c)));
    if (!out.empty()) out += ' ';
    out += buf;
  }
  return out;
}

FilesTest::FilesTest() {
  files.SetDrive('B', dir.path());
  files.SetCurrentDrive('B');
  clock.Fix("01-15-1987 10:00:00");
  state.ModuleTable = DefaultModuleTable();
  SetDataDrive(state, "B:");
  state.StatusLineMode = 4;
  session.disk_error_handler = [this](Session& s, const platform::FileError& e) -> diskerr::Answer {
    errors.push_back(e.code());
    error_steps.push_back(s.step);
    if (answers.empty()) throw e;
    const diskerr::Answer a = answers.front();
    answers.pop_front();
    return a;
  };
}

void FilesTest::WriteFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(dir.path() / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string FilesTest::ReadFile(const std::string& name) const {
  std::ifstream in(dir.path() / name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace tw::files::test
