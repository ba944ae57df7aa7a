// Tallywick framework: the in-process module runner.
#include "framework/state/session.h"

#include "framework/text/text.h"
#include "platform/platform.h"

namespace tw {

platform::TextScreen& Session::screen() { return platform.console.Screen(); }
platform::Console& Session::console() { return platform.console; }
platform::DosFiles& Session::files() { return platform.files; }
platform::Clock& Session::clock() { return platform.clock; }

namespace {
// Program names compare in upper case, without their extension.
std::string ProgramKey(std::string_view name) { return text::Upper(name.substr(0, name.find('.'))); }
}  // namespace

void ModuleRegistry::Add(std::string_view program, ModuleEntry entry) { entries_[ProgramKey(program)] = entry; }

ModuleEntry ModuleRegistry::Find(std::string_view program) const {
  auto it = entries_.find(ProgramKey(program));
  return it == entries_.end() ? nullptr : it->second;
}

int RunInProcess(Session& session, const ModuleRegistry& programs, int first, const StopBefore& stop_before) {
  int next = first;
  for (bool started = false;; started = true) {
    if (next < 1 || next > entry::kCount) return 127;
    const std::string& program = session.state.ModuleTable[static_cast<size_t>(next)];
    if (started && stop_before && stop_before(program)) {
      session.platform.files.CloseAll();
      return 0;
    }
    const ModuleEntry fn = programs.Find(program);
    if (!fn) return 127;
    try {
      session.platform.files.CloseAll();
      fn(session);
      return 0;  // a module that simply returns ends the run
    } catch (const ModuleSwitch& s) {
      next = s.entry;
      // The block crosses the switch in its hand-over form, as between
      // programs: a string longer than 255 bytes is cut the same way here.
      SharedState handed;
      if (DecodeBlock(EncodeBlock(session.state), handed) == DecodeResult::kOk) session.state = handed;
    } catch (const RunEnd& end) {
      session.platform.files.CloseAll();
      return end.status;
    }
  }
}

}  // namespace tw
