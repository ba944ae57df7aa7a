// Tests of the data-diskette layer: a session over a temporary folder that
// is drive B:, with every data file named there.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/diskerr/diskerr.h"
#include "framework/state/session.h"
#include "platform/headless.h"

namespace tw::files::test {

// A fresh folder, removed at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// "00 0a FF" -> the three bytes.
std::string Hex(std::string_view hex);
// The bytes as "00 0A FF", for messages.
std::string ShowHex(std::string_view bytes);

class FilesTest : public ::testing::Test {
 protected:
  FilesTest();

  // Whole files in the data folder.
  void WriteFile(const std::string& name, std::string_view bytes);
  std::string ReadFile(const std::string& name) const;

  TempDir dir;
  platform::NullDisplay display;
  platform::ScriptKeyboard keys;
  platform::SoundRecorder sound;
  platform::Console console{display, keys, sound};
  platform::DosFiles files;
  platform::Clock clock;
  platform::Platform platform{console, files, clock};
  SharedState state;
  Session session{state, platform};

  // Disk errors met, and the answers to give (none left: the error is
  // thrown to the test).
  std::vector<int> errors;
  std::vector<FileStepRecord> error_steps;
  std::deque<diskerr::Answer> answers;
};

}  // namespace tw::files::test
