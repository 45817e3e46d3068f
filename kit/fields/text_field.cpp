/*
 * Holds its text as the value itself; the picture sets the capacity, and each character of it
 * decides what may be typed at that position.
 */
#include "kit/fields/text_field.h"

#include <algorithm>
#include <cctype>

namespace qnt {

TextField::TextField(FieldSpec spec, std::string picture, std::string value)
    : EntryField(std::move(spec), static_cast<int>(picture.size())), picture_(std::move(picture)) {
  Set(std::move(value));
}

void TextField::Set(std::string value) {
  // A longer value is cut to the capacity.
  if (static_cast<int>(value.size()) > Capacity()) value.resize(static_cast<size_t>(Capacity()));
  text_ = std::move(value);
  Reload();
}

FieldAnswer TextField::EditKey(uint16_t key, bool& insert) {
  const FieldAnswer a = EditLine(key, insert);
  KeepCursorOnView();
  return a;
}

bool TextField::Accepts(int at, char& c) const {
  // Positions past the picture's end follow its last character; an empty picture acts as 'X' and
  // takes anything.
  const char p =
      picture_.empty()
          ? 'X'
          : picture_[static_cast<size_t>(std::min(at, static_cast<int>(picture_.size()) - 1))];
  switch (p) {
    // '!' takes any character, upper-cased; '9' digits only; '#' digits, space, signs and the
    // point; any other picture character takes anything.
    case '!':
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return true;
    case '9':
      return c >= '0' && c <= '9';
    case '#':
      return (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '+' || c == '.';
    default:
      return true;
  }
}

}  // namespace qnt
