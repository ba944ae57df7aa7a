// Tallywick framework: the report-module shell.
#include "framework/report/module_shell.h"

#include <algorithm>

#include "framework/calendar/calendar.h"
#include "framework/report/qualifier.h"
#include "framework/screen/basic.h"
#include "framework/text/text.h"

namespace tw::report {

namespace {

// Runs a report module from entry to leaving: Start saves the entry path and month table, then Run
// sets the module up, builds its menus and hands them to a menu engine. Before a display the
// engine calls BeforeDisplay, which may supply a queued report instead of a key choice. Run then
// deals with device and qualifier entries itself and passes other choices to the module's Choose.
// Captions and menus are held as strings with views onto them, so RebuildMenus must come before an
// engine is made.
constexpr size_t kMonthTableLength = 108;

// A menu's links: the menu each entry opens, without a count in front.
std::string Links(const std::vector<int>& menus) { return MakeLayout(menus).substr(3); }

}  // namespace

std::string MonthTable(const SharedState& state) {
  // A longer handover text is cut to its first 108 characters, twelve names of nine.
  return state.HandoverText.size() >= kMonthTableLength ? state.HandoverText.substr(0, kMonthTableLength)
                                                        : dates::BuildFullMonthNames(state.MonthNames);
}

// The tables are kept by reference, so they must live as long as the module.
ReportModule::ReportModule(Session& s, const ModuleTables& tables)
    : s_(s), t_(tables), report_(s, tables.report_options) {}

std::string ReportModule::MonthName(int m) const {
  if (m < 1 || m > 12 || month_table_.size() < kMonthTableLength) return {};
  // Month 3 starts at offset 9 * 2 = 18. The range and length checks above keep the cut inside the
  // table.
  std::string name = month_table_.substr(static_cast<size_t>(9 * (m - 1)), 9);
  return text::TrimRight(name, text::kBlankOrNul);
}

const ReportDef* ReportModule::FindReport(int entry) const {
  for (const ReportDef& d : t_.reports)
    if (d.entry == entry) return &d;
  return nullptr;
}

bool ReportModule::Offers(int entry) const {
  if (entry <= 0 || static_cast<size_t>(entry) >= captions_.size()) return false;
  for (size_t m = 0; m < items_.size(); ++m) {
    // The leaf marker and the device menu do not count, so an entry found only there is not
    // offered.
    if (static_cast<int>(m) == kLeafMenu || (t_.device_menu > 0 && static_cast<int>(m) == t_.device_menu)) continue;
    for (int e : ParseLayout(items_[m]))
      if (e == entry) return true;
  }
  return false;
}

const MenuDef& ReportModule::Menu(int number) const {
  // Static, because the function returns a reference; a number outside the table gets this menu
  // without entries.
  static constexpr MenuDef kNone{"  0"};
  if (number < 0 || static_cast<size_t>(number) >= t_.menus.size()) return kNone;
  return t_.menus[static_cast<size_t>(number)];
}

// --- Entry and the menu loop ----------------------------------------------------------

void ReportModule::Start() {
  SharedState& st = s_.state;
  // The path back to the master menu's submenu, kept for leaving.
  entry_path_ = st.MenuPath;
  // Cleared only after the copy above, since leaving needs the old path while MenuPath now serves
  // this module's own menus.
  st.MenuPath.clear();
  month_table_ = report::MonthTable(st);
}

void ReportModule::Run() {
  Start();
  for (;;) {  // one pass per set-up: FunctionCode may change under automatic reports
    Setup();
    RebuildMenus();
    engine_.emplace(Tables(), Options());
    for (;;) {
      const screen::MenuResult r = engine_->Choose(s_);
      // Tested before the outcome, because a restart comes with an empty result that must not be
      // taken for a choice.
      if (restart_) {
        restart_ = false;
        break;
      }
      if (r.outcome == screen::MenuResult::Outcome::kLastMenu) {
        LeaveReportModule(s_, entry_path_);  // returns only when the load is given up
        continue;
      }
      Choice c;
      if (automatic_) {
        automatic_ = false;
        // The choice kept by BeforeDisplay is used instead of the engine's result, as it holds
        // whatever TakeAutomatic changed in it.
        c = taken_;
      } else {
        // A report chosen from the menu is not an automatic one.
        report_.AutoReport = AutoRun::kNone;
        c.entry = r.entry;
        c.parent = r.parent;
        c.path = r.path;
      }
      // The four devices have consecutive entries: if the first is 10, entries 10 to 13 choose a
      // device. A first entry of 0 means the module has none.
      if (c.entry >= t_.first_device_entry && c.entry < t_.first_device_entry + 4 && t_.first_device_entry > 0) {
        ChooseDevice(r);
      } else if (c.entry == t_.qualifier_entry && t_.qualifier_entry > 0) {
        if (ChooseQualifier(s_) == QualifierChoice::kAccepted) QualifierChanged();
      } else {
        Choose(c);
      }
    }
  }
}

void ReportModule::ReopenMenus() {
  RebuildMenus();
  engine_.emplace(Tables(), Options());
}

void ReportModule::Leave() { LeaveReportModule(s_, entry_path_); }

void ReportModule::ChooseDevice(const screen::MenuResult& r) {
  // Turns the entry into a device number from 1 to 4: with 10 as the first entry, 12 gives 3. The
  // menus are rebuilt next because the output caption depends on the device.
  report_.ChooseDevice(r.entry - t_.first_device_entry + 1);
  RebuildMenus();
  // Back to the menu that opened the device menu, the bar on its entry.
  std::string path = r.path;
  // pop_back on an empty string is undefined, so an empty path is left as it is.
  if (!path.empty()) path.pop_back();
  engine_->Reset();
  s_.state.MenuPath = path;
}

// --- The automatic-report hook ---------------------------------------------------------

std::optional<screen::MenuResult> ReportModule::BeforeDisplay() {
  if (s_.state.ReportQueue.empty()) return std::nullopt;
  const AutoTake take = TakeAutoReport(s_, report_, t_.module_code);
  screen::MenuResult r;
  switch (take.kind) {
    case AutoTake::Kind::kLeave:
      LeaveReportModule(s_, entry_path_);
      return std::nullopt;  // the load was given up: the menu is shown
    case AutoTake::Kind::kRestartSetup:
      // The engine hands this back at once; Run derives the module's
      // menus from the new FunctionCode and enters the engine again, whose
      // first display asks here again.
      restart_ = true;
      return r;
    case AutoTake::Kind::kReport: break;
  }
  Choice c;
  c.entry = take.report;
  c.automatic = true;
  // The module's selections must be in place before the rebuild, since captions and menus may
  // depend on them, and Offers below reads the rebuilt menus.
  TakeAutomatic(take, c);
  RebuildMenus();
  if (s_.auto_report_observer) {
    AutoReportTaken seen;
    const std::string& queue = s_.state.ReportQueue;
    // The queue's last byte is read as the position; the unsigned cast keeps values above 127 from
    // turning negative.
    seen.position = queue.empty() ? 0 : static_cast<unsigned char>(queue.back());
    seen.entry = c.entry;
    seen.in_menu = Offers(c.entry);
    seen.is_report = seen.in_menu && FindReport(c.entry) != nullptr;
    if (seen.in_menu) seen.caption = text::TrimRight(std::string(captions_[static_cast<size_t>(c.entry)]));
    // When the observer declines, TakeAutomatic has already run for this entry, so its selections
    // stay until something sets them again.
    if (!s_.auto_report_observer(s_, seen)) return BeforeDisplay();  // passed over: the next entry
  }
  taken_ = c;
  automatic_ = true;
  r.entry = c.entry;
  r.parent = c.parent;
  return r;
}

// --- Tables ------------------------------------------------------------------------------

void ReportModule::SetCaption(int entry, std::string text) {
  if (entry < 0 || static_cast<size_t>(entry) >= caption_text_.size()) return;
  caption_text_[static_cast<size_t>(entry)] = std::move(text);
  // The view is set again because the new text may lie in another buffer, which would leave the
  // old view dangling.
  captions_[static_cast<size_t>(entry)] = caption_text_[static_cast<size_t>(entry)];
}

void ReportModule::RebuildMenus() {
  const SharedState& st = s_.state;
  caption_text_.assign(t_.captions.begin(), t_.captions.end());
  // Both lists get their full size before BuildCaptions, since SetCaption ignores an entry beyond
  // them. The output caption is set last and so wins over one set by the module.
  captions_.assign(caption_text_.begin(), caption_text_.end());
  BuildCaptions();
  if (t_.output_entry > 0) SetCaption(t_.output_entry, report_.OutputCaption());

  const bool personal = IsPersonal(st);
  const bool qualifier = QualifierOffered(st);
  // There are kMaxMenus slots, so menus beyond the eighth are not built.
  const size_t menus = std::min(t_.menus.size(), items_.size());
  for (size_t m = 0; m < menus; ++m) {
    const int number = static_cast<int>(m);
    std::vector<int> entries;
    if (number == kLeafMenu) {
      entries = {0};
    } else if (number == t_.device_menu && t_.device_menu > 0) {
      entries = ParseLayout(DeviceMenuLayout(st, t_.first_device_entry));
    } else {
      const MenuDef& def = Menu(number);
      for (int e : ParseLayout(def.items)) {
        if (e == t_.qualifier_entry && t_.qualifier_entry > 0 && !qualifier) continue;
        if (personal &&
            std::find(def.personal_leaves_out.begin(), def.personal_leaves_out.end(), e) != def.personal_leaves_out.end())
          continue;
        entries.push_back(e);
      }
    }
    std::vector<int> opens;
    for (int e : entries) {
      // An entry that no row names leads to the leaf menu; if several rows name it, the last one
      // counts.
      int menu = kLeafMenu;
      for (const Opens& o : t_.opens)
        if (o.entry == e) menu = o.menu;
      opens.push_back(menu);
    }
    item_text_[m] = MakeLayout(entries);
    // Links follow the order of the entries, one for each: if 3 is final and 7 opens menu 2,
    // entries 3 and 7 get links 1 and 2.
    link_text_[m] = number == kLeafMenu ? std::string() : Links(opens);
    items_[m] = item_text_[m];
    links_[m] = link_text_[m];
  }
}

screen::MenuTables ReportModule::Tables() {
  screen::MenuTables t;
  t.captions = captions_;
  t.description1 = t_.description1;
  t.description2 = t_.description2;
  const size_t menus = std::min(t_.menus.size(), items_.size());
  // These spans look into the member arrays, so a later RebuildMenus changes what they show; only
  // the number of menus is fixed here.
  t.items = std::span<const std::string_view>(items_.data(), menus);
  t.links = std::span<const std::string_view>(links_.data(), menus);
  return t;
}

screen::MenuOptions ReportModule::Options() {
  screen::MenuOptions o;
  o.report_module = true;
  o.top_title = TopTitle();
  // The callback holds this module's address; the engine is a member and the module cannot be
  // copied, so the two stay together.
  o.before_display = [this](Session&, screen::MenuEngine&) { return BeforeDisplay(); };
  if (t_.device_menu > 0) o.menu_help_topics = {{t_.device_menu, screen::help_topic::kReportOutput}};
  return o;
}

// --- 132-column reports ------------------------------------------------------------------

void PrinterOnly(Session& s) {
  screen::ClearStatusRows(s);
  screen::Bar(s);
  screen::PrintAt(s, s.state.StatusRow, 33, " PRINTER ONLY ");
  // Ends the bar colours before returning, so later output does not take them on. No key is waited
  // for.
  screen::Normal(s);
  for (int i = 0; i < 3; ++i) screen::Beep(s);
}

}  // namespace tw::report
