// Tallywick framework: screen basics every module uses.
#include "framework/screen/basic.h"

#include "platform/platform.h"

namespace tw::screen {

namespace {
// Changes text and border colours together. Normal, Reverse and Plain go through here. The other
// colour routines set only the text colours, so the border stays as the last of these three left
// it.
void SetColours(Session& s, int fg, int bg, int border) {
  s.screen().SetColor(fg, bg);
  s.screen().SetBorder(border);
}
}  // namespace

void Normal(Session& s) { SetColours(s, s.state.TextColor, s.state.BackColor, s.state.BorderColor); }
void Reverse(Session& s) { SetColours(s, s.state.BackColor, s.state.TextColor, s.state.BorderColor); }
void Alternative(Session& s) { s.screen().SetColor(s.state.AltColor, s.state.BackColor); }
void KeyLabel(Session& s) { s.screen().SetColor(s.state.KeyLabelFore, s.state.KeyLabelBack); }
void Bar(Session& s) { s.screen().SetColor(s.state.BarFore, s.state.BarBack); }
void Bright(Session& s) { s.screen().SetColor(s.state.BrightColor, s.state.BackColor); }
void Rule(Session& s) { s.screen().SetColor(s.state.LineColor, s.state.BackColor); }
void Plain(Session& s) { SetColours(s, s.state.TextColor, 0, 0); }

void Locate(Session& s, int row, int col) { s.screen().Locate(row, col); }
void Print(Session& s, std::string_view text) { s.screen().Write(text); }
void PrintAt(Session& s, int row, int col, std::string_view text) {
  s.screen().Locate(row, col);
  s.screen().Write(text);
}

void ShowKey(Session& s, std::string_view label) {
  Normal(s);
  Print(s, "(");
  KeyLabel(s);
  Print(s, label);
  Normal(s);
  Print(s, ")");
}

void ShowKeyAt(Session& s, int row, int col, std::string_view label, std::string_view text) {
  Locate(s, row, col);
  ShowKey(s, label);
  Print(s, text);
}

// Seventy-nine blanks end at column 79, so column 80 is not touched. The normal colours stay set
// afterwards, so a caller that wants bar colours must set them after this call, as KeyNotAvailable
// does.
void ClearStatusRows(Session& s) {
  Normal(s);
  const std::string blanks(79, ' ');
  PrintAt(s, s.state.StatusRow - 1, 1, blanks);
  PrintAt(s, s.state.StatusRow, 1, blanks);
}

void DoubleRule(Session& s) {
  Rule(s);
  PrintAt(s, s.state.StatusRow - 2, 1, std::string(79, static_cast<char>(205)));
  Normal(s);
}

void Click(Session& s) {
  if (s.state.SoundOn > 0) s.console().Tone(s.state.ClickTone.frequency, s.state.ClickTone.duration);
}

void Beep(Session& s) {
  if (s.state.SoundOn <= 0) return;
  // Show the screen first: the beep is what keeps a message in view.
  s.console().Present();
  s.console().Tone(s.state.BeepTone1.frequency, s.state.BeepTone1.duration);
  s.console().Tone(s.state.BeepTone2.frequency, s.state.BeepTone2.duration);
}

// Takes keys until PollKey returns an empty string. In TestMode the waiting keys are kept for the
// prompts that follow.
void FlushKeys(Session& s) {
  if (s.state.TestMode > 0) return;
  while (!s.console().PollKey().empty()) {
  }
}

// Typed-ahead keys go first, so that they do not answer the prompt that follows. The message stays
// only as long as Beep takes, then both status rows are blank: a caller with a prompt there must
// draw it again, which is what WaitForKey's `redraw` is for.
void KeyNotAvailable(Session& s) {
  FlushKeys(s);
  ClearStatusRows(s);
  Bar(s);
  PrintAt(s, s.state.StatusRow, 31, " KEY NOT AVAILABLE ");
  Normal(s);
  // Needed although Beep presents too: with sound off, Beep returns before it shows the screen.
  s.console().Present();
  Beep(s);
  ClearStatusRows(s);
}

void CursorOn(Session& s) { s.screen().SetCursorShape(true, 0, s.state.CursorStopLine); }
void CursorOff(Session& s) { s.screen().SetCursorShape(false, 0, s.state.CursorStopLine); }

void ClearScreen(Session& s) {
  s.screen().Clear();
  CursorOff(s);
}

// What a disk file holds in memory is written before the wait: a run stopped
// at a prompt leaves every printed line on the disk.
std::string GetKey(Session& s) {
  s.files().FlushAll();
  return s.console().WaitKey();
}
std::string PollKey(Session& s) { return s.console().PollKey(); }

// Reads through GetKey, not GetCommandKey, so the Help and expert-mode keys get no special
// treatment here and are refused unless listed in `keys`.
std::string WaitForKey(Session& s, std::initializer_list<std::string_view> keys,
                       const std::function<void()>& redraw) {
  for (;;) {
    std::string key = GetKey(s);
    for (std::string_view k : keys)
      if (!k.empty() && key == k) return key;
    KeyNotAvailable(s);
    if (redraw) redraw();
  }
}

void LastMenuWait(Session& s, int row, int col) {
  const SharedState& st = s.state;
  ClearStatusRows(s);
  ShowKeyAt(s, 24, 4, st.LastMenuKey.label, " Menu");
  for (;;) {
    // ShowKeyAt leaves the cursor behind " Menu". With the defaults of 0 it waits there, otherwise
    // it is moved to the caller's place before each wait.
    if (row > 0 && col > 0) Locate(s, row, col);
    const std::string key = GetKey(s);
    // A command key without a setting is an empty string and must not count as pressed.
    if ((!st.LastMenuKey.key.empty() && key == st.LastMenuKey.key) || (!st.EnterKey.key.empty() && key == st.EnterKey.key))
      break;
    if (!st.HelpKey.key.empty() && key == st.HelpKey.key) continue;
    Click(s);
  }
  ClearStatusRows(s);
}

// Stricter than LastMenuWait: Enter does not end it. The text goes to row 24 in bar colours, and
// normal colours are set again before the label is drawn.
void NoticeUntilLastMenu(Session& s, int col, std::string_view text) {
  const SharedState& st = s.state;
  ClearStatusRows(s);
  Bar(s);
  PrintAt(s, 24, col, text);
  Normal(s);
  ShowKeyAt(s, st.StatusRow, 34, st.LastMenuKey.label, " - Menu");
  for (;;) {
    const std::string key = GetKey(s);
    if (key == st.LastMenuKey.key) break;
    Beep(s);
  }
  ClearStatusRows(s);
}

}  // namespace tw::screen
