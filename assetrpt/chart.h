// Tallywick assetrpt: the balance-sheet part of the chart with the detail
// area and balances of every account, as the three reports walk it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "framework/files/detail.h"
#include "framework/files/records.h"
#include "framework/state/session.h"

namespace tw::assetrpt {

using files::kAccountLevel;
using files::kCategoryLevel;
using files::kClassLevel;
using files::kGroupLevel;

// One line of the chart in chart order.
struct ChartLine {
  int level = 0;     // 1 class, 2 group, 3 category, 4 account
  int number = 0;
  std::string name;  // headings trimmed; accounts the 26 characters as stored
  // Account lines only.
  int index = -1;
  files::DetailArea detail;          // kind 0 where the record has none
  std::array<double, 13> balance{};  // stored signs (debit-positive)

  bool IsLiability() const { return files::ClassOf(number) == files::kLiabilityClass; }
  // The month-end balance of month m (1..12) as shown: liabilities negated.
  double BalanceOf(int m) const;
};

// The chart lines before the income class.
struct Chart {
  std::vector<ChartLine> lines;
};

// The books in memory, cut to the balance-sheet part of the chart, with
// the names of its headings.
Chart LoadChart(Session& s);

// Which lines to show when `shown` accounts are shown: the accounts
// themselves, and every class, group and category with a shown account
// below it. One flag per chart line.
std::vector<bool> MarkShown(const Chart& chart, const std::vector<bool>& shown);

}  // namespace tw::assetrpt
