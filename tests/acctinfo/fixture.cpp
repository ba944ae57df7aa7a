// acctinfo tests: the household book and its machine.
#include "tests/acctinfo/fixture.h"

#include <filesystem>

#include "acctinfo/acctinfo.h"
#include "assetrpt/assetrpt.h"
#include "fileutil/net_worth.h"
#include "framework/report/output.h"
#include "framework/text/text.h"
#include "listrpt/listrpt.h"
#include "outside/standins.h"
#include "stmtrpt/stmtrpt.h"
#include "tests/support/records.h"
#include "tests/support/descriptions.h"
#include "tests/support/diskette.h"

namespace tw::test {

// Account order here is fixed by the info:: indexes: equity is 1, so CHECKING, the first account
// listed, is 2 and STATE TAX, the seventh, is 8. Inserting an account anywhere but at the end
// shifts the indexes after it.
const std::string kInfoBook = desc::Join({
    R"(
owner = "LEE HOUSEHOLD"
first_month = 1
year = 1988
active_month = 3

[capacity]
transactions = 12
distributions = 6
memos = 8
batches = 8
payees = 5
accounts = 12

)",
    desc::kOwnersEquity,
    R"(
[[group]]
number = 100
name = "CASH"
[[category]]
number = 102
name = "Bank"
[[category]]
number = 120
name = "Stocks"
)",
    desc::kCreditCards,
    desc::kEarnedIncomeSalaries,
    R"([[group]]
number = 30100
name = "HOUSING"
[[category]]
number = 30103
name = "Household"
[[category]]
number = 30105
name = "Taxes"

[[account]]
name = "CHECKING"
category = 102
kind = 2
start = 1000.00
[[account]]
name = "ACME STOCK"
category = 120
kind = 7
start = 1250.00
[[account]]
name = "VISA CARD"
category = 10101
kind = 35
start = 200.00
[[account]]
name = "SALARY"
category = 20101
[[account]]
name = "FOOD"
category = 30103
[[account]]
name = "UTILITIES"
category = 30103
[[account]]
name = "STATE TAX"
category = 30105

[[payee]]
name = "CITY POWER"
)"});

// The state set here is the same whichever book is passed: the active month stays 3 and the date
// Mar 15 88, so another book should agree with them.
InfoMachine::InfoMachine(std::string_view book, bool record_frames)
    : HeadlessSession(Options{.fill_block = FillLauncherBlock, .record_frames = record_frames}) {
  MakeDiskette(book, DataDir(), "acctinfo");
  SharedState& st = state();
  st.TestMode = 1;
  // Twelve three-letter names run together, 36 characters, with the year directly after them.
  st.MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1988";
  st.UserName = "LEE HOUSEHOLD";
  st.TodayDate = "Mar 15 88";
  st.ActiveMonth = 3;
  SetCursorKeys(st);
  registry.Add(st.ModuleTable[entry::kAccountInfo], &acctinfo::InfTwick);
  registry.Add(st.ModuleTable[entry::kAssetRpt], &assetrpt::AssetRpt);
  registry.Add(st.ModuleTable[entry::kListRpt], &listrpt::ListRpt);
  registry.Add(st.ModuleTable[entry::kStmtRpt], &stmtrpt::StmtRpt);
  registry.Add(st.ModuleTable[entry::kReturn], &outside::ReturnEntry);
  registry.Add(st.ModuleTable[entry::kMainMenu], &MenuReached);
  // These are the same six entries registered above; a module added to one list belongs in the
  // other too.
  for (int e : {entry::kAccountInfo, entry::kStmtRpt, entry::kAssetRpt, entry::kListRpt, entry::kReturn, entry::kMainMenu}) InstallProgram(e);
}

// The function code is set on every run because Report leaves its own code in the shared state.
int InfoMachine::RunInfo(std::string_view script) {
  state().FunctionCode = 5;
  state().ItemCaption = "Account Information";
  state().MenuPath = "B";
  return RunModule(entry::kAccountInfo, script);
}

// Keys are queued before the module starts. Running out of them arrives as an exception and
// becomes an exit status, so callers can tell it from kMenuReached by comparing numbers.
int InfoMachine::RunModule(int module, std::string_view script) {
  keys().Type(script);
  try {
    return RunInProcess(session(), registry, module);
  } catch (const platform::ScriptEnded&) {
    return platform::ScriptEnded::kExitStatus;
  }
}

std::vector<std::string> InfoMachine::Report(Int function_code, std::string_view letter, const std::string& stem) {
  files().CloseAll();
  // Removing the old file keeps an earlier report with the same stem from being read back as this
  // one's result.
  std::filesystem::remove(DataDir() / (stem + ".PRN"));
  state().OutputDevice = report::device::kDisk;
  state().DiskReportFile = "B:" + stem + ".";
  state().FunctionCode = function_code;
  // Any code other than 34 or 60 goes to listrpt.
  const int module = function_code == 34 ? entry::kAssetRpt : function_code == 60 ? entry::kStmtRpt : entry::kListRpt;
  if (RunModule(module, std::string(letter) + "{Enter}{Enter}{Esc}") != kMenuReached) return {};
  return CrLfLines(ReadBytes(DataDir() / (stem + ".PRN")), false);
}

Files InfoMachine::Snapshot() const {
  Files out;
  for (const auto& e : std::filesystem::directory_iterator(DataDir())) out[e.path().filename().string()] = ReadBytes(e.path());
  return out;
}

// Record numbers count from 1, so record 1 starts at offset 0 and record 3 at twice the record
// length.
std::string InfoMachine::AccountBytes(int index) const {
  return Peek("ACT0.DAT", (files::AccountRecordNumber(index) - 1) * files::kAccountLength, files::kAccountLength);
}

files::AccountRecord InfoMachine::Account(int index) const {
  return files::DecodeAccount(AccountBytes(index), files::AccountRecordNumber(index));
}

// Rows are searched one at a time, so text that wraps onto a second row is not found.
const platform::TextScreen* InfoMachine::FrameWith(std::string_view text) const {
  for (const platform::TextScreen& f : frames())
    for (int r = 1; r <= 25; ++r)
      if (f.RowText(r).find(text) != std::string::npos) return &f;
  return nullptr;
}

std::string InfoMachine::OutlineBytes() const { return ReadBytes(DataDir() / "IGR0.IDX"); }

// The message alone is not enough: the account file must also be byte for byte what it was, so
// totals that had to be rewritten give false. The 61 columns read are exactly the length of the
// expected message.
bool InfoMachine::TotalsCorrect() {
  const std::string before = ReadBytes(DataDir() / "ACT0.DAT");
  const bool finished = fileutil::NetWorthTest(s(), "Net Worth, Net Income & Budget ");
  files().CloseAll();
  return finished && TextAt(22, 10, 61) == "Net Worth, Net Income & Budget   were tested and are correct." &&
         ReadBytes(DataDir() / "ACT0.DAT") == before;
}

// Offsets count from 0: "abc" and "abd" give {2}, while "ab" and "abc" give {0, 1, 2}. The length
// test comes first, which keeps the indexing within both strings.
std::vector<long> Differences(const std::string& before, const std::string& after) {
  std::vector<long> out;
  const size_t n = std::max(before.size(), after.size());
  for (size_t i = 0; i < n; ++i)
    if (before.size() != after.size() || before[i] != after[i]) out.push_back(static_cast<long>(i));
  return out;
}

std::string At(std::initializer_list<std::pair<int, std::string_view>> pieces) {
  std::string line;
  for (const auto& [column, text] : pieces) {
    const size_t at = static_cast<size_t>(column - 1);
    // The line is padded before replace, which throws when its position lies past the end. With
    // {1, "A"} and {5, "BC"} it grows from 1 to 6 characters, giving "A", three blanks, "BC". A
    // later piece overwrites any columns it shares with an earlier one.
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
  }
  return text::TrimRight(line);
}

namespace {
// An empty result doubles as the "not started" flag, since the matching line is itself the first
// one stored. A count of 0 stops at the match and returns nothing; input that ends early gives
// fewer than count lines.
std::vector<std::string> FromFirst(const std::vector<std::string>& lines, const std::string& first, size_t count,
                                   bool prefix) {
  std::vector<std::string> out;
  for (const std::string& l : lines) {
    if (out.empty() && !(prefix ? l.starts_with(first) : text::TrimRight(l) == first)) continue;
    if (out.size() == count) break;
    out.push_back(text::TrimRight(l));
  }
  return out;
}
}  // namespace

// Lines are trimmed before comparing, so a `first` that ends in blanks never matches.
std::vector<std::string> From(const std::vector<std::string>& lines, const std::string& first, size_t count) {
  return FromFirst(lines, first, count, false);
}

// The prefix is compared with the untrimmed line, so blanks at its end do count.
std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& prefix, size_t count) {
  return FromFirst(lines, prefix, count, true);
}

}  // namespace tw::test
