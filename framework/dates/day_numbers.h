// Tallywick framework: the day number of a packed date word (the calendar's
// day numbers over the file layer's date codec).
#pragma once

#include "framework/calendar/day_numbers.h"
#include "framework/files/encoding.h"

namespace tw::dates {

// The day number of a packed date; 0 for no date (0, or a word whose month
// or day is not one).
inline int DayNumber(Int packed) {
  const auto date = files::UnpackDate(packed);
  return date ? DayNumber(date->year, date->month, date->day) : 0;
}

}  // namespace tw::dates
