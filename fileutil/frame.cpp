// fileutil: the frame every test of the data files runs in.
#include "fileutil/frame.h"

#include "framework/screen/basic.h"
#include "framework/text/text.h"
#include "framework/screen/menu.h"

namespace tw::fileutil {

// Draws the screen parts shared by the file tests and the module's own screens. A test builds a
// TestFrame, calls Step before each record and ends with Result, which drops the caption's padding
// through ResultHead. The two blanks appended there before the search make sure it finds a place
// to cut.
std::string ResultHead(std::string_view caption) {
  const std::string padded = std::string(caption) + "  ";
  return padded.substr(0, padded.find("  ")) + "  ";
}

TestFrame::TestFrame(Session& s, std::string_view caption, int row) : s_(s), caption_(caption), row_(row) {
  screen::Normal(s_);
  screen::PrintAt(s_, row_, 10, "Checking " + caption_);
}

bool TestFrame::Step(int k, int n) {
  screen::Normal(s_);
  // "Checking " fills columns 10 to 18, so a caption of 32 characters ends at column 50 and the
  // counter starts at 51.
  screen::PrintAt(s_, row_, 19 + static_cast<int>(caption_.size()), text::RightAligned(k, 3) + " of " + text::RightAligned(n, 3));
  if (s_.state.TestMode != 0) return true;
  return screen::PollKey(s_) != s_.state.LastMenuKey.key;
}

void TestFrame::Result(bool corrected, std::string_view tail) {
  screen::Normal(s_);
  screen::PrintAt(s_, 22, 10, ResultHead(caption_) + std::string(tail));
  if (corrected) screen::Beep(s_);
  else screen::Click(s_);
}

void ClearRow(Session& s, int row) {
  screen::Normal(s);
  screen::PrintAt(s, row, 1, std::string(79, ' '));
}

void ModuleScreen(Session& s) {
  screen::Normal(s);
  screen::ClearScreen(s);
  screen::MenuFrame(s, s.state.ItemCaption);
  screen::DoubleRule(s);
  screen::ClearStatusRows(s);
}

}  // namespace tw::fileutil
