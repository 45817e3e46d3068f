#include "kit/keys.h"

namespace qnt {
namespace {

// Scan codes of the letters A..Z on a PC keyboard.
constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

}  // namespace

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
      // The other control letters (Ctrl-A .. Ctrl-Z) carry their letter's scan code, as
      // the keyboard gave them: Ctrl-F is 2106h, Ctrl-Y 1519h.
      if (c >= 1 && c <= 26) return static_cast<uint16_t>(kLetterScan[c - 1] << 8 | c);
      return static_cast<uint8_t>(c);
  }
}

uint16_t AltKeyOfChar(char32_t c) {
  if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
  if (c >= 'A' && c <= 'Z') return static_cast<uint16_t>(kLetterScan[c - 'A'] << 8);
  if (c >= '1' && c <= '9') return static_cast<uint16_t>(kKeyAlt1 + ((c - '1') << 8));
  if (c == '0') return kKeyAlt0;
  if (c == '-') return kKeyAltMinus;
  if (c == '=') return kKeyAltEquals;
  return kKeyNone;
}

char AltLetter(uint16_t key) {
  if ((key & 0xFF) != 0) return 0;
  for (int i = 0; i < 26; ++i)
    if (kLetterScan[i] == key >> 8) return static_cast<char>('A' + i);
  return 0;
}

}  // namespace qnt
