// The launcher and the disk tool on a new diskette's folder: what they
// make, and the folders they refuse.
#include <gtest/gtest.h>

#include "framework/files/new_diskette.h"
#include "tests/support/headless_session.h"
#include "tests/support/tmux_session.h"

namespace tw::config::test {
namespace {

namespace fs = std::filesystem;
using tw::test::ReadBytes;
using tw::test::Shell;

// The build must define the macro as a string literal; the tests start both programs from this
// folder as separate processes.
const std::string kBin = TALLYWICK_BIN_DIR;

// The launcher headless, with its own XDG folders, ending at once.
std::string Launch(const fs::path& root, const std::string& data) {
  // The cd lets a relative data folder such as books resolve under root. Messages on standard
  // error are folded into the returned text, and the echo after the semicolon runs even when the
  // launcher fails, so the exit status is always the last line.
  return Shell("cd " + root.string() + " && XDG_DATA_HOME=" + (root / "xdg").string() + " XDG_CONFIG_HOME=" +
               (root / "xdg").string() + " " + kBin + "/tallywick --headless --keys - --screen-out " +
               (root / "screen.txt").string() + " --data " + data + " </dev/null 2>&1; echo status=$?");
}

TEST(Launcher, AFolderThatIsAFileOrHasNoParentIsRefused) {
  tw::test::TempDir root;
  tw::test::WriteBytes(root.path() / "books", "not a folder");
  // The whole output is compared, so an extra message would fail the test too.
  EXPECT_EQ(Launch(root.path(), "books"),
            "tallywick: books is a file, not a folder: no data diskette can be there\nstatus=2\n");
  const std::string out = Launch(root.path(), "gone/books");
  EXPECT_NE(out.find("no data diskette directory gone/books, nor the folder"), std::string::npos) << out;
  EXPECT_NE(out.find("status=2"), std::string::npos) << out;
  // The launcher makes at most the last folder of the path: with gone missing, neither level may
  // appear.
  EXPECT_FALSE(fs::exists(root.path() / "gone"));
}

TEST(Launcher, AMissingFolderIsMadeTheOwnersAloneAndOffersANewDiskette) {
  tw::test::TempDir root;
  const std::string out = Launch(root.path(), "books");
  // Nothing but the status line may be printed here; the question itself goes to the screen file
  // read next.
  EXPECT_EQ(out, "status=3\n") << "stopped waiting for a key";
  const std::string screen = ReadBytes(root.path() / "screen.txt");
  EXPECT_NE(screen.find("Make a new data diskette in this folder? (Y/N)"), std::string::npos) << screen;
  ASSERT_TRUE(fs::is_directory(root.path() / "books"));
  // The mask keeps only the read, write and execute bits, so a set-group-ID bit inherited from the
  // parent folder cannot upset the comparison.
  EXPECT_EQ(fs::status(root.path() / "books").permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_TRUE(fs::is_empty(root.path() / "books")) << "nothing written before the user answers";
}

TEST(Launcher, AnUnattendedRunMakesNoFolder) {
  tw::test::TempDir root;
  tw::test::WriteBytes(root.path() / "list.toml", "[[report]]\nmodule = \"trialrpt\"\nmenu = 7\nreport = 9\n");
  const std::string out = Shell("cd " + root.path().string() + " && XDG_DATA_HOME=" + (root.path() / "xdg").string() +
                                " XDG_CONFIG_HOME=" + (root.path() / "xdg").string() + " " + kBin +
                                "/tallywick --data books --auto-reports list.toml 2>&1; echo status=$?");
  // The parent folder exists here, as in the test above, yet with --auto-reports the missing
  // folder is an error and not an offer.
  EXPECT_EQ(out, "tallywick: no data diskette directory books\nstatus=2\n");
  EXPECT_FALSE(fs::exists(root.path() / "books"));
}

TEST(DiskTool, NewMakesTheProgramsNewDiskette) {
  tw::test::TempDir root;
  const fs::path dir = root.path() / "books";
  // The single quotes keep the owner's name one shell argument.
  const std::string out = Shell(kBin + "/tallywick-disk new " + dir.string() +
                                " --owner 'PAT HENDERSON' --first-month 7 --year 1987 --transactions 20"
                                " --distributions 30 --memos 5 --batches 4 --payees 3 --accounts 6 2>&1; echo status=$?");
  EXPECT_NE(out.find("status=0"), std::string::npos) << out;
  files::NewDiskette d;
  d.owner = "PAT HENDERSON";
  d.first_month = 7;
  d.year = 1987;
  // The order is transactions, distributions, memos, batches, payees, accounts, matching the
  // options given above.
  d.sizes = {20, 30, 5, 4, 3, 6};
  // last_use was left at its default, so USR0.DAT agrees only if the tool writes that same date.
  for (const files::DisketteFile& f : files::NewDisketteFiles(d)) EXPECT_EQ(ReadBytes(dir / f.name), f.bytes) << f.name;
  EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);
  // Refusals: sizes beyond the limits, a folder already used; nothing made.
  const struct {
    // args goes into the shell command as it stands, which is why the empty owner is written as a
    // pair of quotes.
    std::string args, message;
  } refusals[] = {
      {"--owner X --year 1987 --accounts 256", "tallywick-disk: new: Accounts must be 1 to 255, not 256\n"},
      {"--owner X --year 1987 --transactions 40000", "tallywick-disk: new: Transactions must be 1 to 32767, not 40000\n"},
      {"--owner X --year 2044", "tallywick-disk: new: the data year must fall within 1980 to 2079, and not in 2044\n"},
      {"--owner '' --year 1987", "tallywick-disk: new: the owner's name is empty\n"},
  };
  for (const auto& r : refusals) {
    // Each row names the same folder, which must still be absent when the next row runs. The
    // tool's refusals end with status 1, the launcher's with 2.
    EXPECT_EQ(Shell(kBin + "/tallywick-disk new " + (root.path() / "other").string() + " " + r.args + " 2>&1; echo status=$?"),
              r.message + "status=1\n")
        << r.args;
    EXPECT_FALSE(fs::exists(root.path() / "other")) << r.args;
  }
  // These options are acceptable in themselves, so the files made at the start of the test are
  // what causes the refusal.
  const std::string again = Shell(kBin + "/tallywick-disk new " + dir.string() + " --owner X --year 1987 2>&1; echo status=$?");
  EXPECT_NE(again.find("exists and is not an empty folder"), std::string::npos) << again;
}

}  // namespace
}  // namespace tw::config::test
