// The checks that every report of the system, the file test and the export
// agree with the books on a diskette. Each runs the real modules on the
// headless machine over a copy of the diskette, or the disk tool over it.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/report/autoreport.h"
#include "tests/agreement/household.h"

namespace tw::agreement {

using Lines = std::vector<std::string>;

// Keys of the master menu: start-up (date and operator) to the master
// menu; Exit, and a key at the reminder to back up a changed diskette.
inline constexpr const char* kStartUp = "{Enter}{Enter}{Enter}OP{Enter}{Enter}";
inline constexpr const char* kLeave = "G{Enter}{Enter}";

// A month range of the data year, start <= finish.
using Range = std::pair<int, int>;
std::vector<Range> EveryRange();  // all 78

// Runs the automatic reports `list` with nobody at the keyboard on the
// diskette in `dir` (reports to its disk report file). Returns the lines of
// that file; `message` gets the run's summary, `status` its exit status.
Lines RunUnattendedReports(const std::filesystem::path& dir, const std::vector<report::QueueEntry>& list,
                           std::string& message, int& status);

// The trial balance of each range, by range, through trialrpt.
std::map<Range, Lines> TrialBalances(const std::filesystem::path& dir, const std::vector<Range>& ranges);

// A figure of a report field as cents: blanks are 0, commas and "$" are
// passed over.
long long Cents(const std::string& field);

// The trial balance of one range is in balance: no "*", no note, a change
// column of 0 on every line but the net-income line of a range starting in
// the first month, and grand totals of 0.
void ExpectTrialBalanceInBalance(const Range& range, const Lines& lines);

// fileutil's "Net Worth, Net Income & Budget" from the master menu on a
// copy of `dir`: true when it says the figures were tested and are correct
// and left ACT0.DAT as it was; `shown` gets the result line.
bool FileTestCorrect(const std::filesystem::path& dir, std::string& shown);

// The new year (keeping what is not cleared, last year's budget) prepared
// from the master menu on a copy of `dir`; the new diskette's folder beside
// `dir`, or empty when the preparation did not run to its end.
std::filesystem::path NewYearOf(const std::filesystem::path& dir);

// The figures alone: the records, the trial balance of every range, the
// balance sheets, the file test and the export (for books whose register
// lines are not written out).
void ExpectFiguresAgree(const std::filesystem::path& dir, const Expected& e);

// Everything at once for the household month on the diskette in `dir`.
void ExpectHouseholdAgrees(const std::filesystem::path& dir, const Expected& e);

}  // namespace tw::agreement
