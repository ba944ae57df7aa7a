// Tallywick framework: the names of the module table and the disk table.
#include "framework/state/module_table.h"

namespace tw {

namespace {
// Builds the default module table, disk names and disk numbers, and rewrites the drive on the
// data-file entries of a live state. Module table and disk numbers share one index, 1 to 44, and a
// disk number is in turn a position in the list of disk names. A program name is a three-character
// code plus the common tail, so "ENT" gives "ENTTWICK".
std::string Program(std::string_view code) { return std::string(code) + std::string(kNameTail); }
}  // namespace

// Element 0 and the unassigned entries, such as 14 and 15, stay empty strings.
std::array<std::string, entry::kCount + 1> DefaultModuleTable() {
  std::array<std::string, entry::kCount + 1> t{};
  t[1] = "ACT0.DAT";
  t[2] = "IAC0.IDX";
  t[3] = "PAY0.DAT";
  t[4] = "IPA0.IDX";
  t[5] = "TRN0.DAT";
  t[6] = "DIS0.DAT";
  t[7] = "BAT0.IDX";
  t[8] = "MEM0.DAT";
  t[9] = "GRP0.DAT";
  t[10] = "IGR0.IDX";
  t[11] = "USR0.DAT";
  t[12] = "HLP0.DAT";
  t[13] = "RPT0.DAT";
  t[16] = "HLP0.IDX";
  t[entry::kTransactionModule] = Program("ENT");
  t[entry::kTxnRpt] = Program(kNameCodes[2]);
  t[entry::kFileUtil] = Program("FIL");
  t[entry::kAccountInfo] = Program("INF");
  t[entry::kInterchange] = Program("DIF");
  t[entry::kTailoring] = Program("TLR");
  t[entry::kExitModule] = Program("EXT");
  t[entry::kAccountSelection] = Program("SEL");
  t[entry::kCheckPrinting] = Program("CHK");
  t[entry::kStmtRpt] = Program(kNameCodes[1]);
  t[entry::kMainMenu] = Program(kNameCodes[0]);
  t[entry::kPayeeSetup] = Program("PAY");
  t[entry::kConfiguration] = Program("CFG");
  t[entry::kNewYear] = Program("NEW");
  t[entry::kListRpt] = Program(kNameCodes[3]);
  t[entry::kPeriodicEntry] = Program("PER");
  t[entry::kAssetRpt] = Program(kNameCodes[4]);
  t[entry::kAutoReportModule] = Program("AUT");
  t[entry::kTrialRpt] = Program(kNameCodes[5]);
  t[entry::kReturn] = Program("RET");
  t[entry::kTimeLog] = "TIMELOG.CSV";
  return t;
}

std::array<std::string, 7> DefaultDiskNames() {
  return {"DATA", "PROGRAM", "REPORT", "UTILITY", "SETUP", "SYSTEM", "TIME LOG"};
}

std::array<Int, entry::kCount + 1> DefaultDiskNumbers() {
  std::array<Int, entry::kCount + 1> d{};
  // The fill must come first: later lines override it, and an entry they do not name, such as
  // kMainMenu, stays on disk 1.
  d.fill(1);
  for (int i = 1; i <= 16; ++i) d[static_cast<size_t>(i)] = 0;
  for (int i : {entry::kStmtRpt, entry::kTrialRpt, entry::kListRpt, entry::kTxnRpt, entry::kAssetRpt})
    d[static_cast<size_t>(i)] = 2;
  d[entry::kFileUtil] = 3;
  d[entry::kNewYear] = 3;
  for (int i : {entry::kAccountSelection, entry::kTailoring, entry::kPayeeSetup, entry::kConfiguration})
    d[static_cast<size_t>(i)] = 4;
  d[entry::kExitModule] = 5;
  d[entry::kTimeLog] = 6;
  return d;
}

void SetDataDrive(SharedState& state, std::string_view drive) {
  for (int i = 1; i <= 16; ++i) {
    std::string& name = state.ModuleTable[static_cast<size_t>(i)];
    // An empty entry must stay empty; a drive put on it would leave a bare "B:".
    if (name.empty()) continue;
    // Dropping the old drive first keeps repeated calls from piling up: "B:ACT0.DAT" with "A:"
    // becomes "A:ACT0.DAT".
    if (name.size() >= 2 && name[1] == ':') name.erase(0, 2);
    name.insert(0, drive);
  }
}

}  // namespace tw
