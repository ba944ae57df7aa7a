// fileutil: the frame every test of the data files runs in.
// "Checking " and the caption of the chosen entry, a progress counter that
// follows the caption, a Last Menu check before each record (nothing has
// been written at that point, so leaving is always safe), the result line
// and the wait for Last Menu or Enter.
#pragma once

#include <string>
#include <string_view>

#include "framework/state/session.h"

namespace tw::fileutil {

// The caption up to its first double blank (a caption padded with blanks,
// or with a single trailing blank, loses them), with two blanks appended.
std::string ResultHead(std::string_view caption);

class TestFrame {
 public:
  // Prints "Checking " + caption at column 10 of `row`; the counter goes
  // on the same row from column 19 + the caption's length.
  TestFrame(Session& s, std::string_view caption, int row);

  // Before record k of n: shows "  k of  n" and, unless TestMode is set,
  // takes a waiting key. False when it was the Last Menu key.
  bool Step(int k, int n);

  // Row 22, column 10: the caption head and `tail`; Click when nothing was
  // corrected, Beep when something was.
  void Result(bool corrected, std::string_view tail);

 private:
  Session& s_;
  std::string caption_;
  int row_;
};

// Clears `row` from column 1 to 79.
void ClearRow(Session& s, int row);

// The title frame of the module's own screens: the menu title block, the
// double rule and empty status rows.
void ModuleScreen(Session& s);

}  // namespace tw::fileutil
