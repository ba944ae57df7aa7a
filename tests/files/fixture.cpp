// Tests of the data-diskette layer: the fixture.
#include "tests/files/fixture.h"

#include <cstdio>
#include <sstream>

#include "framework/state/module_table.h"

namespace tw::files::test {

// Converts between raw bytes and spaced hex text, and prepares the machine on which the tests run.
// The constructor sets drive, clock and state before a test body starts, then installs an error
// handler that logs each disk error and takes its reply from the front of the answers queue.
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
    // Without the step through uint8_t a negative char would sign-extend and FF would print as
    // FFF.
    std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>(static_cast<uint8_t>(c)));
    if (!out.empty()) out += ' ';
    out += buf;
  }
  return out;
}

FilesTest::FilesTest() : HeadlessParts(tw::test::HeadlessSession::Options{.folder_prefix = "tw-files"}) {
  files.SetCurrentDrive('B');
  clock.Fix("01-15-1987 10:00:00");
  state.ModuleTable = DefaultModuleTable();
  SetDataDrive(state, "B:");
  state.StatusLineMode = 4;
  session.disk_error_handler = [this](Session& s, const platform::FileError& e) -> diskerr::Answer {
    errors.push_back(e.code());
    error_steps.push_back(s.step);
    // A bare throw needs an exception in flight, so the session has to call this handler from
    // inside a catch.
    if (answers.empty()) throw;  // the error itself, of its own type
    const diskerr::Answer a = answers.front();
    answers.pop_front();
    return a;
  };
}

void FilesTest::WriteFile(const std::string& name, std::string_view bytes) {
  tw::test::WriteBytes(dir.path() / name, bytes);
}

std::string FilesTest::ReadFile(const std::string& name) const { return tw::test::ReadBytes(dir.path() / name); }

}  // namespace tw::files::test
