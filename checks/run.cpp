// checks: the checks of a register waiting to be printed, and marking them.
#include "checks/run.h"

#include <algorithm>

#include "framework/books/posting.h"
#include "framework/books/walk.h"
#include "framework/report/amount_words.h"
#include "framework/text/text.h"

namespace tw::checks {

// Turns the postings of one register and month into a list of checks to print, and later records
// that they were printed. GatherChecks keeps the record number beside each check's face, and
// MarkPrinted goes by that number alone. A check that cannot be printed stays in the list with its
// refusal; MarkPrinted does not look at refusals, so the caller must pass only the checks that
// were printed.
std::vector<CheckItem> GatherChecks(const books::Books& books, const SharedState& state, int account, int month) {
  std::vector<CheckItem> items;
  books::Walk(books, {month, month})
      .Batches(books::BatchOfRegister(account))
      .Where(books::WithStatus(kToBePrinted))
      .ForEach([&](const books::Posting& p) {
        const files::TransactionRecord& t = p.record;
        if (t.register_account != account || t.reference <= 0) return;  // only numbered payments are checks
        CheckItem item;
        item.record = p.number;
        item.face.number = t.reference;
        item.face.date = t.date;
        item.face.amount = t.amount;
        if (const files::PayeeRecord* payee = books.Payee(t.Status().payee, state.PayeeFlagOffset)) {
          item.face.payee = text::TrimRight(payee->name);
          item.face.for_text = text::TrimRight(payee->for_text);
        }
        bool first_memo = true;
        books::ForEachMemo(books, t, [&](const files::MemoRecord& m) {
          // A flag decides, not an empty memo, so a blank first line is kept and the second does
          // not take its place.
          if (first_memo) item.face.memo = text::TrimRight(m.text);
          first_memo = false;
        });
        // The amount is tested before the payee, so a check lacking both is listed with the
        // amount's refusal.
        if (!report::AmountInWords(t.amount) || t.amount < 1) {
          item.refusal = "No amount above zero";
        } else if (item.face.payee.empty()) {
          item.refusal = "No payee";
        }
        items.push_back(std::move(item));
      });
  std::stable_sort(items.begin(), items.end(),
                   [](const CheckItem& a, const CheckItem& b) { return a.face.number < b.face.number; });
  return items;
}

void MarkPrinted(Session& s, const std::vector<CheckItem>& printed) {
  std::vector<std::pair<long, int>> statuses;
  for (const CheckItem& item : printed) statuses.emplace_back(item.record, kPrinted);
  books::SetStatuses(s, statuses);
}

}  // namespace tw::checks
