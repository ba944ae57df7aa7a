// Tallywick: the start-up and master-menu module.
// Every start of mainmenu runs the entry sequence: on the first entry of a
// run it brings the data diskette into use (StartUp), on every entry it
// rebuilds its menu texts from the block and the diskette and shows the
// master menu, replaying the path a module came back with.
#include "mainmenu/mainmenu.h"

#include "framework/files/accounts.h"
#include "framework/files/records.h"
#include "framework/screen/basic.h"
#include "framework/screen/input.h"
#include "framework/state/loader.h"
#include "mainmenu/dispatch.h"
#include "mainmenu/run.h"
#include "mainmenu/startup.h"

namespace tw::mainmenu {

namespace {

// The caption of entry 39: the equity account's name in title case.
std::string EquityCaption(Session& s) {
  files::AccountFile accounts(s);
  const files::AccountFigures equity = accounts.Read(files::kEquityIndex, 1);
  accounts.Close();
  return TrimRight(screen::TitleCase(s, equity.name));
}

}  // namespace

void MainMenu(Session& s) {
  SharedState& b = s.state;
  Run run;
  for (;;) {
    run.client_drive = DriveLetterOf(b.ModuleTable[entry::kUser]);
    EntryCheck(s);
    b.OperatorDrive.resize(28, ' ');
    if (b.EntryState < 0) {
      BuildDataFileNames(s, run);
      StartUp(s, run);
      continue;
    }

    ContinueSetUp(s, run);  // set-up modules in turn until normal use
    SetMovementKeys(b);     // the configuration may have moved them
    run.texts.BuildMenus(IsPersonal(b));
    run.texts.BuildMonthCaptions(b);
    if (b.DefaultStatus.size() == 1 && kStatusChoices.find(b.DefaultStatus[0]) != std::string_view::npos)
      run.texts.SetStatusLetter(b.DefaultStatus[0]);
    screen::CursorOff(s);
    b.StatusLineMode = 4;
    run.texts.SetCaption(item::kEquity, EquityCaption(s));
    b.StatusLineMode = 3;
    b.PayeeName = std::string(26, ' ');
    b.PayeeFor = std::string(13, ' ');
    b.ReportQueue.clear();
    b.UserName = TrimRight(b.UserName);
    if (b.UserName.empty()) b.UserName = std::string(26, ' ');
    MasterMenu(s, run);  // returns after a swap: the entry sequence again
  }
}

}  // namespace tw::mainmenu
