// Test support: a whole headless machine around a Session.
#include "tests/support/headless_session.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "framework/state/module_table.h"
#include "outside/block.h"
#include "outside/settings.h"

namespace tw::test {

namespace fs = std::filesystem;

namespace {
fs::path MakeRoot() {
  std::string templ = (fs::temp_directory_path() / "tallywick-test-XXXXXX").string();
  if (!::mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  return templ;
}
}  // namespace

HeadlessSession::HeadlessSession()
    : root_(MakeRoot()),
      console_(display_, keyboard_, sound_),
      platform_{console_, files_, clock_},
      session_{state_, platform_} {
  fs::create_directories(SystemDir());
  fs::create_directories(DataDir());
  fs::create_directories(ProgramDir());
  files_.SetDrive('A', SystemDir());
  files_.SetDrive('B', DataDir());
  files_.SetCurrentDrive('A');
  files_.SetProgramDir(ProgramDir());
  files_.AttachScreen(&console_.Screen());
  clock_.Fix("03-15-1988 10:30:00");
  const std::string err = outside::FillBlock(outside::DefaultSettings(), state_);
  if (!err.empty()) throw std::runtime_error(err);
}

HeadlessSession::~HeadlessSession() {
  files_.CloseAll();
  std::error_code ec;
  fs::remove_all(root_, ec);
}

size_t HeadlessSession::Beeps() const {
  size_t n = 0;
  for (size_t i = 0; i + 1 < sound_.tones.size(); ++i)
    if (sound_.tones[i].frequency == state_.BeepTone1.frequency &&
        sound_.tones[i + 1].frequency == state_.BeepTone2.frequency) {
      ++n;
      ++i;
    }
  return n;
}

void HeadlessSession::InstallProgram(int entry) {
  std::string name = state_.ModuleTable[static_cast<size_t>(entry)];
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::ofstream(ProgramDir() / name) << "program\n";
}

void HeadlessSession::InstallAllPrograms() {
  for (int e = 17; e <= 43; ++e)
    if (!state_.ModuleTable[static_cast<size_t>(e)].empty()) InstallProgram(e);
}

std::string HeadlessSession::TextAt(int row, int col, size_t length) const {
  return Row(row).substr(static_cast<size_t>(col - 1), length);
}

}  // namespace tw::test
