/*
 * Holds a one-cell yes/no value: the constructor and Set store it and call Reload, and EditKey
 * changes it at each key and rewrites the shown text.
 */
#include "kit/fields/yes_no_field.h"

#include <cctype>

#include "kit/keys.h"

namespace qnt {

YesNoField::YesNoField(FieldSpec spec, bool value) : EntryField(std::move(spec), 1), value_(value) {
  Reload();
}

void YesNoField::Set(bool value) {
  value_ = value;
  Reload();
}

FieldAnswer YesNoField::EditKey(uint16_t key, bool&) {
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(KeyChar(key))));
  FieldAnswer a = FieldAnswer::kTaken;
  // Bytes under 32 are taken and change nothing; bytes from 128 up are refused.
  if (c == 'Y' || c == 'N')
    value_ = c == 'Y';
  else if (c == ' ')
    value_ = !value_;
  else if (static_cast<unsigned char>(c) >= 32)
    a = FieldAnswer::kRefused;
  text_ = ValueText();
  return a;
}

}  // namespace qnt
