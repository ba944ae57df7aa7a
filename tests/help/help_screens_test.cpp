// The Help key on every kind of screen that offers help, through whole runs
// of the real programs over the demo books: the page of the screen's topic
// comes up, the screen is put back, and the Help label is on the screen.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "framework/state/state.h"
#include "outside/programs.h"
#include "platform/headless.h"
#include "tests/support/diskette.h"
#include "tests/support/headless_session.h"

namespace tw::test {
namespace {

constexpr const char* kClock = "05-01-1986 09:00:00";
// Start-up (date, time, operator) to the master menu.
constexpr const char* kStartUp = "{Enter}{Enter}{Enter}OP{Enter}{Enter}";
constexpr const char* kHelpBanner = " ===== H E L P ===== ";
constexpr const char* kHelpLabel = "(F1 ) Help";

struct Shown {
  std::vector<platform::TextScreen> frames;
};

// The demo books, started at the master menu, then `keys`; the run ends
// where the keys run out.
Shown RunKeys(const std::string& keys) {
  HeadlessSession m(HeadlessSession::Options{.fill_block = FillLauncherBlock, .record_frames = true});
  m.InstallAllPrograms();
  MakeSampleBooks(m.DataDir());
  m.clock().Fix(kClock);
  m.keys().Type(std::string(kStartUp) + keys);
  try {
    RunInProcess(m.session(), outside::AllPrograms(), entry::kMainMenu);
  } catch (const platform::ScriptEnded&) {
  }
  return Shown{m.frames()};
}

bool IsHelp(const platform::TextScreen& f) { return f.RowText(1).substr(30, 21) == kHelpBanner; }

std::string Dump(const platform::TextScreen& f) {
  std::string out;
  for (int r = 1; r <= 25; ++r) out += f.RowText(r) + "\n";
  return out;
}

struct Case {
  const char* screen;
  const char* keys;   // from the master menu to the screen
  const char* title;  // the title of the page that must come up
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.screen; }

class HelpOnScreen : public testing::TestWithParam<Case> {};

// F1 on the screen shows its page; F1 again puts the screen back as it was.
TEST_P(HelpOnScreen, OpensTheScreensPageAndPutsTheScreenBack) {
  const Case& c = GetParam();
  const Shown run = RunKeys(std::string(c.keys) + "{F1}{F1}");
  size_t at = 0;
  while (at < run.frames.size() && !IsHelp(run.frames[at])) ++at;
  ASSERT_LT(at, run.frames.size()) << c.screen << ": no help came up; last screen:\n"
                                   << (run.frames.empty() ? "" : Dump(run.frames.back()));
  ASSERT_GT(at, 0u);
  const platform::TextScreen& help = run.frames[at];
  EXPECT_NE(help.RowText(3).find(c.title), std::string::npos) << c.screen << ":\n" << Dump(help);
  EXPECT_NE(help.RowText(25).find("Press F1  to exit from HELP"), std::string::npos) << Dump(help);
  const platform::TextScreen& before = run.frames[at - 1];
  EXPECT_EQ(before.RowText(1).substr(69, 10), kHelpLabel) << c.screen << ":\n" << Dump(before);
  // The last screen shown is the one help was asked on.
  const platform::TextScreen& after = run.frames.back();
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(after.RowText(r), before.RowText(r)) << c.screen << " row " << r;
}

// Letters move the bar (expert mode is off), Enter takes the entry.
INSTANTIATE_TEST_SUITE_P(
    Screens, HelpOnScreen,
    testing::Values(
        Case{"master menu", "", "Using the Menus"},
        Case{"a submenu", "A{Enter}", "Using the Menus"},
        Case{"select another month", "A{Enter}A{Enter}", "Selecting Another Month"},
        Case{"entry form", "A{Enter}B{Enter}B{Enter}{Enter}", "Entering a Transaction"},
        Case{"review", "A{Enter}C{Enter}B{Enter}{Enter}", "Reviewing Transactions"},
        Case{"reconcile", "A{Enter}D{Enter}B{Enter}{Enter}", "Reconciling a Statement"},
        Case{"status selection", "A{Enter}B{Enter}G{Enter}", "Selecting the Transaction Status"},
        Case{"report output", "D{Enter}D{Enter}A{Enter}", "Choosing Where Reports Go"},
        Case{"new-year questions", "C{Enter}C{Enter}", "Beginning a New Year"},
        Case{"account information", "B{Enter}A{Enter}", "Account Information"},
        Case{"chart of accounts", "E{Enter}", "The Chart of Accounts"},
        Case{"start again with new accounts", "C{Enter}D{Enter}", "Choosing a Chart of Accounts"},
        Case{"payees", "A{Enter}E{Enter}A{Enter}", "Payees and Payors"},
        Case{"periodic set-up", "A{Enter}E{Enter}D{Enter}", "Setting Up Periodic Transactions"},
        Case{"configuration", "C{Enter}F{Enter}", "Configuring the System"},
        Case{"print checks", "A{Enter}F{Enter}B{Enter}{Enter}", "Printing Checks"},
        Case{"dif files menu", "C{Enter}A{Enter}", "Creating DIF Files"},
        Case{"dif file name", "C{Enter}A{Enter}B{Enter}", "Creating DIF Files"}),
    [](const testing::TestParamInfo<Case>& info) {
      std::string name;
      for (const char* p = info.param.screen; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

}  // namespace
}  // namespace tw::test
