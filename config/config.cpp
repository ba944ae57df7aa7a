// Tallywick configuration: the module and its set-up menu.
#include "config/config.h"

#include <array>
#include <string>
#include <string_view>

#include "config/screens.h"
#include "framework/change/change.h"
#include "framework/files/new_diskette.h"
#include "framework/files/user_record.h"
#include "framework/forms/questions.h"
#include "framework/screen/basic.h"
#include "framework/screen/help.h"
#include "framework/screen/input.h"
#include "framework/screen/menu.h"
#include "framework/state/loader.h"

namespace tw::config {

namespace {

constexpr int kAccountSelectionStage = 1;

// The set-up menu: the five items, then the way on (menu 9 the leaf marker).
constexpr std::array<std::string_view, 7> kDescription1 = {
    "",
    "Change the program to match your monitor",
    "Change the names used in your reports",
    "Select another type of printer for your reports",
    "Insure your personal financial privacy",
    "Move cursor control to the function keys or the numeric key pad",
    "The configuration is done: choose your accounts next"};
constexpr std::array<std::string_view, 7> kDescription2 = {"", "", "", "", "", "",
                                                           "(you may come back to it from the master menu)"};
constexpr std::array<std::string_view, 10> kItems = {"  6  1  2  3  4  5  6", "", "", "", "", "", "", "", "", "  1"};
constexpr std::array<std::string_view, 10> kLinks = {"  9  9  9  9  9  9", "", "", "", "", "", "", "", "", "  1"};

// The set-up stage moves on to account selection, and mainmenu's start-up
// carries on with the diskette.
[[noreturn]] void GoOn(Session& s) {
  files::UserRecord u = files::ReadUserRecord(s);
  u.setup_stage = kAccountSelectionStage;
  files::WriteUserRecord(s, u);
  s.state.SetupStage = kAccountSelectionStage;
  SetStatusLine(s.state, StatusLine::kMasterMenuKey);
  s.files().CloseAll();
  for (;;) ModuleLoad(s, entry::kMainMenu);
}

// Last Menu in the set-up menu: the run may end here; the set-up starts
// again with the configuration at the next start.
bool LeaveSetUp(Session& s) {
  screen::ClearStatusRows(s);
  return forms::YesNoQuestion(s, 24, 4, "Stop the set-up for now and continue it at the next start? (Y/N) ") ==
         forms::Answer::kYes;
}

[[noreturn]] void SetUpMenu(Session& s) {
  screen::MenuOptions options;
  options.top_title = "First Set-Up of Your Data Diskette";
  s.state.MenuPath.clear();
  screen::MenuEngine engine(screen::MenuTables{kCaptions, kDescription1, kDescription2, kItems, kLinks}, options);
  for (;;) {
    const screen::MenuResult r = engine.Choose(s);
    if (r.outcome == screen::MenuResult::Outcome::kLastMenu) {
      if (LeaveSetUp(s)) SystemExit(s);
      continue;
    }
    if (r.entry == item::kGoOn) GoOn(s);
    RunItem(s, r.entry);
  }
}

// The item of a master-menu entry: FunctionCode 7..11, else GroupPosition.
int ItemOf(const SharedState& b) {
  if (b.FunctionCode >= 7 && b.FunctionCode <= 11) return b.FunctionCode - 6;
  return b.GroupPosition >= 1 && b.GroupPosition <= item::kCount ? b.GroupPosition : item::kMonitor;
}

}  // namespace

void Configuration(Session& s) {
  EntryCheck(s);
  // A change a stopped run left half done is undone before anything is read.
  change::OpenDiskette(s);
  SharedState& b = s.state;
  if (files::EmptyFolder(s)) MakeNewDiskette(s);
  // The diskette is there from here on, and with it the help pages.
  screen::HelpTopicScope topic(s, screen::help_topic::kConfiguration);
  const files::UserRecord u = files::ReadUserRecord(s);
  if (u.setup_stage == 0) {
    TakeUserRecord(b, u);
    b.SetupStage = 0;
    SetUpMenu(s);
  }
  const std::string path = b.MenuPath;
  RunItem(s, ItemOf(b));
  b.MenuPath = path;
  SetStatusLine(b, StatusLine::kMasterMenuKey);
  for (;;) ModuleLoad(s, entry::kMainMenu);
}

}  // namespace tw::config
