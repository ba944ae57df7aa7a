// Tallywick selection: the starting charts.
#include "selection/charts.h"

#include <array>
#include <string>

#include "tools/disktool/builder.h"
#include "tools/disktool/description.h"

namespace tw::selection {

// Keeps a fixed table of built-in chart descriptions and turns the chosen one into account files,
// by building a whole diskette image from its text and taking only four files out of it.
std::span<const ChartChoice> StartingCharts() {
  // Static, because the returned span merely points at this table and callers go on using it after
  // the call.
  static const std::array<ChartChoice, 3> kCharts = {{
      {"Household", "Bank accounts, loans, salary and the expenses of a home", texts::kHousehold},
      {"Small Business", "Receivables, payables, sales and business expenses", texts::kSmallBusiness},
      {"Empty Chart", "The four classes and the equity account only", texts::kEmpty},
  }};
  return kCharts;
}

books::StartingChart ReadStartingChart(const ChartChoice& choice) {
  const disktool::Description d = disktool::ParseDescription(choice.text, std::string(choice.title));
  const disktool::DisketteImage image = disktool::BuildDiskette(d);
  return books::ChartFromFiles(image.File("ACT0.DAT"), image.File("GRP0.DAT"), image.File("IGR0.IDX"),
                               image.File("IAC0.IDX"));
}

}  // namespace tw::selection
