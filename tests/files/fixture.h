// Tests of the data-diskette layer: the shared headless machine with an
// empty block but for the module table, drive B: current, and every data
// file named there.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/diskerr/diskerr.h"
#include "tests/support/headless_session.h"

namespace tw::files::test {

// A fresh folder, removed at the end of the test.
using TempDir = tw::test::TempDir;

// "00 0a FF" -> the three bytes.
std::string Hex(std::string_view hex);
// The bytes as "00 0A FF", for messages.
std::string ShowHex(std::string_view bytes);

class FilesTest : public ::testing::Test, protected tw::test::HeadlessParts {
 protected:
  FilesTest();

  // Whole files in the data folder.
  void WriteFile(const std::string& name, std::string_view bytes);
  std::string ReadFile(const std::string& name) const;

  // The data diskette's folder (drive B:).
  struct DataFolder {
    const tw::test::HeadlessSession& machine;
    std::filesystem::path path() const { return machine.DataDir(); }
  };
  const DataFolder dir{machine_};

  // Disk errors met, and the answers to give (none left: the error is
  // thrown to the test).
  std::vector<int> errors;
  std::vector<FileStepRecord> error_steps;
  std::deque<diskerr::Answer> answers;
};

}  // namespace tw::files::test
