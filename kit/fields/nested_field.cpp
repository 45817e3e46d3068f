/*
 * Shows every cell as the one character shown_as_ and keeps no value; Space and any click answer
 * kOpens, other keys are taken and ignored.
 */
#include "kit/fields/nested_field.h"

#include <algorithm>

#include "kit/keys.h"

namespace qnt {
namespace {

// A width of at least 1 gives the field a cell to show and to click, and the capacity is set to
// match.
FieldSpec AtLeastOneCell(FieldSpec spec) {
  spec.width = std::max(1, spec.width);
  return spec;
}

}  // namespace

NestedField::NestedField(FieldSpec spec, uint8_t shownAs)
    : EntryField(AtLeastOneCell(spec), std::max(1, spec.width)), shown_as_(shownAs) {
  Reload();
}

std::string NestedField::ValueText() const {
  return std::string(static_cast<size_t>(Width()), static_cast<char>(shown_as_));
}

FieldAnswer NestedField::EditKey(uint16_t key, bool&) {
  return key == kKeySpace ? FieldAnswer::kOpens : FieldAnswer::kTaken;
}

}  // namespace qnt
