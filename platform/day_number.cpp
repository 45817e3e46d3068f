/*
 * Converts between calendar dates and 16-bit day numbers counted from 1 January 1900. It also
 * gives the weekday of a day number. kNoDate stands for an invalid or out-of-range date.
 */
#include "platform/day_number.h"

namespace qnt {
namespace {
constexpr std::chrono::sys_days kEpoch =
    std::chrono::sys_days{std::chrono::year{1900} / std::chrono::January / 1};
}

uint16_t DayNumber(std::chrono::year_month_day ymd) {
  if (!ymd.ok()) return kNoDate;
  auto d = (std::chrono::sys_days{ymd} - kEpoch).count();
  if (d < 0 || d >= kNoDate) return kNoDate;
  return static_cast<uint16_t>(d);
}

uint16_t DayNumber(int year, unsigned month, unsigned day) {
  return DayNumber(std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day});
}

std::chrono::year_month_day DateOfDay(uint16_t day) {
  return std::chrono::year_month_day{kEpoch + std::chrono::days{day}};
}

int Weekday(uint16_t day) {
  // Day 0, 1 January 1900, was a Monday, so (0 + 1) % 7 = 1 gives Monday on the 0 = Sunday scale.
  return (day + 1) % 7;
}

}  // namespace qnt
