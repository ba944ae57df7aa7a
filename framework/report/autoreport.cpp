// Tallywick framework: the automatic-report queue.
#include "framework/report/autoreport.h"

#include "framework/screen/basic.h"
#include "framework/state/loader.h"
#include "framework/state/module_table.h"
#include "platform/platform.h"

namespace tw::report {

using namespace screen;

namespace {

constexpr int kMarkerRowOffset = 8;
constexpr char kMarker = 16;  // the right-pointing triangle

int Byte(std::string_view bytes, size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0; }

// A queue too short to hold an entry and the count reads as finished.
bool QueueUsable(const std::string& queue) { return queue.size() >= kEntryBytes + 1; }

// Copies the entry starting at byte 20 * k + 1 over bytes 1..20; past the
// end of the list an end entry (zero bytes) is copied.
void CopyForward(std::string& queue, size_t k) {
  const size_t from = kEntryBytes * k;
  const size_t list_end = queue.size() - 1;  // the count byte follows the list
  for (size_t i = 0; i < kEntryBytes; ++i)
    queue[i] = from + i < list_end ? queue[from + i] : '\0';
}

bool ValidEntry(const QueueEntry& e) {
  if (e.module < module_code::kMainMenu || e.module > module_code::kTrialRpt) return false;
  return e.module == module_code::kMainMenu || (e.menu_code >= 1 && e.menu_code <= 12);
}

}  // namespace

QueueEntry DecodeEntry(std::string_view b) {
  QueueEntry e;
  e.module = Byte(b, 0) / 16;
  e.menu_code = Byte(b, 0) % 16;
  e.report = Byte(b, 1) / 16;
  e.device = Byte(b, 1) % 16;
  e.status = Byte(b, 2) / 16;
  e.month = Byte(b, 2) % 16;
  e.range_first = Byte(b, 3) / 16;
  e.range_last = Byte(b, 3) % 16;
  e.account = Byte(b, 4);
  e.payee = Byte(b, 5) * 256 + Byte(b, 6);
  if (Byte(b, 7) >= 33) {
    std::string q;
    for (size_t i = 7; i < 19; ++i) q += static_cast<char>(Byte(b, i));
    while (!q.empty() && static_cast<unsigned char>(q.back()) < 33) q.pop_back();
    e.qualifier = q;
  }
  return e;
}

std::string EncodeEntry(const QueueEntry& e) {
  std::string b(kEntryBytes, '\0');
  auto nibbles = [](int high, int low) { return static_cast<char>(((high & 15) << 4) | (low & 15)); };
  b[0] = nibbles(e.module, e.menu_code);
  b[1] = nibbles(e.report, e.device);
  b[2] = nibbles(e.status, e.month);
  b[3] = nibbles(e.range_first, e.range_last);
  b[4] = static_cast<char>(e.account & 255);
  b[5] = static_cast<char>((e.payee >> 8) & 255);
  b[6] = static_cast<char>(e.payee & 255);
  std::string q = e.qualifier.substr(0, 12);
  q.resize(12, ' ');
  b.replace(7, 12, q);
  return b;
}

void NameNextModule(SharedState& state, int module) {
  if (module < 0 || static_cast<size_t>(module) >= kNameCodes.size()) module = module_code::kMainMenu;
  std::string& name = state.ModuleTable[entry::kMainMenu];
  if (name.size() < 3) name.resize(3, ' ');
  name.replace(0, 3, kNameCodes[static_cast<size_t>(module)]);
}

void LeaveReportModule(Session& s, const std::string& entry_path) { LeaveForMenu(s, entry_path); }

void AbandonedPrompt(Session& s, Report& report) {
  const SharedState& st = s.state;
  ClearStatusRows(s);
  ShowKeyAt(s, st.StatusRow - 1, 4, st.LastMenuKey.label, " Terminate Report Printing");
  ShowKeyAt(s, st.StatusRow, 4, kSpaceBarLabel, " Print Remaining Reports");
  FlushKeys(s);
  for (;;) {
    const std::string key = GetKey(s);
    if (key == kSpaceBar) break;
    if (key == st.LastMenuKey.key) {
      // Skip the rest: copy entries forward until the end entry is next.
      std::string& queue = s.state.ReportQueue;
      if (QueueUsable(queue)) {
        size_t k = static_cast<unsigned char>(queue.back());
        while (queue[0] != '\0') CopyForward(queue, ++k);
      }
      break;
    }
  }
  ClearStatusRows(s);
  // Answered: the next automatic report is not "abandoned" any more.
  report.AutoReport = AutoRun::kNone;
}

AutoTake TakeAutoReport(Session& s, Report& report, int my_module) {
  SharedState& st = s.state;
  if (report.AutoReport == AutoRun::kAbandoned) AbandonedPrompt(s, report);

  AutoTake take;
  QueueEntry e = QueueUsable(st.ReportQueue) ? DecodeEntry(st.ReportQueue) : QueueEntry{};
  // A damaged entry ends the run of automatic reports like the end entry.
  if (!ValidEntry(e)) e = QueueEntry{};
  take.entry = e;

  if (e.module != my_module) {
    NameNextModule(st, e.module);
    if (e.module != module_code::kMainMenu) st.FunctionCode = kMenuFunctionCodes[static_cast<size_t>(e.menu_code)];
    take.kind = AutoTake::Kind::kLeave;
    return take;
  }

  const Int function_code = kMenuFunctionCodes[static_cast<size_t>(e.menu_code)];
  if (function_code != st.FunctionCode) {
    st.FunctionCode = function_code;
    take.kind = AutoTake::Kind::kRestartSetup;
    return take;
  }

  // Take the entry.
  take.kind = AutoTake::Kind::kReport;
  take.report = e.report;
  st.OutputDevice = static_cast<Int>(e.device);
  report.PrepareDevice();
  st.AccountIndex = static_cast<Int>(e.account);
  st.CurrentAccount = static_cast<Int>(e.account);
  st.PayeeNumber = static_cast<Int>(e.payee);
  // The Personal edition has no account qualifier: its reports run unqualified.
  const std::string qualifier = IsPersonal(st) ? std::string() : e.qualifier;
  take.qualifier_changed = st.AccountQualifier != qualifier;
  st.AccountQualifier = qualifier;

  if (function_code == 17 || function_code == 18) {
    if (my_module == module_code::kStmtRpt) {
      take.report = 16;  // "Asset Cost Basis" of the balance-sheet menu
      st.FunctionCode = 61;
    } else {
      take.special_class = function_code;
      take.report += 16;
      st.FunctionCode = 59;
    }
  }
  report.AutoReport = AutoRun::kRunning;

  // Progress marker: on row j + 8 while entry j runs.
  std::string& queue = st.ReportQueue;
  size_t k = static_cast<unsigned char>(queue.back());
  Normal(s);
  if (k > 0 && static_cast<int>(k) + kMarkerRowOffset <= platform::TextScreen::kRows)
    PrintAt(s, static_cast<int>(k) + kMarkerRowOffset, 1, " ");
  ++k;
  CopyForward(queue, k);
  if (static_cast<int>(k) + kMarkerRowOffset <= platform::TextScreen::kRows)
    PrintAt(s, static_cast<int>(k) + kMarkerRowOffset, 1, std::string(1, kMarker));
  queue.back() = static_cast<char>(k > 255 ? 255 : k);
  return take;
}

}  // namespace tw::report
