// tallywick-disk: the exported books as text for other programs.
//   journal   one text that ledger and hledger both read: account
//             declarations with hledger account types, the opening entry,
//             the transactions with their check or deposit numbers,
//             payees, cleared/pending marks and memo lines as comments;
//   beancount the same books in beancount's syntax with open directives;
//   csv       one row per posting, RFC 4180, a header row.
// Amounts are dollars with two decimals and the stored signs (debits
// positive). Account names are made from the chart under the five
// top-level names; characters a program refuses are replaced.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/disktool/export_books.h"

namespace tw::disktool {

enum class ExportFormat { kLedger, kHledger, kBeancount, kCsv };

std::optional<ExportFormat> ParseExportFormat(std::string_view name);

// The account names of a format, by position in `books.accounts`, each
// made unique, and the names of the export's two own accounts.
struct ExportNames {
  std::vector<std::string> accounts;
  std::string opening_balances, changes_in_balances;
  const std::string& Of(int account) const;
};
ExportNames JournalNames(const ExportBooks& books);
ExportNames BeancountNames(const ExportBooks& books);

// A journal for ledger (for_ledger) or for hledger: the same entries, each
// program's own declarations.
std::string WriteJournal(const ExportBooks& books, bool for_ledger);
std::string WriteBeancount(const ExportBooks& books);
std::string WriteCsv(const ExportBooks& books);
std::string WriteExport(const ExportBooks& books, ExportFormat format);

}  // namespace tw::disktool
