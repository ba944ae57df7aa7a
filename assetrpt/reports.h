// Tallywick assetrpt: the bodies of the three reports. Each writes its
// lines to a sink (the report engine in the module, a list in the tests);
// the heading block is the engine's.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "assetrpt/chart.h"
#include "assetrpt/holdings.h"
#include "framework/state/session.h"

namespace tw::assetrpt {

// One body line and how many lines must still fit on its page after it.
using Sink = std::function<void(const std::string& line, int keep)>;

// Report numbers: the menu entries of the three reports.
inline constexpr int kAssetInformation = 1;
inline constexpr int kMarketableSecurities = 2;
inline constexpr int kLongTermInvestments = 3;

// The report month: its place in the data year, calendar month, year and
// last day, and the same as day numbers.
struct ReportMonth {
  int month = 1;     // 1..12 of the data year
  int calendar = 1;  // 1..12
  int year = 1980;
  int last_day = 31;
  ReportPeriod period;
  // The report date as a nine-character date.
  std::string DateText() const;
};
ReportMonth ReportMonthOf(const SharedState& state, int month);

// --- Asset & Liability Information ---------------------------------------------------
void AssetInformation(const Chart& chart, const SharedState& state, const Sink& out);

// --- Long-Term Investment Report -----------------------------------------------------
struct LongTermItem {
  const ChartLine* account = nullptr;
  double value = 0;  // the balance of the report month
};
struct LongTermCategory {
  std::string name;
  std::vector<LongTermItem> items;
};
struct LongTermList {
  std::vector<LongTermCategory> categories;
};
LongTermList BuildLongTerm(const Chart& chart, const SharedState& state, const ReportMonth& month);
void LongTermInvestments(const LongTermList& list, const Sink& out);

// --- Marketable Securities Analysis --------------------------------------------------
struct Security {
  const ChartLine* account = nullptr;
  double price = 0, quantity = 0;  // negated for a liability
  Valuation valuation;
};
struct SecurityCategory {
  std::string name;
  std::vector<Security> items;
  double value = 0;  // the category's value total
};
struct SecurityList {
  std::vector<SecurityCategory> categories;
  double value = 0;  // the grand value total
  std::string report_date;  // nine characters, for securities without a valuation date
};
SecurityList BuildSecurities(const Chart& chart, const SharedState& state, const ReportMonth& month);
// `legend`: the foot legend of the screen after the last line.
void MarketableSecurities(const SecurityList& list, const Sink& out, bool legend);

}  // namespace tw::assetrpt
