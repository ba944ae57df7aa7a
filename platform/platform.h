// Tallywick platform layer: what a module sees of the machine.
// A module is handed one Platform: the console (screen, keyboard, sound), the
// DOS file model with its drives and devices, and the clock.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos_files.h"

namespace tw::platform {

struct Platform {
  Console& console;
  DosFiles& files;
  Clock& clock;

  TextScreen& screen() { return console.Screen(); }
};

// The printer timeout a run may choose, in seconds.
inline constexpr int kMinPrinterTimeout = 1;
inline constexpr int kMaxPrinterTimeout = 3600;

// The machine settings that every program of a run must share: drives,
// printers and the clock. The launcher makes them from the settings file and
// the command line; a module switch hands them on.
struct MachineConfig {
  std::map<char, std::filesystem::path> drives;  // 'A'..'H'
  char current_drive = 'A';
  std::filesystem::path program_dir;
  std::string printer1, printer2;
  int printer_timeout = 30;  // seconds (kMinPrinterTimeout..kMaxPrinterTimeout)
  std::string fixed_clock;  // "MM-DD-YYYY HH:MM:SS" or empty
  long free_memory = -1;    // bytes, or -1 for the real figure
  // Diskette locks held by the run: directory and inherited descriptor.
  std::map<std::filesystem::path, int> locks;

  void ApplyTo(DosFiles& files, Clock& clock) const;
  std::string Serialize() const;
  bool Deserialize(std::string_view text);
};

}  // namespace tw::platform
