// Tallywick platform layer: the clock and free memory.
#pragma once

#include <optional>
#include <string>

namespace tw::platform {

class Clock {
 public:
  // "MM-DD-YYYY HH:MM:SS" fixes the clock for reproducible runs.
  // Returns false when the text is not of that form or names no real date
  // (1980 to 2099) and time of day.
  bool Fix(const std::string& date_time);
  void Unfix() { fixed_date_.reset(); fixed_time_.reset(); }
  bool IsFixed() const { return fixed_date_.has_value(); }

  std::string Date() const;  // "MM-DD-YYYY"
  std::string Time() const;  // "HH:MM:SS"

  // Free memory in bytes, as the help viewer asks for it. A figure can be set.
  long FreeMemory() const;
  void SetFreeMemory(long bytes) { free_memory_ = bytes; }

  // The fixed clock as "MM-DD-YYYY HH:MM:SS", or empty (for hand-over).
  std::string FixedText() const;

 private:
  std::optional<std::string> fixed_date_, fixed_time_;
  long free_memory_ = -1;
};

}  // namespace tw::platform
