// Tallywick framework: the automatic-report queue.
// ReportQueue holds 20-byte entries and, in its last byte, the count of
// entries taken. Bytes 1-20 always hold the entry to take next. A report
// module's menu engine calls TakeAutoReport instead of showing its menu while
// the queue is not empty; an entry of another module is handed over by
// naming that module in module-table entry 30 and leaving through entry 43.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "framework/report/output.h"
#include "framework/state/session.h"

namespace tw::report {

// Module codes of the queue entries (and the positions of kNameCodes).
namespace module_code {
inline constexpr int kMainMenu = 0;  // the end entry: back to the master menu
inline constexpr int kStmtRpt = 1;
inline constexpr int kTxnRpt = 2;
inline constexpr int kListRpt = 3;
inline constexpr int kAssetRpt = 4;
inline constexpr int kTrialRpt = 5;
}  // namespace module_code

// FunctionCode of each menu code 1..12 (11 and 12 are the special codes).
inline constexpr std::array<Int, 13> kMenuFunctionCodes = {0, 60, 61, 35, 54, 55, 57, 59, 58, 34, 53, 17, 18};
inline constexpr size_t kEntryBytes = 20;

// One queue entry, unpacked.
struct QueueEntry {
  int module = 0;
  int menu_code = 0;
  int report = 0;
  int device = 0;
  int status = 0;       // position in StatusLetters (txnrpt)
  int month = 0;        // report month (stmtrpt, listrpt, assetrpt)
  int range_first = 0;  // report range (txnrpt, trialrpt)
  int range_last = 0;
  int account = 0;      // account index
  int payee = 0;
  std::string qualifier;
};
QueueEntry DecodeEntry(std::string_view bytes);
// The 20 bytes of an entry (for the set-up module and tests).
std::string EncodeEntry(const QueueEntry& entry);

// What the menu engine does after a taking.
struct AutoTake {
  enum class Kind {
    kReport,        // run `report` as if chosen from the menu (depth 1)
    kLeave,         // leave the module as for Last Menu in its top menu (depth 0)
    kRestartSetup,  // FunctionCode changed: derive the report menu again, then take again
  };
  Kind kind = Kind::kLeave;
  int report = 0;
  // 17 or 18 when the entry names a class menu of the account reports
  // (tax accounts, all accounts); 0 otherwise.
  int special_class = 0;
  QueueEntry entry;
  bool qualifier_changed = false;
};

// Takes the next entry for the module `my_module` (a module code). Sets
// OutputDevice (and the report's device), AccountIndex, CurrentAccount,
// PayeeNumber, AccountQualifier, FunctionCode and AutoReport as the entry
// says, moves the progress marker and the queue on.
AutoTake TakeAutoReport(Session& s, Report& report, int my_module);

// Asked before the next entry when the previous automatic report was
// abandoned: Space Bar goes on with the remaining reports, the Last Menu key
// skips them all (the next taking then ends in the master menu).
void AbandonedPrompt(Session& s, Report& report);

// Writes a module's name code over the first three characters of entry 30.
void NameNextModule(SharedState& state, int module);

// Leaves a report module for the menu or the next report module: the return
// entry 43 with the path the module was entered with.
void LeaveReportModule(Session& s, const std::string& entry_path);

}  // namespace tw::report
