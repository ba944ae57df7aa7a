// Tallywick platform layer: the console seam.
// Two narrow interfaces stand between the system and a terminal: a display
// that draws the text screen, and a keyboard that returns DOS key strings.
// Sound rides along. The terminal backend implements them with curses, the
// headless backend with a key script and a record of what was sounded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/text_screen.h"

namespace tw::platform {

class Display {
 public:
  virtual ~Display() = default;
  // Brings the visible picture up to date with the screen (changed rows only).
  virtual void Present(TextScreen& screen) = 0;
  // The same before a poll for a key, which a long report makes after every
  // line: a display may draw then at a pace the eye can follow, as long as
  // the picture is whole again at the next Present.
  virtual void PresentWhilePolling(TextScreen& screen) { Present(screen); }
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // One key if one is waiting, else an empty string. Never blocks.
  virtual Key Poll() = 0;
  // Blocks (without spinning) until a key arrives.
  virtual Key Wait() = 0;
};

class Sound {
 public:
  virtual ~Sound() = default;
  virtual void Tone(int frequency, int duration) = 0;
};

// Thrown by a scripted keyboard when its script is used up and the program
// waits for another key: the run ends with ScriptEnded::kExitStatus. Kept out
// of the std::exception tree so no generic handler swallows it.
struct ScriptEnded {
  static constexpr int kExitStatus = 3;
};

// The screen, keyboard and sound as the system uses them: every key read
// first shows the screen as it stands.
class Console {
 public:
  Console(Display& display, Keyboard& keyboard, Sound& sound)
      : display_(display), keyboard_(keyboard), sound_(sound) {}

  TextScreen& Screen() { return screen_; }
  const TextScreen& Screen() const { return screen_; }

  Key PollKey() {
    display_.PresentWhilePolling(screen_);
    return keyboard_.Poll();
  }
  Key WaitKey() { Present(); return keyboard_.Wait(); }
  void Present() { display_.Present(screen_); }
  void Tone(int frequency, int duration) { sound_.Tone(frequency, duration); }

  // Setting the Num Lock bit of the keyboard flags: terminals have no such
  // bit to set, so this does nothing; the key pad sends what the terminal
  // sends.
  void SetNumLock() {}

 private:
  TextScreen screen_;
  Display& display_;
  Keyboard& keyboard_;
  Sound& sound_;
};

}  // namespace tw::platform
