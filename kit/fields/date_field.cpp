/*
 * Keeps the value as a day number and the text as exactly the picture's length, where only the
 * places under the picture's letters change. Editing overwrites those places in place and never
 * inserts, so the fixed characters stay put. Commit reads the text through codec_.from_text, and
 * ValueText writes a day back through codec_.to_text, or as the picture with its digit places
 * blank.
 */
#include "kit/fields/date_field.h"

#include <algorithm>
#include <cctype>

#include "kit/keys.h"
#include "platform/day_number.h"

namespace qnt {

DateField::DateField(FieldSpec spec, const DateCodec& codec, uint16_t value)
    : EntryField(std::move(spec), static_cast<int>(codec.picture.size())),
      codec_(codec),
      value_(value) {
  Reload();
}

void DateField::Set(uint16_t value) {
  value_ = value;
  Reload();
}

// A digit place is a position whose picture character is a letter; positions outside the picture
// are none.
bool DateField::IsSlot(int at) const {
  return at >= 0 && at < static_cast<int>(codec_.picture.size()) &&
         std::isalpha(static_cast<unsigned char>(codec_.picture[static_cast<size_t>(at)]));
}

int DateField::Slot(int from, int step) const {
  for (int at = from; at >= 0 && at < Capacity(); at += step)
    if (IsSlot(at)) return at;
  return -1;
}

// Without to_text the picture shows with blank digit places. The result is cut or padded to the
// picture's length, so text_ always has as many characters as the field holds.
std::string DateField::ValueText() const {
  std::string t;
  if (codec_.to_text) {
    t = codec_.to_text(value_);
  } else {
    t = codec_.picture;
    for (size_t i = 0; i < t.size(); ++i)
      if (IsSlot(static_cast<int>(i))) t[i] = ' ';
  }
  t.resize(codec_.picture.size(), ' ');
  return t;
}

void DateField::Reload() {
  text_ = ValueText();
  first_ = 0;
  cursor_ = 0;
  while (cursor_ < Capacity() && !IsSlot(cursor_)) ++cursor_;
  KeepCursorOnView();
}

void DateField::KeepCursorOnView() {
  // The view never scrolls: it always starts at the first character.
  cursor_ = std::clamp(cursor_, 0, static_cast<int>(text_.size()));
  first_ = 0;
}

int DateField::CursorCell() const {
  // A cursor after the last digit place (at Capacity()) shows on the field's last cell.
  return std::min(cursor_, Capacity() - 1);
}

std::string DateField::Commit() {
  uint16_t day = kNoDate;
  // Without from_text every text is accepted as no date.
  if (codec_.from_text && !codec_.from_text(text_, day)) {
    std::string range;
    if (codec_.to_text) range = ", use " + codec_.to_text(0) + " to " + codec_.to_text(kLastDate);
    return "Not a valid date: " + text_ + range;
  }
  value_ = day;
  text_ = ValueText();
  return "";
}

FieldAnswer DateField::Click(int offset) {
  cursor_ = offset;
  while (cursor_ < Capacity() && !IsSlot(cursor_)) ++cursor_;
  KeepCursorOnView();
  return FieldAnswer::kTaken;
}

FieldAnswer DateField::EditKey(uint16_t key, bool&) {
  const int cap = Capacity();
  // The text is padded back to full length so every index below the capacity can be written.
  text_.resize(static_cast<size_t>(cap), ' ');
  // The cursor rests on a digit place, or after the last one (the field's end).
  const int firstSlot = Slot(0, 1);
  if (firstSlot < 0) return FieldAnswer::kTaken;
  // A cursor on a fixed character moves to the first digit place; the field's end stays as it is.
  if (cursor_ != cap && !IsSlot(cursor_)) cursor_ = firstSlot;
  auto advance = [&] {
    const int n = Slot(cursor_ + 1, 1);
    cursor_ = n >= 0 ? n : cap;
  };
  switch (key) {
    case kKeyLeft:
      if (int p = Slot(cursor_ - 1, -1); p >= 0) cursor_ = p;
      return FieldAnswer::kTaken;
    case kKeyRight:
      if (cursor_ < cap) advance();
      return FieldAnswer::kTaken;
    case kKeyHome:
      cursor_ = firstSlot;
      return FieldAnswer::kTaken;
    case kKeyEnd:
      cursor_ = cap;
      return FieldAnswer::kTaken;
    case kKeyBackspace: {
      const int p = Slot(cursor_ - 1, -1);
      if (p < 0) return FieldAnswer::kTaken;
      cursor_ = p;
      text_[static_cast<size_t>(p)] = ' ';
      return FieldAnswer::kTaken;
    }
    case kKeyDel:
      if (cursor_ < cap) text_[static_cast<size_t>(cursor_)] = ' ';
      return FieldAnswer::kTaken;
    case kKeyCtrlY:
      for (int at = 0; at < cap; ++at)
        if (IsSlot(at)) text_[static_cast<size_t>(at)] = ' ';
      cursor_ = firstSlot;
      return FieldAnswer::kTaken;
    default:
      break;
  }
  const char c = KeyChar(key);
  if (((c >= '0' && c <= '9') || c == ' ') && cursor_ < cap) {
    text_[static_cast<size_t>(cursor_)] = c;
    advance();
    return FieldAnswer::kTaken;
  }
  // Other printable characters are refused with the bell; control keys are taken and do nothing.
  return static_cast<unsigned char>(c) >= 32 ? FieldAnswer::kRefused : FieldAnswer::kTaken;
}

}  // namespace qnt
