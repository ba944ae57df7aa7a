// fileutil: every write the module makes to the data diskette. The tests
// and utilities decide what to write; these routines are the only ones that
// change the files, so the books are rewritten in one place. Each routine
// is all or nothing (a change of the diskette); the record-at-a-time
// routines at the end run inside a change the caller holds open for the
// whole move or resize.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/files/accounts.h"
#include "framework/files/outline.h"
#include "framework/files/records.h"
#include "framework/state/session.h"

namespace tw::fileutil {

// Whether every figure of a totals record can be stored: its overflow
// multiplier must fit the multiplier byte.
bool TotalsStorable(const Session& s, const files::AccountFigures& figures);

// The corrected totals records (stored signs), each only when given: the
// net-income record in mode 4, the net-worth record in mode 3.
void WriteTotals(Session& s, files::AccountFile& accounts, const files::AccountFigures* net_income,
                 const files::AccountFigures* net_worth);

// A corrected index (IAC0.IDX or IPA0.IDX) or outline, written whole.
void SaveIndex(Session& s, int identity, const std::vector<Int>& list);
void SaveChart(Session& s, const files::Outline& outline);

void SaveBatchHeader(Session& s, const files::BatchHeader& header);

// One record of a file open on `channel` (a raw transfer inside a caller's
// file routine and inside the caller's change).
void PutRecord(Session& s, int channel, long record, std::string_view bytes);

// Removes `name`; a file that is not there is no error.
void RemoveFile(Session& s, std::string_view name);
// `temporary` takes the place of `name`.
void ReplaceFile(Session& s, std::string_view temporary, std::string_view name);

}  // namespace tw::fileutil
