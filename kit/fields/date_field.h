#pragma once
// A date field: it shows the program's date picture, whose letters are digit places and
// whose other characters stay in place; a field of blanks is "no date" (65535). Digits fill
// the digit places, the cursor skipping the fixed characters; Backspace, Del and Space
// blank a place, Ctrl-Y blanks the date. Leaving the field reads the text through the
// program's conversion; a text that is no date is refused with the range of dates.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "kit/entry_field.h"

namespace qnt {

// How date fields show and read dates; the program gives its own date picture and the
// conversions that go with it (the kit knows no date formats).
struct DateCodec {
  std::string picture;                               // "mm/dd/yyyy": letters are digit places
  std::function<std::string(uint16_t day)> to_text;  // the no-date value 65535 as blanks
  std::function<bool(std::string_view text, uint16_t& day)> from_text;  // false: not a date
};

class DateField : public EntryField {
 public:
  DateField(FieldSpec spec, const DateCodec& codec, uint16_t value);

  uint16_t Value() const { return value_; }
  void Set(uint16_t value);

  std::string ValueText() const override;
  std::string Commit() override;
  FieldAnswer EditKey(uint16_t key, bool& insert) override;
  FieldAnswer Click(int offset) override;
  int CursorCell() const override;
  void Reload() override;
  void KeepCursorOnView() override;

 private:
  bool IsSlot(int at) const;
  // The first digit place from `from` on in steps of `step` (±1), -1 when there is none.
  int Slot(int from, int step) const;

  DateCodec codec_;
  uint16_t value_;
};

}  // namespace qnt
