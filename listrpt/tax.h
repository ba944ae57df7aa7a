// Tallywick listrpt: the income-tax worksheets. Year-to-date amounts of the
// accounts the chart assigns to tax lines, through the end of the report
// month: Form 1040, Schedules A to F and W, and the sets of all eight.
#pragma once

#include <string>
#include <vector>

#include "framework/report/output.h"
#include "listrpt/lists.h"

namespace tw::listrpt {

enum class Worksheet { kForm1040, kScheduleA, kScheduleB, kScheduleC, kScheduleD, kScheduleE, kScheduleF, kScheduleW };

// Heading lines of the tax reports (entries of the same heading table).
namespace line {
inline constexpr int kScheduleE = 18, kScheduleF = 19, kAsOf = 20, kScheduleW = 22, kForm1040 = 23,
                     kDoubleRule = 24, kScheduleA = 25, kScheduleB = 26, kScheduleC = 27, kScheduleD = 34,
                     kGainColumns1 = 35, kGainColumns2 = 36;
}  // namespace line

// Puts the tax heading lines into `headings`: "As of: " with the report
// month's name, last day and year, the worksheet titles and column lines.
void AddTaxHeadings(std::vector<std::string>& headings, const SharedState& state, int month,
                    const std::string& month_name);

// The heading layout of a worksheet.
std::string_view TaxLayout(Worksheet w);

// One worksheet, or (`set`) all eight each from a new page; `master` adds
// the category subheadings of the Master Income Tax Summary.
void TaxBody(report::Report& r, const ListBooks& b, int month, const std::vector<Worksheet>& sheets, bool master);

}  // namespace tw::listrpt
