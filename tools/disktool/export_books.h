// tallywick-disk: the books of a data diskette as double-entry journal
// entries, ready to be written out for other bookkeeping programs.
//
// The diskette is read only through the data-diskette layer. Every account
// keeps its stored, debit-positive signs (assets and expenses positive,
// liabilities, income and equity negative), which is what plain-text
// accounting programs expect. The entries are:
//   * one opening entry on the first day of the first month exported: the
//     balance of every account at the end of the month before (the starting
//     balances for the first month of the data year), against
//     "Opening Balances" under Equity;
//   * every transaction that is not deleted, in the month of its batch,
//     posted as the trial balance reads it: the register side, then the
//     single distribution or the split lines;
//   * one adjusting entry per account and month where the month-end balance
//     on the diskette is not explained by the transactions (the trial
//     balance's change in account balance), against "Changes in Account
//     Balances" under Equity.
// So every account's balance at the end of every exported month is its
// month-end balance on the diskette. Damaged records are skipped with a
// warning; the adjusting entries then carry their effect on the balances.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/files/encoding.h"

namespace tw::disktool {

// The export cannot go on (a file that cannot be read, a bad month range).
class ExportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The five top-level account kinds the accounting programs know.
enum class AccountClass { kAssets, kLiabilities, kEquity, kIncome, kExpenses };

struct ExportAccount {
  int index = 0;        // account index on the diskette
  int number = 0;       // account number
  AccountClass account_class = AccountClass::kAssets;
  int kind = 0;         // asset/liability kind (2: bank account)
  // Group, category and account name as code page 437 texts without
  // leading or trailing blanks (group and category left out where the
  // chart has none).
  std::vector<std::string> path;
  std::array<long long, 13> balance{};  // cents, stored signs; month 0 the start of the year
};

// The two accounts of the export's own under Equity.
inline constexpr int kOpeningBalances = -1;
inline constexpr int kChangesInBalances = -2;

struct ExportPosting {
  int account = 0;  // position in ExportBooks::accounts, or one of the two above
  long long cents = 0;
  std::vector<std::string> memos;  // memo lines that follow the distribution (UTF-8)
};

enum class EntryKind { kOpening, kTransaction, kAdjustment };

struct ExportEntry {
  EntryKind kind = EntryKind::kTransaction;
  files::CalendarDate date;                 // within the month of its batch
  std::optional<files::CalendarDate> dated; // the transaction's own date when it lies outside that month
  int month = 0;                            // month of the data year, 1..12
  int batch = 0;                            // batch number (transactions)
  long record = 0;                          // TRN0.DAT record (transactions)
  int reference = 0;                        // stored reference code
  int status = 0;                           // status code 1..15
  std::string payee;                        // UTF-8, no trailing blanks
  std::string payee_for;                    // the payee's for/from text
  int register_account = -1;                // position in accounts
  std::vector<std::string> memos;           // memo lines of the transaction itself
  std::vector<ExportPosting> postings;
};

struct ExportBooks {
  std::string owner;
  // Calendar month and year of the data year's first month.
  int first_month = 1, first_year = 1980;
  int from = 1, to = 12;  // months of the data year exported
  std::vector<ExportAccount> accounts;
  std::vector<ExportEntry> entries;  // opening, then month by month: transactions, adjustments

  // Calendar year and month of month m of the data year.
  files::CalendarDate MonthStart(int m) const;
  files::CalendarDate MonthEnd(int m) const;
};

// A month of the data year from the command line: 1..12, or a month name
// (three letters or more, any case) of the data year. 0 when it is none.
int ParseExportMonth(const std::string& text, int first_calendar_month);

// Reads the diskette in `dir`. `from`/`to` of 0 mean the first and last
// month of the data year; a month text is given as ParseExportMonth takes
// it. Warnings about skipped records go to `warnings`. Throws ExportError
// when a file cannot be read or the range is not a range of months.
ExportBooks ReadExportBooks(const std::filesystem::path& dir, const std::string& from, const std::string& to,
                            std::vector<std::string>& warnings);

// An amount in cents as dollars with two decimals: "-0.05", "1234.56".
std::string Dollars(long long cents);

// The letter of a status code ("XVC*O*T*R*E*P*F*").
char StatusLetter(int status);

// The reference as text: a check number, "DEP n" for deposit n, "DEP" for
// a deposit without number, "CHG" for a charge.
std::string ReferenceText(int reference);

}  // namespace tw::disktool
