// Tallywick framework: questions on an entry screen.
// A Y/N question stands on one row; a dialogue of questions is a list of
// steps, each asking its question and saying where to go on, and AskInTurn
// walks them with Last Menu going back to the question asked before:
//
//   std::vector<forms::Step> steps = {
//     [&](Session& s) {
//       switch (forms::YesNoQuestion(s, 8, 10, "Do you want to start over? (Y/N)  ")) {
//         case forms::Answer::kYes: return forms::Turn::Next();
//         case forms::Answer::kNo: return forms::Turn::Stop();
//         case forms::Answer::kBack: return forms::Turn::Back();
//       }
//       return forms::Turn::Stop();
//     },
//     ...
//   };
//   if (!forms::AskInTurn(s, steps)) return;  // given up
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

#include "framework/state/session.h"

namespace tw::forms {

enum class Answer { kYes, kNo, kBack };

// Row `row` cleared (columns 1-79), `question` at column `col`, and the
// answer awaited one blank after its "(Y/N)" (after the question when it has
// none): Y, N (either case) or Last Menu (kBack); other keys beep.
Answer YesNoQuestion(Session& s, int row, int col, std::string_view question);
// The same with the Last Menu key's label on row 25 saying what it does
// there (" Last Question", " Last Menu").
Answer YesNoQuestion(Session& s, int row, int col, std::string_view question, std::string_view last_menu);

// Where a dialogue goes after a step.
struct Turn {
  enum Kind { kNext, kBack, kGoTo, kDone, kStop };
  Kind kind = kNext;
  size_t to = 0;  // kGoTo: the step asked next
  static Turn Next() { return {kNext, 0}; }
  static Turn Back() { return {kBack, 0}; }
  static Turn GoTo(size_t step) { return {kGoTo, step}; }
  static Turn Done() { return {kDone, 0}; }
  static Turn Stop() { return {kStop, 0}; }
};
using Step = std::function<Turn(Session& s)>;

// Asks steps[0] and then what each answer leads to: the next step, a step
// named by number, or back to the step asked before this one (each step
// undoes its own screen rows before it answers Back). True when a step is
// Done or the last one answers Next; false on Stop, or Back from the first
// step.
bool AskInTurn(Session& s, std::span<const Step> steps);

}  // namespace tw::forms
