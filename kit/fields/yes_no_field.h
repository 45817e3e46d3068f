#pragma once
// A yes/no field of one cell, "Y" or "N": Y and N set it, Space turns it over, any other
// character is refused. The value changes at the key.
#include <string>

#include "kit/entry_field.h"

namespace qnt {

class YesNoField : public EntryField {
 public:
  YesNoField(FieldSpec spec, bool value);

  bool Value() const { return value_; }
  void Set(bool value);

  std::string ValueText() const override { return value_ ? "Y" : "N"; }
  FieldAnswer EditKey(uint16_t key, bool& insert) override;
  FieldAnswer Click(int) override { return FieldAnswer::kTaken; }
  int CursorCell() const override { return 0; }

 private:
  bool value_;
};

}  // namespace qnt
