// Test fixture: the shared headless machine with the screen tests' block.
#include "tests/screen/machine.h"

#include "platform/keys.h"

namespace tw::test {

using platform::FunctionKey;

// Overrides the block that FillCoreBlock filled with values whose effect on the screen a test can
// tell apart: distinct colours, key labels and numbered hot key texts. Everything is in place when
// the constructor ends, so a test changes single fields, types its keys and starts a menu.
Machine::Machine()
    : HeadlessSession(
          Options{.fill_block = FillCoreBlock, .record_frames = true, .folder_prefix = "tallywick-screen"}) {
  clock().SetFreeMemory(100000);

  SharedState& b = state();
  b.StatusLineMode = 1;
  b.DaysInMonth = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  b.ActiveMonth = 3;
  b.UserName = "JOHN SMITH";
  b.DiskReportFile = "B:TWRPT.";
  // Printable ASCII only: 32 to 126, without 127.
  for (int ch = 32; ch < 127; ++ch) b.EntryChars += static_cast<char>(ch);
  // Colours that give every colour routine its own attribute (see attr::).
  b.BorderColor = 1;
  b.AltColor = 11;
  b.BrightColor = 15;
  b.LineColor = 14;
  b.KeyLabelBack = 7;
  // Black on 3 gives the 0x30 of attr::kBar, the background being the high digit.
  b.BarFore = 0;
  b.BarBack = 3;
  b.CursorStopLine = 7;
  SetScanKeys(b);
  b.EnterKey = {"\r", "\x11\xc4\xd9"};
  b.MasterMenuKey = {FunctionKey(3), "F3 "};
  b.DeletePrevKey = {"\b", "\x1b\xc4\xc4"};
  b.ExpertModeKey = {FunctionKey(2), "F2 "};
  b.PlainColoursKey = {FunctionKey(4), "F4"};
  for (int i = 0; i < 5; ++i) {
    HotKey& h = b.HotKeys[static_cast<size_t>(i)];
    // i = 0 gives F5 with " Hot1", i = 4 gives F9 with " Hot5".
    h.key = FunctionKey(5 + i);
    h.label = std::string("F");
    h.label += std::to_string(5 + i) + " ";
    h.text = std::string(" Hot");
    h.text += std::to_string(i + 1);
    h.module = entry::kStmtRpt;
    h.path = "BB";
  }
  b.MasterMenuHint = " Master Menu";
  b.ModeWord = "EXPERTNORMAL";
  b.ClickTone = {2000, 1};
}

}  // namespace tw::test
