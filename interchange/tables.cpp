// interchange: the tables of the interchange files.
#include "interchange/tables.h"

#include <algorithm>

#include "framework/books/register.h"
#include "framework/calendar/calendar.h"
#include "framework/files/encoding.h"
#include "framework/text/text.h"

namespace tw::interchange {

namespace {

using report::DifCell;

// The listed accounts (IAC0.IDX entries), by account number.
std::vector<int> ListedByNumber(const books::Books& books, const SharedState& state) {
  std::vector<int> out;
  // Entries start at place 1 of the list; place 0 is not an account.
  for (size_t i = 1; i < state.AccountList.size(); ++i) out.push_back(state.AccountList[i]);
  // The list comes in alphabetical-index order, and the stable sort keeps that order among
  // accounts with equal numbers.
  std::stable_sort(out.begin(), out.end(),
                   [&](int a, int b) { return books.AccountNumber(a) < books.AccountNumber(b); });
  return out;
}

std::string Name(const books::Books& books, int account) {
  // The order matters: blanking first turns zero bytes at the end of a stored name into blanks,
  // which the trim then removes.
  return text::TrimRight(text::BlankControls(books.Account(account).name));
}

std::string DateText(Int packed) {
  // A value that does not unpack to a date becomes an empty cell instead of stopping the table.
  const auto d = files::UnpackDate(packed);
  if (!d) return "";
  // Tens digit, then ones digit, for values 0 to 99: 5 gives "05", so the fifth of March 1987
  // becomes "03/05/1987".
  const auto two = [](int v) { return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10); };
  return two(d->month) + "/" + two(d->day) + "/" + std::to_string(d->year);
}

std::string Range(const SharedState& state, books::MonthRange months) {
  return MonthHeading(state, months.first) + " - " + MonthHeading(state, months.last);
}

// The money in and out of a transaction as its register shows it.
double Signed(const files::TransactionRecord& t) { return t.IsDeposit() ? t.amount : -t.amount; }

}  // namespace

std::string MonthHeading(const SharedState& state, int m) {
  return dates::MonthName(state.MonthNames, m) + " " + std::to_string(dates::YearOf(state, m));
}

report::DifTable ChartTable(const books::Books& books, const SharedState& state, books::MonthRange months) {
  report::DifTable table;
  table.title = "Chart of Accounts " + Range(state, months);
  std::vector<DifCell> head = {DifCell::Text("Number"), DifCell::Text("Name")};
  // The heading and the account rows run over the same months, which keeps every balance under its
  // own month.
  for (int m = months.first; m <= months.last; ++m) head.push_back(DifCell::Text(MonthHeading(state, m)));
  table.rows.push_back(head);
  for (int a : ListedByNumber(books, state)) {
    std::vector<DifCell> row = {DifCell::Integer(books.AccountNumber(a)), DifCell::Text(Name(books, a))};
    for (int m = months.first; m <= months.last; ++m) row.push_back(DifCell::Money(books::ShownBalance(books, a, m)));
    table.rows.push_back(row);
  }
  return table;
}

report::DifTable IncomeTable(const books::Books& books, const SharedState& state, books::MonthRange months) {
  report::DifTable table;
  table.title = "Income Statement and Budget " + Range(state, months);
  std::vector<DifCell> head = {DifCell::Text("Number"), DifCell::Text("Name")};
  for (int m = months.first; m <= months.last; ++m) {
    head.push_back(DifCell::Text(MonthHeading(state, m) + " Actual"));
    head.push_back(DifCell::Text(MonthHeading(state, m) + " Budget"));
  }
  table.rows.push_back(head);
  // An actual and a budget column per month: January to March gives 2 * (3 - 1 + 1) = 6.
  const size_t columns = static_cast<size_t>(2 * (months.last - months.first + 1));
  std::vector<double> net(columns, 0.0);
  for (int a : ListedByNumber(books, state)) {
    const int number = books.AccountNumber(a);
    // Numbers below 20000 are assets and liabilities, which have no place in an income statement.
    if (number < 20000) continue;
    const files::AccountRecord& rec = books.Account(a);
    // Income is stored negative: shown positive, and it adds to net income.
    const double sign = number < 30000 ? -1.0 : 1.0;
    std::vector<DifCell> row = {DifCell::Integer(number), DifCell::Text(Name(books, a))};
    // Walks `net` in step with the cells pushed below: actual, then budget, month after month.
    // Changing the order of one means changing the other.
    size_t c = 0;
    for (int m = months.first; m <= months.last; ++m) {
      // Balances are cumulative, so a month's own figure is the difference from the month before,
      // even when that month lies outside the range. Month 1 starts from 0. For an income account
      // at -500 in February and -800 in March, March shows -1 * (-800 + 500) = 300.
      const double before = m > 1 ? rec.balance[static_cast<size_t>(m - 1)] : 0.0;
      const double budget_before = m > 1 ? rec.budget[static_cast<size_t>(m - 1)] : 0.0;
      const double actual = sign * (rec.balance[static_cast<size_t>(m)] - before);
      const double budget = sign * (rec.budget[static_cast<size_t>(m)] - budget_before);
      row.push_back(DifCell::Money(actual));
      row.push_back(DifCell::Money(budget));
      // Both kinds are positive here, so expenses are subtracted: 300 of income and 120 of
      // expenses leave 180.
      net[c++] += number < 30000 ? actual : -actual;
      net[c++] += number < 30000 ? budget : -budget;
    }
    table.rows.push_back(row);
  }
  // The empty number cell keeps the totals under their month columns. The row is written even when
  // no account qualified, with zeros.
  std::vector<DifCell> total = {DifCell::Text(""), DifCell::Text("NET INCOME")};
  for (const double v : net) total.push_back(DifCell::Money(v));
  table.rows.push_back(total);
  return table;
}

report::DifTable TransactionTable(const books::Books& books, const SharedState& state, books::MonthRange months,
                                  int account) {
  report::DifTable table;
  std::vector<int> registers;
  // Account 0 and up means one register. The list of all accounts keeps the index order and is not
  // sorted by number as the other two tables are.
  if (account >= 0) {
    registers.push_back(account);
    table.title = Name(books, account) + " Transactions " + Range(state, months);
  } else {
    for (size_t i = 1; i < state.AccountList.size(); ++i) registers.push_back(state.AccountList[i]);
    table.title = "All Accounts Transactions " + Range(state, months);
  }
  table.rows.push_back({DifCell::Text("Account"), DifCell::Text("Date"), DifCell::Text("Number"),
                        DifCell::Text("Payee"), DifCell::Text("Status"), DifCell::Text("Amount"),
                        DifCell::Text("Balance")});
  for (int a : registers) {
    const books::AccountRegister reg = books::ReadRegister(books, a, months);
    // Among all accounts, one without transactions in the range is left out; an account chosen by
    // itself still gets its beginning balance row.
    if (account < 0 && reg.entries.empty()) continue;
    const std::string name = Name(books, a);
    // Fills all seven columns, with empty text where a beginning balance has no value, so that it
    // lines up with the heading.
    table.rows.push_back({DifCell::Text(name), DifCell::Text(""), DifCell::Text(""), DifCell::Text("BEGINNING BALANCE"),
                          DifCell::Text(""), DifCell::Text(""), DifCell::Money(reg.begin)});
    for (const books::RegisterEntry& e : reg.entries) {
      // The number cell depends on the range of the reference: 1024 is shown as it is, -7 becomes
      // 7 - 2 = 5, and 0, -1 and -2 leave the cell empty.
      const files::TransactionRecord& t = e.transaction;
      // A check or deposit number; none for a charge or a deposit without one.
      const DifCell number = t.reference > 0    ? DifCell::Integer(t.reference)
                             : t.reference < -2 ? DifCell::Integer(-t.reference - 2)
                                                : DifCell::Text("");
      // Stays empty when no payees are loaded or the number finds no payee; the transaction is
      // listed all the same.
      std::string payee;
      if (!books.payees.empty())
        if (const files::PayeeRecord* p = books.Payee(t.Status().payee, state.PayeeFlagOffset))
          payee = text::TrimRight(text::BlankControls(p->name));
      // The account name is repeated on each row, so a row still tells its register after sorting
      // in a spreadsheet. The balance comes from ReadRegister and is not added up here.
      table.rows.push_back({DifCell::Text(name), DifCell::Text(DateText(t.date)), number, DifCell::Text(payee),
                            DifCell::Text(std::string(1, books::StatusLetterOf(state, t.Status().status))),
                            DifCell::Money(Signed(t)), DifCell::Money(e.balance)});
    }
  }
  return table;
}

}  // namespace tw::interchange
