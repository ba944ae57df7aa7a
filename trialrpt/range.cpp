// trialrpt: "Select Range of Months".
#include "trialrpt/range.h"

#include <algorithm>
#include <array>

#include "framework/screen/basic.h"
#include "framework/screen/input.h"
#include "framework/screen/menu.h"

namespace tw::trialrpt {

namespace {

// Lets the user pick a first and a last month from a list of twelve and stores them as a range in
// the shared state. The choice runs in two phases held in local variables: Enter fixes the start
// month, then the finish month, and it takes either the highlighted month or the one begun by
// typed letters. After the range is put in order on entry, the shared copy is written again only
// on the way out. The start is kept from passing the finish in both phases.
constexpr std::string_view kTitle = "Select Range of Months";
constexpr std::array<std::string_view, 2> kPrompts = {" Or Enter Start Month ", " Or Enter Finish Month "};
constexpr std::string_view kMonthLetters = "jfamsondJFAMSOND";
constexpr int kListColumn = 34;   // each month framed by two blanks: 13 columns
constexpr int kBoxColumn = 36;
constexpr int kPromptRow = 21;
constexpr char kArrowRight = 26, kArrowLeft = 27;

// A command with no key assigned matches nothing; without the test it would match an empty key
// string.
bool Is(const std::string& key, const CommandKey& command) { return !command.key.empty() && key == command.key; }

}  // namespace

// The start is clamped first because it is the lower bound for the finish: 9 and 4 become 9 and 9,
// 0 and 15 become 1 and 12.
void NormaliseRange(SharedState& st) {
  st.RangeStart = static_cast<Int>(std::clamp<int>(st.RangeStart, 1, 12));
  st.RangeEnd = static_cast<Int>(std::clamp<int>(st.RangeEnd, st.RangeStart, 12));
}

void SelectRange(Session& s, const std::string& month_table) {
  using namespace screen;
  SharedState& b = s.state;
  NormaliseRange(b);
  int start = b.RangeStart, finish = b.RangeEnd;
  int phase = 0;  // 0 the start month, 1 the finish month
  int bar = start;
  std::string typed;
  // Names sit in slots of nine characters, so month 3 takes offset 18 and needs a table of at
  // least 27. A shorter table gives blanks.
  auto full = [&](int m) {
    std::string name = month_table.size() >= static_cast<size_t>(9 * m) ? month_table.substr(9 * (m - 1), 9) : "";
    name.resize(9, ' ');
    return name;
  };
  auto lowest = [&] { return phase == 0 ? 1 : start; };

  auto draw_month = [&](int m) {
    Normal(s);
    PrintAt(s, 7 + m, kListColumn - 9, std::string(9, ' '));
    PrintAt(s, 7 + m, kListColumn + 13, std::string(6, ' '));
    if (m == bar) {
      PrintAt(s, 7 + m, kListColumn, "  ");
      Bar(s);
      PrintAt(s, 7 + m, kListColumn + 1, " " + full(m) + " ");
      Normal(s);
      PrintAt(s, 7 + m, kListColumn + 12, " ");
    } else {
      PrintAt(s, 7 + m, kListColumn, "  " + full(m) + "  ");
    }
    Bar(s);
    if (m == start) PrintAt(s, 7 + m, kListColumn - 9, std::string(" From  ") + kArrowRight + " ");
    if (m == finish) PrintAt(s, 7 + m, kListColumn + 13, std::string(" ") + kArrowLeft + " To ");
    Normal(s);
  };
  auto draw_box = [&] {
    Normal(s);
    PrintAt(s, kPromptRow, 1, std::string(79, ' '));
    if (b.ExpertMode != 1) return;
    const std::string_view prompt = kPrompts[static_cast<size_t>(phase)];
    PrintAt(s, kPromptRow, kBoxColumn - static_cast<int>(prompt.size()), prompt);
    std::string box = typed;
    box.resize(3, ' ');
    Bar(s);
    PrintAt(s, kPromptRow, kBoxColumn, box);
    Normal(s);
  };
  auto draw_status = [&] {
    ClearStatusRows(s);
    ShowKeyAt(s, 24, 1, b.EnterKey.label, " Accept");
    ShowKeyAt(s, 24, 70, b.UpKey.label, " Up");
    ShowKeyAt(s, 25, 70, b.DownKey.label, " Down");
    ShowKeyAt(s, 25, 1, b.LastMenuKey.label, " Last Menu");
  };
  auto draw_all = [&] {
    for (int m = 1; m <= 12; ++m) draw_month(m);
  };
  auto draw = [&] {
    Normal(s);
    ClearScreen(s);
    MenuFrame(s, kTitle, true);
    draw_all();
    draw_box();
    Rule(s);
    PrintAt(s, 23, 1, std::string(80, static_cast<char>(205)));
    Normal(s);
    draw_status();
  };
  // The clamp stops the bar at the start month in the second phase. Both rows are redrawn, since
  // the bar leaves one and enters the other.
  auto move_to = [&](int m) {
    const int old = bar;
    bar = std::clamp(m, lowest(), 12);
    draw_month(old);
    draw_month(bar);
  };
  // Enter on month m: fixes the month of the phase.
  auto take = [&](int m) {
    // A finish earlier than the new start is pulled up to it: with 4 to 6 stored, taking 9 gives 9
    // to 9 and puts the bar on 9. False means that the finish is still to be chosen.
    if (phase == 0) {
      start = m;
      if (finish < start) finish = start;
      phase = 1;
      bar = finish;
      typed.clear();
      draw_all();
      draw_box();
      return false;
    }
    finish = std::max(m, start);
    return true;
  };
  // Last Menu uses this too, so a start month fixed before leaving is kept.
  auto write_back = [&] {
    b.RangeStart = static_cast<Int>(start);
    b.RangeEnd = static_cast<Int>(std::max(finish, start));
  };

  draw();
  for (;;) {
    FlushBeforePrompt(s);
    const std::string key = GetKey(s);
    if (Is(key, b.DownKey) || Is(key, b.UpKey)) {
      if (!typed.empty()) {
        typed.clear();
        draw_box();
      }
      move_to(bar + (Is(key, b.DownKey) ? 1 : -1));
      continue;
    }
    if (Is(key, b.EnterKey)) {
      int m = bar;
      if (!typed.empty()) {
        // The typed name: the first month of the data year it begins.
        m = 0;
        // Months before the start can't match in the second phase. In a calendar-year table "Ju"
        // takes June, not July.
        for (int k = lowest(); k <= 12 && m == 0; ++k)
          if (full(k).starts_with(typed)) m = k;
        if (m == 0) {
          Beep(s);
          continue;
        }
        typed.clear();
        bar = m;
      }
      if (take(m)) {
        write_back();
        return;
      }
      continue;
    }
    if (Is(key, b.LastMenuKey)) {
      write_back();
      return;
    }
    if (Is(key, b.ExpertModeKey)) {
      ToggleExpertMode(s);
      typed.clear();
      draw();
      continue;
    }
    if (b.ExpertMode == 1 && Is(key, b.DeletePrevKey)) {
      if (!typed.empty()) typed.pop_back();
      else Click(s);
      draw_box();
      continue;
    }
    // The first letter must be one of the listed ones and the text stops at three; other keys fall
    // through to the not-available message.
    if (b.ExpertMode == 1 && key.size() == 1 && (!typed.empty() || kMonthLetters.find(key[0]) != std::string::npos) &&
        typed.size() < 3) {
      const std::string next = MonthCase(typed + key);
      bool match = false;
      for (int k = lowest(); k <= 12 && !match; ++k) match = full(k).starts_with(next);
      if (!match) {
        Beep(s);
        continue;
      }
      typed = next;
      draw_box();
      continue;
    }
    KeyNotAvailable(s);
    draw_status();
  }
}

}  // namespace tw::trialrpt
