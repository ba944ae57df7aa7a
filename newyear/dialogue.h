// newyear: the questions, all on one screen, before anything is written.
#pragma once

#include <optional>

#include "framework/state/session.h"
#include "newyear/answers.h"

namespace tw::newyear {

// Clears the screen and draws the module's title.
void DrawTitle(Session& s);

// Asks every question of the preparation, the Last Menu key stepping back
// one question at a time, and last whether the user is ready. The answers
// once the user said Y to that; nullopt when the user chose to leave.
std::optional<Answers> AskQuestions(Session& s);

}  // namespace tw::newyear
