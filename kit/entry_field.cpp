/*
 * Holds a one-line edit buffer with a cursor and a sideways view, where width_ columns show text_
 * from index first_ on and typing never lets the text grow past capacity_. EditLine applies one
 * key to the text and cursor but, Ctrl-Y aside, leaves first_ alone; Click, Reload and
 * KeepCursorOnView bring first_ back so the cursor's cell is on view. Accepts is the hook that may
 * refuse or change a typed character, and here it takes each one.
 */
#include "kit/entry_field.h"

#include <algorithm>

#include "kit/keys.h"

namespace qnt {

// A capacity below 1 becomes 1, and a width of 0 or less shows the whole capacity.
EntryField::EntryField(FieldSpec spec, int capacity)
    : spec_(std::move(spec)),
      capacity_(std::max(1, capacity)),
      width_(spec_.width > 0 ? spec_.width : capacity_) {}

std::string EntryField::View() const {
  std::string view;
  // An offset at or past the end shows only blanks; text "ABC", first_ 1 and width 4 give "BC  ".
  if (first_ < static_cast<int>(text_.size())) view = text_.substr(static_cast<size_t>(first_));
  view.resize(static_cast<size_t>(width_), ' ');
  return view;
}

FieldAnswer EntryField::Click(int offset) {
  cursor_ = first_ + offset;
  KeepCursorOnView();
  return FieldAnswer::kTaken;
}

int EntryField::CursorCell() const {
  // A full field shows the cursor on its last character, not past it: capacity 3, text "ABC" and
  // cursor 3 give cell 2 - first_.
  const int lastPlace = std::min(static_cast<int>(text_.size()), capacity_ - 1);
  return std::min(cursor_, std::max(0, lastPlace)) - first_;
}

void EntryField::Reload() {
  text_ = ValueText();
  first_ = 0;
  cursor_ = static_cast<int>(text_.size());
  KeepCursorOnView();
}

void EntryField::KeepCursorOnView() {
  cursor_ = std::clamp(cursor_, 0, static_cast<int>(text_.size()));
  // The cursor may rest after the last character, except when the field is full.
  const int lastPlace = std::min(static_cast<int>(text_.size()), capacity_ - 1);
  const int shown = std::min(cursor_, std::max(lastPlace, 0));
  if (shown < first_) first_ = shown;
  // Scrolls so the shown place lands in the rightmost column: width 5 and shown 7 give first_ 3.
  if (shown > first_ + width_ - 1) first_ = shown - width_ + 1;
  first_ = std::max(first_, 0);
}

bool EntryField::Accepts(int, char&) const {
  return true;
}

FieldAnswer EntryField::EditLine(uint16_t key, bool& insert) {
  const int len = static_cast<int>(text_.size());
  switch (key) {
    case kKeyLeft:
      cursor_ = std::max(cursor_ - 1, 0);
      return FieldAnswer::kTaken;
    case kKeyRight:
      cursor_ = std::min(cursor_ + 1, len);
      return FieldAnswer::kTaken;
    case kKeyHome:
      cursor_ = 0;
      return FieldAnswer::kTaken;
    case kKeyEnd:
      cursor_ = len;
      return FieldAnswer::kTaken;
    case kKeyIns:
      insert = !insert;
      return FieldAnswer::kTaken;
    case kKeyBackspace:
      if (cursor_ > 0) text_.erase(static_cast<size_t>(--cursor_), 1);
      return FieldAnswer::kTaken;
    case kKeyDel:
      if (cursor_ < len) text_.erase(static_cast<size_t>(cursor_), 1);
      return FieldAnswer::kTaken;
    case kKeyCtrlY:
      text_.clear();
      cursor_ = 0;
      first_ = 0;
      return FieldAnswer::kTaken;
    default:
      break;
  }
  const unsigned char ch = static_cast<unsigned char>(KeyChar(key));
  // Control characters are swallowed as taken and change nothing.
  if (ch < 32 || ch == 127) return FieldAnswer::kTaken;
  char typed = static_cast<char>(ch);
  if (!Accepts(cursor_, typed)) return FieldAnswer::kRefused;
  // Typing at the end always inserts, so overwrite never writes past the text, and a full field
  // refuses it.
  if (insert || cursor_ >= len) {
    if (len >= capacity_) return FieldAnswer::kRefused;
    text_.insert(static_cast<size_t>(cursor_), 1, typed);
  } else {
    text_[static_cast<size_t>(cursor_)] = typed;
  }
  ++cursor_;
  return FieldAnswer::kTaken;
}

}  // namespace qnt
