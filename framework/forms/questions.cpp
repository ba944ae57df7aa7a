// Tallywick framework: questions on an entry screen.
#include "framework/forms/questions.h"

#include <string>
#include <vector>

#include "framework/screen/basic.h"
#include "framework/screen/input.h"

namespace tw::forms {

// Yes/no questions on a screen row, and the walk through a dialogue made of steps. The form that
// takes a Last Menu label redraws row 25 and hands over to the plain form. The walk keeps a stack
// of answered steps, so going back retraces the path taken, jumps included.
Answer YesNoQuestion(Session& s, int row, int col, std::string_view question, std::string_view last_menu) {
  screen::Normal(s);
  screen::PrintAt(s, 25, 1, std::string(79, ' '));
  screen::ShowKeyAt(s, 25, 1, s.state.LastMenuKey.label, last_menu);
  screen::Normal(s);
  return YesNoQuestion(s, row, col, question);
}

Answer YesNoQuestion(Session& s, int row, int col, std::string_view question) {
  screen::Normal(s);
  screen::PrintAt(s, row, 1, std::string(79, ' '));
  screen::PrintAt(s, row, col, question);
  const size_t yn = question.find("(Y/N)");
  // "(Y/N)" and one blank take 6 columns: "Quit? (Y/N)" at column 10 has it at offset 6, so the
  // answer stands at column 22.
  const int at = col + static_cast<int>(yn == std::string_view::npos ? question.size() : yn + 6);
  const std::string r = screen::AskYesNo(s, row, at);
  if (r == "Y") return Answer::kYes;
  if (r == "N") return Answer::kNo;
  return Answer::kBack;
}

bool AskInTurn(Session& s, std::span<const Step> steps) {
  std::vector<size_t> asked;  // the steps before the current one, in the order asked
  size_t step = 0;
  while (step < steps.size()) {
    const Turn t = steps[step](s);
    switch (t.kind) {
      case Turn::kNext:
        asked.push_back(step);
        ++step;
        break;
      case Turn::kGoTo:
        asked.push_back(step);
        // A jump from step 1 to 4 has pushed 1, so Back at 4 asks 1 again, not 3. A target past
        // the end finishes the dialogue as true.
        step = t.to;
        break;
      case Turn::kBack:
        if (asked.empty()) return false;
        step = asked.back();
        asked.pop_back();
        break;
      case Turn::kDone:
        return true;
      case Turn::kStop:
        return false;
    }
  }
  return true;
}

}  // namespace tw::forms
