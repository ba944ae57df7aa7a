// trialrpt: the trial balance.
// For every account the balance at the start of the range, the activity of
// the range's transactions, the change no transaction explains and the
// balance at the end, with class totals, the net-worth section built from
// the three totals records and a grand total that must be zero.
#pragma once

#include "framework/report/output.h"
#include "framework/books/walk.h"

namespace tw::trialrpt {

// The heading entries of the trial balance.
void BuildTrialHeadings(Session& s, report::Report& report, int first, int last);

// The report body: heading, account lines, class totals, net worth, grand
// total and the out-of-balance note. Returns true when the books are out of
// balance.
bool PrintTrialBalance(Session& s, report::Report& report, const books::Books& books, const books::Activity& activity,
                       int first, int last);

// The whole report as RunReport runs it: the heading, the scan of the
// range's activity (halted by a key between batches), then the lines.
void TrialBalanceBody(report::Report& report, const books::Books& books, int first, int last);

}  // namespace tw::trialrpt
