// Tallywick platform layer: the clock and free memory.
#include "platform/clock.h"

#include <sys/sysinfo.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <ctime>

namespace tw::platform {

namespace {
// Running past the end counts as a failure. The cast is needed because isdigit is undefined for
// negative char values.
bool DigitsAt(const std::string& s, size_t pos, size_t count) {
  for (size_t i = pos; i < pos + count; ++i)
    if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}
}  // namespace

bool Clock::Fix(const std::string& t) {
  if (t.size() != 19 || !DigitsAt(t, 0, 2) || t[2] != '-' || !DigitsAt(t, 3, 2) || t[5] != '-' ||
      !DigitsAt(t, 6, 4) || t[10] != ' ' || !DigitsAt(t, 11, 2) || t[13] != ':' ||
      !DigitsAt(t, 14, 2) || t[16] != ':' || !DigitsAt(t, 17, 2))
    return false;
  // stoi cannot throw here, since the checks above left only digits in these fields. It reads base
  // 10, so "08" gives 8.
  const auto at = [&](size_t pos, size_t count) { return std::stoi(t.substr(pos, count)); };
  const int month = at(0, 2), day = at(3, 2), year = at(6, 4);
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // February holds 29 here; the separate leap test refuses 02-29-2023 and lets 02-29-2024 pass.
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A date the machine's clock can hold (1980 to 2099) and a time of day.
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1] || (month == 2 && day == 29 && !leap) ||
      year < 1980 || year > 2099 || at(11, 2) > 23 || at(14, 2) > 59 || at(17, 2) > 59)
    return false;
  // Both halves are set together, after all checks, so refused text leaves an earlier fixed time
  // in force.
  fixed_date_ = t.substr(0, 10);
  fixed_time_ = t.substr(11, 8);
  return true;
}

std::string Clock::Date() const {
  if (fixed_date_) return *fixed_date_;
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
  return buf;
}

std::string Clock::Time() const {
  if (fixed_time_) return *fixed_time_;
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

long Clock::FreeMemory() const {
  // A set figure of 0 still counts; a negative one means the system is asked.
  if (free_memory_ >= 0) return free_memory_;
  struct sysinfo info {};
  if (sysinfo(&info) != 0) return 0;
  // freeram is counted in units of mem_unit bytes, so the product is the size in bytes.
  return static_cast<long>(info.freeram * info.mem_unit);
}

std::string Clock::FixedText() const {
  // Testing the date alone is enough, because Fix and Unfix change both halves together.
  return fixed_date_ ? *fixed_date_ + " " + *fixed_time_ : std::string{};
}

}  // namespace tw::platform
