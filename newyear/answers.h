// newyear: what the dialogue collects before anything is written.
#pragma once

#include <string>

namespace tw::newyear {

enum class Mode { kStartOver = 0, kNewYear = 1 };

// Starting balances: the same as before, zero, or carried forward from the
// year's end (always so for a new year).
enum class Balances { kSame = 1, kZero = 2, kCarried = 3 };

// Budget: last year's budget, last year's actual figures, or zero.
enum class Budget { kLastBudget = 1, kLastActual = 2, kZero = 3 };

struct Answers {
  Mode mode = Mode::kNewYear;
  std::string start_month;  // three letters, one of the names of MonthNames
  std::string tax_year;     // four characters
  bool keep_uncleared = false;
  Balances balances = Balances::kCarried;
  Budget budget = Budget::kLastBudget;
};

}  // namespace tw::newyear
