// Tallywick mainmenu: what the module keeps while it runs.
// Built afresh every time mainmenu starts; what must outlive a module switch
// is in the shared state block or on the data diskette.
#pragma once

#include <string>

#include "framework/files/records.h"
#include "framework/text/text.h"
#include "mainmenu/menu_tree.h"

namespace tw::mainmenu {

struct Run {
  // The user record as last read: written back with only the fields this
  // module owns changed.
  files::UserRecord user = files::BlankUserRecord();
  // The password decoded from the user record; nullopt when none is set.
  std::optional<std::string> password;
  // The drive of the current client's data diskette ("B" or "" for the
  // current drive), taken from the USR0.DAT entry of the module table.
  std::string client_drive;
  // TRANS of this run's start record (transactions on the diskette then).
  long start_trans = 0;
  // The menu texts of this module.
  MenuTexts texts;
};

// The drive letter of a module-table name ("B" for "B:USR0.DAT", "" when it
// has none).
std::string DriveLetterOf(std::string_view name);
using text::TrimRight;
// Whether a user name as stored (38 characters) names the client `user_name`
// (compared whole, trailing blanks aside).
bool SameClient(std::string_view stored_name, std::string_view user_name);
// Text centred on an 80-column row: the column to print it at.
int CentreColumn(size_t length);

}  // namespace tw::mainmenu
