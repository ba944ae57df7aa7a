// newyear: the new year's records worked out from last year's, without
// touching a file. The preparation reads the records, hands them to these
// routines and writes what they return.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/files/records.h"
#include "framework/files/transactions.h"
#include "newyear/answers.h"

namespace tw::newyear {

// The account record `record_number` (1 the net-income totals record, 2 the
// net-worth totals record, k + 2 account index k) as the new year starts:
// budget, starting balance in every area B amount, the new-year mark, the
// IRA/Keogh yearly contribution. Works on the stored values; the bytes it
// does not set stay as they are (area B amount 0 of an income-statement
// account among them). Throws files::EncodingError when a totals figure is
// beyond what its overflow multiplier can hold.
std::string CarryAccount(std::string_view record, long record_number, Balances balances, Budget budget,
                         double overflow_unit);

// Kinds of balance-sheet accounts whose detail amount 2 is the yearly
// contribution, cleared for the new year.
inline constexpr int kIraKind = 23, kKeoghKind = 24;

// The kept transactions and batches of the transaction pass.
struct KeptBatch {
  int from = 0;                  // batch number last year
  files::BatchRecord record;     // month 0, both counts the number kept
  std::vector<long> from_records;  // last year's record numbers of its kept transactions
};
struct Kept {
  std::vector<KeptBatch> batches;  // in order: batch k + 1 of the new year
  std::vector<files::TransactionRecord> transactions;  // in order: record k + 1
};
// Whether a transaction stays on the new diskette: not deleted, void,
// cleared or of status 3.
bool Uncleared(const files::TransactionRecord& t);
// Walks every batch from batch 1 (older kept ones too): a batch whose
// second count is not 0 keeps its uncleared transactions, each with its
// distribution link 0; a batch that keeps none is dropped. `transaction(r)`
// reads transaction record r.
template <class Read>
Kept KeepUncleared(const std::vector<files::BatchSpan>& spans, Read&& transaction);

// The header of the new year: the first and next free records of the year
// after the kept ones, the distribution and memo counters rewound to the
// first of the year, words 15 and 16 the kept batches and transactions.
files::BatchHeader NewHeader(const files::BatchHeader& old, int batches_kept, int transactions_kept);

// The months of the new data year: the twelve names rotated to start at
// `start_month`, the tax year after them, the lengths rotated with the
// names and February's recomputed for the calendar year it falls in.
struct Months {
  std::string names;          // 40 characters
  std::array<int, 12> days{};
};
Months NewMonths(std::string_view month_names, const std::array<int, 12>& days, std::string_view start_month,
                 std::string_view tax_year);

bool LeapYear(int year);

// --- template -------------------------------------------------------------------------

template <class Read>
Kept KeepUncleared(const std::vector<files::BatchSpan>& spans, Read&& transaction) {
  Kept kept;
  for (const files::BatchSpan& span : spans) {
    if (span.record.second_count == 0) continue;
    KeptBatch batch{span.batch, span.record, {}};
    for (int i = 0; i < span.count; ++i) {
      const long r = span.first_transaction + i;
      files::TransactionRecord t = transaction(r);
      if (!Uncleared(t)) continue;
      t.link = 0;
      kept.transactions.push_back(t);
      batch.from_records.push_back(r);
    }
    if (batch.from_records.empty()) continue;
    batch.record.month = 0;
    batch.record.count = batch.record.second_count = static_cast<int>(batch.from_records.size());
    kept.batches.push_back(std::move(batch));
  }
  return kept;
}

}  // namespace tw::newyear
