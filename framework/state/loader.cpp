// Tallywick framework: the entry check, the loader and the end of the run.
#include "framework/state/loader.h"

#include "framework/screen/basic.h"
#include "platform/dos_files.h"
#include "platform/platform.h"

namespace tw {

using namespace screen;
using platform::DosFiles;
using platform::FileError;

void EntryCheck(Session& s) {
  // The marker is tested before the version stamp, so a block without it ends the run with status
  // 0 and nothing drawn, whatever its version.
  if (s.state.HandoverMarker != 1) throw RunEnd{0};
  if (s.state.VersionStamp == kVersionStamp) return;
  PrintAt(s, 23, 1, "Error: Not same version");
  // RunEnd unwinds the module and nothing draws after it, so the message has to be presented
  // before the throw.
  s.console().Present();
  throw RunEnd{1};
}

namespace {

const std::string& EntryName(Session& s, int entry) { return s.state.ModuleTable[static_cast<size_t>(entry)]; }

const std::string& DiskName(Session& s, int entry) {
  const int disk = s.state.DiskNumber[static_cast<size_t>(entry)];
  static const std::string none;
  // A disk number outside 0 to 6 gives the empty name instead of reading past the table. That name
  // is static because the function returns a reference.
  return disk >= 0 && disk < 7 ? s.state.DiskNames[static_cast<size_t>(disk)] : none;
}

// Opens the entry's program file for input as file 1 and closes everything
// again: this only proves the file is there.
bool ProgramPresent(Session& s, int entry) {
  DosFiles& files = s.files();
  try {
    files.Close(1);
    files.Open(1, EntryName(s, entry) + s.state.ModuleExtension, DosFiles::Mode::kInput);
    files.CloseAll();
    return true;
  } catch (const FileError&) {
    // The caller's own files are closed on this path too, so a module that gets control back from
    // ModuleLoad must reopen what it needs.
    files.CloseAll();
    return false;
  }
}

bool ShowsActivity(Session& s, const LoadOptions& o) {
  const StatusLine mode = StatusLineOf(s.state);
  return !o.report_module || mode == StatusLine::kMasterMenuKey || mode == StatusLine::kMenuPath;
}

}  // namespace

void ModuleLoad(Session& s, int entry, const LoadOptions& options) {
  for (;;) {
    if (ShowsActivity(s, options)) {
      ClearStatusRows(s);
      KeyLabel(s);
      PrintAt(s, 25, 31, " Loading Program ");
      Normal(s);
    }
    if (ProgramPresent(s, entry)) {
      // With report_module set, the path is left as the caller put it: LeaveForMenu has already
      // stored it, and MasterMenu has emptied it on purpose.
      if (!options.report_module && options.chosen_path) s.state.MenuPath = *options.chosen_path;
      throw ModuleSwitch{entry};
    }

    // The program diskette is not in place: ask for it.
    const bool setting_up = s.state.SetupStage < 4;
    const std::string word = setting_up ? " DOS" : " Menu";
    const auto draw = [&] {
      ClearStatusRows(s);
      PrintAt(s, 24, 24, "  Please Put in The " + DiskName(s, entry) + " Disk.");
      ShowKeyAt(s, 24, 4, s.state.LastMenuKey.label, word);
      ShowKeyAt(s, 25, 4, s.state.EnterKey.label, " Retry");
      if (IsExpert(s.state)) PrintAt(s, 25, 24, "{ Missing Program " + EntryName(s, entry) + " }");
    };
    draw();
    FlushKeys(s);
    Beep(s);
    // Enter falls through to the next turn of the loop, which looks for the program again.
    if (WaitForKey(s, {s.state.LastMenuKey.key, s.state.EnterKey.key}, draw) == s.state.LastMenuKey.key) {
      // SystemExit only leaves by throwing, so the lines below run only when SetupStage is 4 or
      // more.
      if (setting_up) SystemExit(s);
      if (options.chosen_path) s.state.MenuPath = *options.chosen_path;
      ClearStatusRows(s);
      return;
    }
  }
}

void SystemExit(Session& s) {
  for (;;) {
    if (const StatusLine mode = StatusLineOf(s.state); mode == StatusLine::kMasterMenuKey || mode == StatusLine::kMenuPath)
      ClearStatusRows(s);
    // The exit module is only looked for, not started; finding it leads straight to the closing
    // steps below.
    if (ProgramPresent(s, entry::kExitModule)) break;
    const auto draw = [&] {
      ClearStatusRows(s);
      PrintAt(s, 24, 24, "  Please Put In The " + DiskName(s, entry::kExitModule) + " Disk ");
      ShowKeyAt(s, 25, 4, s.state.EnterKey.label, " Retry");
      if (IsExpert(s.state))
        PrintAt(s, 25, 24, "{ Missing Program " + EntryName(s, entry::kExitModule) + " }");
    };
    draw();
    FlushKeys(s);
    Beep(s);
    // Giving up here skips the check but still ends the run with status 0.
    if (WaitForKey(s, {s.state.LastMenuKey.key, s.state.EnterKey.key}, draw) == s.state.LastMenuKey.key) break;
  }
  s.files().CloseAll();
  Normal(s);
  ClearScreen(s);
  throw RunEnd{0};
}

void LeaveForMenu(Session& s, const std::string& entry_path, const LoadOptions& options) {
  s.state.MenuPath = entry_path;
  SetStatusLine(s.state, StatusLine::kMenuPath);
  LoadOptions o = options;
  // Setting report_module keeps " Loading Program " tied to the status mode, which was just set to
  // kMenuPath and so shows it.
  o.report_module = true;
  o.chosen_path = &entry_path;
  ModuleLoad(s, entry::kReturn, o);
}

void MasterMenu(Session& s, const LoadOptions& options) {
  // If the load is given up, the path stays empty unless options.chosen_path restores it.
  s.state.MenuPath.clear();
  SetStatusLine(s.state, StatusLine::kMasterMenuKey);
  ModuleLoad(s, entry::kMainMenu, options);
}

}  // namespace tw
