// newyear: the module: the questions, the preparation, the way back.
#include "newyear/newyear.h"

#include "framework/change/change.h"
#include "framework/screen/basic.h"
#include "framework/state/loader.h"
#include "newyear/dialogue.h"
#include "newyear/prepare.h"
#include "platform/platform.h"

namespace tw::newyear {

void NewYear(Session& s) {
  EntryCheck(s);
  // A change a stopped run left half done is undone before anything is read.
  change::OpenDiskette(s);
  if (const auto answers = AskQuestions(s)) Prepare(s, *answers);
  screen::CursorOff(s);
  for (;;) {
    s.files().CloseAll();
    ModuleLoad(s, entry::kMainMenu);
  }
}

}  // namespace tw::newyear
