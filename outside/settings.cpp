// Tallywick launcher: the user's settings.
#include "outside/settings.h"

#include <cstdlib>
#include <optional>
#include <string_view>

#include <toml++/toml.h>

#include "platform/platform.h"

namespace tw::outside {

namespace fs = std::filesystem;
using platform::kMaxPrinterTimeout;
using platform::kMinPrinterTimeout;

// Only the hot keys are filled in here; the other defaults are the member initialisers in
// settings.h, so a plain Settings has no hot keys at all. Five entries is also the number
// LoadSettingsFile demands of a list that replaces these.
Settings DefaultSettings() {
  Settings s;
  s.hot_keys = {
      {"{Alt-M}", "A-M", " Master Menu", entry::kMainMenu, ""},
      {"{Alt-S}", "A-S", " Statements", entry::kStmtRpt, ""},
      {"{Alt-T}", "A-T", " Trial Bal.", entry::kTrialRpt, ""},
      {"{Alt-L}", "A-L", " Lists", entry::kListRpt, ""},
      {"{Alt-E}", "A-E", " Enter Txns", entry::kTransactionModule, ""},
  };
  return s;
}

namespace {
// Without a home folder: ".tallywick" in the current directory, or nothing
// when that is gone too.
fs::path CurrentDirFolder() {
  // With an error code, a current directory that cannot be read gives an empty path instead of an
  // exception.
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  return ec ? fs::path() : here / ".tallywick";
}
}  // namespace

// XDG_CONFIG_HOME goes before HOME, and a variable set to an empty string counts as not set. With
// XDG_CONFIG_HOME=/cfg the result is /cfg/tallywick; with only HOME=/home/u it is
// /home/u/.config/tallywick. The folder is not created here, and the path may be empty.
fs::path UserConfigDir() {
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return fs::path(x) / "tallywick";
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".config" / "tallywick";
  return CurrentDirFolder();
}

// Follows the same order as UserConfigDir. Without either variable both functions give the same
// .tallywick folder, so settings and data then share it.
fs::path UserDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "tallywick";
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local" / "share" / "tallywick";
  return CurrentDirFolder();
}

namespace {

// Leaves out as it was when the key is absent. This is what lets a settings file change just the
// values it names and keep the rest.
template <class T>
void Take(const toml::node_view<const toml::node>& node, T& out) {
  if (auto v = node.value<T>()) out = *v;
}

void TakeInt(const toml::node_view<const toml::node>& node, Int& out) {
  if (auto v = node.value<int64_t>()) out = static_cast<Int>(*v);
}

// The caller gives both block values because off is not 0 for every flag: expert_mode uses 1 and
// 7.
void TakeFlag(const toml::node_view<const toml::node>& node, Int& out, Int on, Int off) {
  if (auto v = node.value<bool>()) out = *v ? on : off;
}

// Each colour is taken on its own, so a table with just "text" keeps the other nine. The names
// must also stand in kColourKeys, or CheckTable refuses the file before this runs.
void TakeColours(const toml::node_view<const toml::node>& t, ColourSet& c) {
  TakeInt(t["border"], c.border);
  TakeInt(t["back"], c.back);
  TakeInt(t["text"], c.text);
  TakeInt(t["alt"], c.alt);
  TakeInt(t["bright"], c.bright);
  TakeInt(t["line"], c.line);
  TakeInt(t["key_fore"], c.key_fore);
  TakeInt(t["key_back"], c.key_back);
  TakeInt(t["bar_fore"], c.bar_fore);
  TakeInt(t["bar_back"], c.bar_back);
}

// The key and its label sit in two tables under one name, and either may be given alone: setting
// keys.help without labels.help changes the key but still shows the old label.
void TakeKey(const toml::node_view<const toml::node>& t, const char* name, Settings::KeySetting& k) {
  Take(t["keys"][name], k.key);
  Take(t["labels"][name], k.label);
}

// Every key a settings file may hold and the kind of its value; a key that
// is not here, or a value of another kind, is an error naming the key, not a
// setting silently left at its default.
enum class Kind { kString, kBool, kInt, kColour, kTable, kArray };

struct KeyRule {
  std::string_view table;  // "" for the top level
  std::string_view key;    // "*" for any key of the table (checked elsewhere)
  Kind kind;
};

constexpr std::string_view kColourTables[] = {"colours", "monochrome_colours"};
constexpr std::string_view kColourKeys[] = {"border", "back", "text", "alt", "bright",
                                            "line", "key_fore", "key_back", "bar_fore", "bar_back"};
constexpr std::string_view kKeyNames[] = {"enter", "last_menu", "master_menu", "help",
                                          "delete_previous", "expert_mode", "plain_colours"};
// A key that LoadSettingsFile reads needs a row here or a place in the lists above, since
// CheckTable refuses the file otherwise. The name hot_keys serves twice: as an array at the top
// level, and as the table name for the fields of its entries.
constexpr KeyRule kRules[] = {
    {"", "edition", Kind::kString},       {"", "test_mode", Kind::kBool},
    {"", "monochrome", Kind::kBool},      {"", "expert_mode", Kind::kBool},
    {"", "sound", Kind::kBool},           {"", "single_page", Kind::kBool},
    {"", "cursor_control", Kind::kString}, {"", "clock", Kind::kString},
    {"", "drives", Kind::kTable},         {"", "printers", Kind::kTable},
    {"", "password_offsets", Kind::kArray}, {"", "colours", Kind::kTable},
    {"", "monochrome_colours", Kind::kTable}, {"", "keys", Kind::kTable},
    {"", "labels", Kind::kTable},         {"", "master_menu_hint", Kind::kString},
    {"", "mode_word", Kind::kString},     {"", "hot_keys", Kind::kArray},
    {"", "printer_timeout", Kind::kInt},
    {"drives", "*", Kind::kString},       {"printers", "lpt1", Kind::kString},
    {"printers", "lpt2", Kind::kString},  {"printers", "count", Kind::kInt},
    {"printers", "setup1", Kind::kString}, {"printers", "setup1_wide", Kind::kString},
    {"printers", "setup2", Kind::kString}, {"printers", "setup2_wide", Kind::kString},
    {"printers", "footer", Kind::kString}, {"printers", "type1", Kind::kString},
    {"printers", "type2", Kind::kString},  {"hot_keys", "key", Kind::kString},
    {"hot_keys", "label", Kind::kString}, {"hot_keys", "text", Kind::kString},
    {"hot_keys", "module", Kind::kInt},   {"hot_keys", "path", Kind::kString},
};

// Tries the rows first, then the colour and key tables, whose names are shared by two tables each.
// For example "colours" with "text" gives kColour, while "keys" with "text" gives nothing, which
// the caller reports as an unknown setting.
std::optional<Kind> RuleFor(std::string_view table, std::string_view key) {
  for (const KeyRule& r : kRules)
    if (r.table == table && (r.key == key || r.key == "*")) return r.kind;
  for (std::string_view t : kColourTables)
    if (t == table)
      for (std::string_view k : kColourKeys)
        if (k == key) return Kind::kColour;
  if (table == "keys" || table == "labels")
    for (std::string_view k : kKeyNames)
      if (k == key) return Kind::kString;
  return std::nullopt;
}

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::kString: return "a string";
    case Kind::kBool: return "true or false";
    case Kind::kInt: return "a whole number";
    case Kind::kColour: return "a colour number 0 to 15";
    case Kind::kTable: return "a table";
    case Kind::kArray: return "an array";
  }
  // Reached only by a value outside the enumeration. Having no default case lets a compiler warn
  // when a new kind is left out of the switch.
  return "";
}

bool Fits(const toml::node& node, Kind kind) {
  switch (kind) {
    case Kind::kString: return node.is_string();
    case Kind::kBool: return node.is_boolean();
    case Kind::kInt: return node.is_integer();
    // The integer test has to come first: for a string, value() would be empty and must not be
    // dereferenced. It also turns away 3.0, which TOML holds as a float.
    case Kind::kColour: return node.is_integer() && *node.value<int64_t>() >= 0 && *node.value<int64_t>() <= 15;
    case Kind::kTable: return node.is_table();
    case Kind::kArray: return node.is_array();
  }
  return false;
}

// Returns the first error found, or an empty string. An empty name means the top level; otherwise
// name is put before the key in messages, so an unknown "size" under printers is shown as
// printers.size.
std::string CheckTable(const fs::path& file, const toml::table& table, std::string_view name) {
  for (const auto& [k, node] : table) {
    const std::string key(k.str());
    const std::string shown = name.empty() ? key : std::string(name) + "." + key;
    const std::optional<Kind> kind = RuleFor(name, key);
    if (!kind) return file.string() + ": unknown setting " + shown;
    if (!Fits(node, *kind)) return file.string() + ": " + shown + " must be " + KindName(*kind);
    // Only tables at the top level are entered. No rule for a named table has the kind kTable, so
    // a table nested deeper has already been refused above.
    if (name.empty() && node.is_table()) {
      if (std::string err = CheckTable(file, *node.as_table(), key); !err.empty()) return err;
    }
    if (key == "hot_keys") {
      for (const auto& entry : *node.as_array()) {
        if (!entry.is_table()) return file.string() + ": each hot key is a table";
        if (std::string err = CheckTable(file, *entry.as_table(), key); !err.empty()) return err;
      }
    }
  }
  return {};
}

}  // namespace

// CheckTable goes through the whole file before anything is stored, so an unknown key or a wrong
// kind leaves s unchanged. The value checks further down come between assignments: after one of
// those errors s may hold part of the file, and a caller should not go on using it.
std::string LoadSettingsFile(const fs::path& file, Settings& s) {
  std::error_code ec;
  // A missing file, a directory and a failed lookup all end here, before the parser is tried.
  if (!fs::is_regular_file(file, ec)) return file.string() + ": not a settings file";
  toml::table table;
  try {
    table = toml::parse_file(file.string());
  } catch (const toml::parse_error& e) {
    return file.string() + ": " + std::string(e.description());
  }
  if (std::string err = CheckTable(file, table, ""); !err.empty()) return err;
  const toml::node_view<const toml::node> t{table};

  // The words are matched exactly, case included, and any other word is an error instead of a fall
  // back to the default.
  if (auto edition = t["edition"].value<std::string>()) {
    if (*edition == "personal") s.edition = 0;
    else if (*edition == "professional") s.edition = 1;
    else return file.string() + ": edition must be \"personal\" or \"professional\"";
  }
  TakeFlag(t["test_mode"], s.test_mode, 1, 0);
  Take(t["monochrome"], s.monochrome);
  // Off is 7, the same value as the default in settings.h, not 0.
  TakeFlag(t["expert_mode"], s.expert_mode, 1, 7);
  TakeFlag(t["sound"], s.sound_on, 1, 0);
  TakeFlag(t["single_page"], s.single_page, 1, 0);
  if (auto cc = t["cursor_control"].value<std::string>()) {
    if (*cc == "keypad") s.cursor_control = 1;
    else if (*cc == "function_keys") s.cursor_control = 0;
    else return file.string() + ": cursor_control must be \"keypad\" or \"function_keys\"";
  }
  Take(t["clock"], s.fixed_clock);
  // The limits are tested on the 64-bit value, before the cast to int, so a huge number cannot
  // wrap round into the permitted range. Both limits are themselves allowed.
  if (auto n = t["printer_timeout"].value<int64_t>()) {
    if (*n < kMinPrinterTimeout || *n > kMaxPrinterTimeout)
      return file.string() + ": printer_timeout must be " + std::to_string(kMinPrinterTimeout) + " to " +
             std::to_string(kMaxPrinterTimeout) + " seconds";
    s.printer_timeout = static_cast<int>(*n);
  }

  // Letters may be in either case and are stored as capitals, so "c" sets drive C. If a file has
  // both "c" and "C", the one visited later wins. Drives already in s that the file does not name
  // are kept.
  if (const auto* drives = table["drives"].as_table()) {
    for (const auto& [letter, dir] : *drives) {
      const std::string l(letter.str());
      // The size test comes first so that l[0] is the whole key. toupper needs the cast because a
      // negative char is outside the range it accepts.
      if (l.size() != 1 || std::toupper(static_cast<unsigned char>(l[0])) < 'A' ||
          std::toupper(static_cast<unsigned char>(l[0])) > 'H' || !dir.is_string())
        return file.string() + ": [drives] takes letters A to H with a directory each";
      s.drives[static_cast<char>(std::toupper(static_cast<unsigned char>(l[0])))] = *dir.value<std::string>();
    }
  }

  const auto p = t["printers"];
  Take(p["lpt1"], s.lpt1);
  Take(p["lpt2"], s.lpt2);
  // Zero is a setting of its own: it fills printer_count, whereas an absent key leaves the
  // optional as it was.
  if (auto n = p["count"].value<int64_t>()) {
    if (*n < 0 || *n > 2) return file.string() + ": printers.count must be 0, 1 or 2";
    s.printer_count = static_cast<int>(*n);
  }
  Take(p["setup1"], s.printer_setup1);
  Take(p["setup1_wide"], s.printer_setup1_wide);
  Take(p["setup2"], s.printer_setup2);
  Take(p["setup2_wide"], s.printer_setup2_wide);
  Take(p["footer"], s.footer_text);
  Take(p["type1"], s.printer_type1);
  Take(p["type2"], s.printer_type2);

  // The offsets are gathered in a separate array and stored only when all eight are good, so a bad
  // list never replaces part of the old one. A wrong length makes good false before the loop
  // starts, which keeps the index inside the array; a 128 in third place ends the loop there.
  if (const auto* offsets = table["password_offsets"].as_array()) {
    std::array<Int, 8> o{};
    bool good = offsets->size() == o.size();
    for (size_t i = 0; good && i < o.size(); ++i) {
      const auto v = (*offsets)[i].value<int64_t>();
      good = v && *v >= 0 && *v <= 127;
      if (good) o[i] = static_cast<Int>(*v);
    }
    if (!good) return file.string() + ": password_offsets takes eight integers from 0 to 127";
    s.password_offsets = o;
  }

  TakeColours(t["colours"], s.colours);
  TakeColours(t["monochrome_colours"], s.mono_colours);

  // These names must match kKeyNames. The expert_mode here is looked up in the keys and labels
  // tables and is separate from the top-level flag of that name.
  TakeKey(t, "enter", s.enter);
  TakeKey(t, "last_menu", s.last_menu);
  TakeKey(t, "master_menu", s.master_menu);
  TakeKey(t, "help", s.help);
  TakeKey(t, "delete_previous", s.delete_previous);
  TakeKey(t, "expert_mode", s.expert_mode_key);
  TakeKey(t, "plain_colours", s.plain_colours);
  Take(t["master_menu_hint"], s.master_menu_hint);
  Take(t["mode_word"], s.mode_word);
  // Two halves of six, as in EXPERT and NORMAL. The test runs even if the file has no mode_word,
  // so it also covers the value s came in with.
  if (s.mode_word.size() != 12) return file.string() + ": mode_word must have 12 characters";

  // The list is replaced as a whole, never merged. A field left out of an entry is therefore
  // empty, or 0 for module, and does not come from the earlier hot key in the same position. The
  // order in the file is kept.
  if (const auto* hot = table["hot_keys"].as_array()) {
    if (hot->size() != 5) return file.string() + ": hot_keys takes exactly five entries";
    s.hot_keys.clear();
    for (const auto& node : *hot) {
      const auto* h = node.as_table();
      if (!h) return file.string() + ": each hot key is a table";
      Settings::HotKeySetting k;
      const toml::node_view<const toml::node> v{*h};
      Take(v["key"], k.key);
      Take(v["label"], k.label);
      Take(v["text"], k.text);
      TakeInt(v["module"], k.module);
      Take(v["path"], k.path);
      s.hot_keys.push_back(k);
    }
  }
  return {};
}

}  // namespace tw::outside
