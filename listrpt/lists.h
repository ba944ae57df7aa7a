// Tallywick listrpt: the books a list reads and the bodies of the account,
// payee/payor, periodic-transaction and automatic-entry lists.
// Every body prints the page heading itself (the heading layout is the
// report's, set by the module) and then its lines through the report.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/books/books.h"
#include "framework/report/output.h"
#include "framework/state/session.h"

namespace tw::listrpt {

// Heading lines of the lists (entries of the report's heading table).
namespace line {
inline constexpr int kBlank = 0, kToday = 1, kUser = 2, kTitle = 3;
inline constexpr int kPayorPeriodic = 4, kPayeePeriodic = 5, kPayeeColumns = 6, kRule = 7, kPayorColumns = 8;
inline constexpr int kPeriodicRule = 9, kPeriodicColumns = 10;
inline constexpr int kAccountRule = 16, kAccountColumns = 17;
inline constexpr int kAutoRule = 28, kAutoPayee = 29, kAutoAction = 30;
inline constexpr int kClassTitle = 31, kClassRule = 32, kWithNames = 33;
inline constexpr int kCount = 37;
}  // namespace line

// The heading table: today's date, the user's name, `title` centred on
// column 39 (with "/" and the qualifier when `qualified` and one is set)
// and the fixed lines.
std::vector<std::string> ListHeadings(const SharedState& state, std::string_view title, bool qualified);

// What the lists read, once per report.
struct ListBooks {
  books::Books books;                  // accounts, outline and payees
  std::vector<std::string> headings;   // GRP0.DAT name of every heading line of the outline
  std::vector<Int> accounts;           // the alphabetical account index (element 0 the count)
  std::vector<Int> payees;             // the alphabetical payee index
  int flag_offset = 0;

  const std::string& AccountName(int index) const { return books.Account(index).name; }
};
ListBooks LoadListBooks(Session& s);

// The chart forms: the Personal Chart (headings above the listed accounts
// only) or the Master Chart (every heading, tax-line names).
void ChartBody(report::Report& r, const ListBooks& b, bool master);
// Accounts in alphabetical or numerical order.
void AccountListBody(report::Report& r, const ListBooks& b, bool numerical);

// Payees (kind bit 1) or payors (kind bit 2) by name or by number.
void NameListBody(report::Report& r, const ListBooks& b, int kind_bit, bool numerical);
// Periodic transactions by due date or by set number; `title` is the
// menu item's text for the line of an empty list.
void PeriodicBody(report::Report& r, const ListBooks& b, bool by_set, std::string_view title);
// Payees or payors with automatic entries, previews for report month `month`.
void AutomaticBody(report::Report& r, const ListBooks& b, int kind_bit, int month);

// The frequency word (11 characters) of a code 0..7, and the count field
// (3 characters, blank for codes 0, 3 and 4).
std::string FrequencyWord(int frequency);
std::string FrequencyCount(int frequency, int count);

}  // namespace tw::listrpt
