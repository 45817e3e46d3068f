/*
 * Turns DOS packed dates and times into text by a picture. Each public function unpacks the bit
 * fields into the three numbers of Parts. Expand then walks the picture run by run, hands runs of
 * the three letters to PutNumber and copies every other run as it stands. DosTimeText switches to
 * a 12-hour clock only when the picture holds a t or T.
 */
#include "kit/text/stamp_text.h"

#include <cctype>

namespace qnt {
namespace {

struct Parts {
  int a = 0, b = 0, c = 0;  // month, day, year  or  hour, minute, second
  bool pm = false;
};

// Writes the digits of `value` into a run of `len` characters.
void PutNumber(std::string& out, int value, size_t len, bool blankZeros) {
  std::string digits = std::to_string(value < 0 ? 0 : value);
  // A value longer than the run keeps its low digits: 1992 in a run of 2 gives "92".
  if (digits.size() > len) digits = digits.substr(digits.size() - len);
  std::string run = std::string(len - digits.size(), '0') + digits;
  if (blankZeros)
    for (size_t i = 0; i + 1 < run.size() && run[i] == '0'; ++i) run[i] = ' ';
  out += run;
}

// Expands `picture` with runs of letters[0..2] standing for p.a, p.b, p.c; with
// `withMeridian` the letter "t" gives "a"/"p" or "am"/"pm".
std::string Expand(std::string_view picture, const char letters[3], const Parts& p,
                   bool withMeridian) {
  std::string out;
  size_t i = 0;
  while (i < picture.size()) {
    char c = picture[i];
    char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t j = i;
    // Runs ignore case, so "Mm" is one run of length 2; only the case of its first character
    // decides the blanking.
    while (j < picture.size() && std::tolower(static_cast<unsigned char>(picture[j])) ==
                                     static_cast<unsigned char>(lower))
      ++j;
    size_t len = j - i;
    bool blankZeros = std::isupper(static_cast<unsigned char>(c)) != 0;
    if (lower == letters[0]) {
      PutNumber(out, p.a, len, blankZeros);
    } else if (lower == letters[1]) {
      PutNumber(out, p.b, len, blankZeros);
    } else if (lower == letters[2]) {
      PutNumber(out, p.c, len, blankZeros);
    } else if (withMeridian && lower == 't') {
      out += p.pm ? 'p' : 'a';
      if (len > 1) out += 'm';
      if (len > 2) out.append(len - 2, ' ');
    } else {
      out.append(picture.substr(i, len));
    }
    i = j;
  }
  return out;
}

}  // namespace

std::string DosDateText(uint16_t date, std::string_view picture) {
  Parts p;
  p.a = (date >> 5) & 0x0F;
  p.b = date & 0x1F;
  // A year field of 12 gives 1992.
  p.c = 1980 + (date >> 9);
  static constexpr char kLetters[3] = {'m', 'd', 'y'};
  return Expand(picture, kLetters, p, false);
}

std::string DosTimeText(uint16_t time, std::string_view picture) {
  Parts p;
  p.a = time >> 11;
  p.b = (time >> 5) & 0x3F;
  // Seconds are stored halved: a field of 3 gives 6.
  p.c = (time & 0x1F) * 2;
  bool twelve = picture.find_first_of("tT") != std::string_view::npos;
  if (twelve) {
    p.pm = p.a >= 12;
    // Hour 13 becomes 1 pm, hour 0 becomes 12 am, and hour 12 stays 12 pm.
    p.a %= 12;
    if (p.a == 0) p.a = 12;
  }
  static constexpr char kLetters[3] = {'h', 'm', 's'};
  return Expand(picture, kLetters, p, twelve);
}

}  // namespace qnt
