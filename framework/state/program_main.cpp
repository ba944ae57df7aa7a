// Tallywick framework: the thin main of every module program.
#include "framework/state/program_main.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

#include "framework/state/handover.h"
#include "platform/program.h"
#include "platform/terminal.h"

namespace tw {

namespace {
// Without curses: the message at row 23, column 1, as the entry check puts it.
int NotSameVersion() {
  std::fputs("\x1b[23;1HError: Not same version\r\n", stdout);
  std::fflush(stdout);
  return 1;
}
}  // namespace

int ProgramMain(ModuleEntry module) {
  platform::KeepFreedMemory();
  const std::optional<std::string> bytes = platform::TakeHandover();
  if (!bytes) return 0;
  std::optional<Handover> handover = DecodeHandover(*bytes);
  if (!handover) return NotSameVersion();  // damaged, forged or of another build

  SharedState state;
  switch (DecodeBlock(handover->block, state)) {
    case DecodeResult::kOk: break;
    case DecodeResult::kOtherLayout: return NotSameVersion();
    case DecodeResult::kDamaged: return 0;
  }
  if (state.HandoverMarker != 1) return 0;
  if (state.VersionStamp != kVersionStamp) return NotSameVersion();

  std::optional<ModuleSwitch> next;
  int status = 0;
  std::string screen_bytes, error;
  std::filesystem::path program;
  try {  // the terminal is restored on leaving this block
    platform::Terminal terminal(handover->monochrome);
    platform::Console console(terminal, terminal, terminal);
    platform::DosFiles files;
    platform::Clock clock;
    handover->machine.ApplyTo(files, clock);
    files.AttachScreen(&console.Screen());
    if (!handover->screen.empty()) console.Screen().Deserialize(handover->screen);
    platform::Platform platform{console, files, clock};
    Session session{state, platform};
    try {
      module(session);
    } catch (const ModuleSwitch& s) {
      next = s;
    } catch (const RunEnd& end) {
      status = end.status;
    } catch (const std::exception& e) {
      error = e.what();
      status = 1;
    } catch (const platform::ScriptEnded&) {
      status = platform::ScriptEnded::kExitStatus;
    }
    files.CloseAll();
    if (next) {
      try {
        program = files.Resolve(state.ModuleTable[static_cast<size_t>(next->entry)] + state.ModuleExtension);
        screen_bytes = console.Screen().Serialize();
        console.Present();  // the picture whole before the next program takes over
        terminal.HandOver();
        handover->block = EncodeBlock(state);
        handover->screen = screen_bytes;
        handover->machine.locks = files.Locks();  // the diskette stays locked
        handover->machine.printer1 = files.Printer(1);  // as the configuration may have set them
        handover->machine.printer2 = files.Printer(2);
        platform::ExecWithHandover(program, EncodeHandover(*handover));
        error = "cannot start " + program.string();
      } catch (const std::exception& e) {
        error = e.what();
      }
      status = 1;
    }
  } catch (const std::exception& e) {
    // No terminal to be had (an unknown TERM): said plainly, after curses is gone.
    error = e.what();
    status = 1;
  }
  if (!error.empty()) std::fprintf(stderr, "tallywick: %s\n", error.c_str());
  return status;
}

}  // namespace tw
