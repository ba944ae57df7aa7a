// Tallywick platform layer: machine settings shared by every program.
#include "platform/platform.h"

#include <charconv>
#include <chrono>
#include <optional>

namespace tw::platform {

// Brings the file model and the clock in line with these settings, including what is unset: an
// empty fixed_clock unfixes a clock fixed earlier.
void MachineConfig::ApplyTo(DosFiles& files, Clock& clock) const {
  // Letters missing from `drives` must not keep a folder from earlier settings, so A to H are
  // cleared before the configured ones are set.
  for (char c = 'A'; c <= 'H'; ++c) files.ClearDrive(c);
  for (const auto& [letter, dir] : drives) files.SetDrive(letter, dir);
  files.SetCurrentDrive(current_drive);
  files.SetProgramDir(program_dir);
  files.SetPrinter(1, printer1);
  files.SetPrinter(2, printer2);
  files.SetPrinterTimeout(std::chrono::seconds(printer_timeout));
  if (!fixed_clock.empty()) clock.Fix(fixed_clock);
  else clock.Unfix();
  clock.SetFreeMemory(free_memory);
  for (const auto& [dir, fd] : locks) files.AdoptLock(dir, fd);
}

namespace {

// A value of a "key=value" line: "%", "=", and every byte that is not a
// printable ASCII character are written as "%XX", so no value can end its
// line or start another.
std::string Escape(std::string_view value) {
  // A space is escaped as well: "A B%" becomes "A%20B%25". Bytes are handled as unsigned so that
  // the shift gives a table index of 0 to 15 for bytes above 0x7F too.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : value) {
    const auto b = static_cast<unsigned char>(c);
    if (b > 0x20 && b < 0x7F && c != '%' && c != '=') {
      out += c;
    } else {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    }
  }
  return out;
}

// Takes upper case only, matching what Escape writes; -1 marks any other character.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Inverse of Escape, and strict: a raw byte that Escape would have encoded refuses the whole
// value. An empty text is valid and gives an empty string.
std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (text[i] == '=' || b <= 0x20 || b >= 0x7F) return std::nullopt;
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must be present: "%4" is refused, while "%41" gives 4 * 16 + 1 = 65, the letter
    // A.
    if (i + 2 >= text.size()) return std::nullopt;
    const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    // Skips the two digits; the loop's own step passes the percent sign.
    i += 2;
  }
  return out;
}

// The number must fill the whole text. from_chars skips no leading space and takes no plus sign,
// so " 5", "+5" and "5x" are refused, as is a value too large for T. A minus sign is accepted for
// signed types, so range checks are left to the caller.
template <typename T>
std::optional<T> Number(std::string_view text) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Same range as the letters ApplyTo clears; lower case is refused.
bool IsDrive(char c) { return c >= 'A' && c <= 'H'; }

}  // namespace

// Writes one "key=value" line per setting in the form Deserialize reads, empty values included. A
// key added here needs a branch there, or the whole text is refused.
std::string MachineConfig::Serialize() const {
  std::string out;
  const auto line = [&](std::string_view key, std::string_view value) {
    out.append(key);
    out += '=';
    out += Escape(value);
    out += '\n';
  };
  for (const auto& [letter, dir] : drives) line("drive." + std::string(1, letter), dir.string());
  line("current", std::string(1, current_drive));
  line("programs", program_dir.string());
  line("lpt1", printer1);
  line("lpt2", printer2);
  line("printer_timeout", std::to_string(printer_timeout));
  line("clock", fixed_clock);
  line("memory", std::to_string(free_memory));
  // The descriptor goes before the path because a path may itself hold a colon: descriptor 5 on
  // /data is written as "lock=5:/data".
  for (const auto& [dir, fd] : locks) line("lock", std::to_string(fd) + ':' + dir.string());
  return out;
}

// Every line must be one of the keys with a well-formed value; anything else
// refuses the whole text.
bool MachineConfig::Deserialize(std::string_view text) {
  // Values are gathered in a fresh object and moved into this one only at the end, so a refused
  // text leaves the current settings untouched. Keys that are absent keep their defaults, and a
  // repeated key takes its last value.
  MachineConfig m;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) return false;  // every line ends
    const std::string_view line = text.substr(pos, nl - pos);
    pos = nl + 1;
    // The first "=" ends the key; a second one in the line makes Unescape refuse it.
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view key = line.substr(0, eq);
    const std::optional<std::string> value = Unescape(line.substr(eq + 1));
    if (!value) return false;
    // Six characters of prefix and one drive letter: "drive.C" is taken, while "drive.I" falls
    // through to the final refusal.
    if (key.size() == 7 && key.substr(0, 6) == "drive." && IsDrive(key[6])) {
      m.drives[key[6]] = *value;
    } else if (key == "current" && value->size() == 1 && IsDrive((*value)[0])) {
      m.current_drive = (*value)[0];
    } else if (key == "programs") {
      m.program_dir = *value;
    } else if (key == "lpt1") {
      m.printer1 = *value;
    } else if (key == "lpt2") {
      m.printer2 = *value;
    } else if (key == "printer_timeout") {
      const auto n = Number<int>(*value);
      // ApplyTo uses the timeout unchecked, so the limits are enforced here.
      if (!n || *n < kMinPrinterTimeout || *n > kMaxPrinterTimeout) return false;
      m.printer_timeout = *n;
    } else if (key == "clock") {
      m.fixed_clock = *value;
    } else if (key == "memory") {
      const auto n = Number<long>(*value);
      if (!n) return false;
      m.free_memory = *n;
    } else if (key == "lock") {
      // Splits at the first colon, so later ones stay in the path. With no colon there is no
      // number, and the line is refused.
      const size_t colon = value->find(':');
      const auto fd = colon == std::string::npos ? std::nullopt : Number<int>(std::string_view(*value).substr(0, colon));
      if (!fd || *fd < 0) return false;
      m.locks[value->substr(colon + 1)] = *fd;
    } else {
      return false;
    }
  }
  *this = std::move(m);
  return true;
}

}  // namespace tw::platform
