// txnrpt: "Transaction Status Selection (C)".
#include "txnrpt/status_select.h"

#include <string>

#include "framework/forms/scan.h"
#include "framework/screen/basic.h"
#include "framework/screen/help.h"
#include "framework/screen/input.h"

namespace tw::txnrpt {

namespace {

// Runs a one-row chooser over the letters of kStatusChoices and returns the one it ends on. A
// position in that string is the only working state: the scan moves it, the drawing turns it into
// a bar, and the last lookup turns it back into a letter. The choice is not stored here, so the
// caller has to keep the result.
constexpr std::string_view kLegend1 = "C-Cleared, O-Outstanding, T-Transmitted, R-Check Printed,";
constexpr std::string_view kLegend2 = "E-Electronic Payment, P-Check to be Printed, F-Future Transaction";
constexpr std::string_view kItemText = "Transaction Status";  // the item's first 18 characters
// Three columns per choice in the order of kStatusChoices; one position indexes both, so they must
// change together.
constexpr std::string_view kChoiceLine = " C  O  T  R  E  P  F ";
constexpr int kChoiceRow = 18, kChoiceColumn = 32;
constexpr int kHelpTopic = screen::help_topic::kTransactionStatus;

// Repainting the whole row wipes the old bar; then one cell is barred, for at = 2 the " T " in
// column 38.
void DrawChoices(Session& s, size_t at) {
  screen::Normal(s);
  screen::PrintAt(s, kChoiceRow, kChoiceColumn, kChoiceLine);
  screen::Bar(s);
  screen::PrintAt(s, kChoiceRow, kChoiceColumn + 3 * static_cast<int>(at), kChoiceLine.substr(3 * at, 3));
  screen::Normal(s);
}

}  // namespace

char SelectStatus(Session& s, char current) {
  const SharedState& st = s.state;
  size_t at = kStatusChoices.find(current);
  if (at == std::string_view::npos) at = 0;
  const int saved_topic = s.help_topic;
  screen::OfferHelp(s, kHelpTopic);
  screen::Normal(s);
  screen::PrintAt(s, 20, 9, kLegend1);
  screen::PrintAt(s, 21, 9, kLegend2);
  screen::PrintAt(s, kChoiceRow, 10, kItemText);
  screen::ClearStatusRows(s);
  screen::ShowKeyAt(s, 24, 4, st.LeftKey.label, " Scan Left");
  screen::ShowKeyAt(s, 24, 24, st.RightKey.label, " Scan Right");
  screen::ShowKeyAt(s, 25, 4, st.EnterKey.label, " Accept");
  screen::ShowKeyAt(s, 25, 24, st.LastMenuKey.label, " Menu");
  // Scanned with Left and Right; an expert's letter chooses at once; every
  // other key beeps.
  forms::ScanRules r;
  r.count = static_cast<int>(kStatusChoices.size());
  r.draw = [&](int pos) { DrawChoices(s, static_cast<size_t>(pos)); };
  r.end_keys = {st.EnterKey.key, st.LastMenuKey.key};
  // Only a one-character key in expert mode can match: r becomes R, position 3, and ends the scan.
  r.on_key = [&](int& pos, const std::string& key) -> forms::ScanStep {
    const size_t typed = key.size() == 1 && IsExpert(st) ? kStatusChoices.find(screen::UpperCase(key[0])) : std::string_view::npos;
    if (typed == std::string_view::npos) return {forms::ScanStep::kBeep};
    pos = static_cast<int>(typed);
    return {forms::ScanStep::kEnd};
  };
  // The position decides the letter whichever end key was pressed.
  at = static_cast<size_t>(forms::ScanField(s, r, static_cast<int>(at)).pos);
  s.help_topic = saved_topic;
  screen::ClearStatusRows(s);
  return kStatusChoices[at];
}

}  // namespace tw::txnrpt
