#pragma once
// File dates and times (DOS packed, as directory entries carry them) as text by picture.
//
// A picture is copied character by character, except for runs of the letters below, which
// take the value's digits zero-padded to the run's length (the low digits when the value is
// longer). A run written with a capital first letter shows blanks instead of leading zeros.
//   dates: m month, d day, y year         "Mm/dd/yy" -> " 3/07/92"
//   times: h hour, m minute, s second, t  "Hh:mmt"   -> " 3:07p"
// "t" writes "a" or "p" ("tt": "am" or "pm"); with it the hour counts 12, 1 .. 11.
#include <cstdint>
#include <string>
#include <string_view>

namespace qnt {

// `date` = (year - 1980) << 9 | month << 5 | day.
std::string DosDateText(uint16_t date, std::string_view picture);
// `time` = hour << 11 | minute << 5 | seconds / 2.
std::string DosTimeText(uint16_t time, std::string_view picture);

}  // namespace qnt
