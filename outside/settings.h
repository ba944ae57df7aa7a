// Tallywick launcher: the user's settings.
// Read from a TOML file (default $XDG_CONFIG_HOME/tallywick/settings.toml)
// and then overridden by the command line. Every key, colour and printer is
// a setting; the defaults below are what a new user gets.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config/colours.h"
#include "framework/state/state.h"

namespace tw::outside {

// The configuration module's two colour sets are the defaults.
using config::ColourSet;

struct Settings {
  // Machine.
  std::optional<std::filesystem::path> data_dir;       // --data: drive B:
  std::map<char, std::filesystem::path> drives;         // further drives
  char current_drive = 'A';
  std::string lpt1, lpt2;                               // printer targets
  std::string printer_type1, printer_type2;             // the configuration's printer types (printers.type1, type2)
  std::optional<int> printer_count;                     // default: targets given
  std::string fixed_clock;                              // "MM-DD-YYYY HH:MM:SS"
  int printer_timeout = 30;  // seconds a printer may take nothing before it fails

  // Block values.
  Int edition = 1;  // Professional
  Int test_mode = 0;
  bool monochrome = false;
  Int expert_mode = 7;
  Int sound_on = 1;
  Int single_page = 0;
  Int cursor_control = 1;
  Int payee_flag_offset = 1000;
  // password_offsets: eight offsets 0..127, one per password position; not
  // set: the block's default (framework/state/state.h).
  std::optional<std::array<Int, 8>> password_offsets;
  std::string printer_setup1, printer_setup1_wide, printer_setup2, printer_setup2_wide;
  std::string footer_text;
  ColourSet colours;
  ColourSet mono_colours = config::kMonochromeSet;
  std::array<Tone, 3> tones{Tone{2000, 1}, Tone{800, 2}, Tone{400, 2}};  // click, beep 1, beep 2

  // Command keys: key in the key-script notation and a three-character label
  // (UTF-8 here, as in the settings file; the block holds code page 437).
  struct KeySetting {
    std::string key, label;
  };
  KeySetting enter{"{Enter}", "\u25c4\u2500\u2518"}, last_menu{"{Esc}", "Esc"}, master_menu{"{F3}", "F3 "},
      help{"{F1}", "F1 "}, delete_previous{"{Bksp}", "\u2190\u2500\u2500"}, expert_mode_key{"{F2}", "F2 "},
      plain_colours{"{F4}", "F4"};
  std::string master_menu_hint = " Master Menu";
  std::string mode_word = "EXPERTNORMAL";  // six characters shown with expert mode on, six with it off
  struct HotKeySetting {
    std::string key, label, text;
    Int module = 0;
    std::string path;
  };
  std::vector<HotKeySetting> hot_keys;
};

Settings DefaultSettings();

// Reads a settings file over `settings`. Returns an error message, or empty.
std::string LoadSettingsFile(const std::filesystem::path& file, Settings& settings);

// The default places of a user's files.
std::filesystem::path UserConfigDir();
std::filesystem::path UserDataDir();

}  // namespace tw::outside
