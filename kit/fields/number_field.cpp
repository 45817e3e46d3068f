/*
 * Edits the number as a line of text, then reads it back on Commit, checking it against the range
 * when one is set.
 */
#include "kit/fields/number_field.h"

#include <charconv>

namespace qnt {

NumberField::NumberField(FieldSpec spec, const std::string& picture, int64_t value,
                         NumberRange range)
    : EntryField(std::move(spec), static_cast<int>(picture.size())), value_(value), range_(range) {
  Reload();
}

void NumberField::Set(int64_t value) {
  value_ = value;
  Reload();
}

std::string NumberField::Commit() {
  std::string t = text_;
  // Surrounding spaces are trimmed, so " 42 " reads as 42, and an all-blank text is 0, which still
  // has to pass the range.
  t.erase(0, t.find_first_not_of(' '));
  t.erase(t.find_last_not_of(' ') + 1);
  int64_t v = 0;
  if (!t.empty()) {
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // A lone "-", a number too large for int64_t or anything left after the digits is refused.
    if (ec != std::errc() || end != t.data() + t.size()) return "Not a number: " + t;
  }
  if (Limited() && (v < range_.min || v > range_.max))
    return "Number out of range: " + t + " (from " + std::to_string(range_.min) + " to " +
           std::to_string(range_.max) + ")";
  value_ = v;
  // The text is rewritten in its plain form, so "007" becomes "7".
  text_ = std::to_string(v);
  return "";
}

FieldAnswer NumberField::EditKey(uint16_t key, bool& insert) {
  const FieldAnswer a = EditLine(key, insert);
  KeepCursorOnView();
  return a;
}

bool NumberField::Accepts(int at, char& c) const {
  if (c >= '0' && c <= '9') return true;
  // A minus is taken only in the first place, and only when there is no range or its minimum is
  // negative.
  return c == '-' && at == 0 && (!Limited() || range_.min < 0);
}

}  // namespace qnt
