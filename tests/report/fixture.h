// Report tests: a small headless machine around a Session.
// Drive A: the system folder, B: the data diskette, both printers plain files
// in the temporary folder, keys and labels as a launcher would set them, and
// a fixed clock.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "framework/state/session.h"
#include "platform/headless.h"

namespace tw::test {

class Machine {
 public:
  Machine();
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  std::filesystem::path root;
  SharedState state;
  platform::ScriptKeyboard keys;
  platform::NullDisplay display;
  platform::SoundRecorder sound;
  platform::Console console{display, keys, sound};
  platform::DosFiles files;
  platform::Clock clock;
  platform::Platform platform{console, files, clock};
  Session session{state, platform};

  std::filesystem::path PrinterPath(int n) const;
  std::filesystem::path DataDir() const { return root / "data"; }
  std::filesystem::path ProgramDir() const { return root / "programs"; }
  // Bytes of a host file ("" when missing) and its CR LF lines.
  static std::string ReadBytes(const std::filesystem::path& path);
  static std::vector<std::string> Lines(const std::string& bytes);
  std::vector<std::string> Printed(int n) const { return Lines(ReadBytes(PrinterPath(n))); }
  // An empty program file for a module-table entry (the loader's presence test).
  void InstallProgram(int entry);

  std::string Row(int row) const { return console.Screen().RowText(row); }
  std::string TextAt(int row, int col, size_t length) const { return Row(row).substr(static_cast<size_t>(col - 1), length); }
  size_t Beeps() const;
  size_t Clicks() const;
};

// Joins lines with CR LF after each, as a printed file holds them.
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace tw::test
