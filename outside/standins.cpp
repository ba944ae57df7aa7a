// Tallywick: stand-ins for the modules outside this system.
#include "outside/standins.h"

#include <array>
#include <string_view>

#include "framework/change/change.h"
#include "framework/diskerr/diskerr.h"
#include "framework/screen/basic.h"
#include "framework/state/loader.h"

namespace tw::outside {

using namespace screen;

namespace {

struct StandIn {
  int entry;
  std::string_view title;
  bool raises_setup_stage;
};

constexpr StandIn kStandIns[] = {
    {entry::kExitModule, "Exit", false},
};

constexpr int kUserChannel = 3;
constexpr int kUserRecordLength = 254;

// Starts half the length left of column 40: "Exit" has four characters and begins at column 38.
void PrintCentred(Session& s, int row, std::string_view text) {
  PrintAt(s, row, 40 - static_cast<int>(text.size()) / 2, text);
}

// Byte 1 of the user record holds the set-up stage + 128.
void RaiseSetupStage(Session& s) {
  const std::string& name = s.state.ModuleTable[entry::kUser];
  auto& files = s.files();
  std::string record = diskerr::Run(s, entry::kUser, diskerr::op::kRead, [&] {
    files.Close(kUserChannel);
    // In BASIC, opening for input fails when the file is missing, whereas random mode would create
    // it; hence this open before the random one.
    files.Open(kUserChannel, name, platform::DosFiles::Mode::kInput);
    files.Close(kUserChannel);
    files.Open(kUserChannel, name, platform::DosFiles::Mode::kRandom, kUserRecordLength);
    return files.Get(kUserChannel, 1);
  });
  // The cast keeps a byte above 127 from turning negative where char is signed. A byte of 130
  // means stage 2, and 131 is then written back.
  const int stage = static_cast<unsigned char>(record[0]) - 128;
  // Stage 4 is the last: the record and the block stay as they are, and only the channel left open
  // by the read is closed.
  if (stage >= 4) {
    files.Close(kUserChannel);
    return;
  }
  record[0] = static_cast<char>(128 + stage + 1);
  diskerr::Run(s, entry::kUser, diskerr::op::kWrite, [&] {
    files.Close(kUserChannel);
    // The change begins before the file is opened for writing and is committed after the close, so
    // the commit covers a finished write.
    change::Change change(s, {entry::kUser});
    files.Open(kUserChannel, name, platform::DosFiles::Mode::kRandom, kUserRecordLength);
    files.Put(kUserChannel, 1, record);
    files.Close(kUserChannel);
    change.Commit();
  });
  // Set after the write, so an exception from it leaves the old stage in the block.
  s.state.SetupStage = static_cast<Int>(stage + 1);
  s.state.DataChanged = 1;
}

}  // namespace

void RunStandIn(Session& s, int entry_number) {
  EntryCheck(s);
  const StandIn* self = nullptr;
  for (const StandIn& st : kStandIns)
    if (st.entry == entry_number) self = &st;
  // An entry number without a row in kStandIns still gets a screen, under this general title.
  const std::string_view title = self ? self->title : std::string_view("Outside Module");
  if (self && self->raises_setup_stage) RaiseSetupStage(s);
  for (;;) {
    Normal(s);
    ClearScreen(s);
    PrintCentred(s, 2, "THE TALLYWICK");
    PrintCentred(s, 4, title);
    // Reaches two columns past the title on each side: for "Exit" it starts at column 36 and is
    // eight long.
    PrintAt(s, 5, 40 - static_cast<int>(title.size()) / 2 - 2, std::string(title.size() + 4, static_cast<char>(196)));
    PrintCentred(s, 11, "This function is not part of this installation.");
    DoubleRule(s);
    ShowKeyAt(s, 25, 4, s.state.EnterKey.label, " Last Menu");  // the menu it came from reopens
    GetKey(s);
    // Has to be set before the load, which hands control to the menu. If the load returns, the
    // loop draws the screen again.
    s.state.StatusLineMode = 2;
    ModuleLoad(s, entry::kMainMenu);
  }
}

void ReturnEntry(Session& s) {
  EntryCheck(s);
  // Unlike the load in RunStandIn, this one sets report_module. It is repeated if it returns.
  for (;;) ModuleLoad(s, entry::kMainMenu, LoadOptions{.report_module = true});
}

}  // namespace tw::outside
