#pragma once
// A number field: digits (and a leading minus where the range allows negatives), as many
// as its picture has places. Leaving the field reads the text as the value; a text that is
// no number, or a number outside the range, is refused with a message naming the range.
#include <cstdint>
#include <string>

#include "kit/entry_field.h"

namespace qnt {

// The numbers a field takes; min > max: any.
struct NumberRange {
  int64_t min = 1;
  int64_t max = 0;
};

class NumberField : public EntryField {
 public:
  NumberField(FieldSpec spec, const std::string& picture, int64_t value, NumberRange range = {});

  int64_t Value() const { return value_; }
  void Set(int64_t value);

  std::string ValueText() const override { return std::to_string(value_); }
  std::string Commit() override;
  FieldAnswer EditKey(uint16_t key, bool& insert) override;

 protected:
  bool Accepts(int at, char& c) const override;

 private:
  bool Limited() const { return range_.min <= range_.max; }

  int64_t value_;
  NumberRange range_;
};

}  // namespace qnt
