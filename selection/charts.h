// Tallywick selection: the starting charts a data diskette can start again
// with. Each is a description in the disk tool's format (charts/*.toml in
// the source tree, built into the program); only its chart of accounts is
// taken: the accounts, the equity account, the groups and categories.
#pragma once

#include <span>
#include <string_view>

#include "framework/books/chart_edit.h"

namespace tw::selection {

struct ChartChoice {
  std::string_view title;        // the menu's caption
  std::string_view description;  // one line under the menu
  std::string_view text;         // the description itself
};

std::span<const ChartChoice> StartingCharts();

// The chart's files as the disk tool builds them for a new diskette.
// Throws disktool::DescriptionError for a faulty description.
books::StartingChart ReadStartingChart(const ChartChoice& choice);

namespace texts {
extern const std::string_view kHousehold, kSmallBusiness, kEmpty;
}

}  // namespace tw::selection
