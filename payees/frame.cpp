// payees: the screen frame, messages, questions and the payee chooser.
#include <algorithm>

#include "framework/books/choosers.h"
#include "framework/files/indexes.h"
#include "framework/screen/basic.h"
#include "framework/screen/help.h"
#include "framework/screen/input.h"
#include "framework/screen/menu.h"
#include "framework/text/text.h"
#include "payees/screens.h"

namespace tw::payees {

// Draws the top part shared by the screens and, below it, lets the user pick a payee by name.
// Frame clears the screen, so it has to run before the chooser. The chooser yields an index entry,
// which becomes a payee number under the session's flag offset.
void Frame(Session& s, std::string_view title) {
  screen::Normal(s);
  screen::ClearScreen(s);
  screen::MenuFrame(s, title);
  screen::DoubleRule(s);
  screen::OfferHelp(s, s.help_topic);  // the module's page: payees or periodic transactions
}

std::optional<int> ChooseListedPayee(Session& s, const books::Books& books, std::string_view prompt) {
  files::LoadPayeeList(s);
  screen::IndexChooserTexts texts;
  texts.row = 6;
  texts.prompt_column = 2;
  texts.prompt = std::string(prompt);
  // One blank follows the prompt: "Change:" has 7 characters, so the field starts at column 2 + 7
  // + 1 = 10.
  texts.field_column = 2 + static_cast<int>(prompt.size()) + 1;
  texts.not_found = " Name NOT found";
  const std::optional<int> entry = books::ChoosePayee(s, books, texts);
  if (!entry) return std::nullopt;
  const int number = files::PayeeOfEntry(*entry, s.state.PayeeFlagOffset);
  // A number without a record is still returned, so callers test their own lookup for null.
  if (const files::PayeeRecord* p = books.Payee(number, s.state.PayeeFlagOffset)) {
    screen::Normal(s);
    screen::PrintAt(s, 6, texts.field_column, p->name + " " + text::TrimRight(p->for_text));
  }
  return number;
}

}  // namespace tw::payees
