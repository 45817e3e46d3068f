#pragma once
// Day numbers as text in the suite's date pictures, chosen by DateFormat of the settings.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/suite.h"

namespace qnt {

// "mm/dd/yyyy", "yyyy/mm/dd", "dd/mm/yyyy", "mm/dd/yy" for DateFormat 0..3 (others: 0).
std::string_view DatePicture(int dateFormat);
// The picture with "mm", "dd", "yyyy", "yy" replaced by the date's zero-padded digits.
// The no-date value 65535 fills the picture's letter runs with blanks.
std::string DateToText(uint16_t day, std::string_view picture);
// Parses a text laid out by the picture back to a day number; blanks only = no date.
// False when the text is not a valid date in 1900..2078.
bool TextToDate(std::string_view text, std::string_view picture, uint16_t& day);

std::string DateText(const Suite& s, uint16_t day);
// Today in the current picture, at most 40 characters.
std::string TodayText(Suite& s);

}  // namespace qnt
