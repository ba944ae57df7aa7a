// Tallywick framework: the menu frame and the menu engine.
// Every module's menus are one engine over the module's tables: captions and
// two description lines per entry number, and per menu number a string of
// three-character numbers (MenuItems: count, then entry numbers; MenuLinks:
// the menu each entry opens). A menu whose count is 1 is the leaf marker: an
// entry that links to it is a final choice. A module hands its tables in as
// spans over constexpr data (or over strings it rebuilds, for captions that
// carry a month name).
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/screen/help.h"
#include "framework/state/session.h"

namespace tw::screen {

struct MenuTables {
  std::span<const std::string_view> captions;      // by entry number
  std::span<const std::string_view> description1;  // by entry number; may be shorter
  std::span<const std::string_view> description2;
  std::span<const std::string_view> items;         // by menu number: "  3  1  2  3"
  std::span<const std::string_view> links;         // by menu number: "  1  4  1"
};

// The three-character number at 1-based position `pos` of a menu string
// (0 when the string is too short or the field is not a number).
int MenuNumber(std::string_view menu_string, int pos);

// The title block: "THE TALLYWICK" and the mode word on row 2, the menu
// title cut before its first double blank on row 4 with its underline, the
// user and the active month on row 6; with `qualifier_line`, row 7 names the
// account qualifier while one is set.
void MenuFrame(Session& s, std::string_view title, bool qualifier_line = false);
// Row 2, column 72: the mode word half of the moment.
void ShowModeWord(Session& s);
// Flushes the keyboard before a prompt unless expert mode is on (FlushKeys
// itself leaves type-ahead alone in test mode).
void FlushBeforePrompt(Session& s);
// Switches ExpertMode between 1 (on) and 7 (off).
void ToggleExpertMode(Session& s);

class MenuEngine;

// What the engine returns.
struct MenuResult {
  enum class Outcome {
    kChosen,    // a final entry was chosen
    kLastMenu,  // Last Menu in the top menu of a module other than mainmenu
  };
  Outcome outcome = Outcome::kChosen;
  int entry = 0;        // chosen entry number
  int parent = 0;       // entry number one level above (0 at depth 1)
  int grandparent = 0;  // two levels above (0 at depth 1 and 2)
  std::string path;     // letters from the top menu to the chosen entry
};

struct MenuOptions {
  // mainmenu: menu 0 is the master menu, the Master Menu key restarts it,
  // Last Menu in it beeps, and quick-access keys work in submenus only.
  bool in_mainmenu = false;
  // The report modules: the loader shows " Loading Program " only while
  // StatusLineMode is 2 or 3, and the frame shows the account qualifier.
  bool report_module = false;
  // Title of menu 0 ("Master Menu" in mainmenu, ItemCaption elsewhere);
  // empty: taken by that rule.
  std::string top_title;
  // Asked before every menu display: while it returns a result (an
  // automatic report taken from the queue) the engine returns that instead
  // of showing the menu. Empty by default.
  std::function<std::optional<MenuResult>(Session&, MenuEngine&)> before_display;
  // The Help key's topic in the menus (0: no help, no Help label), and the
  // menus that have a page of their own: menu number, topic.
  int help_topic = help_topic::kMenus;
  std::vector<std::pair<int, int>> menu_help_topics;
};

// The engine's state: lives in the module for as long as the module runs.
class MenuEngine {
 public:
  MenuEngine(MenuTables tables, MenuOptions options = {});

  // Runs the engine: replays MenuPath, shows menus and handles keys until a
  // final entry is chosen (or Last Menu leaves the top menu of a module
  // other than mainmenu). Called again after a choice, it shows the menu the
  // choice was made in, with its bar where it was. The Master Menu key of
  // modules other than mainmenu and the quick-access keys load modules
  // (ModuleSwitch); when such a load is given up the menu is shown again.
  MenuResult Choose(Session& s);

  // Starts again from the top menu with every bar on entry 1.
  void Reset();

  int Depth() const { return depth_; }
  int CurrentMenu() const { return stack_[static_cast<size_t>(depth_)]; }
  int Position(int menu) const;
  const std::string& Path() const { return path_; }
  const MenuTables& Tables() const { return tables_; }
  const MenuOptions& Options() const { return options_; }

 private:
  static constexpr int kMaxDepth = 12;
  static constexpr int kMaxMenus = 64;
  // Entries a menu shows (letters "A" on): twelve in every menu but the
  // Professional income-tax menu, which has thirteen.
  static constexpr int kMaxEntries = 13;

  int Count(int menu) const;
  int EntryAt(int menu, int pos) const;
  int LinkAt(int menu, int pos) const;
  std::string_view Caption(int entry) const;
  std::string Title() const;
  bool IsMasterMenu() const { return options_.in_mainmenu && depth_ == 0; }
  void SetPosition(int menu, int pos);

  void DrawMenu(Session& s);
  void DrawStatusRows(Session& s);
  int HelpTopic() const;  // the Help key's topic in the current menu
  void DrawEntry(Session& s, int pos, bool highlighted);
  void DrawDescriptions(Session& s, int entry);
  // Choosing the entry at `pos` of the current menu; true when it is final.
  bool Enter(int pos);
  void Up();
  MenuResult Result() const;

  MenuTables tables_;
  MenuOptions options_;
  int depth_ = 0;
  std::array<int, kMaxDepth + 1> stack_{};
  std::array<int, kMaxMenus> position_{};
  std::string path_;
  // Layout of the menu on view.
  int rows_top_ = 0, left_ = 0, width_ = 0;
};

// MenuChoose: the engine as a call.
inline MenuResult MenuChoose(Session& s, MenuEngine& engine) { return engine.Choose(s); }

}  // namespace tw::screen
