// Tallywick launcher: filling the shared state block for a run.
#include "outside/block.h"

#include "framework/state/module_table.h"
#include "platform/cp437.h"
#include "platform/headless.h"

namespace tw::outside {

namespace {

// One key from the key-script notation ("{F3}", "{Esc}", "x").
bool OneKey(const std::string& script, std::string& key) {
  std::vector<platform::Key> keys;
  std::string error;
  // A script that parses to no key, or to two or more, is refused like one that does not parse,
  // and `key` is then left as it was.
  if (!platform::ParseKeyScript(script, keys, error) || keys.size() != 1) return false;
  key = keys[0];
  return true;
}

std::string Cp(const std::string& utf8) { return platform::Utf8ToCp437(utf8); }

}  // namespace

std::string FillBlock(const Settings& s, SharedState& b) {
  // The block starts afresh because EntryChars below is appended to, not assigned; a second fill
  // of the same block would otherwise hold the characters twice.
  b = SharedState{};
  b.HandoverMarker = 1;
  b.VersionStamp = kVersionStamp;
  b.EntryState = -2;
  b.ModuleTable = DefaultModuleTable();
  SetDataDrive(b, "B:");
  b.DiskNumber = DefaultDiskNumbers();
  b.DiskNames = DefaultDiskNames();
  b.ModuleExtension = ".EXE";

  b.Edition = s.edition;
  b.TestMode = s.test_mode;
  b.ExpertMode = s.expert_mode;
  b.SoundOn = s.sound_on;
  b.ClickTone = s.tones[0];
  b.BeepTone1 = s.tones[1];
  b.BeepTone2 = s.tones[2];
  b.SinglePage = s.single_page;
  b.CursorControl = s.cursor_control;
  b.StatusRow = 25;
  b.ScreenWidth = 80;
  b.CursorStopLine = 7;
  // 0xB800 is 47104, more than the 32767 a signed 16-bit word can hold, so the same bits are
  // stored as 47104 - 65536 = -18432.
  b.ScreenSegment = static_cast<Int>(0xB800 - 0x10000);  // colour text memory
  b.StatusLineMode = 1;

  config::ApplyColours(b, s.monochrome ? s.mono_colours : s.colours, s.monochrome);

  struct KeyTarget {
    const Settings::KeySetting& setting;
    CommandKey& key;
    const char* name;
  };
  // Each row refers to the setting and to its member of `b`, so the loop writes straight into the
  // block; `name` serves the error message.
  const KeyTarget keys[] = {
      {s.enter, b.EnterKey, "enter"},
      {s.last_menu, b.LastMenuKey, "last_menu"},
      {s.master_menu, b.MasterMenuKey, "master_menu"},
      {s.help, b.HelpKey, "help"},
      {s.delete_previous, b.DeletePrevKey, "delete_previous"},
      {s.expert_mode_key, b.ExpertModeKey, "expert_mode"},
      {s.plain_colours, b.PlainColoursKey, "plain_colours"},
  };
  for (const KeyTarget& k : keys) {
    // The first bad key ends the fill with the block half set, so a caller must drop the block
    // when the returned text is not empty.
    if (!OneKey(k.setting.key, k.key.key)) return std::string("key ") + k.name + " is not one key: " + k.setting.key;
    k.key.label = Cp(k.setting.label);
  }
  // The shorter of the two lists sets the end: settings beyond the block's slots are ignored, and
  // slots without a setting keep their defaults.
  for (size_t i = 0; i < b.HotKeys.size() && i < s.hot_keys.size(); ++i) {
    const auto& h = s.hot_keys[i];
    HotKey& t = b.HotKeys[i];
    if (!OneKey(h.key, t.key)) return "hot key " + std::to_string(i + 1) + " is not one key: " + h.key;
    t.label = Cp(h.label);
    t.text = Cp(h.text);
    t.module = h.module;
    t.path = h.path;
  }
  b.MasterMenuHint = Cp(s.master_menu_hint);
  b.ModeWord = Cp(s.mode_word);

  // A count in the settings wins; otherwise it is the number of printers with a destination, so
  // lpt1 set and lpt2 empty gives 1.
  b.PrinterCount = static_cast<Int>(s.printer_count.value_or((s.lpt1.empty() ? 0 : 1) + (s.lpt2.empty() ? 0 : 1)));
  b.PrinterSetup1 = s.printer_setup1;
  b.PrinterSetup1Wide = s.printer_setup1_wide;
  b.PrinterSetup2 = s.printer_setup2;
  b.PrinterSetup2Wide = s.printer_setup2_wide;
  b.FooterText = Cp(s.footer_text);
  b.PayeeFlagOffset = s.payee_flag_offset;
  if (s.password_offsets) b.PasswordOffsets = *s.password_offsets;

  // Positions matter here: the automatic-report set-up keeps a status as its letter's place
  // counted from 1, C as 3, O as 5 and so on to F as 15. Moving a letter would change what saved
  // lists mean.
  b.StatusLetters = "XVC*O*T*R*E*P*F*";
  b.UpperLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  b.Digits = "0123456789";
  b.WordBreaks = "/? .,&";
  for (int ch = 32; ch < 127; ++ch) b.EntryChars += static_cast<char>(ch);
  b.OverflowUnit = 2100000999.0;
  b.OutputDevice = 1;
  return {};
}

}  // namespace tw::outside
