// listrpt tests: the fixture book and the machine.
#include "tests/listrpt/fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "framework/files/encoding.h"
#include "framework/files/outline.h"
#include "framework/files/records.h"
#include "framework/report/output.h"
#include "framework/state/module_table.h"
#include "listrpt/listrpt.h"
#include "outside/standins.h"
#include "tests/support/descriptions.h"
#include "tests/support/diskette.h"

namespace tw::test {

namespace {
// The pieces form one TOML text, so their order matters: a bare key such as the lone "tax = 1"
// belongs to the last table opened above it. Payee entries name accounts by their full text, so
// renaming an account means changing those entries too.
const std::string kListBookText = desc::Join({
    R"(
owner = "PAT SAMPLE"
first_month = 1
year = 1986
active_month = 3

[capacity]
transactions = 10
distributions = 10
memos = 10
batches = 10
payees = 10
accounts = 12

)",
    desc::kOwnersEquity,
    R"(
[[group]]
number = 100
name = "CASH"
[[category]]
number = 101
name = "Checking"
[[group]]
number = 200
name = "INVESTMENTS"
[[category]]
number = 201
name = "Brokerage"
)",
    desc::kCreditCards,
    desc::kEarnedIncomeSalaries,
    R"(tax = 1
)",
    desc::kHousingUtilities,
    R"(
[[account]]
name = "CHECKING/JS"
category = 101
start = 500.00
[[account]]
name = "OLD SAVINGS"
category = 101
[[account]]
name = "ACME STOCK/JS"
category = 201
kind = 7
start = 1000.00
detail = { amount1 = 1000.00, amount3 = 25.00, rate1 = 8.5, rate2 = 100 }
[[account]]
name = "BOND FUND/PB"
category = 201
[[account]]
name = "VISA CARD/PB"
category = 10101
[[account]]
name = "SALARY/JS"
category = 20101
tax = 1
[[account]]
name = "POWER"
category = 30103
budget = 50.00

[[payee]]
name = "CITY POWER"
for = "METER 7"
periodic = { due = 1986-04-15, frequency = "month", every = 2, set = 2 }
entries = [ { action = "Payment Amount", deposit = true, account = "ACME STOCK/JS" } ]
[[payee]]
name = "ACME PAYROLL"
for = "PAT"
kind = "payor"
periodic = { due = 1986-04-15, frequency = "1st/15th", every = 1, set = 1 }
entries = [ { action = "Constant Amount", deposit = true, account = "SALARY/JS", amount = 1250.50 } ]
[[payee]]
name = "CORNER MARKET"
kind = "both"
entries = [ { action = "Rate x Qty", account = "ACME STOCK/JS" }, { action = "Enter Memo" } ]
[[payee]]
name = "BIG BANK"
kind = "both"
multiple = true
entries = [ { action = "Account Balance" }, { action = "Cost Basis x Factor", account = "ACME STOCK/JS", factor = 0.5 } ]
)"});
}  // namespace

// This is a view into kListBookText, not a copy. It has to stay below that string, because globals
// in one source file are initialised in the order they are written.
const std::string_view kListBook = kListBookText;

namespace {

// Account 3 becomes a free slot: "~" for a name, out of the account index
// and the chart, as the account tailoring leaves a deleted account.
void FreeAccountThree(const HeadlessSession& m) {
  constexpr int kFree = 3;
  std::string name(26, ' ');
  name[0] = '~';
  // Record numbers count from 1 and file offsets from 0, hence the subtraction; the name field
  // starts 2 bytes into the record. The 26 characters written are "~" and 25 blanks, so nothing of
  // the old name remains.
  m.Poke("ACT0.DAT", (files::AccountRecordNumber(kFree) - 1) * files::kAccountLength + 2, name);

  const std::string iac = ReadBytes(m.DataDir() / "IAC0.IDX");
  std::vector<Int> entries;
  // The index holds a count word followed by one two-byte word per entry. Reading stops at the
  // count or at the end of the file, whichever comes first, so the padding after the last entry is
  // not taken for accounts.
  for (size_t at = 2; at + 1 < iac.size() && entries.size() < static_cast<size_t>(files::GetWord(iac, 0)); at += 2)
    entries.push_back(files::GetWord(iac, at));
  // Two bytes are held back for the count, which is known only after the entries have been
  // filtered.
  std::string out(2, '\0');
  for (Int e : entries)
    if (e != kFree) {
      std::string w(2, '\0');
      files::PutWord(w, 0, e);
      out += w;
    }
  // With six entries kept, `out` is 14 bytes long and the count is (14 - 2) / 2 = 6. Zero bytes
  // then bring the file back to its former length.
  files::PutWord(out, 0, static_cast<int>((out.size() - 2) / 2));
  out.resize(iac.size(), '\0');
  WriteBytes(m.DataDir() / "IAC0.IDX", out);

  const std::string igr = ReadBytes(m.DataDir() / "IGR0.IDX");
  const files::Outline outline = files::DecodeOutline(igr);
  files::Outline kept;
  for (int k = 1; k <= outline.Count(); ++k) {
    const files::OutlineLine l = outline.Line(k);
    // Both tests are needed: a line of another level may carry reference 3 too, and it must stay
    // in the chart.
    if (!(l.level == files::kAccountLevel && l.reference == kFree)) kept.Append(l);
  }
  std::string bytes = files::EncodeOutline(kept);
  bytes.resize(igr.size(), '\0');
  WriteBytes(m.DataDir() / "IGR0.IDX", bytes);
}

}  // namespace

// The base class must be set up first, since the body writes into its data folder and overrides
// its state. The comparison with kListBook is by content, so only a test using that very text gets
// the freed account.
ListMachine::ListMachine(std::string_view toml)
    : HeadlessSession(Options{.fill_block = FillLauncherBlock, .printer_files = true}) {
  MakeDiskette(toml, DataDir());
  if (toml == kListBook) FreeAccountThree(*this);
  SharedState& st = state();
  st.TestMode = 1;  // scripted keys are never flushed
  // The year here, the user name and the active month repeat what kListBookText says in year,
  // owner and active_month; change them together.
  st.MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1986";
  st.UserName = "PAT SAMPLE";
  st.TodayDate = "Mar 15 88";
  st.ActiveMonth = 3;
  st.PayeeFlagOffset = 1000;
  st.EntryState = 0;
  st.SetupStage = 4;
  st.PrinterCount = 1;
  st.MenuPath = "CB";
  SetCursorKeys(st);
  SetScanKeys(st);
  // Functions are registered under the names found in ModuleTable, so the table must already be
  // filled when these lines run.
  registry.Add(st.ModuleTable[entry::kListRpt], &listrpt::ListRpt);
  registry.Add(st.ModuleTable[entry::kReturn], &outside::ReturnEntry);
  registry.Add(st.ModuleTable[entry::kMainMenu], &MenuReached);
  InstallProgram(entry::kListRpt);
  InstallProgram(entry::kReturn);
  InstallProgram(entry::kMainMenu);
}

// The function code and the keys must be in place before the program starts. A script that runs
// out is turned into kExitStatus, so a test sees a status and not an exception. Nothing is reset
// here, so a second call continues with the state and files the first one left.
int ListMachine::Run(Int function_code, std::string_view script) {
  state().FunctionCode = function_code;
  keys().Type(script);
  try {
    return RunInProcess(session(), registry, entry::kListRpt);
  } catch (const platform::ScriptEnded&) {
    return platform::ScriptEnded::kExitStatus;
  }
}

std::vector<std::string> ListMachine::DiskLines(const std::string& name) const {
  return CrLfLines(ReadBytes(DataDir() / name), false);
}

// Call this before Run. Removing the old file, which is no error if there is none, keeps a test
// from reading an earlier report. For "LIST" it deletes LIST.PRN and sets the report file to
// "B:LIST.".
void ListMachine::ReportToDisk(const std::string& stem) {
  std::filesystem::remove(DataDir() / (stem + ".PRN"));
  state().OutputDevice = report::device::kDisk;
  state().DiskReportFile = "B:" + stem + ".";
}

// Builds an expected line from texts placed at columns counted from 1; column 0 is not allowed.
// {1, "A"} and {5, "B"} give "A", three blanks, "B". A later piece overwrites an earlier one where
// they overlap, and blanks at the end are dropped.
std::string At(std::initializer_list<std::pair<int, std::string_view>> pieces) {
  std::string line;
  for (const auto& [column, text] : pieces) {
    const size_t at = static_cast<size_t>(column - 1);
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// Takes the text between heading and foot from each 66-line page. With 5 heading lines, page 1
// gives indexes 6 to 54 and page 2 gives 71 to 120.
std::vector<std::string> BodyLines(const std::vector<std::string>& lines, int heading_lines) {
  constexpr size_t kPage = 66, kBodyEnd = 55;
  std::vector<std::string> body;
  for (size_t page = 0; page * kPage < lines.size(); ++page) {
    // The file's first line is the printer set-up string, on page 1.
    const size_t first = page * kPage + (page == 0 ? 1 : 0) + static_cast<size_t>(heading_lines);
    std::vector<std::string> lines_of_page;
    // The smaller limit keeps a short last page from being read past its end.
    for (size_t i = first; i < std::min(lines.size(), page * kPage + kBodyEnd); ++i) lines_of_page.push_back(lines[i]);
    while (!lines_of_page.empty() && lines_of_page.back().empty()) lines_of_page.pop_back();
    // Empty lines were dropped only at the end of each page, so pages join without a gap while
    // blank lines inside the text remain.
    body.insert(body.end(), lines_of_page.begin(), lines_of_page.end());
  }
  return body;
}

}  // namespace tw::test
