// Two launchers on one diskette: the first runs the real programs in a
// terminal, exec after exec; a second run meanwhile is refused and writes
// nothing, and once the first has ended the diskette is free again.
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "tests/support/headless_session.h"
#include "tests/support/tmux_session.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> image;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file()) image[entry.path().filename().string()] = test::ReadBytes(entry.path());
  return image;
}

TEST(TwoLaunchers, TheSecondFindsTheDisketteInUseUntilTheFirstEnds) {
  if (!test::TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  test::TmuxSession tmux;
  const fs::path data = tmux.root() / "data";
  test::CreateSampleDiskette(data);
  ASSERT_TRUE(fs::exists(data / "USR0.DAT"));
  const std::string launcher = tmux.LauncherCommand(data);
  ASSERT_TRUE(tmux.StartAtMasterMenu(data));
  // The payee set-up program and back: the lock has crossed two execs.
  tmux.Keys("A Enter E Enter");
  ASSERT_TRUE(tmux.WaitFor("Add a Payee/Payor")) << tmux.Capture();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor("Transactions")) << tmux.Capture();

  const auto during = Snapshot(data);
  const std::string second =
      test::Shell("printf '{Enter}{Enter}{Enter}OP{Enter}{Esc}G{Enter}' | " + launcher + " --headless --keys - 2>&1; echo status=$?");
  EXPECT_NE(second.find("the data diskette " + data.string() + " is in use by another run; nothing was written"),
            std::string::npos)
      << second;
  EXPECT_NE(second.find("status=1"), std::string::npos) << second;
  EXPECT_EQ(Snapshot(data), during);

  tmux.Keys("Escape G Enter");
  ASSERT_TRUE(tmux.WaitFor("EXIT-STATUS=0")) << tmux.Capture();
  const std::string after =
      test::Shell("printf '{Enter}{Enter}{Enter}OP{Enter}{Esc}G{Enter}' | " + launcher + " --headless --keys - 2>&1; echo status=$?");
  EXPECT_NE(after.find("status=0"), std::string::npos) << after;
}

}  // namespace
}  // namespace tw
