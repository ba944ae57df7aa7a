// txnrpt: the name of "Transactions by Payee" and "Transactions by Payor".
#include "txnrpt/payee_prompt.h"

#include <algorithm>
#include <string>

#include "framework/books/choosers.h"
#include "framework/files/indexes.h"
#include "framework/screen/basic.h"

namespace tw::txnrpt {

namespace {

// Asks for the payee or payor by name and returns the index entry only when its kind serves the
// listing. The shared chooser does the typing and scanning, KindServes judges the result, and a
// refused name leads back to the chooser. An accepted entry has its details shown under the
// prompt.
constexpr int kRow = 19, kFieldColumn = 38;
constexpr std::string_view kForLabels = "     For:    From:For/From:";

}  // namespace

std::optional<int> ChoosePayee(Session& s, const books::Books& books, bool payors) {
  // The list is loaded only while it is empty, so a second prompt reuses it.
  if (files::ListCount(s.state.PayeeList) == 0) files::LoadPayeeList(s);
  screen::IndexChooserTexts texts;
  texts.row = kRow;
  texts.prompt_column = 19;
  texts.prompt = payors ? "      Enter Payor:" : "      Enter Payee:";
  texts.field_column = kFieldColumn;
  texts.not_found = " Name NOT found";
  texts.accept = " After Choice";
  for (;;) {
    const std::optional<int> entry = books::ChoosePayee(s, books, texts);
    if (!entry) return std::nullopt;
    const files::PayeeRecord* p = books.Payee(*entry, s.state.PayeeFlagOffset);
    const int kind = p ? p->flags.kind : 0;
    if (!KindServes(kind, payors)) {
      // Shown for a moment, then the prompt again.
      screen::Bright(s);
      screen::PrintAt(s, 21, 30, std::string("*** Not a") + (payors ? " Payor" : " Payee") + " ***");
      screen::Beep(s);
      screen::Normal(s);
      continue;
    }
    // Each label is nine characters wide, right-aligned. Kind 2 takes characters 9 to 17, "
    // From:", and loses its leading blanks.
    std::string_view label = kForLabels.substr(static_cast<size_t>(9 * (std::clamp(kind, 1, 3) - 1)), 9);
    label.remove_prefix(label.find_first_not_of(' '));
    screen::Normal(s);
    // Blanks out a refusal left from an earlier round.
    screen::PrintAt(s, 21, 30, std::string(20, ' '));
    screen::PrintAt(s, kRow + 1, kFieldColumn, std::string(label) + " " + p->for_text);
    return entry;
  }
}

}  // namespace tw::txnrpt
