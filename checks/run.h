// checks: the checks of a register waiting to be printed, and marking them.
#pragma once

#include <string>
#include <vector>

#include "checks/forms.h"
#include "framework/books/books.h"
#include "framework/state/session.h"

namespace tw::checks {

// The status codes of a check waiting to be printed (P) and of one printed (R).
inline constexpr int kToBePrinted = 12;
inline constexpr int kPrinted = 8;

struct CheckItem {
  long record = 0;  // TRN0.DAT record
  CheckFace face;
  // Why this one cannot be printed; empty when it can.
  std::string refusal;
  bool Printable() const { return refusal.empty(); }
};

// The checks of `account`'s register in month `month` of the data year:
// every numbered payment (a check number above 0) with status P, in check
// number order (equal numbers in record order). One with no payee or with
// no amount above zero is listed with its refusal.
std::vector<CheckItem> GatherChecks(const books::Books& books, const SharedState& state, int account, int month);

// Marks the checks printed (R) in one all-or-nothing change of the
// diskette; books::PostingRefused when the writer refuses, with nothing
// written.
void MarkPrinted(Session& s, const std::vector<CheckItem>& printed);

}  // namespace tw::checks
