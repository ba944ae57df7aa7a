// Payee set-up tests: the book and the machine.
#include "tests/payees/fixture.h"

#include <filesystem>

#include "fileutil/index_tests.h"
#include "listrpt/listrpt.h"
#include "framework/report/output.h"
#include "outside/programs.h"
#include "outside/standins.h"
#include "tests/support/records.h"
#include "platform/headless.h"
#include "tests/support/descriptions.h"
#include "tools/disktool/builder.h"
#include "tools/disktool/description.h"

namespace tw::test {

// The order of the tables is part of the contract. The first [[account]] here, CHECKING, is
// account 2 and the first [[payee]] is payee 1, as the constants of namespace book count them, so
// a table put in between shifts the later numbers and the figures the tests expect.
const std::string kPayeeBook = desc::Join({R"(
owner = "PAT SAMPLE"
first_month = 1
year = 1988
active_month = 3

[capacity]
transactions = 8
distributions = 8
memos = 8
batches = 6
payees = 10
accounts = 12
)",
    desc::kOwnersEquity, desc::kCashCheckingSavings, desc::kCreditCards, desc::kEarnedIncomeSalaries,
    desc::kHousingUtilities, R"([[category]]
number = 10102
name = "Loans"
[[category]]
number = 30106
name = "Interest"
[[category]]
number = 30107
name = "Taxes"

[[account]]
name = "CHECKING"
category = 102
start = 1000.00
detail = { word1 = 1040 }
[[account]]
name = "SAVINGS"
category = 103
start = 500.00
[[account]]
name = "VISA CARD"
category = 10101
start = 200.00
[[account]]
name = "CAR LOAN"
category = 10102
start = 12000.00
# A liability's detail amounts are stored debit-positive, as its balances.
detail = { rate1 = 9, rate2 = 3, amount1 = -5000.00, amount3 = -250.00 }
[[account]]
name = "SALARY"
category = 20101
[[account]]
name = "UTILITIES"
category = 30103
[[account]]
name = "INTEREST"
category = 30106
[[account]]
name = "TAXES"
category = 30107

[[payee]]
name = "CITY POWER"
for = "METER 7"
[[payee]]
name = "ACME PAYROLL"
for = "PAT"
kind = "payor"
[[payee]]
name = "CORNER MARKET"

[[batch]]
month = 3
register = "CHECKING"
transaction = [
  { date = "1988-03-02", check = 1041, status = "C", payee = "CITY POWER", amount = 60.00, account = "UTILITIES" },
]
)"});

std::string PayeeBookWithSlots(int slots) {
  std::string b(kPayeeBook);
  // The text up to the end of the line is replaced, so "payees = 10" becomes "payees = 3". The
  // first match counts, which is the line under [capacity]; if that line were missing or spaced
  // otherwise, replace would throw out_of_range.
  const std::string key = "payees = ";
  const size_t at = b.find(key);
  b.replace(at, b.find('\n', at) - at, key + std::to_string(slots));
  return b;
}

// Frames are recorded because FrameWith looks back through screens that later ones have
// overwritten.
PayeeMachine::PayeeMachine(std::string_view toml)
    : HeadlessSession(Options{.fill_block = FillLauncherBlock, .record_frames = true}) {
  InstallAllPrograms();
  disktool::WriteDiskette(disktool::BuildDiskette(disktool::ParseDescription(toml, "payees")), DataDir(), true);
  // The block as start-up leaves it for the data year.
  state().MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1988";
  // A test that calls the books functions directly does not go through start-up, so the state is
  // filled in here. The month has to agree with active_month in the book.
  state().ActiveMonth = 3;
}

int PayeeMachine::Run(std::string_view keys) {
  this->keys().Type(keys);
  try {
    return RunInProcess(session(), outside::AllPrograms(), entry::kMainMenu);
  } catch (const platform::ScriptEnded&) {
    // A script that runs out of keys is an ordinary end with its own exit status. Other exceptions
    // pass through to the caller.
    return platform::ScriptEnded::kExitStatus;
  }
}

books::Books PayeeMachine::Books() { return books::LoadBooks(session(), {.payees = true}); }

std::string PayeeMachine::File(const std::string& name) const { return ReadBytes(DataDir() / name); }

bool PayeeMachine::PayeeIndexCorrect() {
  // The bytes are taken before the index test runs, since a test that rebuilt the index would
  // leave a correct one behind and hide what the writers had done.
  const std::string before = File("IPA0.IDX");
  const bool ran = fileutil::PayeeIndexTest(session(), "Payee/Payor Alphabetical Index");
  return ran && ScreenHas("was tested and is correct") && File("IPA0.IDX") == before;
}

std::vector<std::string> PayeeMachine::PayeeReport(std::string_view letter) {
  ModuleRegistry registry;
  registry.Add(state().ModuleTable[entry::kListRpt], &listrpt::ListRpt);
  registry.Add(state().ModuleTable[entry::kReturn], &outside::ReturnEntry);
  // The main menu's place is taken by MenuReached, so leaving the report does not open the real
  // menu and wait for more keys.
  registry.Add(state().ModuleTable[entry::kMainMenu], &MenuReached);
  // An earlier report is removed first, so that a run which prints nothing cannot return old
  // lines. Removing a file that does not exist is no error.
  std::filesystem::remove(DataDir() / "AUTOLIST.PRN");
  state().OutputDevice = report::device::kDisk;
  state().DiskReportFile = "B:AUTOLIST.";
  state().FunctionCode = 55;
  keys().Type(std::string(letter) + "{Enter}{Enter}{Esc}");
  try {
    RunInProcess(session(), registry, entry::kListRpt);
  } catch (const platform::ScriptEnded&) {
  } catch (const RunEnd&) {
  }
  return CrLfLines(ReadBytes(DataDir() / "AUTOLIST.PRN"), false);
}

bool PayeeMachine::ScreenHas(std::string_view text) const {
  for (int row = 1; row <= 25; ++row)
    if (Row(row).find(text) != std::string::npos) return true;
  return false;
}

// The frames are searched in the order recorded and the first match is returned. The pointer leads
// into the machine's own recording, so it must not outlive the machine.
const platform::TextScreen* PayeeMachine::FrameWith(std::string_view text) const {
  for (const platform::TextScreen& f : frames())
    for (int row = 1; row <= 25; ++row)
      if (f.RowText(row).find(text) != std::string::npos) return &f;
  return nullptr;
}

files::PayeeRecord NewPayee(std::string_view name, std::string_view for_text, int kind) {
  files::PayeeRecord p;
  p.name = std::string(name);
  p.for_text = std::string(for_text);
  // The kind is taken unchecked, so a test can build a payee of kind 0 and leave the refusal to
  // the writer.
  p.flags = {kind, false, 0, false, false};
  return books::Normalized(p);
}

}  // namespace tw::test
