/*
 * Pads text with blanks to a column width. PadRight and PadLeft never shorten the text, while
 * CentreIn first cuts it to the width.
 */
#include "kit/text/pad.h"

namespace qnt {

std::string PadRight(std::string_view text, size_t width) {
  std::string s(text);
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

std::string PadLeft(std::string_view text, size_t width) {
  std::string s(text);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

std::string CentreIn(std::string_view text, size_t width) {
  std::string_view t = text.substr(0, width);
  // The cut keeps t no longer than width, so pad cannot wrap. Width 8 with "abc" gives pad 5: 2
  // blanks before the text and 3 after.
  const size_t pad = width - t.size();
  std::string s(pad / 2, ' ');
  s += t;
  s.append(pad - pad / 2, ' ');
  return s;
}

}  // namespace qnt
