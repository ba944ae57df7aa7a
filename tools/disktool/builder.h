// tallywick-disk: building a new data diskette from its description.
//
// Posting rule (double entry, as the trial balance reads the books back):
// every transaction that is not deleted (status 1 and above, void ones
// included) posts in the month of its batch and every later month, since
// the month-end balances of area B are cumulative. With A the transaction
// amount, R the register account and D the distribution account:
//   payment (reference 0 and above):  R - A,  D + A
//   deposit (reference below 0):      R + A,  D - A
// A split posts the register side alone and each split line, stored as
// +line for a payment and -line for a deposit, adds its stored amount to
// its account; the lines add up to the amount, so both sides match.
// Balances are stored debit-positive: starting balances and budgets given
// as shown (liabilities owed, income positive) are negated for liabilities
// and income. The totals records are then set so that the books balance:
// the net-income record is minus the sum of the income-statement accounts
// (area B) and of their budgets (area A); the net-worth record, read with
// its liability sign and added to the equity account, equals the sum of the
// balance-sheet accounts other than the equity account.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tools/disktool/description.h"

namespace tw::disktool {

struct DisketteImage {
  // File name (upper case, no drive) and its bytes, in a fixed order.
  std::vector<std::pair<std::string, std::string>> files;
  int accounts = 0, payees = 0, transactions = 0, distributions = 0, memos = 0, batches = 0;

  const std::string& File(std::string_view name) const;
};

// Every file of a new diskette, filled with blank records up to its
// capacity. Throws DescriptionError naming the entry when the description
// does not fit (capacities, ranges, the outline).
DisketteImage BuildDiskette(const Description& description);

// Writes the files into a temporary directory beside `dir` and renames it
// into place, so a failure leaves nothing behind. An existing `dir` must be
// an empty directory unless `replace` is set. Throws DescriptionError.
void WriteDiskette(const DisketteImage& image, const std::filesystem::path& dir, bool replace);

// Checks that `dir` may be created (before any work is done).
void CheckTarget(const std::filesystem::path& dir, bool replace);

}  // namespace tw::disktool
