// tallywick-disk: a session over a data-diskette folder.
// The folder is drive B: and the module table names its files there; there
// is no screen and no keyboard, and a disk error is not retried but thrown
// to the caller as the FileError it is.
#pragma once

#include <filesystem>

#include "framework/state/session.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace tw::disktool {

class DisketteSession {
 public:
  explicit DisketteSession(const std::filesystem::path& dir);
  DisketteSession(const DisketteSession&) = delete;
  DisketteSession& operator=(const DisketteSession&) = delete;

  Session& session() { return session_; }
  SharedState& state() { return state_; }
  platform::DosFiles& files() { return files_; }

 private:
  platform::NullDisplay display_;
  platform::ScriptKeyboard keyboard_;
  platform::SoundRecorder sound_;
  platform::Console console_{display_, keyboard_, sound_};
  platform::DosFiles files_;
  platform::Clock clock_;
  platform::Platform platform_{console_, files_, clock_};
  SharedState state_;
  Session session_{state_, platform_};
};

}  // namespace tw::disktool
