// Tallywick platform layer: machine settings shared by every program.
#include "platform/platform.h"

#include <sstream>

namespace tw::platform {

void MachineConfig::ApplyTo(DosFiles& files, Clock& clock) const {
  for (char c = 'A'; c <= 'H'; ++c) files.ClearDrive(c);
  for (const auto& [letter, dir] : drives) files.SetDrive(letter, dir);
  files.SetCurrentDrive(current_drive);
  files.SetProgramDir(program_dir);
  files.SetPrinter(1, printer1);
  files.SetPrinter(2, printer2);
  if (!fixed_clock.empty()) clock.Fix(fixed_clock);
  else clock.Unfix();
  clock.SetFreeMemory(free_memory);
  for (const auto& [dir, fd] : locks) files.AdoptLock(dir, fd);
}

// One "key=value" line per setting; values never hold a line end.
std::string MachineConfig::Serialize() const {
  std::ostringstream out;
  for (const auto& [letter, dir] : drives) out << "drive." << letter << '=' << dir.string() << '\n';
  out << "current=" << current_drive << '\n';
  out << "programs=" << program_dir.string() << '\n';
  out << "lpt1=" << printer1 << '\n';
  out << "lpt2=" << printer2 << '\n';
  out << "clock=" << fixed_clock << '\n';
  out << "memory=" << free_memory << '\n';
  for (const auto& [dir, fd] : locks) out << "lock=" << fd << ':' << dir.string() << '\n';
  return out.str();
}

bool MachineConfig::Deserialize(std::string_view text) {
  *this = MachineConfig{};
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) return false;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key.rfind("drive.", 0) == 0 && key.size() == 7) drives[key[6]] = value;
    else if (key == "current" && value.size() == 1) current_drive = value[0];
    else if (key == "programs") program_dir = value;
    else if (key == "lpt1") printer1 = value;
    else if (key == "lpt2") printer2 = value;
    else if (key == "clock") fixed_clock = value;
    else if (key == "memory") free_memory = std::stol(value);
    else if (key == "lock" && value.find(':') != std::string::npos)
      locks[value.substr(value.find(':') + 1)] = std::stoi(value.substr(0, value.find(':')));
    else return false;
  }
  return true;
}

}  // namespace tw::platform
