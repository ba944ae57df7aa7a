// Tallywick framework: the menu frame and the menu engine.
#include "framework/screen/menu.h"

#include <algorithm>

#include "framework/calendar/calendar.h"
#include "framework/screen/basic.h"
#include "framework/state/loader.h"
#include "framework/text/text.h"

namespace tw::screen {

namespace {

constexpr std::string_view kProgramTitle = "THE TALLYWICK";
constexpr std::string_view kMasterMenuTitle = "Master Menu";
constexpr std::string_view kQualifierText = "Accounts Qualified by  /";
constexpr char kUnderline = static_cast<char>(196);

// Status-row places of the five quick-access keys: row, column and the
// width of the slot (to the next slot or the Up/Down hints, one blank kept).
struct HotKeyPlace {
  // Listed in the order of the session's HotKeys, which DrawStatusRows walks with the same index.
  // A slot of width 17 at column 17 ends at column 33, so column 34 stays blank before the next
  // slot at 35.
  int row, column, width;
};
constexpr std::array<HotKeyPlace, 5> kHotKeyPlaces = {{{25, 17, 17}, {24, 35, 17}, {25, 35, 17}, {24, 53, 16}, {25, 53, 16}}};

// The start column for text centred on the 80-column row: the 13 characters of the program title
// start at 40 - 6 = 34. Very long text starts at column 1, never to its left.
int Centre(int length) { return std::max(1, 40 - length / 2); }

}  // namespace

// Positions count three-character fields, not characters. A field that can't be read becomes 0, so
// a bad count shows as an empty menu.
int MenuNumber(std::string_view menu_string, int pos) { return text::Number3At(menu_string, pos).value_or(0); }

// ModeWord holds two six-character halves: the first is shown in expert mode, the second
// otherwise. Padding to 12 keeps substr from throwing when the word is shorter than six
// characters.
void ShowModeWord(Session& s) {
  const bool on = IsExpert(s.state);
  std::string word = s.state.ModeWord;
  word.resize(12, ' ');
  if (on) Bar(s);
  else Normal(s);
  std::string shown(" ");
  shown += word.substr(on ? 0 : 6, 6);
  shown += " ";
  PrintAt(s, 2, 72, shown);
  Normal(s);
}

void FlushBeforePrompt(Session& s) {
  if (!IsExpert(s.state)) FlushKeys(s);
}

void ToggleExpertMode(Session& s) { SetExpert(s.state, IsExpert(s.state) ? Expert::kOff : Expert::kOn); }

void MenuFrame(Session& s, std::string_view title, bool qualifier_line) {
  Normal(s);
  PrintAt(s, 2, Centre(static_cast<int>(kProgramTitle.size())), kProgramTitle);
  ShowModeWord(s);

  // A caption may carry more after two blanks; the title stops there.
  const size_t cut = title.find("  ");
  const std::string t(title.substr(0, cut));
  const int len = static_cast<int>(t.size());
  PrintAt(s, 4, Centre(len), t);
  // The rule overhangs the title by two columns on each side: for 11 characters the title covers
  // columns 35 to 45 and the rule 33 to 47.
  PrintAt(s, 5, std::max(1, Centre(len) - 2), std::string(static_cast<size_t>(len + 4), kUnderline));

  const std::string month = dates::FullMonthName(s.state.MonthNames, s.state.ActiveMonth);
  const std::string user = s.state.UserName + " for " + month;
  // The 5 is the length of " for ".
  PrintAt(s, 6, std::max(1, 40 - static_cast<int>(s.state.UserName.size() + month.size() + 5) / 2), user);

  if (qualifier_line && !s.state.AccountQualifier.empty()) {
    const int q = static_cast<int>(s.state.AccountQualifier.size());
    // The 24 is the length of kQualifierText. A qualifier of 6 characters gives 40 - 15 = 25
    // blanks, and the two Print calls then carry on from the cursor at column 26.
    PrintAt(s, 7, 1, std::string(static_cast<size_t>(std::max(0, 40 - (q + 24) / 2)), ' '));
    Print(s, kQualifierText);
    Print(s, s.state.AccountQualifier);
  }
}

// The tables are kept as spans, so the data behind them must outlive the engine.
MenuEngine::MenuEngine(MenuTables tables, MenuOptions options)
    : tables_(tables), options_(std::move(options)) {
  Reset();
}

// Level 0 of the stack is menu 0, the top menu. Bars are kept per menu number, not per level, and
// start at 1 because positions are 1-based.
void MenuEngine::Reset() {
  depth_ = 0;
  stack_.fill(0);
  position_.fill(1);
  path_.clear();
}

int MenuEngine::Position(int menu) const {
  return menu >= 0 && menu < kMaxMenus ? position_[static_cast<size_t>(menu)] : 1;
}

void MenuEngine::SetPosition(int menu, int pos) {
  if (menu >= 0 && menu < kMaxMenus) position_[static_cast<size_t>(menu)] = pos;
}

int MenuEngine::Count(int menu) const {
  if (menu < 0 || static_cast<size_t>(menu) >= tables_.items.size()) return 0;
  return std::min(MenuNumber(tables_.items[static_cast<size_t>(menu)], 1), kMaxEntries);
}

// Field 1 of an items string is the count, so entry `pos` sits in field pos + 1. With "  3  1  2
// 3", position 2 reads the third field and gives entry 2.
int MenuEngine::EntryAt(int menu, int pos) const {
  if (menu < 0 || static_cast<size_t>(menu) >= tables_.items.size()) return 0;
  return MenuNumber(tables_.items[static_cast<size_t>(menu)], pos + 1);
}

// A links string has no count in front, so `pos` is used as it is: "  1  4  1" at position 2 gives
// menu 4.
int MenuEngine::LinkAt(int menu, int pos) const {
  if (menu < 0 || static_cast<size_t>(menu) >= tables_.links.size()) return 0;
  return MenuNumber(tables_.links[static_cast<size_t>(menu)], pos);
}

std::string_view MenuEngine::Caption(int entry) const {
  return entry >= 0 && static_cast<size_t>(entry) < tables_.captions.size() ? tables_.captions[static_cast<size_t>(entry)]
                                                                           : std::string_view{};
}

// A submenu is titled with the caption of the entry that opened it, found again through the bar
// the parent menu still holds.
std::string MenuEngine::Title() const {
  if (depth_ == 0) return "";  // filled by the caller from the options and the block
  const int parent_menu = stack_[static_cast<size_t>(depth_ - 1)];
  return std::string(Caption(EntryAt(parent_menu, Position(parent_menu))));
}

bool MenuEngine::Enter(int pos) {
  const int menu = CurrentMenu();
  // The bar is stored before going down, since Title and Result later read the choice back from
  // it.
  SetPosition(menu, pos);
  if (depth_ >= kMaxDepth) return true;  // a table that loops: take the entry as final
  // Position 1 is written as "A", 2 as "B"; the replay in Choose reads the letters back the same
  // way.
  path_ += static_cast<char>('@' + pos);
  const int next = LinkAt(menu, pos);
  ++depth_;
  stack_[static_cast<size_t>(depth_)] = next;
  SetPosition(next, 1);
  // A final choice leaves the engine standing on the leaf marker. Result counts on that extra
  // level, and the next call of Choose takes it off.
  return Count(next) == 1;
}

// The bar of the menu returned to is left alone, so it shows again on the entry that was opened.
void MenuEngine::Up() {
  if (depth_ == 0) return;
  --depth_;
  if (!path_.empty()) path_.pop_back();
}

// The top of the stack is the leaf marker, so the chosen entry is one level below it. At depth 2
// the entry comes from level 1, the parent from level 0, and the grandparent stays 0.
MenuResult MenuEngine::Result() const {
  MenuResult r;
  r.path = path_;
  auto chosen_at = [&](int level) {
    const int menu = stack_[static_cast<size_t>(level)];
    return EntryAt(menu, Position(menu));
  };
  if (depth_ >= 1) r.entry = chosen_at(depth_ - 1);
  if (depth_ >= 2) r.parent = chosen_at(depth_ - 2);
  if (depth_ >= 3) r.grandparent = chosen_at(depth_ - 3);
  return r;
}

// Uses the layout DrawMenu worked out for this menu. The text is padded to the widest caption plus
// a blank on each side, so bars have one width and a plain redraw covers the old bar completely.
void MenuEngine::DrawEntry(Session& s, int pos, bool highlighted) {
  std::string text(" ");
  text += Caption(EntryAt(CurrentMenu(), pos));
  text.resize(static_cast<size_t>(width_ + 1), ' ');
  text += ' ';
  if (highlighted) Bar(s);
  else Normal(s);
  PrintAt(s, rows_top_ + pos, left_ + 8, text);
  Normal(s);
  if (highlighted) DrawDescriptions(s, EntryAt(CurrentMenu(), pos));
}

void MenuEngine::DrawDescriptions(Session& s, int entry) {
  const std::array<std::span<const std::string_view>, 2> lines = {tables_.description1, tables_.description2};
  Normal(s);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view text =
        entry >= 0 && static_cast<size_t>(entry) < lines[i].size() ? lines[i][static_cast<size_t>(entry)] : "";
    // Blanks on both sides centre the text and wipe a longer one left from the previous entry: 40
    // characters get 19 on each side.
    const std::string blanks(static_cast<size_t>(std::max(0, (79 - static_cast<int>(text.size())) / 2)), ' ');
    PrintAt(s, 21 + static_cast<int>(i), 2, blanks + std::string(text) + blanks);
  }
}

int MenuEngine::HelpTopic() const {
  // The first pair for the current menu wins over the general topic. The callers offer help from
  // topic 2 upwards.
  for (const auto& [menu, topic] : options_.menu_help_topics)
    if (menu == CurrentMenu()) return topic;
  return options_.help_topic;
}

void MenuEngine::DrawStatusRows(Session& s) {
  const SharedState& b = s.state;
  ClearStatusRows(s);
  DoubleRule(s);
  ShowKeyAt(s, 24, 1, b.EnterKey.label, " Accept");
  ShowKeyAt(s, 24, 70, b.UpKey.label, " Up");
  ShowKeyAt(s, 25, 70, b.DownKey.label, " Down");
  if (IsMasterMenu()) return;
  const bool expert = IsExpert(b);
  ShowKeyAt(s, 25, 1, b.LastMenuKey.label, " Last Menu");
  // In expert mode the Master Menu hint moves to row 24, column 17, clear of the slots of the
  // quick-access keys.
  if (expert) ShowKeyAt(s, 24, 17, b.MasterMenuKey.label, b.MasterMenuHint);
  else ShowKeyAt(s, 25, 32, b.MasterMenuKey.label, b.MasterMenuHint);
  if (!expert) {
    ShowKeyAt(s, 24, 32, b.ExpertModeKey.label, " Expert Mode");
    return;
  }
  for (size_t i = 0; i < kHotKeyPlaces.size(); ++i) {
    const HotKey& h = b.HotKeys[i];
    if (h.key.empty()) continue;
    // "(" label ")" and the text, cut to the slot.
    const HotKeyPlace& p = kHotKeyPlaces[i];
    // The 2 stands for the parentheses: a label of three characters in a slot of 17 leaves 12 for
    // the text.
    const size_t room = static_cast<size_t>(std::max(0, p.width - static_cast<int>(h.label.size()) - 2));
    ShowKeyAt(s, p.row, p.column, h.label, std::string_view(h.text).substr(0, room));
  }
}

void MenuEngine::DrawMenu(Session& s) {
  Normal(s);
  ClearScreen(s);
  std::string title = Title();
  if (depth_ == 0) {
    title = !options_.top_title.empty() ? options_.top_title
            : options_.in_mainmenu      ? std::string(kMasterMenuTitle)
                                        : s.state.ItemCaption;
  }
  MenuFrame(s, title, options_.report_module);

  const int menu = CurrentMenu();
  const int n = Count(menu);
  // Centres the entries on the rows: with 4 entries the value is 10 and they take rows 11 to 14.
  rows_top_ = 12 - n / 2;
  width_ = 0;
  for (int i = 1; i <= n; ++i) width_ = std::max(width_, static_cast<int>(Caption(EntryAt(menu, i)).size()));
  // The letter in parentheses takes the eight columns after left_, so captions start at left_ + 9.
  // DrawEntry prints from left_ + 8 because its text begins with a blank.
  left_ = std::max(0, 36 - width_ / 2);
  for (int i = 1; i <= n; ++i) {
    Normal(s);
    PrintAt(s, rows_top_ + i, 1, std::string(static_cast<size_t>(left_), ' '));
    Print(s, "(");
    Bar(s);
    Print(s, std::string{' ', static_cast<char>('@' + i), ' '});
    Normal(s);
    Print(s, ")   ");
    Print(s, Caption(EntryAt(menu, i)));
  }
  DrawStatusRows(s);
  {
    HelpTopicScope keep(s);  // the menus answer Help themselves
    if (HelpTopic() >= 2) OfferHelp(s, HelpTopic());
  }
  // Comes last, as it paints over the plain entry and fills the description rows. The stored bar
  // may lie outside this menu, hence the clamp.
  if (n > 0) DrawEntry(s, std::clamp(Position(menu), 1, n), true);
}

MenuResult MenuEngine::Choose(Session& s) {
  SharedState& b = s.state;
  // Back after a final choice: leave the leaf marker for the menu it was
  // chosen in.
  if (depth_ > 0 && Count(CurrentMenu()) == 1) Up();

  for (;;) {  // one pass per menu display
    // Also asked between the letters of a replay, since each opened entry starts a new pass.
    if (options_.before_display) {
      if (std::optional<MenuResult> r = options_.before_display(s, *this)) return *r;
    }
    int n = Count(CurrentMenu());

    // Replay of the path: every letter but the last opens its entry without
    // drawing; the last one only puts the bar on its entry.
    bool refused = false;
    // With "BAC", B and A open entries 2 and 1 in turn and C puts the bar on entry 3 of the menu
    // then drawn. A final entry met earlier returns at once, with the later letters still in
    // MenuPath.
    if (b.MenuPath.size() > 1) {
      const char c = b.MenuPath[0];
      const int p = c - '@';
      if (c >= 'A' && c < 'A' + kMaxEntries && p <= n) {
        b.MenuPath.erase(0, 1);
        if (Enter(p)) return Result();
        continue;
      }
      refused = true;
    } else if (b.MenuPath.size() == 1) {
      const char c = b.MenuPath[0];
      const int p = c - '@';
      if (c >= 'A' && c < 'A' + kMaxEntries && p <= n) SetPosition(CurrentMenu(), p);
      else refused = true;
    }
    if (refused) SetPosition(CurrentMenu(), 1);
    // Emptied before the keys are read, so a later display doesn't replay the same letters.
    b.MenuPath.clear();

    DrawMenu(s);
    if (refused) {
      KeyNotAvailable(s);
      DrawStatusRows(s);
    }

    bool redisplay = false;
    while (!redisplay) {
      const int menu = CurrentMenu();
      n = Count(menu);
      // The inner max matters for an empty menu: std::clamp is undefined when its upper bound is
      // below its lower one.
      int pos = std::clamp(Position(menu), 1, std::max(n, 1));
      if (!IsExpert(b)) FlushKeys(s);
      const std::string key = GetKey(s);

      if (Is(key, b.ExpertModeKey)) {
        ToggleExpertMode(s);
        ShowModeWord(s);
        // The key hints are laid out differently in each mode, so they are redrawn along with the
        // word.
        DrawStatusRows(s);
        continue;
      }
      if (Is(key, b.HelpKey) && HelpTopic() >= 2) {
        ShowHelp(s, HelpTopic());
        continue;
      }
      if (Is(key, b.MasterMenuKey)) {
        if (options_.in_mainmenu) {
          if (depth_ == 0) {
            KeyNotAvailable(s);
            DrawStatusRows(s);
            continue;
          }
          b.MenuPath.clear();
          Reset();
        } else {
          LoadOptions load;
          load.report_module = options_.report_module;
          MasterMenu(s, load);  // returns only when the load is given up
        }
        redisplay = true;
        continue;
      }
      if (Is(key, b.LastMenuKey)) {
        if (depth_ > 0) {
          Up();
          redisplay = true;
        } else if (options_.in_mainmenu) {
          Beep(s);
        } else {
          MenuResult r;
          r.outcome = MenuResult::Outcome::kLastMenu;
          return r;
        }
        continue;
      }
      if (IsExpert(b) && (!options_.in_mainmenu || depth_ > 0)) {
        const auto hot = std::find_if(b.HotKeys.begin(), b.HotKeys.end(),
                                      [&](const HotKey& h) { return !h.key.empty() && h.key == key; });
        if (hot != b.HotKeys.end() && hot->module >= 1 && hot->module <= entry::kCount) {
          const size_t index = static_cast<size_t>(hot - b.HotKeys.begin());
          b.MenuPath = hot->path;
          // In mainmenu the first and fifth keys lead back into its own menus, so their path is
          // replayed here without loading a module.
          if (options_.in_mainmenu && (index == 0 || index == 4)) {
            Reset();  // the master menu replays the key's path from its top
          } else {
            const std::string caption = b.ItemCaption;
            LoadOptions load;
            load.report_module = options_.report_module;
            ModuleLoad(s, hot->module, load);
            // The load was given up: back to the entry under the bar.
            b.MenuPath = path_ + static_cast<char>('@' + pos);
            b.ItemCaption = caption;
            Reset();
          }
          redisplay = true;
          continue;
        }
      }
      if (n > 0 && (Is(key, b.DownKey) || Is(key, b.UpKey))) {
        DrawEntry(s, pos, false);
        // Wraps at both ends: of 5 entries, Down from 5 gives 5 % 5 + 1 = 1 and Up from 1 gives 4
        // % 5 + 1 = 5.
        pos = Is(key, b.DownKey) ? pos % n + 1 : (pos + n - 2) % n + 1;
        SetPosition(menu, pos);
        DrawEntry(s, pos, true);
        continue;
      }
      if (n > 0 && Is(key, b.EnterKey)) {
        if (Enter(pos)) return Result();
        redisplay = true;
        continue;
      }
      if (key.size() == 1) {
        const char upper = key[0] >= 'a' && key[0] <= 'z' ? static_cast<char>(key[0] - 32) : key[0];
        const int p = upper - '@';
        if (upper >= 'A' && upper < 'A' + kMaxEntries && p <= n) {
          DrawEntry(s, pos, false);
          SetPosition(menu, p);
          DrawEntry(s, p, true);
          // In expert mode a letter opens its entry at once; otherwise it just moves the bar and
          // Enter is still needed.
          if (IsExpert(b)) {
            if (Enter(p)) return Result();
            redisplay = true;
          }
          continue;
        }
      }
      KeyNotAvailable(s);
      b.MenuPath.clear();
      DrawStatusRows(s);
    }
  }
}

}  // namespace tw::screen
