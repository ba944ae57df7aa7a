// Tallywick mainmenu: the account chooser and the first-status chooser.
#include "mainmenu/choosers.h"

#include <algorithm>

#include "framework/files/accounts.h"
#include "framework/files/indexes.h"
#include "framework/files/outline.h"
#include "framework/forms/scan.h"
#include "framework/screen/basic.h"
#include "framework/screen/help.h"
#include "framework/screen/input.h"
#include "framework/screen/menu.h"

namespace tw::mainmenu {

using namespace screen;

namespace {

// Lets the user settle two choices on the menu screen: the account to work with and the first
// transaction status. Both choosers fill a ScanRules with callbacks and hand it to
// forms::ScanField, and the callbacks share the chooser's local position by reference. An account
// choice ends up in CurrentAccount; a status goes to DefaultStatus and into the caption kept by
// run.texts.
constexpr int kBalanceSheetEnd = 20000;  // the candidates stop at the income accounts
constexpr int kStatusHelpTopic = screen::help_topic::kTransactionStatus;
constexpr std::string_view kStatusLegend =
    "C - Cleared O - Outstanding P - For Printing E - Electronic Banking F - Future";
// Each status takes three characters, in the order of kStatusChoices, because ChooseStatus
// computes a column from the position in that string.
constexpr std::string_view kStatusCells = " C  O  P  E  F ";

void ScanStatusRows(Session& s) {
  const SharedState& b = s.state;
  ClearStatusRows(s);
  ShowKeyAt(s, 24, 1, b.EnterKey.label, " Accept");
  ShowKeyAt(s, 25, 1, b.LastMenuKey.label, " Last Menu");
  ShowKeyAt(s, 24, 33, b.LeftKey.label, " Scan Left");
  ShowKeyAt(s, 25, 33, b.RightKey.label, " Scan Right");
}

// Sixteen characters is the length of "** None Found **", so padding lets a shorter message wipe
// out a longer one before it.
void Message(Session& s, std::string_view text) {
  Normal(s);
  std::string t(text);
  t.resize(16, ' ');
  PrintAt(s, 21, 10, t);
}

}  // namespace

std::vector<Candidate> AccountCandidates(Session& s, int kind) {
  const files::Outline outline = files::LoadOutline(s);
  std::vector<Candidate> found;
  for (int k = 1; k <= outline.Count(); ++k) {
    const int number = outline.number[static_cast<size_t>(k)];
    // This ends the whole loop and does not just skip a line, so it relies on the outline running
    // in ascending account number.
    if (number >= kBalanceSheetEnd) break;
    if (outline.Level(k) == files::kAccountLevel && KindAccepts(kind, number))
      found.push_back({outline.reference[static_cast<size_t>(k)], number});
  }
  const std::vector<Int>& list = s.state.AccountList;
  // A position of 0 means the list lacks the account. It then ranks one past the end, so with 40
  // listed accounts each unlisted one gets 41, and the stable sort keeps those in outline order.
  const auto rank = [&](const Candidate& c) {
    const int p = files::AccountPosition(list, c.index);
    return p == 0 ? files::ListCount(list) + 1 : p;
  };
  std::stable_sort(found.begin(), found.end(),
                   [&](const Candidate& a, const Candidate& c) { return rank(a) < rank(c); });
  return found;
}

bool ChooseAccount(Session& s, Run& run, int kind) {
  SharedState& b = s.state;
  const std::vector<Candidate> candidates = AccountCandidates(s, kind);
  const int count = static_cast<int>(candidates.size());
  files::AccountFile accounts(s);

  const auto status = [&] {
    ScanStatusRows(s);
    PrintAt(s, 24, 68, std::string(11, ' '));
    PrintAt(s, 25, 68, std::string(11, ' '));
  };
  status();
  const std::string caption(run.texts.Caption(kind));
  Normal(s);
  // Right-aligns the caption to end in column 30: the 8 letters of "Checking" start at 31 - 8 =
  // 23. A caption too long for that starts in column 1.
  PrintAt(s, 20, std::max(1, 31 - static_cast<int>(caption.size())), caption);
  PrintAt(s, 20, 32, std::string(26, ' '));

  // Scanning starts on the current account when it is a candidate, otherwise on the first one.
  int pos = 0;
  for (int i = 0; i < count; ++i)
    if (candidates[static_cast<size_t>(i)].index == b.CurrentAccount) pos = i;
  // Needs at least one candidate, which r.draw checks. The third of twelve shows as "  3 of 12".
  const auto show = [&] {
    const Candidate& c = candidates[static_cast<size_t>(pos)];
    const files::AccountFigures a = accounts.Read(c.index, 1);
    std::string name = a.name;
    name.resize(26, ' ');
    Normal(s);
    PrintAt(s, 20, 32, name);
    if (count > 1) PrintAt(s, 19, 32, RightAligned(pos + 1, 3) + " of" + RightAligned(count, 3));
  };
  std::string typed;
  const auto show_typed = [&] {
    if (!IsExpert(b)) return;
    std::string box = typed;
    box.resize(3, ' ');
    Normal(s);
    PrintAt(s, 19, 60, "Index ");
    Bar(s);
    Print(s, box);
    Normal(s);
  };

  if (count == 0) {
    Message(s, "** None Found **");
  } else if (count == 1) {
    // A single candidate becomes current before any key is pressed, so it stays current even if
    // the user then leaves with the Last Menu key.
    b.CurrentAccount = static_cast<Int>(candidates[0].index);
    Message(s, "** One Found **");
  }

  // Scan Left and Scan Right through the candidates; an expert may type an
  // account's index and Enter to show it. Help is the menus' page, as on
  // the menu the chooser stands on.
  const HelpTopicScope topic(s);
  OfferHelp(s, help_topic::kMenus);
  forms::ScanRules r;
  // With nothing to step through, a count of 0 leaves the scan keys to on_key, which answers them
  // with a message.
  r.count = count > 1 ? count : 0;
  r.hints = status;
  // Remembers the candidate on screen, so typing digits redraws only the index box and does not
  // read the account file again.
  int drawn = -1;
  r.draw = [&](int p) {
    pos = p;
    if (count > 0 && drawn != pos) show();
    drawn = pos;
    show_typed();
  };
  // Enter is not an end key because it has two meanings, which on_key sorts out.
  r.end_keys = {b.LastMenuKey.key};
  r.on_key = [&](int& p, const std::string& key) -> forms::ScanStep {
    using Step = forms::ScanStep;
    const bool expert = IsExpert(b);
    if (Is(key, b.RightKey) || Is(key, b.LeftKey)) {  // one candidate or none
      Message(s, "** Not Valid **");
      return {Step::kTaken};
    }
    // With digits typed, Enter only moves to that account, and a second Enter accepts it. With
    // none typed it accepts, or beeps when there is no candidate.
    if (Is(key, b.EnterKey)) {
      if (!typed.empty()) {
        const int index = std::stoi(typed);
        // Cleared before the search, so an unknown index also leaves an empty box.
        typed.clear();
        const auto it = std::find_if(candidates.begin(), candidates.end(),
                                     [&](const Candidate& c) { return c.index == index; });
        if (it == candidates.end()) {
          Beep(s);
          return {Step::kTaken};
        }
        p = static_cast<int>(it - candidates.begin());
        return {Step::kTaken};
      }
      return {count == 0 ? Step::kBeep : Step::kEnd};
    }
    // The range test applies whatever Digits holds, so std::stoi gets one to three plain digits
    // and can neither throw nor overflow.
    if (expert && key.size() == 1 && b.Digits.find(key[0]) != std::string::npos && key[0] >= '0' && key[0] <= '9') {
      if (typed.size() < 3) typed += key[0];
      else Beep(s);
      return {Step::kTaken};
    }
    if (expert && Is(key, b.DeletePrevKey)) {
      if (!typed.empty()) typed.pop_back();
      return {Step::kTaken};
    }
    return {expert ? Step::kBeep : Step::kNotAvailable};
  };
  const forms::ScanResult res = forms::ScanField(s, r, pos);
  if (Is(res.key, b.LastMenuKey)) return false;
  // Reached only with a candidate to index, since Enter does not end the scan when the list is
  // empty.
  b.CurrentAccount = static_cast<Int>(candidates[static_cast<size_t>(res.pos)].index);
  return true;
}

void ChooseStatus(Session& s, Run& run) {
  SharedState& b = s.state;
  const int topic = s.help_topic;
  screen::OfferHelp(s, kStatusHelpTopic);
  const int n = static_cast<int>(kStatusChoices.size());
  const size_t current = kStatusChoices.find(run.texts.StatusLetter());
  // A caption letter outside kStatusChoices starts the scan at C.
  int pos = current == std::string_view::npos ? 0 : static_cast<int>(current);

  ScanStatusRows(s);
  Normal(s);
  PrintAt(s, 21, 2, kStatusLegend);
  PrintAt(s, 19, 10, run.texts.Caption(item::kSelectStatus).substr(0, 18));
  const auto draw = [&] {
    Normal(s);
    PrintAt(s, 19, 32, kStatusCells);
    KeyLabel(s);
    // Overprints one cell in the key-label style: P is position 2, so its cell starts at column 32
    // + 6 = 38.
    PrintAt(s, 19, 32 + 3 * pos, std::string{' ', kStatusChoices[static_cast<size_t>(pos)], ' '});
    Normal(s);
  };
  // The caption and DefaultStatus must agree, because MasterMenu later copies the caption's letter
  // back into DefaultStatus when transactions are entered.
  const auto store = [&] {
    const char letter = kStatusChoices[static_cast<size_t>(pos)];
    run.texts.SetStatusLetter(letter);
    b.DefaultStatus = std::string(1, letter);
    draw();
  };
  forms::ScanRules r;
  r.count = n;
  r.hints = [&] { ScanStatusRows(s); };
  r.draw = [&](int p) {
    pos = p;
    draw();
  };
  r.cursor = [&] {
    if (!IsExpert(b)) {
      CursorOff(s);
      return;
    }
    Locate(s, 19, 52);
    CursorOn(s);
  };
  r.end_keys = {b.EnterKey.key, b.LastMenuKey.key};
  r.changed = [&](int p) {
    pos = p;
    store();
  };
  // An expert types the letter of a status: taken at once.
  r.on_key = [&](int& p, const std::string& key) -> forms::ScanStep {
    if (!IsExpert(b) || key.size() != 1) return {forms::ScanStep::kNotAvailable};
    const size_t at = kStatusChoices.find(UpperCase(key[0]));
    if (at == std::string_view::npos) return {forms::ScanStep::kBeep};
    // Both positions are set: p belongs to the scan, while store and draw read pos.
    p = pos = static_cast<int>(at);
    store();
    return {forms::ScanStep::kEnd};
  };
  // The result is not needed. Each step has already stored its letter, so Enter and Last Menu both
  // keep the last one shown.
  forms::ScanField(s, r, pos);
  CursorOff(s);
  s.help_topic = topic;
}

}  // namespace tw::mainmenu
