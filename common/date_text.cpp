/*
 * Converts between 16-bit day numbers and text laid out in a date picture, in both directions;
 * DateText and TodayText apply the picture chosen by the suite's DateFormat.
 */
#include "common/date_text.h"

#include <cstdio>

#include "platform/day_number.h"

namespace qnt {

std::string_view DatePicture(int dateFormat) {
  static constexpr std::string_view kPictures[4] = {"mm/dd/yyyy", "yyyy/mm/dd", "dd/mm/yyyy",
                                                    "mm/dd/yy"};
  return kPictures[(dateFormat >= 0 && dateFormat <= 3) ? dateFormat : 0];
}

std::string DateToText(uint16_t day, std::string_view picture) {
  std::string out(picture);
  bool none = day == kNoDate;
  int y = 0;
  unsigned m = 0, d = 0;
  if (!none) {
    auto ymd = DateOfDay(day);
    y = static_cast<int>(ymd.year());
    m = static_cast<unsigned>(ymd.month());
    d = static_cast<unsigned>(ymd.day());
  }
  // Each run of equal characters is handled whole: runs of m, d or y in either case become digits,
  // and any other run is kept as it is.
  for (size_t i = 0; i < out.size();) {
    char c = out[i];
    size_t run = 1;
    while (i + run < out.size() && out[i + run] == c) ++run;
    std::string digits;
    char buf[8];
    if (c == 'm' || c == 'M') {
      std::snprintf(buf, sizeof buf, "%02u", m);
      digits = buf;
    } else if (c == 'd' || c == 'D') {
      std::snprintf(buf, sizeof buf, "%02u", d);
      digits = buf;
    } else if (c == 'y' || c == 'Y') {
      std::snprintf(buf, sizeof buf, "%04d", y);
      digits = buf;
    } else {
      i += run;
      continue;
    }
    // A short run keeps the rightmost digits, so 1995 under "yy" gives "95"; a longer run gets
    // leading zeros.
    if (digits.size() > run) digits = digits.substr(digits.size() - run);
    while (digits.size() < run) digits = "0" + digits;
    for (size_t k = 0; k < run; ++k) out[i + k] = none ? ' ' : digits[k];
    i += run;
  }
  return out;
}

bool TextToDate(std::string_view text, std::string_view picture, uint16_t& day) {
  // Only blanks and slashes, or empty text, mean no date.
  if (text.find_first_not_of(" /") == std::string_view::npos) {
    day = kNoDate;
    return true;
  }
  if (text.size() < picture.size()) return false;
  int y = 0, m = 0, d = 0, yLen = 0;
  for (size_t i = 0; i < picture.size(); ++i) {
    char p = picture[i], c = text[i];
    bool letter = p == 'm' || p == 'd' || p == 'y';
    if (!letter) continue;
    // A blank in a digit place counts as 0, so " 5" under "dd" is day 5. Only lowercase picture
    // letters are read, and text past the picture's length is ignored.
    if (c == ' ') c = '0';
    if (c < '0' || c > '9') return false;
    int v = c - '0';
    if (p == 'm') m = m * 10 + v;
    if (p == 'd') d = d * 10 + v;
    if (p == 'y') {
      y = y * 10 + v;
      ++yLen;
    }
  }
  // Two-digit years pivot at 80: "79" gives 2079 and "80" gives 1980.
  if (yLen == 2) y += (y < 80) ? 2000 : 1900;
  if (m < 1 || m > 12 || d < 1 || d > 31) return false;
  uint16_t n = DayNumber(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
  if (n == kNoDate || n > kLastDate) return false;
  day = n;
  return true;
}

std::string DateText(const Suite& s, uint16_t day) {
  return DateToText(day, DatePicture(s.def.DateFormat));
}

std::string TodayText(Suite& s) {
  std::string t = DateText(s, s.os.Today());
  if (t.size() > 40) t.resize(40);
  return t;
}

}  // namespace qnt
