// fileutil: "Net Worth, Net Income & Budget".
#include "fileutil/net_worth.h"

#include <array>
#include <cmath>

#include "fileutil/frame.h"
#include "fileutil/writes.h"
#include "framework/files/accounts.h"
#include "framework/files/indexes.h"
#include "framework/report/format.h"
#include "framework/screen/basic.h"

namespace tw::fileutil {

namespace {

using files::AccountFigures;
using Figures = std::array<double, 13>;

constexpr int kNetWorthColumn = 20, kNetIncomeColumn = 40, kBudgetColumn = 60;
constexpr int kNetWorthMark = 32, kNetIncomeMark = 52, kBudgetMark = 72;

void Show(Session& s, int row, int col, double cents) { screen::PrintAt(s, row, col, report::Money(cents, 9)); }

// Net worth at rows 8..20 (start of year, then the months), monthly net
// income and budget at rows 9..20 from the cumulative figures.
void ShowFigures(Session& s, const Figures& net_worth, const Figures& net_income, const Figures& budget) {
  screen::Normal(s);
  for (int j = 0; j <= 12; ++j) Show(s, 8 + j, kNetWorthColumn, net_worth[static_cast<size_t>(j)]);
  for (size_t m = 1; m <= 12; ++m) {
    Show(s, 8 + static_cast<int>(m), kNetIncomeColumn, m == 1 ? net_income[1] : net_income[m] - net_income[m - 1]);
    Show(s, 8 + static_cast<int>(m), kBudgetColumn, budget[m] - budget[m - 1]);
  }
}

void Headings(Session& s) {
  screen::Normal(s);
  screen::PrintAt(s, 7, 23, "Net Worth");
  screen::PrintAt(s, 7, 42, "Net Income");
  screen::PrintAt(s, 6, 63, "Budgeted");
  screen::PrintAt(s, 7, 62, "Net Income");
  screen::PrintAt(s, 8, 4, "Starting Balance");
  const std::string& names = s.state.MonthNames;
  for (size_t m = 1; m <= 12; ++m) {
    const size_t at = 3 * (m - 1);
    screen::PrintAt(s, 8 + static_cast<int>(m), 15, at + 3 <= names.size() ? names.substr(at, 3) : std::string(3, ' '));
  }
}

AccountFigures ReadAdjusted(files::AccountFile& accounts, int index, int mode) {
  AccountFigures f = accounts.Read(index, mode, 0, 12);
  files::SignAdjust(f);
  return f;
}

void Mark(Session& s, int row, int col) {
  screen::Normal(s);
  screen::PrintAt(s, row, col, "*");
}

}  // namespace

bool NetWorthTest(Session& s, std::string_view caption) {
  s.files().CloseAll();
  ModuleScreen(s);
  files::AccountFile accounts(s);
  accounts.Open();
  const std::vector<Int> list = files::LoadIndexList(s, entry::kAccountIndex, files::kMaxAccounts);
  s.state.AccountList = list;
  Headings(s);
  TestFrame frame(s, caption, 21);

  // The stored figures.
  const AccountFigures equity = ReadAdjusted(accounts, files::kEquityIndex, 3);
  const AccountFigures stored_worth = ReadAdjusted(accounts, files::kNetWorthIndex, 3);
  const AccountFigures stored_income = ReadAdjusted(accounts, files::kNetIncomeIndex, 4);
  Figures worth{};
  for (size_t j = 0; j <= 12; ++j) worth[j] = stored_worth.balance[j] + equity.balance[j];
  ShowFigures(s, worth, stored_income.balance, stored_income.budget);

  // The figures the accounts add up to. The equity account is part of the
  // net-worth record's figure, not of the sum; entries below 1 would name a
  // totals record, which is never an account of the sum.
  Figures net_worth{}, net_income{}, budget{};
  const int n = files::ListCount(list);
  for (int k = 1; k <= n; ++k) {
    if (!frame.Step(k, n)) {
      accounts.Close();
      return false;
    }
    const int index = list[static_cast<size_t>(k)];
    if (index <= files::kEquityIndex) continue;
    const AccountFigures a = accounts.Read(index, 4, 0, 12);
    if (files::IsIncomeStatement(a.number)) {
      for (size_t m = 1; m <= 12; ++m) {
        net_income[m] -= a.balance[m];
        budget[m] -= a.budget[m];
      }
    } else {
      for (size_t j = 0; j <= 12; ++j) net_worth[j] += a.balance[j];
    }
  }
  ClearRow(s, 21);
  ShowFigures(s, net_worth, net_income, budget);

  // The net-income record: months 1..12 of both areas; amount 0 of area B
  // (prior years' net income) is not the sum of anything here.
  AccountFigures income = ReadAdjusted(accounts, files::kNetIncomeIndex, 4);
  bool income_corrected = false;
  for (size_t m = 1; m <= 12; ++m) {
    const int row = 8 + static_cast<int>(m);
    if (income.balance[m] != net_income[m]) {
      Mark(s, row, kNetIncomeMark);
      income.balance[m] = net_income[m];
      income_corrected = true;
    }
    if (income.budget[m] != budget[m]) {
      Mark(s, row, kBudgetMark);
      income.budget[m] = budget[m];
      income_corrected = true;
    }
  }

  // The net-worth record balances the equity account against the sum.
  const AccountFigures equity_now = ReadAdjusted(accounts, files::kEquityIndex, 3);
  AccountFigures worth_record = ReadAdjusted(accounts, files::kNetWorthIndex, 3);
  bool worth_corrected = false;
  for (size_t j = 0; j <= 12; ++j) {
    if (worth_record.balance[j] + equity_now.balance[j] != net_worth[j]) {
      Mark(s, 8 + static_cast<int>(j), kNetWorthMark);
      worth_record.balance[j] = net_worth[j] - equity_now.balance[j];
      worth_corrected = true;
    }
  }

  const bool corrected = income_corrected || worth_corrected;
  // A file cut short before the end of its second record has no totals
  // records: they are neither correct nor can they take a correction.
  const bool no_totals = accounts.OpenRecordCount() < 2;
  if (corrected || no_totals) {
    files::SignAdjust(income);
    files::SignAdjust(worth_record);
    // A file without the totals records, or figures beyond what a
    // multiplier can carry, cannot take the corrections: nothing is written.
    const char* refusal = nullptr;
    if (no_totals) refusal = "ACT0.DAT has no room for the totals: nothing was written.";
    else if (!TotalsStorable(s, income) || !TotalsStorable(s, worth_record))
      refusal = "The totals are too large to be stored: nothing was written.";
    if (refusal) {
      accounts.Close();
      screen::Normal(s);
      screen::PrintAt(s, 22, 10, refusal);
      screen::Beep(s);
      return true;
    }
    WriteTotals(s, accounts, income_corrected ? &income : nullptr, worth_corrected ? &worth_record : nullptr);
  }
  accounts.Close();
  frame.Result(corrected, corrected ? " were tested and were corrected!(*)" : " were tested and are correct.");
  return true;
}

}  // namespace tw::fileutil
