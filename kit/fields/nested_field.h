#pragma once
// A nested field: a row of cells (FieldSpec::width, at least one) showing one character
// (219, a full block), standing for something the program edits elsewhere. Enter, Space or
// a click on it ends the screen with kCmdNestedField; it has no value of its own.
#include <cstdint>
#include <string>

#include "kit/entry_field.h"

namespace qnt {

class NestedField : public EntryField {
 public:
  explicit NestedField(FieldSpec spec, uint8_t shownAs = 219);

  std::string ValueText() const override;
  FieldAnswer EditKey(uint16_t key, bool& insert) override;
  FieldAnswer Click(int) override { return FieldAnswer::kOpens; }
  bool OpensOnEnter() const override { return true; }
  int CursorCell() const override { return 0; }

 private:
  uint8_t shown_as_;
};

}  // namespace qnt
