// Tallywick platform layer: a whole headless machine.
// The scripted keyboard, a display that draws nothing, a sound recorder, the
// DOS files and the clock set up from the machine settings, wired together
// as one Platform. Scripted runs and unattended printing use it.
#pragma once

#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"

namespace tw::platform {

struct HeadlessMachine {
  explicit HeadlessMachine(const MachineConfig& config, std::vector<Key> keys = {})
      : keyboard(std::move(keys)), console(display, keyboard, sound), platform{console, files, clock} {
    config.ApplyTo(files, clock);
    files.AttachScreen(&console.Screen());
  }
  HeadlessMachine(const HeadlessMachine&) = delete;
  HeadlessMachine& operator=(const HeadlessMachine&) = delete;

  ScriptKeyboard keyboard;
  NullDisplay display;
  SoundRecorder sound;
  Console console;
  DosFiles files;
  Clock clock;
  Platform platform;
};

}  // namespace tw::platform
