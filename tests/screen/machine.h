// Test fixture: a headless machine around a Session with a block filled the
// way the launcher and the master menu fill it (keys on the key pad, colours
// that tell the colour routines apart), drive B: over a fresh folder, and a
// display that keeps a copy of every screen it is asked to show.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/state/session.h"
#include "platform/headless.h"

namespace tw::test {

// Every presented screen, so a test can look at a screen that was on view
// while the program waited for a key.
class RecordingDisplay : public platform::Display {
 public:
  void Present(platform::TextScreen& screen) override {
    frames.push_back(screen);
    screen.ClearDamage();
  }
  std::vector<platform::TextScreen> frames;
};

// Attributes of the colour routines under the fixture's colours.
namespace attr {
inline constexpr uint8_t kNormal = 0x17;
inline constexpr uint8_t kReverse = 0x71;
inline constexpr uint8_t kKeyLabel = 0x70;
inline constexpr uint8_t kBar = 0x30;
inline constexpr uint8_t kRule = 0x1E;
}  // namespace attr

class Machine {
 public:
  Machine();
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Session& s() { return session_; }
  SharedState& state() { return state_; }
  platform::TextScreen& screen() { return console_.Screen(); }
  platform::DosFiles& files() { return files_; }
  platform::Clock& clock() { return clock_; }
  const std::vector<platform::TextScreen>& frames() const { return display_.frames; }

  void Type(std::string_view script) { keys_.Type(script); }
  size_t KeysLeft() const { return keys_.Remaining(); }
  // Runs `f`; true when it stopped waiting for a key after the script ran out.
  bool RunUntilIdle(const std::function<void()>& f);

  size_t Beeps() const;
  size_t Clicks() const;

  std::string Row(int row) const { return console_.Screen().RowText(row); }
  std::string Text(int row, int col, size_t length) const { return Row(row).substr(static_cast<size_t>(col - 1), length); }
  uint8_t Attr(int row, int col) const { return console_.Screen().Shown(row, col).attr; }

  std::filesystem::path DataDir() const { return root_ / "data"; }
  std::filesystem::path ProgramDir() const { return root_ / "programs"; }
  void InstallProgram(int entry);
  // Writes `bytes` at `offset` of the data-diskette file `name` (created).
  void Poke(const std::string& name, long offset, std::string_view bytes);

 private:
  std::filesystem::path root_;
  SharedState state_;
  platform::ScriptKeyboard keys_;
  RecordingDisplay display_;
  platform::SoundRecorder sound_;
  platform::Console console_;
  platform::DosFiles files_;
  platform::Clock clock_;
  platform::Platform platform_;
  Session session_;
};

}  // namespace tw::test
