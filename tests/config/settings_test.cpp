// The settings file the configuration writes and the launcher reads, and
// the printer types it writes there.
#include <gtest/gtest.h>

#include "config/printer_types.h"
#include "config/settings_file.h"
#include "outside/block.h"
#include "outside/settings.h"
#include "tests/support/headless_session.h"

namespace tw::config::test {
namespace {

namespace fs = std::filesystem;
using tw::test::ReadBytes;
using tw::test::WriteBytes;

TEST(SettingsFile, EditsKeepTheOtherSettingsAndTheLauncherReadsThem) {
  tw::test::TempDir dir;
  const fs::path file = dir.path() / "settings.toml";
  WriteBytes(file, "# mine\nedition = \"personal\"\n[drives]\nC = \"/srv/clients\"\n[printers]\nfooter = \"Prepared by R.\"\n");
  // An empty table name puts the key at the top level of the file; "printers" names a table that
  // already holds footer, which has to survive the edit. An empty return string means success.
  ASSERT_EQ(UpdateSettings(file, {{"", "monochrome", true},
                                  {"", "cursor_control", std::string("function_keys")},
                                  {"printers", "lpt1", std::string("/dev/usb/lp0")},
                                  {"printers", "setup1", std::string("\x1b@")},
                                  {"printers", "type1", std::string("escp")},
                                  {"printers", "count", int64_t{1}}}),
            "");
  outside::Settings s = outside::DefaultSettings();
  ASSERT_EQ(outside::LoadSettingsFile(file, s), "");
  EXPECT_EQ(s.edition, 0) << "kept";
  EXPECT_EQ(s.drives.at('C'), fs::path("/srv/clients")) << "kept";
  EXPECT_EQ(s.footer_text, "Prepared by R.") << "kept";
  EXPECT_TRUE(s.monochrome);
  EXPECT_EQ(s.cursor_control, 0);
  EXPECT_EQ(s.lpt1, "/dev/usb/lp0");
  EXPECT_EQ(s.printer_setup1, "\x1b@");
  EXPECT_EQ(s.printer_type1, "escp");
  EXPECT_EQ(s.printer_count, 1);
  // Nothing left beside it.
  int files = 0;
  // A bool adds 0 or 1, so a temporary file left behind by the update would make the count 2.
  for (const auto& e : fs::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST(SettingsFile, AFirstFileIsMadeWithItsFolder) {
  tw::test::TempDir dir;
  const fs::path file = dir.path() / "config" / "tallywick" / "settings.toml";
  ASSERT_EQ(UpdateSettings(file, {{"", "monochrome", false}}), "");
  outside::Settings s = outside::DefaultSettings();
  // Set to true first, so the check below passes only if the false written to the file was really
  // read; a default of false would otherwise hide a missing entry.
  s.monochrome = true;
  ASSERT_EQ(outside::LoadSettingsFile(file, s), "");
  EXPECT_FALSE(s.monochrome);
}

TEST(SettingsFile, AFileThatDoesNotParseIsLeftAsItWas) {
  tw::test::TempDir dir;
  const fs::path file = dir.path() / "settings.toml";
  // The first value has no closing quote and the second key has no value, so the text is not valid
  // TOML.
  const std::string broken = "edition = \"personal\nmonochrome = \n";
  WriteBytes(file, broken);
  const std::string err = UpdateSettings(file, {{"", "monochrome", true}});
  EXPECT_NE(err.find(file.string()), std::string::npos) << err;
  EXPECT_EQ(ReadBytes(file), broken);
  EXPECT_NE(UpdateSettings({}, {{"", "monochrome", true}}), "") << "no file known";
}

TEST(SettingsFile, TheMonochromeChoiceGivesTheLauncherTheMonochromeSet) {
  tw::test::TempDir dir;
  const fs::path file = dir.path() / "settings.toml";
  ASSERT_EQ(UpdateSettings(file, {{"", "monochrome", true}}), "");
  outside::Settings s = outside::DefaultSettings();
  ASSERT_EQ(outside::LoadSettingsFile(file, s), "");
  SharedState b;
  ASSERT_EQ(outside::FillBlock(s, b), "");
  EXPECT_EQ(b.BorderColor, 0) << "the start-up screen's plain-colours hint is then left out";
  EXPECT_EQ(b.BackColor, 0);
  EXPECT_EQ(b.LineColor, 7);
  // The colour sets the configuration previews are the launcher's too.
  EXPECT_EQ(ReadColourSet(file, true), kMonochromeSet);
  // The flag picks the set, not the file: the file says monochrome = true, yet asking with false
  // gives the colour set. Loading likewise leaves both sets in s, while the block above got the
  // monochrome one.
  EXPECT_EQ(ReadColourSet(file, false), kColourSet);
  EXPECT_EQ(s.colours, kColourSet);
  EXPECT_EQ(s.mono_colours, kMonochromeSet);
}

TEST(PrinterTypes, EachSetsThePrinterToTheReportsPageOf66Lines) {
  ASSERT_EQ(kPrinterTypes.size(), 4u);
  for (const PrinterType& t : kPrinterTypes) {
    EXPECT_EQ(t.page_lines, 66) << t.key;
    // Compares addresses, so the lookup must return the entry of kPrinterTypes itself; two entries
    // with the same key would fail here.
    EXPECT_EQ(FindPrinterType(t.key), &t);
  }
  // ESC/P: ESC @ (reset), ESC C 66 (page length in lines); SI condensed.
  EXPECT_EQ(FindPrinterType("escp")->setup, std::string_view("\x1b\x40\x1b\x43\x42", 5));
  EXPECT_EQ(FindPrinterType("escp")->setup_wide, std::string_view("\x1b\x40\x1b\x43\x42\x0f", 6));
  // PCL: ESC E (reset), 6 lines an inch, top margin 0, 66 lines; 10 / 16.67 pitch.
  EXPECT_EQ(std::string(FindPrinterType("pcl")->setup), "\x1b" "E" "\x1b&l6D" "\x1b&l0E" "\x1b&l66F" "\x1b(s10H");
  // The literals are cut into pieces because a hex escape takes every hex digit after it: "\x1bE"
  // would be read as one escape with the digits 1bE.
  EXPECT_EQ(std::string(FindPrinterType("pcl")->setup_wide),
            "\x1b" "E" "\x1b&l6D" "\x1b&l0E" "\x1b&l66F" "\x1b(s16.67H");
  EXPECT_EQ(FindPrinterType("plain")->setup, "");
  EXPECT_EQ(FindPrinterType("postscript")->suggested_target.substr(0, 1), "|");
  EXPECT_EQ(FindPrinterType("dot-matrix"), nullptr);
  // Control bytes are shown by name in angle brackets and printable ones as they are, so the page
  // length byte \x42 (66) appears as the letter B.
  EXPECT_EQ(ShownSetup("\x1b@\x1b\x43\x42\x0f"), "<ESC>@<ESC>CB<SI>");
  EXPECT_EQ(ShownSetup(""), "(none)");
}

}  // namespace
}  // namespace tw::config::test
