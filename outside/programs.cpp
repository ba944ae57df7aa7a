// Tallywick: every program of this installation, for running in one process.
#include "outside/programs.h"

#include "acctinfo/acctinfo.h"
#include "assetrpt/assetrpt.h"
#include "checks/checks.h"
#include "config/config.h"
#include "fileutil/fileutil.h"
#include "framework/state/module_table.h"
#include "interchange/interchange.h"
#include "listrpt/listrpt.h"
#include "mainmenu/mainmenu.h"
#include "newyear/newyear.h"
#include "payees/payees.h"
#include "outside/auto_reports.h"
#include "outside/standins.h"
#include "selection/selection.h"
#include "stmtrpt/stmtrpt.h"
#include "tailoring/tailoring.h"
#include "trialrpt/trialrpt.h"
#include "txnrpt/txnrpt.h"
#include "txnentry/txnentry.h"

namespace tw::outside {

namespace {

// The fold over the comma operator makes one Add call per number in Entries, left to right, each
// with its own instantiation of StandInEntry. The index into table is not checked at run time, so
// the numbers must lie within 0 to entry::kCount.
template <int... Entries>
void AddStandIns(ModuleRegistry& r, const std::array<std::string, entry::kCount + 1>& table) {
  (r.Add(table[Entries], &StandInEntry<Entries>), ...);
}

// Pairs the name of each program with the function that runs it. Names come from the default
// module table and not from a session, so a program is registered under its default name whatever
// a session's own table holds.
ModuleRegistry Build() {
  ModuleRegistry r;
  const auto table = DefaultModuleTable();
  r.Add(table[entry::kMainMenu], &mainmenu::MainMenu);
  r.Add(table[entry::kReturn], &ReturnEntry);
  r.Add(table[entry::kTrialRpt], &trialrpt::TrialRpt);
  r.Add(table[entry::kStmtRpt], &stmtrpt::StmtRpt);
  r.Add(table[entry::kAssetRpt], &assetrpt::AssetRpt);
  r.Add(table[entry::kTxnRpt], &txnrpt::TxnRpt);
  r.Add(table[entry::kFileUtil], &fileutil::FileUtil);
  r.Add(table[entry::kListRpt], &listrpt::ListRpt);
  r.Add(table[entry::kNewYear], &newyear::NewYear);
  r.Add(table[entry::kTransactionModule], &txnentry::EntTwick);
  r.Add(table[entry::kTailoring], &tailoring::TlrTwick);
  r.Add(table[entry::kAccountSelection], &selection::SelTwick);
  // The 25 is written out apart from kStandInEntries in standins.h, so a change to one needs the
  // same change in the other.
  AddStandIns<25>(r, table);
  r.Add(table[entry::kConfiguration], &config::Configuration);
  r.Add(table[entry::kCheckPrinting], &checks::ChkTwick);
  r.Add(table[entry::kInterchange], &interchange::DifTwick);
  r.Add(table[entry::kAccountInfo], &acctinfo::InfTwick);
  r.Add(table[entry::kPayeeSetup], &payees::PayTwick);
  r.Add(table[entry::kPeriodicEntry], &payees::PerTwick);
  r.Add(table[entry::kAutoReportModule], &AutoReportSetup);
  return r;
}

}  // namespace

const ModuleRegistry& AllPrograms() {
  // Built on the first call and kept until the process ends, so callers may hold on to the
  // reference.
  static const ModuleRegistry registry = Build();
  return registry;
}

}  // namespace tw::outside
