// Tallywick platform layer: the headless backend.
// A scripted keyboard, a display that draws nothing, and a sound recorder, so
// tests and scripted runs drive the system exactly as a user would and read
// the screen buffer afterwards.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace tw::platform {

// Parses the key-script notation: {Enter} {Esc} {Bksp} {Tab} {Space}
// {F1}..{F12} {Up} {Down} {Left} {Right} {PgUp} {PgDn} {Home} {End} {Ins}
// {Del} {Alt-X}; "{{" is a brace; any other character is itself. Line ends
// in a script file are ignored. Returns false (with the offending text in
// `error`) for an unknown {name}.
//
// A script key is typed when the program waits for a key, so flushing the
// keyboard before a prompt never eats the script. {Busy} marks the next key
// as pressed while the program is working: a non-waiting read (between
// report lines, or a flush) sees it. The marker is kept in the key list as
// the key kBusyMarker.
inline const Key kBusyMarker = Key("\xff\xff", 2);

bool ParseKeyScript(std::string_view script, std::vector<Key>& keys, std::string& error);

class ScriptKeyboard : public Keyboard {
 public:
  ScriptKeyboard() = default;
  explicit ScriptKeyboard(std::vector<Key> keys) : keys_(keys.begin(), keys.end()) {}

  // Adds keys in the script notation; throws std::invalid_argument on a
  // bad script.
  void Type(std::string_view script);
  void Push(Key key) { keys_.push_back(std::move(key)); }
  size_t Remaining() const { return keys_.size(); }
  // Keys still to come, for a hand-over to the next program.
  std::vector<Key> TakeRemaining();

  Key Poll() override;
  Key Wait() override;  // throws ScriptEnded when the script is used up

 private:
  std::deque<Key> keys_;
};

class NullDisplay : public Display {
 public:
  void Present(TextScreen& screen) override { screen.ClearDamage(); }
};

class SoundRecorder : public Sound {
 public:
  struct ToneRecord {
    int frequency, duration;
  };
  void Tone(int frequency, int duration) override { tones.push_back({frequency, duration}); }
  std::vector<ToneRecord> tones;
};

// Serialises a key list in the script notation (for hand-over and messages).
std::string KeysToScript(const std::vector<Key>& keys);

}  // namespace tw::platform
