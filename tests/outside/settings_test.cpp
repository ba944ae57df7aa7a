// The settings file: what it may hold, and the errors that name the key and
// the file for everything else.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "outside/settings.h"
#include "platform/platform.h"

namespace tw::outside {
namespace {

namespace fs = std::filesystem;

// Each test writes TOML text to a real file, has LoadSettingsFile read it into a Settings that
// began as the defaults, and compares the returned error string, where an empty string means
// success. SetUp makes a scratch directory and TearDown deletes it, so a test starts without files
// left by the one before. The tests cover accepted keys, the exact wording of refusals, a
// directory given as the path, and the printer timeout's way through a serialised MachineConfig
// into DosFiles.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("tw-settings-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Loads `text` as a settings file; the error, or "" when it was taken.
  std::string Load(const std::string& text, Settings& s) {
    { std::ofstream(file()) << text; }
    // The stream above is a temporary that closes at the end of its statement, so the whole text
    // is on disk before the loader opens the file.
    return LoadSettingsFile(file(), s);
  }
  // One name serves every Load in a test; opening the stream truncates the file, so a later text
  // replaces the earlier one.
  fs::path file() const { return dir_ / "settings.toml"; }
  fs::path dir_;
};

TEST_F(SettingsFileTest, EveryDocumentedKeyIsTaken) {
  Settings s = DefaultSettings();
  EXPECT_EQ(Load("edition = \"professional\"\ntest_mode = false\nmonochrome = false\nexpert_mode = false\n"
                 "sound = true\nsingle_page = false\ncursor_control = \"keypad\"\nclock = \"03-15-1988 10:30:00\"\n"
                 "master_menu_hint = \"x\"\n"
                 "[drives]\nC = \"/tmp/c\"\n[printers]\nlpt1 = \"/dev/null\"\nlpt2 = \"|lp\"\ncount = 2\n"
                 "setup1 = \"\"\nsetup1_wide = \"\"\nsetup2 = \"\"\nsetup2_wide = \"\"\nfooter = \"F\"\n"
                 "[keys]\nenter = \"{Enter}\"\nlast_menu = \"{Esc}\"\nhelp = \"{F1}\"\nexpert_mode = \"{F2}\"\n"
                 "master_menu = \"{F3}\"\nplain_colours = \"{F4}\"\ndelete_previous = \"{Bksp}\"\n"
                 "[labels]\nlast_menu = \"Esc\"\n"
                 "[colours]\nborder = 1\nback = 1\ntext = 7\nalt = 11\nbright = 15\nline = 14\nkey_fore = 0\n"
                 "key_back = 7\nbar_fore = 0\nbar_back = 3\n[monochrome_colours]\ntext = 7\n",
                 s),
            "");
  // The edition is written as a word but kept as a number: "professional" becomes 1.
  EXPECT_EQ(s.edition, 1);
  EXPECT_EQ(s.lpt2, "|lp");
  EXPECT_EQ(s.colours.alt, 11);
  // Drives are keyed by a char, and at() throws if C is missing, where operator[] would quietly
  // add an empty entry.
  EXPECT_EQ(s.drives.at('C'), "/tmp/c");
}

// Keys inside a table are reported with the table's name and a dot. The numbers sit just outside
// the limits: -1 and 16 for colours, 0 and 3601 for the timeout. A value of the wrong kind, such
// as 2.5, gets the whole-number message, not the range one.
TEST_F(SettingsFileTest, UnknownKeysWrongKindsAndBadColoursAreErrors) {
  struct Case {
    std::string text;
    std::string error;  // after "FILE: "
  } cases[] = {
      {"colour = 7\n", "unknown setting colour"},
      {"[printers]\nlpt3 = \"x\"\n", "unknown setting printers.lpt3"},
      {"[colours]\nborder = 16\n", "colours.border must be a colour number 0 to 15"},
      {"[monochrome_colours]\ntext = -1\n", "monochrome_colours.text must be a colour number 0 to 15"},
      {"[colours]\ntext = \"white\"\n", "colours.text must be a colour number 0 to 15"},
      {"sound = \"yes\"\n", "sound must be true or false"},
      {"monochrome = 1\n", "monochrome must be true or false"},
      {"clock = 1988\n", "clock must be a string"},
      {"[printers]\ncount = \"2\"\n", "printers.count must be a whole number"},
      {"printers = \"lp\"\n", "printers must be a table"},
      {"[keys]\nescape = \"{Esc}\"\n", "unknown setting keys.escape"},
      {"[[hot_keys]]\nkey = \"{Alt-M}\"\nmodul = 30\n", "unknown setting hot_keys.modul"},
      {"printer_timeout = \"30\"\n", "printer_timeout must be a whole number"},
      {"printer_timeout = 2.5\n", "printer_timeout must be a whole number"},
      {"printer_timeout = true\n", "printer_timeout must be a whole number"},
      {"printer_timeout = 0\n", "printer_timeout must be 1 to 3600 seconds"},
      {"printer_timeout = -30\n", "printer_timeout must be 1 to 3600 seconds"},
      {"printer_timeout = 3601\n", "printer_timeout must be 1 to 3600 seconds"},
      {"[printers]\ntimeout = 30\n", "unknown setting printers.timeout"},
  };
  for (const Case& c : cases) {
    // Fresh defaults for each case, so nothing an earlier load stored can affect this one.
    Settings s = DefaultSettings();
    EXPECT_EQ(Load(c.text, s), file().string() + ": " + c.error) << c.text;
  }
}

// The printer timeout: 30 seconds unless the file says otherwise; the
// launcher's machine settings carry it to the file model of every program.
TEST_F(SettingsFileTest, PrinterTimeoutIsASettingInSeconds) {
  EXPECT_EQ(DefaultSettings().printer_timeout, 30);
  EXPECT_EQ(platform::DosFiles().PrinterTimeout(), std::chrono::seconds(30));
  // Both ends of the allowed range and a value between; none is 30, so a default left in place on
  // the way would fail the last check.
  for (const int seconds : {1, 5, 3600}) {
    Settings s = DefaultSettings();
    ASSERT_EQ(Load("printer_timeout = " + std::to_string(seconds) + "\n", s), "") << seconds;
    EXPECT_EQ(s.printer_timeout, seconds);
    platform::MachineConfig machine;
    machine.printer_timeout = s.printer_timeout;
    platform::MachineConfig handed;
    // The round trip through the serialised form shows that the timeout is part of it, not just a
    // field of the struct.
    ASSERT_TRUE(handed.Deserialize(machine.Serialize()));
    platform::DosFiles files;
    platform::Clock clock;
    handed.ApplyTo(files, clock);
    EXPECT_EQ(files.PrinterTimeout(), std::chrono::seconds(seconds));
  }
}

TEST_F(SettingsFileTest, ADirectoryIsNoSettingsFile) {
  Settings s = DefaultSettings();
  // Calls the loader directly, since Load would write a regular file and pass that instead.
  EXPECT_EQ(LoadSettingsFile(dir_, s), dir_.string() + ": not a settings file");
}

}  // namespace
}  // namespace tw::outside
