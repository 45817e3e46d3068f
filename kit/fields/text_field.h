#pragma once
// A text field: its picture says what each place takes ('X' any character, '!' any
// character forced to upper case, '9' a digit, '#' a digit, blank, sign or point; the last
// picture character serves the places beyond the picture) and how many characters it holds.
// Narrower on the screen than it holds (FieldSpec::width), its view scrolls sideways. Its
// value is the text as typed.
#include <string>

#include "kit/entry_field.h"

namespace qnt {

class TextField : public EntryField {
 public:
  TextField(FieldSpec spec, std::string picture, std::string value);

  const std::string& Value() const { return text_; }
  // A longer value is cut to what the field holds.
  void Set(std::string value);

  std::string ValueText() const override { return text_; }
  FieldAnswer EditKey(uint16_t key, bool& insert) override;

 protected:
  bool Accepts(int at, char& c) const override;

 private:
  std::string picture_;
};

}  // namespace qnt
