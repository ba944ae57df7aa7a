// txnentry tests: a small household's books and whole runs.
#include "tests/txnentry/fixture.h"

#include "outside/programs.h"
#include "platform/headless.h"
#include "tests/support/descriptions.h"
#include "tools/disktool/builder.h"
#include "tools/disktool/description.h"

namespace tw::test {

// Accounts and payees are numbered by their order here: CHECKING to HOUSEHOLD come out as 2 to 8,
// the payees as 1 to 4. The constants in namespace household and chain texts such as "D 7 12000"
// depend on it, so additions belong at the end.
const std::string kHouseholdBook = desc::Join({R"(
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
number = 30104
name = "Food"
[[category]]
number = 30105
name = "Household"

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
name = "SALARY"
category = 20101
[[account]]
name = "UTILITIES"
category = 30103
[[account]]
name = "FOOD"
category = 30104
[[account]]
name = "HOUSEHOLD"
category = 30105

[[payee]]
name = "CITY POWER"
for = "METER 7"
[[payee]]
name = "ACME PAYROLL"
for = "PAT"
kind = "payor"
[[payee]]
name = "CORNER MARKET"
[[payee]]
name = "WATER WORKS"
for = "ACCT 12"
entries = [
  { action = "Constant Amount", account = "UTILITIES", amount = 45.00 },
  { action = "Remaining Amount", account = "HOUSEHOLD" },
  { code = 116 },
]

[[batch]]
month = 2
register = "CHECKING"
transaction = [
  { date = "1988-02-15", deposit = true, status = "C", payee = "ACME PAYROLL", amount = 2000.00, account = "SALARY" },
]
[[batch]]
month = 3
register = "CHECKING"
transaction = [
  { date = "1988-03-02", check = 1041, status = "C", payee = "CITY POWER", amount = 60.00, account = "UTILITIES" },
]
)"});

// Replaces from the first match of the key, which is in [capacity], to the end of its line: file
// "memos" and 20 records turn "memos = 8" into "memos = 20". A name not in the book leaves find at
// npos, and replace throws.
std::string HouseholdWithRoomFor(int records, std::string_view file) {
  std::string book(kHouseholdBook);
  const std::string key = std::string(file) + " = ";
  const size_t at = book.find(key);
  book.replace(at, book.find('\n', at) - at, key + std::to_string(records));
  return book;
}

// Frames are recorded for FrameWith. The diskette is written in the body because DataDir() needs
// the base session set up first.
EntryMachine::EntryMachine(std::string_view toml)
    : HeadlessSession(Options{.fill_block = FillLauncherBlock, .record_frames = true}) {
  InstallAllPrograms();
  disktool::WriteDiskette(disktool::BuildDiskette(disktool::ParseDescription(toml, "household")), DataDir(), true);
}

std::string EntryMachine::ToChecking(char action) {
  // Date (month, day, year), operator, the start-up screen; Transactions,
  // the action, Checking, its one account.
  return std::string("{Enter}{Enter}{Enter}OP{Enter}{Enter}A{Enter}") + action + "{Enter}B{Enter}{Enter}";
}

// The keys are queued first, then the programs run from start-up until they exit or the script has
// no key left. That end is turned into an exit status; other exceptions pass to the caller.
int EntryMachine::Run(std::string_view keys) {
  this->keys().Type(keys);
  try {
    return RunInProcess(session(), outside::AllPrograms(), entry::kMainMenu);
  } catch (const platform::ScriptEnded&) {
    return platform::ScriptEnded::kExitStatus;
  }
}

// Reads the files anew on each call, so books taken before a Run don't show what it wrote.
books::Books EntryMachine::Books() { return books::LoadBooks(session(), {.payees = true}); }

bool EntryMachine::ScreenHas(std::string_view text) const {
  for (int row = 1; row <= 25; ++row)
    if (Row(row).find(text) != std::string::npos) return true;
  return false;
}

// Points into the recorded frames, so the machine has to outlive the pointer.
const platform::TextScreen* EntryMachine::FrameWith(std::string_view text) const {
  for (const platform::TextScreen& f : frames())
    for (int row = 1; row <= 25; ++row)
      if (f.RowText(row).find(text) != std::string::npos) return &f;
  return nullptr;
}

}  // namespace tw::test
