#pragma once
// The suite's dates: a 16-bit day number, 0 = 1 January 1900, 65535 = no date.
#include <chrono>
#include <cstdint>

namespace qnt {

inline constexpr uint16_t kNoDate = 65535;
// 31 December 2078, the last date the suite accepts.
inline constexpr uint16_t kLastDate = 65378;

// Day number of a calendar date; kNoDate when the date is invalid or outside 0..65534.
uint16_t DayNumber(int year, unsigned month, unsigned day);
uint16_t DayNumber(std::chrono::year_month_day ymd);
// Calendar date of a day number (not valid for kNoDate).
std::chrono::year_month_day DateOfDay(uint16_t day);
// 0 = Sunday .. 6 = Saturday.
int Weekday(uint16_t day);

}  // namespace qnt
