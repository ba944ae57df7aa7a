// Test support: a whole headless machine around a Session.
// A scripted keyboard, a display that draws nothing, a sound recorder, a
// DOS file model over a fresh temporary folder (drive A: the system folder,
// B: the data diskette, programs in their own folder), a fixed clock, and a
// block filled as the launcher fills it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "framework/state/session.h"
#include "platform/headless.h"

namespace tw::test {

class HeadlessSession {
 public:
  HeadlessSession();
  ~HeadlessSession();

  Session& session() { return session_; }
  SharedState& state() { return state_; }
  platform::TextScreen& screen() { return console_.Screen(); }
  platform::DosFiles& files() { return files_; }
  platform::ScriptKeyboard& keys() { return keyboard_; }
  const std::vector<platform::SoundRecorder::ToneRecord>& tones() const { return sound_.tones; }
  size_t Beeps() const;  // error beeps sounded (pairs of the two beep tones)

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path SystemDir() const { return root_ / "system"; }
  std::filesystem::path DataDir() const { return root_ / "data"; }
  std::filesystem::path ProgramDir() const { return root_ / "programs"; }

  // Puts an (empty) program file for a module-table entry in the program
  // folder, so the loader's presence test finds it.
  void InstallProgram(int entry);
  void InstallAllPrograms();

  // Row text of the displayed page (80 characters, code page 437).
  std::string Row(int row) const { return console_.Screen().RowText(row); }
  // Text at row/column of the given length.
  std::string TextAt(int row, int col, size_t length) const;
  std::string ScreenDump() const { return console_.Screen().DumpUtf8(); }

 private:
  std::filesystem::path root_;
  SharedState state_;
  platform::ScriptKeyboard keyboard_;
  platform::NullDisplay display_;
  platform::SoundRecorder sound_;
  platform::Console console_;
  platform::DosFiles files_;
  platform::Clock clock_;
  platform::Platform platform_;
  Session session_;
};

}  // namespace tw::test
