// The installed system: cmake --install into a scratch prefix gives working
// commands, their man pages and the demo books' description.
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/headless_session.h"
#include "tests/support/tmux_session.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

TEST(Install, PutsTheCommandsManPagesAndDemoInTheirPlaces) {
  const test::TempDir scratch("tallywick-install");
  const fs::path prefix = scratch.path() / "prefix";
  const std::string log = test::Shell(std::string(TALLYWICK_CMAKE) + " --install " + TALLYWICK_BUILD_DIR +
                                      " --prefix " + prefix.string() + " 2>&1; echo status=$?");
  ASSERT_NE(log.find("status=0"), std::string::npos) << log;

  for (const char* page : {"tallywick.1", "tallywick-disk.1"})
    EXPECT_TRUE(fs::exists(prefix / "share/man/man1" / page)) << page;
  EXPECT_TRUE(fs::exists(prefix / "share/tallywick/samples/household.toml"));
  EXPECT_TRUE(fs::exists(prefix / "libexec/tallywick/mnutwick"));
  EXPECT_FALSE(fs::exists(prefix / "bin/mnutwick")) << "module programs stay out of bin";

  // The same edition lines as the start-up screen.
  EXPECT_EQ(test::Shell((prefix / "bin/tallywick").string() + " --version"),
            "tallywick Professional Version 1.1P, Personal Version 1.2\n");
  EXPECT_EQ(test::Shell((prefix / "bin/tallywick-disk").string() + " --version"),
            "tallywick-disk Professional Version 1.1P, Personal Version 1.2\n");

  // The installed launcher makes the demo books from the installed
  // description and runs its module programs from libexec: a key script
  // that reaches the master menu and exits.
  const fs::path home = scratch.path() / "home";
  const std::string run = test::Shell("cd / && printf '%s' '{Enter}{Enter}{Enter}OP{Enter}{Esc}G{Enter}' | "
                                      "env -u TALLYWICK_SAMPLES XDG_DATA_HOME=" + home.string() +
                                      " XDG_CONFIG_HOME=" + home.string() + " " + (prefix / "bin/tallywick").string() +
                                      " --clock \"03-15-1988 10:30:00\" --headless --keys - 2>&1; echo status=$?");
  EXPECT_NE(run.find("status=0"), std::string::npos) << run;
  EXPECT_TRUE(fs::exists(home / "tallywick/demo/USR0.DAT"));
}

}  // namespace
}  // namespace tw
