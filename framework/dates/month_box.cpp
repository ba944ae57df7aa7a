// Tallywick framework: the month box.
#include "framework/dates/month_box.h"

#include <algorithm>
#include <string>

#include "framework/dates/dates.h"
#include "framework/screen/basic.h"
#include "framework/screen/help.h"
#include "framework/screen/input.h"
#include "framework/screen/menu.h"

namespace tw::dates {

namespace {

using namespace screen;

// Shows a list of twelve months and returns the one chosen, or nullopt for Last Menu. MonthBox
// makes a Box for a single call, and its Run loop reads keys: the arrows move bar_, and letters
// typed in expert mode build up typed_. Enter takes the bar's month while typed_ is empty;
// otherwise the typing mode decides whether Enter or the third letter completes the name. The
// drawing methods paint from bar_ and typed_, so these change first and the rows are redrawn
// afterwards.
constexpr int kPromptRow = 21;
constexpr int kInputColumn = 36;
constexpr int kRuleRow = 23;
constexpr int kExpertKeyColumn = 32;
constexpr char kDoubleRuleChar = static_cast<char>(205);
// The letters a typed name may start with under MonthTyping::kEnterTakes.
constexpr std::string_view kMonthLetters = "jfamsondJFAMSOND";

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The comparison is case-sensitive, so Type puts the text through MonthCase first.
bool BeginsMonthName(const SharedState& b, std::string_view prefix) {
  for (int m = 1; m <= 12; ++m)
    if (MonthName(b.MonthNames, m).starts_with(prefix)) return true;
  return false;
}

class Box {
 public:
  Box(Session& s, const MonthBoxOptions& o, int bar) : s_(s), b_(s.state), o_(o), bar_(bar) {}

  std::optional<int> Run(MonthBoxStart start) {
    if (start == MonthBoxStart::kWholeScreen) {
      Draw();
    } else {
      // The frame and the key captions are left as they stand; they are drawn here only after an
      // unusable key or a switch of expert mode.
      DrawList();
      DrawPrompt();
    }
    for (;;) {
      FlushBeforePrompt(s_);
      const std::string key = GetKey(s_);
      if (Is(key, b_.DownKey) || Is(key, b_.UpKey)) {
        // An arrow drops the typed letters, so that the next Enter takes the bar's month.
        typed_.clear();
        DrawPrompt();
        const int old = bar_;
        // bar_ must move before the old row is drawn, because DrawRow paints the bar wherever bar_
        // stands.
        bar_ = Step(Is(key, b_.DownKey));
        DrawRow(old);
        DrawRow(bar_);
        continue;
      }
      if (Is(key, b_.EnterKey)) {
        if (typed_.empty()) return bar_;
        // The first listed match wins: if January is listed before June and July, "J" takes
        // January. Under kThirdLetterTakes m stays 0, so Enter on a part name beeps.
        const int m = o_.typing == MonthTyping::kEnterTakes ? ListedMonth(typed_) : 0;
        if (m == 0) {  // a part name, or none of the list begins so
          Beep(s_);
          continue;
        }
        return m;
      }
      if (Is(key, b_.LastMenuKey)) return std::nullopt;
      if (o_.help_topic > 0 && Is(key, b_.HelpKey)) {
        ShowHelp(s_, o_.help_topic);
        continue;
      }
      if (Is(key, b_.ExpertModeKey)) {
        ToggleExpertMode(s_);
        typed_.clear();
        Draw();
        continue;
      }
      const bool expert = IsExpert(b_);
      // With nothing typed under kThirdLetterTakes, the key falls through and ends as not
      // available.
      if (expert && Is(key, b_.DeletePrevKey)) {
        if (!typed_.empty()) {
          typed_.pop_back();
          DrawPrompt();
          continue;
        }
        if (o_.typing == MonthTyping::kEnterTakes) {
          Click(s_);
          DrawPrompt();
          continue;
        }
      }
      if (expert && key.size() == 1) {
        const Typing t = Type(key[0]);
        if (t.outcome == Typing::kTaken) return t.month;
        // Taken letters are already drawn and refused ones have beeped; just kNoUse goes on to the
        // notice below.
        if (t.outcome != Typing::kNoUse) continue;
      }
      KeyNotAvailable(s_);
      DrawStatus();
    }
  }

 private:
  // What a key typed in expert mode did to the name in the input box.
  struct Typing {
    enum Outcome { kNoUse, kGoesOn, kRefused, kTaken } outcome;
    int month = 0;  // kTaken: the month the name completes
  };

  // Adds one character to the typed name. Under kThirdLetterTakes "m" and "a" go on and "r"
  // completes March, without Enter; a first letter that begins no month is kNoUse, a later misfit
  // is refused with a beep. Under kEnterTakes three letters are the limit and Enter must follow.
  Typing Type(char c) {
    if (o_.typing == MonthTyping::kThirdLetterTakes) {
      if (!IsLetter(c)) return {Typing::kNoUse};
      const std::string prefix = MonthCase(typed_ + c);
      if (typed_.size() < 3 && BeginsMonthName(b_, prefix)) {
        typed_ = prefix;
        DrawPrompt();
        if (typed_.size() == 3) return {Typing::kTaken, DataYearMonth(b_.MonthNames, typed_)};
        return {Typing::kGoesOn};
      }
      if (typed_.empty()) return {Typing::kNoUse};
      Beep(s_);
      return {Typing::kRefused};
    }
    if (typed_.size() >= 3 || (typed_.empty() && kMonthLetters.find(c) == std::string_view::npos))
      return {Typing::kNoUse};
    const std::string next = MonthCase(typed_ + c);
    // Tested before the letter is stored, so typed_ begins a listed month throughout and Enter
    // will find one.
    if (ListedMonth(next) == 0) {
      Beep(s_);
      return {Typing::kRefused};
    }
    typed_ = next;
    DrawPrompt();
    return {Typing::kGoesOn};
  }

  // The first month of the list from first_month on whose name begins with
  // `prefix`, 0 when none.
  int ListedMonth(std::string_view prefix) const {
    for (int m = o_.first_month; m <= 12; ++m)
      if (Name(m).starts_with(prefix)) return m;
    return 0;
  }

  int Step(bool down) const {
    // Works on 1..12 without passing through 0: down from 12 gives 12 % 12 + 1 = 1, up from 1
    // gives 11 % 12 + 1 = 12.
    if (o_.wrap) return down ? bar_ % 12 + 1 : (bar_ + 10) % 12 + 1;
    // Without wrap the bar stops at both ends: with first_month 4, Up on 4 stays at 4. The inner
    // clamp keeps the lower bound at 12 or less, as std::clamp requires.
    return std::clamp(bar_ + (down ? 1 : -1), std::clamp(o_.first_month, 1, 12), 12);
  }

  std::string Name(int m) const {
    // Names lie in slots of nine characters, so month 3 starts at offset 18. A table too short for
    // the slot gives a blank name.
    const size_t at = static_cast<size_t>(9 * (m - 1));
    std::string name = o_.month_table.size() >= at + 9 ? std::string(o_.month_table.substr(at, 9)) : std::string();
    name.resize(9, ' ');
    return name;
  }

  static std::string Framed(const std::string& name, int before, int after) {
    return std::string(static_cast<size_t>(before), ' ') + name + std::string(static_cast<size_t>(after), ' ');
  }

  // The row of month m: the mark columns, the name, and the bar over it when
  // it is the bar's month.
  void DrawRow(int m) {
    const int row = 7 + m;
    const MonthRowLayout& l = o_.layout;
    Normal(s_);
    // All mark columns are blanked before a mark is painted, so marks that share a column cannot
    // wipe each other out.
    for (const MonthMark& mark : o_.marks) PrintAt(s_, row, mark.column, std::string(mark.text.size(), ' '));
    Bar(s_);
    for (const MonthMark& mark : o_.marks)
      if (mark.month == m) PrintAt(s_, row, mark.column, mark.text);
    Normal(s_);
    const std::string name = Name(m);
    // Starting further left by the number of leading blanks keeps the name in place: with
    // name_column 36, plain_before 2 and bar_before 1, the plain text starts at 34, the bar at 35
    // and the name at 36 in both.
    PrintAt(s_, row, l.name_column - l.plain_before, Framed(name, l.plain_before, l.plain_after));
    if (m == bar_) {
      Bar(s_);
      PrintAt(s_, row, l.name_column - l.bar_before, Framed(name, l.bar_before, l.bar_after));
    }
    Normal(s_);
  }

  void DrawList() {
    for (int m = 1; m <= 12; ++m) DrawRow(m);
  }

  // Row 21: the prompt and the input box in expert mode, else blank.
  void DrawPrompt() {
    Normal(s_);
    PrintAt(s_, kPromptRow, 1, std::string(79, ' '));
    if (!IsExpert(b_)) return;
    // The prompt ends right before the box: 20 characters start at column 16 and end at 35.
    PrintAt(s_, kPromptRow, kInputColumn - static_cast<int>(o_.prompt.size()), o_.prompt);
    std::string box = typed_;
    box.resize(3, ' ');
    Bar(s_);
    PrintAt(s_, kPromptRow, kInputColumn, box);
    Normal(s_);
  }

  void DrawStatus() {
    ClearStatusRows(s_);
    // This rule comes back with the captions after an unusable key; the kFullWidth one is painted
    // by Draw alone.
    if (o_.rule == MonthBoxRule::kWithStatus) DoubleRule(s_);
    ShowKeyAt(s_, 24, 1, b_.EnterKey.label, " Accept");
    ShowKeyAt(s_, 24, 70, b_.UpKey.label, " Up");
    ShowKeyAt(s_, 25, 70, b_.DownKey.label, " Down");
    ShowKeyAt(s_, 25, 1, b_.LastMenuKey.label, " Last Menu");
    if (o_.expert_key_shown && !IsExpert(b_))
      ShowKeyAt(s_, 24, kExpertKeyColumn, b_.ExpertModeKey.label, " Expert Mode");
  }

  void Draw() {
    Normal(s_);
    ClearScreen(s_);
    MenuFrame(s_, o_.title, o_.qualifier_line);
    if (o_.help_topic > 0) {
      HelpTopicScope keep(s_);  // the box answers Help itself
      OfferHelp(s_, o_.help_topic);
    }
    DrawList();
    DrawPrompt();
    if (o_.rule == MonthBoxRule::kFullWidth) {
      Rule(s_);
      PrintAt(s_, kRuleRow, 1, std::string(80, kDoubleRuleChar));
      Normal(s_);
    }
    DrawStatus();
  }

  Session& s_;
  SharedState& b_;
  // Held by reference: the options must outlive the Box, which lasts no longer than the MonthBox
  // call.
  const MonthBoxOptions& o_;
  int bar_;
  std::string typed_;
};

}  // namespace

// `bar` is not checked here and Enter can return it unchanged, so callers must pass 1..12, as
// SelectReportMonth does by clamping.
std::optional<int> MonthBox(Session& s, const MonthBoxOptions& options, int bar, MonthBoxStart start) {
  return Box(s, options, bar).Run(start);
}

}  // namespace tw::dates
