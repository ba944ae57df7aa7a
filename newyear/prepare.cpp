// newyear: the preparation of the new year's diskette.
#include "newyear/prepare.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/change/change.h"
#include "framework/files/accounts.h"
#include "framework/files/encoding.h"
#include "framework/files/indexes.h"
#include "framework/files/payees.h"
#include "framework/files/transactions.h"
#include "framework/files/user_record.h"
#include "framework/screen/basic.h"
#include "framework/text/text.h"
#include "newyear/carry.h"
#include "newyear/dialogue.h"

namespace tw::newyear {

namespace {

// Rows of the progress lines.
constexpr int kAccountRow = 11, kPayeeRow = 13, kBatchRow = 15, kTransactionRow = 16;
constexpr char kMarker = 16;  // the right-pointing triangle before the step at work

// Both numbers are padded to five columns, so each new count overprints the last one in place.
void Counter(Session& s, int row, long done, long total) {
  screen::Normal(s);
  screen::PrintAt(s, row, 30, text::RightAligned(done, 5) + " of " + text::RightAligned(total, 5));
}

void Mark(Session& s, int row, bool on) {
  screen::Normal(s);
  screen::PrintAt(s, row, 8, std::string(1, on ? kMarker : ' '));
}

// Everything the preparation writes, worked out before the first write.
struct Plan {
  std::vector<std::pair<long, std::string>> totals;          // records 1 and 2
  std::vector<std::pair<long, std::string>> accounts;        // by list position; record 0: not written
  std::vector<files::Payee> payees;                          // by list position; number -1: not written
  // Spans and kept stay empty unless the user chose to keep uncleared transactions.
  std::vector<files::BatchSpan> spans;
  Kept kept;
  files::BatchHeader header;
};

// Each listed account once, and only a slot the file has.
std::vector<std::pair<long, std::string>> PlanAccounts(Session& s, files::AccountFile& file, const Answers& a,
                                                       double unit) {
  // One entry goes out per list position, skipped ones included, so the write loop can count
  // positions against the list's total.
  std::vector<std::pair<long, std::string>> out;
  std::set<int> seen;
  files::WalkList(s.state.AccountList, [&](int index) {
    const long record = files::AccountRecordNumber(index);
    // The insert comes last, so only an index within range enters `seen`. An account listed twice
    // is carried at its first position and gets record 0 at the second; otherwise the same record
    // would be planned twice.
    if (index < files::kEquityIndex || index > file.Allocated() || !seen.insert(index).second) {
      out.emplace_back(0, std::string());
      return;
    }
    out.emplace_back(record, CarryAccount(file.ReadRaw(record), record, a.balances, a.budget, unit));
  });
  return out;
}

// Each listed payee not yet marked, with its mark set.
std::vector<files::Payee> PlanPayees(Session& s, files::PayeeFile& file) {
  std::vector<files::Payee> out;
  std::set<int> seen;
  const int offset = s.state.PayeeFlagOffset;
  files::WalkList(s.state.PayeeList, [&](int entry) {
    const int number = files::PayeeOfEntry(entry, offset);
    files::Payee p;
    p.number = -1;
    // The range tests come before the read, so a number beyond the file's records is never read; a
    // repeated payee keeps number -1.
    if (number > 0 && files::PayeeRecordNumber(number, offset) <= file.OpenRecordCount() &&
        seen.insert(number).second) {
      p = file.Read(number);
      // The old mark is tested before the new one is set. In the other order every payee would
      // look marked already and none would be written.
      if (p.record.flags.new_year) p.number = -1;
      p.record.flags.new_year = true;
    }
    out.push_back(std::move(p));
  });
  return out;
}

// The double rule and the Last Menu prompt, the cursor waiting at row/col.
void WaitToLeave(Session& s, int row, int col) {
  screen::CursorOff(s);
  screen::DoubleRule(s);
  screen::LastMenuWait(s, row, col);
}

}  // namespace

// Works in two stages: the account, payee, batch and transaction records are read and worked out
// into a Plan, then written under one Change. The session's header, months and active month follow
// only after Commit, so until then they still describe last year's books.
void Prepare(Session& s, const Answers& a) {
  SharedState& st = s.state;
  const double unit = st.OverflowUnit > 0 ? st.OverflowUnit : files::kOverflowUnit;
  DrawTitle(s);
  screen::PrintAt(s, 8, 10, "Your new year's data diskette is being prepared");
  files::LoadAccountList(s);
  files::LoadPayeeList(s);
  const files::BatchHeader old_header = files::ReadBatchHeader(s);

  files::AccountFile accounts(s);
  files::PayeeFile payees(s);
  files::TransactionFile transactions(s);
  files::BatchFile batches(s);

  const long account_total = files::ListCount(st.AccountList);
  const long payee_total = files::ListCount(st.PayeeList);
  // Word 8 is the next free batch and word 5 the next free transaction: 13 in word 8 means 12
  // batches. A word of 0 would give -1, hence the floor at 0.
  const long batch_total = std::max(0, old_header.Word(8) - 1);
  const long transaction_total = std::max(0, old_header.Word(5) - 1);
  screen::PrintAt(s, kAccountRow, 10, "Account file: ");
  Counter(s, kAccountRow, 0, account_total);
  screen::PrintAt(s, kPayeeRow, 10, "Payee/Payor file:");
  Counter(s, kPayeeRow, 0, payee_total);
  screen::PrintAt(s, kBatchRow, 10, "Batch File:");
  Counter(s, kBatchRow, 0, batch_total);
  screen::PrintAt(s, kTransactionRow, 10, "Transaction File:");
  Counter(s, kTransactionRow, 0, transaction_total);

  Plan plan;
  try {
    // CarryAccount can throw for a figure too large to store. Nothing has been written at this
    // point, so the handler only has to close the files and tell the user.
    for (long record : {1L, 2L})
      plan.totals.emplace_back(record, CarryAccount(accounts.ReadRaw(record), record, a.balances, a.budget, unit));
    plan.accounts = PlanAccounts(s, accounts, a, unit);
  } catch (const files::EncodingError&) {
    s.files().CloseAll();
    screen::Normal(s);
    const std::string_view text = "A total is too large to carry into the new year: nothing was changed.";
    screen::PrintAt(s, 21, 1, text);
    screen::Beep(s);
    // The text starts in column 1, so size + 2 leaves one blank between it and the cursor.
    WaitToLeave(s, 21, static_cast<int>(text.size()) + 2);
    return;
  }
  plan.payees = PlanPayees(s, payees);
  if (a.keep_uncleared) {
    plan.spans = files::BatchSpans(batches, old_header);
    plan.kept = KeepUncleared(plan.spans, [&](long r) { return transactions.Read(r); });
  }
  // Needs the kept counts, so it follows KeepUncleared; when nothing is kept both counts are 0.
  plan.header = NewHeader(old_header, static_cast<int>(plan.kept.batches.size()),
                          static_cast<int>(plan.kept.transactions.size()));
  s.files().CloseAll();

  // From here to Commit the diskette changes all together or not at all.
  change::Change change(s, {entry::kAccounts, entry::kPayees, entry::kTransactions, entry::kBatchIndex, entry::kUser});
  change.ByJournal();  // rewrites the books: a stop in it gives last year's back

  Mark(s, kAccountRow, true);
  for (const auto& [record, bytes] : plan.totals) accounts.WriteRaw(record, bytes);
  for (size_t k = 0; k < plan.accounts.size(); ++k) {
    const auto& [record, bytes] = plan.accounts[k];
    // Record 0 marks a skipped position: nothing is written, but the counter still moves on.
    if (record > 0) accounts.WriteRaw(record, bytes);
    Counter(s, kAccountRow, static_cast<long>(k + 1), account_total);
  }
  accounts.Close();

  Mark(s, kAccountRow, false);
  Mark(s, kPayeeRow, true);
  for (size_t k = 0; k < plan.payees.size(); ++k) {
    if (plan.payees[k].number > 0) payees.Write(plan.payees[k]);
    Counter(s, kPayeeRow, static_cast<long>(k + 1), payee_total);
  }
  payees.Close();

  Mark(s, kPayeeRow, false);
  Mark(s, kBatchRow, true);
  s.files().CloseAll();
  if (a.keep_uncleared) {
    // Kept records only move down (record k + 1 from record k + 1 or later),
    // and every write follows the read of what it covers.
    size_t batch_at = 0, transaction_at = 0;
    // Kept batches are in span order, so one index is enough to pair them. If batches 1 and 3 of
    // three keep something, span 2 finds `from` 3 and is passed over, and span 3 is written as
    // batch 2.
    for (const files::BatchSpan& span : plan.spans) {
      Counter(s, kBatchRow, span.batch, batch_total);
      const bool keeps = batch_at < plan.kept.batches.size() && plan.kept.batches[batch_at].from == span.batch;
      if (span.record.second_count != 0)
        for (int i = 0; i < span.count; ++i) Counter(s, kTransactionRow, span.first_transaction + i, transaction_total);
      if (!keeps) continue;
      const KeptBatch& kept = plan.kept.batches[batch_at++];
      // `transaction_at` runs on across batches: two kept from the first and one from the next
      // fill records 1, 2 and 3.
      for (size_t i = 0; i < kept.from_records.size(); ++i, ++transaction_at)
        transactions.Write(static_cast<long>(transaction_at + 1), plan.kept.transactions[transaction_at]);
      // `batch_at` was already advanced above, so it is now the batch's new number, counted from
      // 1.
      batches.Write(static_cast<int>(batch_at), kept.record);
    }
    // Batches with a second count of 0 do not move the transaction counter, so it is brought to
    // the total here.
    Counter(s, kTransactionRow, transaction_total, transaction_total);
    transactions.Close();
    batches.Close();
  } else {
    // Starts at column 28 to cover the counter printed at column 30.
    screen::PrintAt(s, kTransactionRow, 28, "Not cleared transactions were not saved!");
  }
  // Written in both cases. When nothing is kept, no batch or transaction record is rewritten, and
  // the header alone makes the new year start with none.
  files::WriteBatchHeader(s, plan.header);

  Mark(s, kBatchRow, false);
  // The stored record is read first so that the fields not set below go back unchanged.
  files::UserRecord user = files::ReadUserRecord(s);
  std::array<int, 12> days{};
  for (size_t i = 0; i < 12; ++i) days[i] = st.DaysInMonth[i];
  const Months months = NewMonths(st.MonthNames, days, a.start_month, a.tax_year);
  user.month_names = months.names;
  user.days = months.days;
  user.active_month = 1;
  user.expert_mode = st.ExpertMode;
  user.cursor_control = st.CursorControl;
  files::WriteUserRecord(s, user);
  change.Commit();

  // Only after Commit, so that the session never runs ahead of the diskette. Words 15 and 16, the
  // kept counts, are not copied to the session.
  for (int n = 1; n <= 14; ++n) st.BatchHeader[static_cast<size_t>(n)] = plan.header.Word(n);
  st.MonthNames = months.names;
  for (size_t i = 0; i < 12; ++i) st.DaysInMonth[i] = static_cast<Int>(months.days[i]);
  st.ActiveMonth = 1;

  screen::Normal(s);
  // Twelve names of three letters fill positions 0 to 35; the four characters of the tax year
  // follow at 36.
  screen::PrintAt(s, 21, 10, "Your diskette is now ready to use for " + st.MonthNames.substr(36, 4));
  screen::Click(s);
  // The message is 38 + 4 characters from column 10, ending in column 51, so the cursor waits
  // right after it.
  WaitToLeave(s, 21, 52);
}

}  // namespace tw::newyear
