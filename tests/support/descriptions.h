// Test support: pieces that several hand-made book descriptions share word
// for word, and the joining of a description from its own text and pieces.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tw::test::desc {

inline constexpr std::string_view kCashCheckingSavings = R"([[group]]
number = 100
name = "CASH"
[[category]]
number = 102
name = "Checking"
[[category]]
number = 103
name = "Savings"
)";
inline constexpr std::string_view kCheckingAndSavings = R"([[account]]
name = "CHECKING"
category = 102
start = 1000.00
[[account]]
name = "SAVINGS"
category = 103
start = 0.00
)";
inline constexpr std::string_view kOwnersEquity = R"([equity]
name = "OWNERS EQUITY"
number = 19998
start = 0.00
)";
inline constexpr std::string_view kCreditCards = R"([[group]]
number = 10100
name = "CURRENT LIABILITIES"
[[category]]
number = 10101
name = "Credit Cards"
)";
inline constexpr std::string_view kEarnedIncomeSalaries = R"([[group]]
number = 20100
name = "EARNED INCOME"
[[category]]
number = 20101
name = "Salaries"
)";
inline constexpr std::string_view kHousingUtilities = R"([[group]]
number = 30100
name = "HOUSING"
[[category]]
number = 30103
name = "Utilities"
)";

inline std::string Join(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += part;
  return text;
}

}  // namespace tw::test::desc
