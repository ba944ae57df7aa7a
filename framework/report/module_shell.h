// Tallywick framework: the report-module shell.
// Every report module runs the same way: it keeps the menu path it was
// entered by, takes the month table the master menu handed over, shows its
// menus through one menu engine, offers the device menu and (outside the
// Personal edition) the account qualifier, runs automatic reports from the
// queue, and leaves through the return entry with the path it came by. The
// shell does all of that; a module supplies its tables and its reports.
//
//   class MyModule : public report::ReportModule {
//    public:
//     explicit MyModule(Session& s) : ReportModule(s, kTables) {}
//    protected:
//     void Choose(const Choice& c) override;  // the module's own entries
//   };
//   void MyRpt(Session& s) { EntryCheck(s); MyModule(s).Run(); }
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/report/autoreport.h"
#include "framework/report/output.h"
#include "framework/report/qualifier.h"
#include "framework/screen/menu.h"
#include "framework/state/session.h"

namespace tw::report {

// One menu of a module: its entry numbers as a menu string ("  3  7  5  8"),
// and the entries the Personal edition leaves out of it. The qualifier entry
// is left out by the shell wherever the qualifier is not offered.
struct MenuDef {
  std::string_view items;
  std::span<const int> personal_leaves_out = {};
};

// An entry that opens a submenu (every other entry is final).
struct Opens {
  int entry;
  int menu;
};

// A report of the module: the menu entry that runs it, its heading layout
// ("  0" when the module builds it for each run) and its page width. A
// 132-column report refuses the screen with " PRINTER ONLY ".
struct ReportDef {
  int entry;
  std::string_view heading_layout = "  0";
  int width = 80;
};

// Everything the shell needs from a module, as constexpr data.
struct ModuleTables {
  int module_code = 0;  // module_code::k...
  ReportOptions report_options;
  // By entry number. Captions a module rebuilds (month names) it sets with
  // SetCaption; the output entry's caption is the shell's.
  std::span<const std::string_view> captions;
  std::span<const std::string_view> description1 = {};
  std::span<const std::string_view> description2 = {};
  // By menu number: 0 the top menu, `kLeafMenu` the leaf marker (its items
  // are ignored), `device_menu` the device menu (built by the shell).
  std::span<const MenuDef> menus;
  std::span<const Opens> opens;  // which entries open which menus
  int output_entry = 0;          // "Change Report Output From ..."
  int device_menu = 0;
  int first_device_entry = 0;    // "Report to Screen"; Printer, Disk, Printer 2 follow
  int qualifier_entry = 0;       // "Choose or Remove Account Qualifier"; 0 none
  std::span<const ReportDef> reports = {};
};

// The twelve full month names of the data year, nine characters each, as
// the master menu hands them over in HandoverText (built from MonthNames
// when missing or short).
std::string MonthTable(const SharedState& state);

// " PRINTER ONLY " on the status row with three beeps: a 132-column report
// chosen for the screen.
void PrinterOnly(Session& s);

inline constexpr int kLeafMenu = 1;
inline constexpr int kMaxMenus = 8;

// A menu choice as the module sees it.
struct Choice {
  int entry = 0;
  int parent = 0;          // the entry of the menu it was chosen in (0: top menu)
  std::string path;        // letters from the top menu
  bool automatic = false;  // taken from the automatic-report queue
};

class ReportModule {
 public:
  ReportModule(Session& s, const ModuleTables& tables);
  virtual ~ReportModule() = default;
  ReportModule(const ReportModule&) = delete;
  ReportModule& operator=(const ReportModule&) = delete;

  // The module's life: set-up, menus and reports until it leaves through
  // the return entry (a module switch, so this returns only by unwinding).
  void Run();

  Session& session() { return s_; }
  Report& report() { return report_; }
  const SharedState& state() const { return s_.state; }

  // The twelve full month names of the data year, nine characters each, as
  // the master menu handed them over (built from MonthNames when missing).
  const std::string& MonthTable() const { return month_table_; }
  // Month m's full name from the table, trailing blanks removed.
  std::string MonthName(int m) const;

  // Looks up the report of a menu entry (nullptr when none).
  const ReportDef* FindReport(int entry) const;
  // Whether one of the module's menus as built offers the entry.
  bool Offers(int entry) const;
  // Runs a report: " PRINTER ONLY " for a 132-column report on the screen,
  // else RunReport at the report's width with its heading layout set.
  template <class Body>
  ReportOutcome RunDefined(const ReportDef& def, Body&& body) {
    if (def.width == 132 && report_.OnScreen()) {
      PrinterOnly(s_);
      return ReportOutcome::kBackToMenu;
    }
    return RunReport(report_, def.width, [&] {
      if (def.heading_layout != "  0") report_.HeadingLayout = std::string(def.heading_layout);
      body();
    });
  }

 protected:
  // --- What a module supplies -------------------------------------------------
  // Derives the module's selections from FunctionCode: at the start and
  // again whenever an automatic report changes FunctionCode. The shell then
  // rebuilds the menus.
  virtual void Setup() {}
  // The menu of `number` (by default the table's): a module whose top menu
  // depends on its selection overrides it.
  virtual const MenuDef& Menu(int number) const;
  // Sets the captions that carry a month name or another selection (with
  // SetCaption); asked whenever the menus are rebuilt.
  virtual void BuildCaptions() {}
  // The title of the top menu (empty: ItemCaption).
  virtual std::string TopTitle() const { return {}; }
  // A choice the shell does not handle itself (every entry but the device
  // entries and the qualifier entry).
  virtual void Choose(const Choice& c) = 0;
  // An automatic report was taken: the module takes the entry's own
  // selections (month, range, account) and may change the choice (a class
  // menu's report). The shell has set the device, the account, the payee
  // and the qualifier.
  virtual void TakeAutomatic(const AutoTake& /*take*/, Choice& /*c*/) {}
  // The qualifier was chosen or removed.
  virtual void QualifierChanged() {}

  // --- What the shell gives ------------------------------------------------------
  // A caption that carries a month name or another selection.
  void SetCaption(int entry, std::string text);
  // The menus and captions again (after a selection changed them).
  void RebuildMenus();
  // The menus again under a new top menu (its title and items): the menu
  // engine starts again from the top. Only from Choose (not while the
  // engine runs, as during TakeAutomatic).
  void ReopenMenus();
  // Leaves the module through the return entry with the path it came by,
  // as the Last Menu key in the top menu does (returns only when the load
  // is given up).
  void Leave();

 private:
  void Start();
  std::optional<screen::MenuResult> BeforeDisplay();
  screen::MenuTables Tables();
  screen::MenuOptions Options();
  void ChooseDevice(const screen::MenuResult& r);

  Session& s_;
  const ModuleTables& t_;
  Report report_;
  std::string entry_path_;
  std::string month_table_;
  bool restart_ = false;    // FunctionCode changed under an automatic report
  bool automatic_ = false;  // the engine's result came from the queue
  Choice taken_;
  std::vector<std::string> caption_text_;
  std::vector<std::string_view> captions_;
  std::array<std::string, kMaxMenus> item_text_{}, link_text_{};
  std::array<std::string_view, kMaxMenus> items_{}, links_{};
  std::optional<screen::MenuEngine> engine_;
};

}  // namespace tw::report
