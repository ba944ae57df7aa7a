// tallywick-disk: a session over a data-diskette folder.
#include "tools/disktool/session.h"

#include "framework/diskerr/diskerr.h"
#include "framework/state/module_table.h"

namespace tw::disktool {

DisketteSession::DisketteSession(const std::filesystem::path& dir) {
  files_.SetDrive('B', dir);
  files_.SetCurrentDrive('B');
  state_.ModuleTable = DefaultModuleTable();
  SetDataDrive(state_, "B:");
  SetStatusLine(state_, StatusLine::kQuiet);  // no activity messages: there is no screen to show them
  state_.HandoverMarker = 1;
  state_.VersionStamp = kVersionStamp;
  session_.disk_error_handler = [](Session&, const platform::FileError& error) -> diskerr::Answer { throw error; };
}

}  // namespace tw::disktool
