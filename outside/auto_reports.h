// Tallywick: the automatic-report set-up (module-table entry 37).
// The user keeps a list of reports on the data diskette (RPT0.DAT); printing
// the list builds ReportQueue and starts the module of its first report. The
// report modules then run the queue themselves.
#pragma once

#include <string>
#include <vector>

#include "framework/report/autoreport.h"
#include "framework/state/session.h"

namespace tw::outside {

// At most 11 entries fit the queue with its end entry and taken count.
inline constexpr size_t kMaxAutoReports = 11;

// RPT0.DAT: records of 20 bytes; record 1 holds the count as a word, records
// 2..N+1 the queue entries as the report modules read them.
std::vector<report::QueueEntry> ReadAutoReportList(Session& s);
void WriteAutoReportList(Session& s, const std::vector<report::QueueEntry>& list);

// The queue: the entries, the end entry and a taken count of 0.
std::string BuildReportQueue(const std::vector<report::QueueEntry>& list);

// Puts the queue into the block and names the first entry's module in
// entry 30 with its FunctionCode. Returns false for an empty list.
bool PrepareQueue(SharedState& state, const std::vector<report::QueueEntry>& list);

// The module's entry function.
void AutoReportSetup(Session& s);

}  // namespace tw::outside
