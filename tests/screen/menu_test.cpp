// The menu frame and the menu engine, driven by scripted keys.
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "framework/screen/menu.h"
#include "platform/headless.h"
#include "tests/screen/machine.h"

namespace tw::test {
namespace {

using screen::MenuEngine;
using screen::MenuOptions;
using screen::MenuResult;
using screen::MenuTables;

// A small module: three top entries, two submenus with final entries and
// one submenu two levels deep.
constexpr std::array<std::string_view, 12> kCaptions = {
    "",        "Reports",      "Transactions",   "Utilities", "Balance Sheet", "Income Statement",
    "Enter",   "Review  More", "File Sizes",     "Test Files", "By Date",      "By Number"};
constexpr std::array<std::string_view, 12> kLine1 = {"", "Statements and lists", "", "", "", "", "", "", "", "", "", ""};
constexpr std::array<std::string_view, 12> kLine2 = {"", "of the data year", "", "", "", "", "", "", "", "", "", ""};
constexpr std::array<std::string_view, 6> kItems = {"  3  1  2  3", "  1", "  2  4  5", "  2  6  7", "  2  8  9",
                                                    "  2 10 11"};
constexpr std::array<std::string_view, 6> kLinks = {"  2  3  4", "", "  1  1", "  1  5", "  1  1", "  1  1"};

MenuTables Tables() { return {kCaptions, kLine1, kLine2, kItems, kLinks}; }

MenuOptions MainMenuOptions() {
  MenuOptions o;
  o.in_mainmenu = true;
  return o;
}

struct KeyCase {
  std::string_view script;
  int expert;
  int entry, parent, grandparent;
  std::string_view path;
  size_t beeps;
};

TEST(MenuEngine, KeystrokesChooseEntries) {
  const KeyCase cases[] = {
      {"{Enter}{Enter}", 7, 4, 1, 0, "AA", 0},
      {"{Up}{Enter}{Enter}", 7, 8, 3, 0, "CA", 0},               // Up on the first entry wraps to the last
      {"{Down}{Down}{Down}{Enter}{Enter}", 7, 4, 1, 0, "AA", 0},  // Down on the last wraps to the first
      {"b{Enter}{Down}{Enter}{Enter}", 7, 10, 7, 2, "BBA", 0},
      {"B{Enter}b{Enter}{Down}{Enter}", 7, 11, 7, 2, "BBB", 0},
      {"c{Down}{Enter}{Enter}", 7, 4, 1, 0, "AA", 0},  // a letter only moves the bar
      {"x{Enter}{Enter}", 7, 4, 1, 0, "AA", 1},        // not a letter of the menu
      {"d{Enter}{Enter}", 7, 4, 1, 0, "AA", 1},        // beyond the menu's entries
      {"{Esc}{Enter}{Enter}", 7, 4, 1, 0, "AA", 1},    // Last Menu in the master menu beeps
      {"{Enter}{Esc}{Down}{Enter}{Enter}", 7, 6, 2, 0, "BA", 0},
      {"{F3}{Enter}{Enter}", 7, 4, 1, 0, "AA", 1},                // Master Menu in the master menu
      {"c{Enter}{Down}{F3}{Enter}{Enter}", 7, 4, 1, 0, "AA", 0},  // restarts from the top
      {"cb", 1, 9, 3, 0, "CB", 0},                                // expert: letters choose at once
      {"{F2}Cb", 7, 9, 3, 0, "CB", 0},
      {"{F2}{F2}c{Enter}{Enter}", 7, 8, 3, 0, "CA", 0},
      {"{F1}{Enter}{Enter}", 7, 4, 1, 0, "AA", 1},  // Help is no menu key without a topic
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::string(c.script));
    Machine m;
    m.state().ExpertMode = static_cast<Int>(c.expert);
    m.Type(c.script);
    MenuOptions options = MainMenuOptions();
    options.help_topic = 0;  // menus that offer no help: Help is no menu key there
    MenuEngine engine(Tables(), options);
    const MenuResult r = engine.Choose(m.s());
    EXPECT_EQ(r.outcome, MenuResult::Outcome::kChosen);
    EXPECT_EQ(r.entry, c.entry);
    EXPECT_EQ(r.parent, c.parent);
    EXPECT_EQ(r.grandparent, c.grandparent);
    EXPECT_EQ(r.path, c.path);
    EXPECT_EQ(m.Beeps(), c.beeps);
    EXPECT_EQ(m.KeysLeft(), 0u);
  }
}

// The menus offer help: F1 shows the menus' page (topic 2) over the menu,
// F1 again puts the menu back, and the keys after it choose as before. The
// Help label stands at the top row's right end.
TEST(MenuEngine, HelpShowsTheMenusPage) {
  Machine m;
  std::string header = "     3";
  header.resize(128, ' ');
  std::string page(128, '\0');
  const char entry[] = {0, 1, 0, 5, 10, 1};  // record 1, offset 0, row 5, column 10, normal colours
  page.replace(0, 6, entry, 6);
  m.Poke("HLP0.IDX", 0, header + page);
  m.Poke("HLP0.DAT", 0, std::string(1, 10) + "Menus page");
  m.Type("{F1}{F1}{Enter}{Enter}");
  MenuEngine engine(Tables(), MainMenuOptions());
  const MenuResult r = engine.Choose(m.s());
  EXPECT_EQ(r.entry, 4);
  EXPECT_EQ(r.path, "AA");
  EXPECT_EQ(m.Beeps(), 0u);
  bool page_seen = false, label_seen = false;
  for (const auto& f : m.frames()) {
    page_seen = page_seen || f.RowText(5).substr(9, 10) == "Menus page";
    label_seen = label_seen || f.RowText(1).substr(69, 10) == "(F1 ) Help";
  }
  EXPECT_TRUE(page_seen);
  EXPECT_TRUE(label_seen);
}

TEST(MenuEngine, MasterMenuScreen) {
  Machine m;
  MenuEngine engine(Tables(), MainMenuOptions());
  m.Type("{Down}");
  ASSERT_TRUE(m.RunUntilIdle([&] { engine.Choose(m.s()); }));
  EXPECT_EQ(m.Text(2, 34, 13), "THE TALLYWICK");
  EXPECT_EQ(m.Text(2, 72, 8), " NORMAL ");
  EXPECT_EQ(m.Attr(2, 73), attr::kNormal);
  EXPECT_EQ(m.Text(4, 35, 11), "Master Menu");
  EXPECT_EQ(m.Text(5, 33, 15), std::string(15, '\xc4'));
  // "JOHN SMITH for March    " centred: 40 - (10 + 9 + 5) / 2.
  EXPECT_EQ(m.Text(6, 28, 24), "JOHN SMITH for March    ");
  // Three entries from row 12; the longest caption (12) puts C0 at 30.
  EXPECT_EQ(m.Text(12, 1, 38), std::string(30, ' ') + "( A )   ");
  EXPECT_EQ(m.Text(13, 39, 12), "Transactions");
  EXPECT_EQ(m.Attr(12, 33), attr::kBar);
  EXPECT_EQ(m.Attr(12, 31), attr::kNormal);
  // The bar moved to entry B: " Transactions " in bar colours from C0 + 8.
  EXPECT_EQ(m.Text(13, 38, 14), " Transactions ");
  EXPECT_EQ(m.Attr(13, 38), attr::kBar);
  EXPECT_EQ(m.Attr(13, 51), attr::kBar);
  EXPECT_EQ(m.Attr(12, 39), attr::kNormal);  // the old bar row is normal again
  EXPECT_EQ(m.Text(12, 38, 14), " Reports      ");
  // Status rows of the master menu: no Last Menu, no Expert Mode.
  EXPECT_EQ(m.Row(23).substr(0, 79), std::string(79, '\xcd'));
  EXPECT_EQ(m.Text(24, 1, 12), "(\x11\xc4\xd9) Accept");
  EXPECT_EQ(m.Text(24, 70, 8), "( \x18 ) Up");
  EXPECT_EQ(m.Text(25, 70, 10), "( \x19 ) Down");
  EXPECT_EQ(m.Text(25, 1, 20), std::string(20, ' '));
  EXPECT_EQ(m.Text(24, 32, 20), std::string(20, ' '));
}

TEST(MenuEngine, DescriptionLinesCentred) {
  Machine m;
  MenuEngine engine(Tables(), MainMenuOptions());
  ASSERT_TRUE(m.RunUntilIdle([&] { engine.Choose(m.s()); }));
  // "Statements and lists" (20): 29 blanks from column 2.
  EXPECT_EQ(m.Text(21, 31, 20), "Statements and lists");
  EXPECT_EQ(m.Text(21, 2, 29), std::string(29, ' '));
  EXPECT_EQ(m.Text(22, 33, 16), "of the data year");
}

TEST(MenuEngine, SubmenuStatusRowsInBothModes) {
  Machine m;
  MenuEngine engine(Tables(), MainMenuOptions());
  m.Type("c{Enter}");
  ASSERT_TRUE(m.RunUntilIdle([&] { engine.Choose(m.s()); }));
  EXPECT_EQ(m.Text(4, 36, 9), "Utilities");
  EXPECT_EQ(m.Text(25, 1, 15), "(Esc) Last Menu");
  EXPECT_EQ(m.Text(25, 32, 17), "(F3 ) Master Menu");
  EXPECT_EQ(m.Text(24, 32, 17), "(F2 ) Expert Mode");
  EXPECT_EQ(m.Attr(24, 33), attr::kKeyLabel);

  m.Type("{F2}");
  ASSERT_TRUE(m.RunUntilIdle([&] { engine.Choose(m.s()); }));
  EXPECT_EQ(m.state().ExpertMode, 1);
  EXPECT_EQ(m.Text(2, 72, 8), " EXPERT ");
  EXPECT_EQ(m.Attr(2, 73), attr::kBar);
  EXPECT_EQ(m.Text(24, 17, 17), "(F3 ) Master Menu");
  EXPECT_EQ(m.Text(25, 17, 10), "(F5 ) Hot1");
  EXPECT_EQ(m.Text(24, 35, 10), "(F6 ) Hot2");
  EXPECT_EQ(m.Text(25, 35, 10), "(F7 ) Hot3");
  EXPECT_EQ(m.Text(24, 53, 10), "(F8 ) Hot4");
  EXPECT_EQ(m.Text(25, 53, 10), "(F9 ) Hot5");
  EXPECT_EQ(m.Text(25, 32, 17).find("Master"), std::string::npos);

  // A text longer than its slot is cut to it: 17 columns for the first three
  // slots, 16 for the last two (the Up/Down hints start at column 70).
  m.state().HotKeys[0].text = " A very long label";
  m.state().HotKeys[4].text = " Another long one";
  m.Type("{F2}{F2}");  // expert mode off and on again: the rows are drawn anew
  ASSERT_TRUE(m.RunUntilIdle([&] { engine.Choose(m.s()); }));
  ASSERT_EQ(m.state().ExpertMode, 1);
  EXPECT_EQ(m.Text(25, 17, 18), "(F5 ) A very long ");
  EXPECT_EQ(m.Text(25, 17, 18).substr(17), " ") << "a blank before the next slot";
  EXPECT_EQ(m.Text(25, 53, 17), "(F9 ) Another lo ");
  EXPECT_EQ(m.Text(25, 70, 10), "( \x19 ) Down");
}

TEST(MenuEngine, KeyNotAvailableMessageAndStatusRowsBack) {
  Machine m;
  MenuEngine engine(Tables(), MainMenuOptions());
  m.Type("z");
  ASSERT_TRUE(m.RunUntilIdle([&] { engine.Choose(m.s()); }));
  EXPECT_EQ(m.Beeps(), 1u);
  // The message was on view when the beep sounded.
  bool seen = false;
  for (const auto& f : m.frames())
    seen = seen || (f.RowText(25).substr(30, 19) == " KEY NOT AVAILABLE " && f.Shown(25, 31).attr == attr::kBar);
  EXPECT_TRUE(seen);
  EXPECT_EQ(m.Text(24, 1, 12), "(\x11\xc4\xd9) Accept");
  EXPECT_EQ(m.Text(25, 31, 19), std::string(19, ' '));
}

TEST(MenuEngine, ChoosingAgainShowsTheMenuOfTheChoice) {
  Machine m;
  MenuEngine engine(Tables(), MainMenuOptions());
  m.Type("c{Enter}{Down}{Enter}");
  MenuResult r = engine.Choose(m.s());
  EXPECT_EQ(r.entry, 9);
  m.Type("{Enter}");
  r = engine.Choose(m.s());  // same menu, bar still on B
  EXPECT_EQ(r.entry, 9);
  EXPECT_EQ(r.path, "CB");
}

struct PathCase {
  std::string_view menu_path;
  std::string_view title;
  int bar_row;  // row of the highlighted entry
  size_t beeps;
};

TEST(MenuEngine, MenuPathReplaysWithoutWaiting) {
  const PathCase cases[] = {
      {"BA", "Transactions", 12, 0},
      {"BB", "Transactions", 13, 0},
      {"B?", "Transactions", 12, 1},  // a path ending in a bad character
      {"B", "Master Menu", 13, 0},
      {"BBB", "Review", 13, 0},       // the title stops before its double blank
      {"?A", "Master Menu", 12, 1},
      {"BM", "Transactions", 12, 1},  // beyond "L"
      {"BC", "Transactions", 12, 1},  // a letter beyond this menu's entries
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(std::string(c.menu_path));
    Machine m;
    m.state().MenuPath = std::string(c.menu_path);
    MenuEngine engine(Tables(), MainMenuOptions());
    ASSERT_TRUE(m.RunUntilIdle([&] { engine.Choose(m.s()); }));
    EXPECT_TRUE(m.state().MenuPath.empty());
    EXPECT_NE(m.Row(4).find(std::string(c.title)), std::string::npos) << m.Row(4);
    EXPECT_EQ(m.Attr(c.bar_row, 41), attr::kBar);
    EXPECT_EQ(m.Beeps(), c.beeps);
  }
  // The intermediate menus are never drawn.
  Machine m;
  m.state().MenuPath = "BBA";
  MenuEngine engine(Tables(), MainMenuOptions());
  ASSERT_TRUE(m.RunUntilIdle([&] { engine.Choose(m.s()); }));
  ASSERT_FALSE(m.frames().empty());
  for (const auto& f : m.frames()) EXPECT_NE(f.RowText(4).find("Review"), std::string::npos) << f.RowText(4);
}

TEST(MenuEngine, TypeAheadKeptInTestModeAndExpertMode) {
  struct Case {
    int test_mode, expert;
    std::string_view path;
  } cases[] = {
      {0, 7, "AA"},  // the flush before the menu eats the "b"
      {1, 7, "BA"},
      {0, 1, "BA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "TestMode " << c.test_mode << " ExpertMode " << c.expert);
    Machine m;
    m.state().TestMode = static_cast<Int>(c.test_mode);
    m.state().ExpertMode = static_cast<Int>(c.expert);
    m.Type(c.expert == 1 ? "{Busy}b{Enter}" : "{Busy}b{Enter}{Enter}");
    MenuEngine engine(Tables(), MainMenuOptions());
    const bool idle = m.RunUntilIdle([&] {
      const MenuResult r = engine.Choose(m.s());
      EXPECT_EQ(r.path, c.path);
    });
    EXPECT_FALSE(idle);
  }
}

TEST(MenuEngine, OtherModulesLastMenuAndMasterMenu) {
  {
    Machine m;
    m.state().ItemCaption = "Balance Sheet  Reports";
    MenuEngine engine(Tables());
    m.Type("{Esc}");
    const MenuResult r = engine.Choose(m.s());
    EXPECT_EQ(r.outcome, MenuResult::Outcome::kLastMenu);
    EXPECT_NE(m.Row(4).find("Balance Sheet"), std::string::npos);
    EXPECT_EQ(m.Row(4).find("Reports"), std::string::npos);
    EXPECT_EQ(m.Text(25, 1, 15), "(Esc) Last Menu");  // menu 0 of a module is no master menu
  }
  {
    Machine m;
    m.InstallProgram(entry::kMainMenu);
    m.state().MenuPath = "A";
    MenuEngine engine(Tables());
    m.Type("{F3}");
    try {
      engine.Choose(m.s());
      ADD_FAILURE() << "no module switch";
    } catch (const ModuleSwitch& sw) {
      EXPECT_EQ(sw.entry, entry::kMainMenu);
    }
    EXPECT_TRUE(m.state().MenuPath.empty());
    EXPECT_EQ(m.state().StatusLineMode, 2);
  }
  {
    // The master menu's program is missing: the load is given up and the
    // menu comes back.
    Machine m;
    MenuEngine engine(Tables());
    m.Type("b{Enter}{F3}{Esc}{Enter}");
    const MenuResult r = engine.Choose(m.s());
    EXPECT_EQ(r.entry, 6);
    EXPECT_EQ(m.Beeps(), 1u);  // the missing-disk prompt
  }
}

TEST(MenuEngine, QuickAccessKeys) {
  {
    // In a module other than mainmenu the key loads its target at once.
    Machine m;
    m.InstallProgram(entry::kStmtRpt);
    m.state().ExpertMode = 1;
    MenuEngine engine(Tables());
    m.Type("{F6}");
    try {
      engine.Choose(m.s());
      ADD_FAILURE() << "no module switch";
    } catch (const ModuleSwitch& sw) {
      EXPECT_EQ(sw.entry, entry::kStmtRpt);
    }
    EXPECT_EQ(m.state().MenuPath, "BB");
  }
  {
    // The load is given up: back to the entry under the bar.
    Machine m;
    m.state().ExpertMode = 1;
    m.state().ItemCaption = "Reports";
    MenuEngine engine(Tables());
    m.Type("a{Down}{F6}{Esc}");
    ASSERT_TRUE(m.RunUntilIdle([&] { engine.Choose(m.s()); }));
    EXPECT_EQ(m.state().ItemCaption, "Reports");
    EXPECT_TRUE(m.state().MenuPath.empty());
    EXPECT_EQ(engine.Path(), "A");
    EXPECT_EQ(engine.Position(engine.CurrentMenu()), 2);
    EXPECT_EQ(m.Attr(13, 39), attr::kBar);
  }
  {
    // mainmenu: the first key replays its path from the top; in the master
    // menu itself the keys mean nothing.
    Machine m;
    m.state().ExpertMode = 1;
    MenuEngine engine(Tables(), MainMenuOptions());
    m.Type("{F5}c{F5}");
    ASSERT_TRUE(m.RunUntilIdle([&] { engine.Choose(m.s()); }));
    EXPECT_EQ(m.Beeps(), 1u);
    EXPECT_EQ(engine.Path(), "B");
    EXPECT_EQ(engine.Position(engine.CurrentMenu()), 2);
  }
  {
    // With expert mode off they are keys without meaning.
    Machine m;
    MenuEngine engine(Tables());
    m.Type("{F6}");
    ASSERT_TRUE(m.RunUntilIdle([&] { engine.Choose(m.s()); }));
    EXPECT_EQ(m.Beeps(), 1u);
  }
}

TEST(MenuEngine, AutomaticReportHookRunsBeforeTheMenu) {
  Machine m;
  m.state().ReportQueue = std::string(1, 'x');
  MenuOptions o;
  o.report_module = true;
  int asked = 0;
  o.before_display = [&](Session& s, MenuEngine&) -> std::optional<MenuResult> {
    ++asked;
    if (s.state.ReportQueue.empty()) return std::nullopt;
    s.state.ReportQueue.clear();
    MenuResult r;
    r.entry = 5;
    return r;
  };
  MenuEngine engine(Tables(), o);
  const MenuResult r = engine.Choose(m.s());
  EXPECT_EQ(r.entry, 5);
  EXPECT_TRUE(m.frames().empty());  // nothing drawn, no key read
  m.Type("{Enter}{Enter}");
  EXPECT_EQ(engine.Choose(m.s()).entry, 4);
  EXPECT_EQ(asked, 3);
}

TEST(MenuFrame, QualifierLineInReportModules) {
  Machine m;
  m.state().AccountQualifier = "HOME";
  screen::MenuFrame(m.s(), "Reports", true);
  // 40 - (4 + 24) / 2 = 26 blanks, then the text.
  EXPECT_EQ(m.Text(7, 27, 28), "Accounts Qualified by  /HOME");
  Machine n;
  screen::MenuFrame(n.s(), "Reports", true);
  EXPECT_EQ(n.Row(7), std::string(80, ' '));
}

}  // namespace
}  // namespace tw::test
