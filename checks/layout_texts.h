// checks: the texts of the ready layouts, built from checks/layouts.
#pragma once

#include <span>
#include <string_view>

namespace tw::checks {

struct LayoutText {
  std::string_view key;
  std::string_view text;
};

extern const std::span<const LayoutText> kLayoutTexts;

}  // namespace tw::checks
