// Tallywick: the start-up and master-menu module.
// For now a plain chooser over the programs of the installation, so that a
// run goes launcher -> mainmenu -> module -> mainmenu -> exit end to end.
#include "mainmenu/mainmenu.h"

#include <array>
#include <string_view>

#include "framework/screen/basic.h"
#include "framework/state/loader.h"

namespace tw::mainmenu {

using namespace screen;

namespace {

struct Choice {
  std::string_view caption;
  int entry;  // module-table entry to load, 0 = exit
};

constexpr std::array<Choice, 7> kChoices = {{
    {"Transactions", entry::kTransactionModule},
    {"Reports", entry::kStmtRpt},
    {"Trial Balance", entry::kTrialRpt},
    {"Account Information", entry::kAccountInfo},
    {"Automatic Reports", entry::kAutoReportModule},
    {"Configuration", entry::kConfiguration},
    {"Exit", 0},
}};

void Draw(Session& s, size_t bar) {
  Normal(s);
  ClearScreen(s);
  PrintAt(s, 2, 34, "THE TALLYWICK");
  PrintAt(s, 4, 35, "Master Menu");
  PrintAt(s, 5, 33, std::string(15, static_cast<char>(196)));
  for (size_t i = 0; i < kChoices.size(); ++i) {
    const int row = 9 + static_cast<int>(i);
    Normal(s);
    PrintAt(s, row, 28, "(");
    Bar(s);
    Print(s, std::string(" ") + static_cast<char>('A' + i) + " ");
    Normal(s);
    Print(s, ")   ");
    if (i == bar) Bar(s);
    Print(s, " " + std::string(kChoices[i].caption) + std::string(20 - kChoices[i].caption.size(), ' '));
    Normal(s);
  }
  DoubleRule(s);
  ShowKeyAt(s, 24, 1, s.state.EnterKey.label, " Accept");
  ShowKeyAt(s, 24, 70, s.state.UpKey.label, " Up");
  ShowKeyAt(s, 25, 70, s.state.DownKey.label, " Down");
}

}  // namespace

void MainMenu(Session& s) {
  EntryCheck(s);
  if (s.state.EntryState < 0) {
    s.state.EntryState = 0;
    s.state.ModuleExtension = ".EXE";
    s.state.UpKey = {platform::ExtendedKey(platform::scan::kUp), std::string(" \x18 ")};
    s.state.DownKey = {platform::ExtendedKey(platform::scan::kDown), std::string(" \x19 ")};
  }
  s.state.ReportQueue.clear();
  size_t bar = 0;
  for (;;) {
    Draw(s, bar);
    const std::string key = GetKey(s);
    if (key == s.state.DownKey.key) {
      bar = (bar + 1) % kChoices.size();
    } else if (key == s.state.UpKey.key) {
      bar = (bar + kChoices.size() - 1) % kChoices.size();
    } else if (key.size() == 1 && std::toupper(static_cast<unsigned char>(key[0])) >= 'A' &&
               std::toupper(static_cast<unsigned char>(key[0])) < 'A' + static_cast<int>(kChoices.size())) {
      bar = static_cast<size_t>(std::toupper(static_cast<unsigned char>(key[0])) - 'A');
    } else if (key == s.state.EnterKey.key) {
      if (kChoices[bar].entry == 0) SystemExit(s);
      const std::string path(1, static_cast<char>('A' + bar));
      ModuleLoad(s, kChoices[bar].entry, LoadOptions{.report_module = false, .chosen_path = &path});
    } else {
      KeyNotAvailable(s);
    }
  }
}

}  // namespace tw::mainmenu
