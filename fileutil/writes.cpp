// fileutil: every write the module makes to the data diskette.
#include "fileutil/writes.h"

#include <cmath>

#include "framework/change/change.h"
#include "framework/files/indexes.h"
#include "framework/files/transactions.h"
#include "platform/dos_files.h"

namespace tw::fileutil {

namespace {

// Carries out the writes that the tests and utilities decide on. The routines for totals, indexes
// and chart each open a change, write and commit, so a stop before the commit leaves the old data
// standing. The batch header, record and file routines open no change here and rely on the one
// their caller holds.
bool Storable(double value, double unit) {
  if (!std::isfinite(value)) return false;
  return std::trunc(std::fabs(value) / unit) <= 127;
}

}  // namespace

bool TotalsStorable(const Session& s, const files::AccountFigures& f) {
  // A session unit of zero or less falls back to the constant, so Storable has a usable divisor. A
  // figure of 127.9 units truncates to 127 and fits; 128 units does not.
  const double unit = s.state.OverflowUnit > 0 ? s.state.OverflowUnit : files::kOverflowUnit;
  for (double v : f.balance)
    if (!Storable(v, unit)) return false;
  for (double v : f.budget)
    if (!Storable(v, unit)) return false;
  return true;
}

void WriteTotals(Session& s, files::AccountFile& accounts, const files::AccountFigures* net_income,
                 const files::AccountFigures* net_worth) {
  // Both records or neither.
  change::Change change(s, {entry::kAccounts});
  if (net_income) accounts.Write(files::kNetIncomeIndex, *net_income, 4, 0, 12);
  if (net_worth) accounts.Write(files::kNetWorthIndex, *net_worth, 3, 0, 12);
  change.Commit();
}

void SaveIndex(Session& s, int identity, const std::vector<Int>& list) {
  change::Change change(s, {identity});
  files::SaveIndexList(s, identity, list);
  change.Commit();
}

void SaveChart(Session& s, const files::Outline& outline) {
  change::Change change(s, {entry::kGroupIndex});
  files::SaveOutline(s, outline);
  change.Commit();
}

void SaveBatchHeader(Session& s, const files::BatchHeader& header) { files::WriteBatchHeader(s, header); }

void PutRecord(Session& s, int channel, long record, std::string_view bytes) {
  s.files().Put(channel, record, bytes);
  s.state.DataChanged = 1;
}

void RemoveFile(Session& s, std::string_view name) {
  try {
    s.files().Kill(name);
  } catch (const platform::FileError& e) {
    // Only a missing file is tolerated; other errors go on to the caller.
    if (e.code() != platform::dos_error::kFileNotFound) throw;
  }
}

void ReplaceFile(Session& s, std::string_view temporary, std::string_view name) {
  // The old file goes first, since DOS refuses to rename onto a name in use.
  s.files().Kill(name);
  s.files().Rename(temporary, name);
  s.state.DataChanged = 1;
}

}  // namespace tw::fileutil
