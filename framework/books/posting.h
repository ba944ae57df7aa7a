// Tallywick framework: the posting rules, the one place that says what a
// transaction does to the books, and the writers that enter, change, void,
// delete and clear transactions.
//
// What a transaction posts (stored signs, debit positive):
//   * a payment (reference 0 or above) takes its amount off the register
//     account and, unless the distribution account is the register account
//     itself, adds it to the distribution account; a deposit (reference
//     below 0) the other way round;
//   * a split (its chain holds distribution records) posts only the
//     register side that way, then each distribution record's own stored
//     amount to its account (the amounts of a split payment sum to +amount,
//     of a split deposit to -amount);
//   * a deleted transaction (status 0) posts nothing.
// The trial balance's activity, the month-end balances kept by the writers
// below, the export and the disk tool's generator all follow this rule.
//
// Every writer below is one all-or-nothing change of the diskette: it checks
// first (room in the files, amounts that fit) and writes nothing when a
// check fails; then it writes the records, the month-end balances of every
// account it touches from the batch's month through month 12, the two
// totals records and the batch-index header.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/books/books.h"
#include "framework/books/walk.h"
#include "framework/files/records.h"
#include "framework/state/session.h"

namespace tw::books {

// One account's share of a transaction, in stored signs.
struct Effect {
  int account = 0;  // account index
  double amount = 0;
  bool operator==(const Effect&) const = default;
};

// What a stored transaction posts, in chain order (register side first).
std::vector<Effect> EffectsOf(const Books& books, const files::TransactionRecord& t);
// The same effects handed on one by one without a list, the split lines
// first and the register side after them: for a scan that only sums them.
void ForEachEffect(const Books& books, const files::TransactionRecord& t, const std::function<void(const Effect&)>& visit);
// The same as a template, for a scan over every transaction.
template <class Visit>
void ForEachEffectOf(const Books& books, const files::TransactionRecord& t, Visit&& visit) {
  if (t.Status().status == 0) return;
  // The rule of EffectsOf(t, split): a split (one distribution at least)
  // posts its register side and its lines; otherwise the single distribution.
  // One walk of the chain: a chain with no distribution record in it (memos
  // only, or a link outside the file) is no split.
  bool split = false;
  if (t.DistributionLink() != 0)
    ForEachDistributionOf(books, t, [&](const files::DistributionRecord& dist) {
      split = true;
      visit(Effect{dist.account, dist.amount});
    });
  const int r = t.register_account;
  const int d = split ? r : t.account;
  const double sign = t.IsDeposit() ? 1.0 : -1.0;
  visit(Effect{r, sign * t.amount});
  if (d != r) visit(Effect{d, -sign * t.amount});
}

// The rule itself, for records not yet on a diskette: `t`'s register,
// side, status, amount and single-distribution account, split over the
// distribution records `split` (their accounts and stored amounts, in
// chain order) or, when `split` is empty, not split.
std::vector<Effect> EffectsOf(const files::TransactionRecord& t, const std::vector<Effect>& split);

// --- Drafts: a transaction as the entry screens hold it ----------------------------------

// One distribution of a draft: its account and its amount on the
// transaction's side (positive for the usual case), with its memo lines.
struct DraftLine {
  int account = 0;
  double amount = 0;
  std::vector<std::string> memos;  // up to 26 characters each
  bool operator==(const DraftLine&) const = default;
};

struct Draft {
  int register_account = 0;  // account index
  int month = 1;             // position of the batch's month in the data year, 1..12
  Int date = 0;              // packed date
  Int reference = 0;         // check number; 0 charge; -2 deposit; -(n + 2) deposit n
  int status = 4;            // status code 1..15
  int payee = 0;             // payee number, 0 none
  double amount = 0;         // cents
  // One line: the single distribution (its amount is the transaction's).
  // More lines: a split; their amounts sum to the transaction's amount.
  std::vector<DraftLine> lines;
  // The transaction's own memo lines. Stored after the lines' own, so a
  // split's read back as its last line's, a single distribution's line
  // memos as the transaction's own.
  std::vector<std::string> memos;
  bool operator==(const Draft&) const = default;

  bool IsDeposit() const { return reference < 0; }
  bool IsSplit() const { return lines.size() > 1; }
};

// What a draft would post, as EffectsOf gives it for the stored records.
std::vector<Effect> EffectsOf(const Draft& d);

// A stored transaction read back as a draft (the month from its batch).
Draft DraftOf(const Books& books, long record);

// Why a draft cannot be posted; empty when it can. The texts are the
// screens' own messages. Accounts must be in use and in the chart of
// accounts (the equity account needs only to be in use); the writers also
// want them listed in IAC0.IDX.
std::string DraftProblem(const Books& books, const Draft& d);

// --- Writers --------------------------------------------------------------------------

// Refused before anything is written: a full file (the message names it
// and points to "Change File Sizes"), a balance or total that would not
// fit its field, a draft with a problem, a record that is not a
// transaction of this year, batch records that do not add up to the
// transactions in use.
struct PostingRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Appends the draft at the next free transaction record: to the last batch
// when it is the batch of the same register account and month (and has
// room), else in a new batch. Returns the transaction record.
long Append(Session& s, const Draft& d);
// The same, and `books` (as LoadBooks read them, or as a writer here handed
// them back) brought up to what was written, as LoadBooks with the same
// options would read them again: a screen that shows the books after the
// save need not read them again. Left as they were when the save is refused
// or fails.
long Append(Session& s, const Draft& d, Books& books);

// Replaces transaction `record` by the draft: its posting is undone and the
// draft's posted. The same register account and month keep the record (a
// changed chain is written as new chain records); another month marks the
// record deleted and appends the draft. Returns the draft's record.
long Replace(Session& s, long record, const Draft& d);
// The same, with `books` brought up to what was written (as Append's).
long Replace(Session& s, long record, const Draft& d, Books& books);

// Voids transaction `record`: status V, amount 0 and every distribution
// amount 0; its posting is undone.
void Void(Session& s, long record);

// Deletes transaction `record`: status X (0); its posting is undone.
void Delete(Session& s, long record);

// Sets the status codes of several transactions at once (reconciling):
// pairs of record and status code 1..15 (a deleted transaction is
// refused). Posts nothing, so it also takes last year's transactions that
// the new-year preparation kept (every other writer refuses them), except
// status V: voiding would take back a posting of last year's books.
void SetStatuses(Session& s, const std::vector<std::pair<long, int>>& statuses);

}  // namespace tw::books
