// newyear: the new year's records worked out from last year's.
#include "newyear/carry.h"

#include "framework/dates/dates.h"
#include "framework/files/encoding.h"

namespace tw::newyear {

using files::Area;

// Works out next year's contents from last year's as pure calculation: each routine takes values
// and returns new ones, so a caller can plan everything before it writes. CarryAccount edits a
// copy of one account record, reading the year's figures before it replaces them. Uncleared is the
// filter the KeepUncleared template applies to transactions, and the sizes of what it keeps go
// into NewHeader, which resets the batch-index counters. NewMonths stands apart from these and
// rotates the month table, using LeapYear for February.
std::string CarryAccount(std::string_view record, long record_number, Balances balances, Budget budget,
                         double unit) {
  std::string rec(record);
  rec.resize(files::kAccountLength, '\0');
  const int number = files::AccountNumberOf(files::GetWord(rec, 0));
  const bool net_income = record_number == 1;
  const bool budget_area = files::HasBudgetArea(record_number, files::GetWord(rec, 0));
  const bool balance_sheet = number <= 19999;

  // Last year's figures, all read before any is replaced.
  std::array<double, 13> actual{};
  for (int j = 0; j <= 12; ++j) actual[static_cast<size_t>(j)] = files::GetAccountAmount(rec, record_number, Area::kB, j, unit);

  if (budget_area) {
    for (int m = 1; m <= 12; ++m) {
      if (budget == Budget::kLastActual)
        files::PutAccountAmount(rec, record_number, Area::kA, m, actual[static_cast<size_t>(m)], unit);
      else if (budget == Budget::kZero)
        files::PutAccountAmount(rec, record_number, Area::kA, m, 0, unit);
    }
  }

  double start = 0;
  // kZero matches neither test, so start stays 0, as it does for numbers above 19999.
  if (balance_sheet) {
    if (balances == Balances::kSame) start = actual[0];
    if (balances == Balances::kCarried) start = actual[12];
  }
  if (net_income) {
    // Prior years' net income, plus last year's when it is carried.
    start = balances == Balances::kZero ? 0 : actual[0];
    // With amount 0 at 5000 and amount 12 at 1200, kCarried gives 6200 and kSame 5000. Only amount
    // 0 receives it; months 1 to 12 of this record become 0.
    if (balances == Balances::kCarried) start += actual[12];
  }

  // No postings yet: every month-end is the start. An income-statement
  // account's amount 0 is not its own, and keeps its bytes.
  for (int j = budget_area && !net_income ? 1 : 0; j <= 12; ++j)
    files::PutAccountAmount(rec, record_number, Area::kB, j, net_income && j > 0 ? 0 : start, unit);

  files::PutWord(rec, 0, static_cast<Int>(-number));

  if (!budget_area && balance_sheet) {
    const int kind = files::GetByte(rec, 75);
    if (kind == kIraKind || kind == kKeoghKind) {
      files::AccountDetail detail = files::GetAccountDetail(rec);
      detail.amount2 = 0;
      files::PutAccountDetail(rec, detail);
    }
  }
  return rec;
}

bool Uncleared(const files::TransactionRecord& t) { return t.Status().status > 3; }

files::BatchHeader NewHeader(const files::BatchHeader& old, int batches_kept, int transactions_kept) {
  files::BatchHeader h = old;
  // With 2 batches and 5 transactions kept, words 4 and 8 become 3, and words 1 and 5 become 6.
  h.SetWord(4, static_cast<Int>(batches_kept + 1));
  h.SetWord(1, static_cast<Int>(transactions_kept + 1));
  h.SetWord(8, h.Word(4));
  h.SetWord(5, h.Word(1));
  h.SetWord(6, h.Word(2));
  h.SetWord(7, h.Word(3));
  h.SetWord(15, static_cast<Int>(batches_kept));
  h.SetWord(16, static_cast<Int>(transactions_kept));
  return h;
}

bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

Months NewMonths(std::string_view month_names, const std::array<int, 12>& days, std::string_view start_month,
                 std::string_view tax_year) {
  Months out;
  std::string old(month_names);
  old.resize(40, ' ');
  const int first = dates::DataYearMonth(old, start_month);
  const int k = first > 1 ? first - 1 : 0;
  out.names = old;
  // Starting in April of a January year, k is 3: slot 0 takes April and slot 9 wraps to January.
  for (int i = 0; i < 12; ++i) {
    const int from = (k + i) % 12;
    out.names.replace(static_cast<size_t>(3 * i), 3, old, static_cast<size_t>(3 * from), 3);
    out.days[static_cast<size_t>(i)] = days[static_cast<size_t>(from)];
  }
  std::string year(tax_year);
  year.resize(4, ' ');
  out.names.replace(36, 4, year);

  const int february = dates::DataYearMonth(out.names, "Feb");
  if (february > 0) {
    // February in place 1 or 2 belongs to the tax year itself; any later place means the year
    // began after February. An April start in 1987 puts it in place 11, so 1988 is tested and it
    // gets 29 days.
    const long calendar_year = files::TextNumber(year) + (february > 2 ? 1 : 0);
    out.days[static_cast<size_t>(february - 1)] = LeapYear(static_cast<int>(calendar_year)) ? 29 : 28;
  }
  return out;
}

}  // namespace tw::newyear
