// Tallywick: the automatic-report set-up (module-table entry 37).
#include "outside/auto_reports.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

#include "framework/change/change.h"
#include "framework/diskerr/diskerr.h"
#include "framework/screen/basic.h"
#include "framework/screen/input.h"
#include "framework/screen/menu.h"
#include "framework/state/loader.h"

namespace tw::outside {

using namespace screen;
using report::QueueEntry;

namespace {

constexpr int kChannel = 3;
constexpr int kRecordLength = 20;

constexpr std::array<std::string_view, 6> kModuleNames = {"", "Statements", "Transactions", "Lists", "Assets",
                                                          "Trial Balance"};
constexpr std::array<std::string_view, 5> kDeviceNames = {"", "Screen", "Printer", "Disk", "Printer 2"};

void OpenList(Session& s) {
  auto& f = s.files();
  const std::string& name = s.state.ModuleTable[entry::kAutoReports];
  f.Close(kChannel);
  f.Open(kChannel, name, platform::DosFiles::Mode::kRandom, kRecordLength);
}

std::string Describe(const QueueEntry& e) {
  char line[96];
  std::snprintf(line, sizeof line, "%-13s Menu%3d Report%3d %-9s Month%3d Months%3d-%2d Acct%4d Payee%4d",
                std::string(kModuleNames[static_cast<size_t>(e.module)]).c_str(), e.menu_code, e.report,
                std::string(kDeviceNames[static_cast<size_t>(e.device)]).c_str(), e.month, e.range_first,
                e.range_last, e.account, e.payee);
  std::string out = line;
  if (!e.qualifier.empty()) out = out.substr(0, 72) + " /" + e.qualifier;
  return out.substr(0, 78);
}

void Draw(Session& s, const std::vector<QueueEntry>& list) {
  Normal(s);
  ClearScreen(s);
  MenuFrame(s, "Automatic Reports");
  if (list.empty()) PrintAt(s, 10, 27, "No automatic reports are set up.");
  for (size_t i = 0; i < list.size(); ++i) {
    char n[24];
    std::snprintf(n, sizeof n, "%2zu ", i + 1);
    PrintAt(s, 8 + static_cast<int>(i), 1, std::string(n) + Describe(list[i]));
  }
  DoubleRule(s);
  ClearStatusRows(s);
  ShowKeyAt(s, 24, 1, "A", " Add a Report");
  ShowKeyAt(s, 24, 31, "R", " Remove Last Report");
  ShowKeyAt(s, 25, 31, "P", " Print the Reports");
  ShowKeyAt(s, 25, 1, s.state.LastMenuKey.label, " Master Menu");
}

// Asks for a number between `low` and `high` on row 21; nothing when the
// user leaves with the Last Menu key.
std::optional<int> AskNumber(Session& s, std::string_view label, int low, int high, int current) {
  for (;;) {
    Normal(s);
    PrintAt(s, 21, 1, std::string(79, ' '));
    char prompt[80];
    std::snprintf(prompt, sizeof prompt, "%s (%d to %d):", std::string(label).c_str(), low, high);
    PrintAt(s, 21, 5, prompt);
    const int col = 5 + static_cast<int>(std::string_view(prompt).size()) + 1;
    const FieldResult r = NumberEdit(s, 21, col, 4, std::to_string(current));
    if (r.key == s.state.LastMenuKey.key) return std::nullopt;
    const long v = r.value.empty() ? -1 : std::strtol(r.value.c_str(), nullptr, 10);
    if (v >= low && v <= high) return static_cast<int>(v);
    Beep(s);
  }
}

std::optional<QueueEntry> AskEntry(Session& s, const QueueEntry& last) {
  QueueEntry e = last;
  struct Field {
    std::string_view label;
    int low, high;
    int QueueEntry::*member;
  };
  static constexpr Field kFields[] = {
      {"Module: 1 Statements 2 Transactions 3 Lists 4 Assets 5 Trial", 1, 5, &QueueEntry::module},
      {"Menu code", 1, 12, &QueueEntry::menu_code},
      {"Report number", 1, 15, &QueueEntry::report},
      {"Output: 1 Screen 2 Printer 3 Disk 4 Printer 2", 1, 4, &QueueEntry::device},
      {"Report month", 1, 12, &QueueEntry::month},
      {"First month of the range", 1, 12, &QueueEntry::range_first},
      {"Last month of the range", 1, 12, &QueueEntry::range_last},
      {"Account index (0 none)", 0, 255, &QueueEntry::account},
      {"Payee number (0 none)", 0, 999, &QueueEntry::payee},
  };
  for (const Field& f : kFields) {
    const int low = f.member == &QueueEntry::range_last ? e.range_first : f.low;
    const int current = std::max(low, e.*f.member);
    auto v = AskNumber(s, f.label, low, f.high, current);
    if (!v) return std::nullopt;
    e.*f.member = *v;
  }
  Normal(s);
  PrintAt(s, 21, 1, std::string(79, ' '));
  PrintAt(s, 21, 5, "Account qualifier (blank for none):");
  s.state.FieldLength = 12;
  const LineEditResult q = LineEdit(s, 21, 41, e.qualifier, true);
  if (q.key == s.state.LastMenuKey.key) return std::nullopt;
  e.qualifier = q.value;
  return e;
}

}  // namespace

std::vector<QueueEntry> ReadAutoReportList(Session& s) {
  const std::string& name = s.state.ModuleTable[entry::kAutoReports];
  std::vector<std::string> raw;
  const bool present = diskerr::Run(s, entry::kAutoReports, diskerr::op::kRead, [&] {
    raw.clear();
    auto& f = s.files();
    f.Close(kChannel);
    try {
      f.Open(kChannel, name, platform::DosFiles::Mode::kInput);
    } catch (const platform::FileError& e) {
      if (e.code() == platform::dos_error::kFileNotFound) return false;  // no list kept yet
      throw;
    }
    OpenList(s);
    const std::string head = f.Get(kChannel, 1);
    const int count = static_cast<uint8_t>(head[0]) | (static_cast<uint8_t>(head[1]) << 8);
    const long records = f.Lof(kChannel) / kRecordLength;
    for (long r = 2; r <= records && r <= count + 1 && raw.size() < kMaxAutoReports; ++r) raw.push_back(f.Get(kChannel, r));
    f.Close(kChannel);
    return true;
  });
  std::vector<QueueEntry> list;
  if (!present) return list;
  for (const std::string& bytes : raw) {
    QueueEntry e = report::DecodeEntry(bytes);
    // A damaged entry is dropped rather than run.
    if (e.module < 1 || e.module > 5 || e.menu_code < 1 || e.menu_code > 12 || e.device < 1 || e.device > 4) continue;
    list.push_back(e);
  }
  return list;
}

void WriteAutoReportList(Session& s, const std::vector<QueueEntry>& list) {
  diskerr::Run(s, entry::kAutoReports, diskerr::op::kWrite, [&] {
    auto& f = s.files();
    f.Close(kChannel);
    change::Change change(s, {entry::kAutoReports});
    try {
      f.Kill(s.state.ModuleTable[entry::kAutoReports]);  // the list is written whole
    } catch (const platform::FileError& e) {
      if (e.code() != platform::dos_error::kFileNotFound) throw;
    }
    OpenList(s);
    std::string head(kRecordLength, '\0');
    head[0] = static_cast<char>(list.size());
    f.Put(kChannel, 1, head);
    for (size_t i = 0; i < list.size(); ++i) f.Put(kChannel, static_cast<long>(i) + 2, report::EncodeEntry(list[i]));
    f.Close(kChannel);
    change.Commit();
  });
}

std::string BuildReportQueue(const std::vector<QueueEntry>& list) {
  std::string q;
  for (const QueueEntry& e : list) q += report::EncodeEntry(e);
  q += std::string(report::kEntryBytes, '\0');  // the end entry
  q += '\0';                                    // taken count
  return q;
}

bool PrepareQueue(SharedState& state, const std::vector<QueueEntry>& list) {
  if (list.empty()) return false;
  state.ReportQueue = BuildReportQueue(list);
  report::NameNextModule(state, list.front().module);
  state.FunctionCode = report::kMenuFunctionCodes[static_cast<size_t>(list.front().menu_code)];
  return true;
}

void AutoReportSetup(Session& s) {
  EntryCheck(s);
  std::vector<QueueEntry> list = ReadAutoReportList(s);
  QueueEntry last;
  last.module = 1;
  last.menu_code = 2;
  last.report = 1;
  last.device = 2;
  last.month = s.state.ActiveMonth;
  last.range_first = s.state.RangeStart;
  last.range_last = s.state.RangeEnd;
  for (;;) {
    Draw(s, list);
    const std::string key = ChooseOne(s, 25, 79, "ARP");
    if (key == s.state.LastMenuKey.key) {
      MasterMenu(s);
      continue;  // the load was given up: stay here
    }
    if (key == "A") {
      if (list.size() >= kMaxAutoReports) {
        Beep(s);
        continue;
      }
      if (auto e = AskEntry(s, last)) {
        list.push_back(*e);
        last = *e;
        WriteAutoReportList(s, list);
      }
    } else if (key == "R") {
      if (list.empty()) {
        Beep(s);
        continue;
      }
      list.pop_back();
      WriteAutoReportList(s, list);
    } else if (key == "P") {
      if (!PrepareQueue(s.state, list)) {
        Beep(s);
        continue;
      }
      s.state.StatusLineMode = 2;
      ModuleLoad(s, entry::kMainMenu);  // entry 30 now names the first report's module
      s.state.ReportQueue.clear();      // the load was given up
      report::NameNextModule(s.state, report::module_code::kMainMenu);
    }
  }
}

}  // namespace tw::outside
