#include "kit/keys.h"

#include <cctype>

namespace qnt {

uint16_t KeyOfChar(char c) {
  switch (c) {
    case 27:
      return kKeyEsc;
    case '\r':
      return kKeyEnter;
    case '\t':
      return kKeyTab;
    case 8:
      return kKeyBackspace;
    case ' ':
      return kKeySpace;
    default:
      return static_cast<uint8_t>(c);
  }
}

}  // namespace qnt
