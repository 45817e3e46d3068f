#pragma once
// DOS key codes (scan code << 8 | character) and the events the kit's loops read. Every key
// the kit, the key decoder and the programs name is named here; a character key is its
// character (KeyOfChar), an Alt-letter key comes from AltKeyOfChar.
#include <cstdint>

namespace qnt {

// clang-format off
enum KeyCode : uint16_t {
  kKeyNone = 0,
  // Character keys with codes of their own.
  kKeyEsc = 0x011B,       kKeyAltEsc = 0x0100,
  kKeyEnter = 0x1C0D,     kKeyCtrlEnter = 0x1C0A,     kKeyAltEnter = 0x1C00,
  kKeyTab = 0x0F09,       kKeyShiftTab = 0x0F00,      kKeyCtrlTab = 0x9400,   kKeyAltTab = 0xA500,
  kKeyBackspace = 0x0E08, kKeyCtrlBackspace = 0x0E7F, kKeyAltBackspace = 0x0E00,
  kKeySpace = 0x3920,
  // Control letters the kit acts on.
  kKeyCtrlF = 0x2106, kKeyCtrlG = 0x2207, kKeyCtrlL = 0x260C, kKeyCtrlY = 0x1519,
  // Function keys, plain and with Shift, Ctrl and Alt.
  kKeyF1 = 0x3B00,  kKeyShiftF1 = 0x5400,  kKeyCtrlF1 = 0x5E00,  kKeyAltF1 = 0x6800,
  kKeyF2 = 0x3C00,  kKeyShiftF2 = 0x5500,  kKeyCtrlF2 = 0x5F00,  kKeyAltF2 = 0x6900,
  kKeyF3 = 0x3D00,  kKeyShiftF3 = 0x5600,  kKeyCtrlF3 = 0x6000,  kKeyAltF3 = 0x6A00,
  kKeyF4 = 0x3E00,  kKeyShiftF4 = 0x5700,  kKeyCtrlF4 = 0x6100,  kKeyAltF4 = 0x6B00,
  kKeyF5 = 0x3F00,  kKeyShiftF5 = 0x5800,  kKeyCtrlF5 = 0x6200,  kKeyAltF5 = 0x6C00,
  kKeyF6 = 0x4000,  kKeyShiftF6 = 0x5900,  kKeyCtrlF6 = 0x6300,  kKeyAltF6 = 0x6D00,
  kKeyF7 = 0x4100,  kKeyShiftF7 = 0x5A00,  kKeyCtrlF7 = 0x6400,  kKeyAltF7 = 0x6E00,
  kKeyF8 = 0x4200,  kKeyShiftF8 = 0x5B00,  kKeyCtrlF8 = 0x6500,  kKeyAltF8 = 0x6F00,
  kKeyF9 = 0x4300,  kKeyShiftF9 = 0x5C00,  kKeyCtrlF9 = 0x6600,  kKeyAltF9 = 0x7000,
  kKeyF10 = 0x4400, kKeyShiftF10 = 0x5D00, kKeyCtrlF10 = 0x6700, kKeyAltF10 = 0x7100,
  kKeyF11 = 0x8500, kKeyShiftF11 = 0x8700, kKeyCtrlF11 = 0x8900, kKeyAltF11 = 0x8B00,
  kKeyF12 = 0x8600, kKeyShiftF12 = 0x8800, kKeyCtrlF12 = 0x8A00, kKeyAltF12 = 0x8C00,
  // Cursor and editing keys, plain and with Ctrl and Alt (Shift leaves them as they are).
  kKeyUp = 0x4800,    kKeyCtrlUp = 0x8D00,    kKeyAltUp = 0x9800,
  kKeyDown = 0x5000,  kKeyCtrlDown = 0x9100,  kKeyAltDown = 0xA000,
  kKeyLeft = 0x4B00,  kKeyCtrlLeft = 0x7300,  kKeyAltLeft = 0x9B00,
  kKeyRight = 0x4D00, kKeyCtrlRight = 0x7400, kKeyAltRight = 0x9D00,
  kKeyHome = 0x4700,  kKeyCtrlHome = 0x7700,  kKeyAltHome = 0x9700,
  kKeyEnd = 0x4F00,   kKeyCtrlEnd = 0x7500,   kKeyAltEnd = 0x9F00,
  kKeyPgUp = 0x4900,  kKeyCtrlPgUp = 0x8400,  kKeyAltPgUp = 0x9900,
  kKeyPgDn = 0x5100,  kKeyCtrlPgDn = 0x7600,  kKeyAltPgDn = 0xA100,
  kKeyIns = 0x5200,   kKeyCtrlIns = 0x9200,   kKeyAltIns = 0xA200,
  kKeyDel = 0x5300,   kKeyCtrlDel = 0x9300,   kKeyAltDel = 0xA300,
  // Alt with a letter: AltKeyOfChar; these the programs bind.
  kKeyAltX = 0x2D00,
  // Alt with a digit key: Alt-1 .. Alt-9 follow kKeyAlt1 by one scan code each.
  kKeyAlt1 = 0x7800, kKeyAlt0 = 0x8100, kKeyAltMinus = 0x8200, kKeyAltEquals = 0x8300,
};
// clang-format on

// The character of a key code (0 for keys that have none, such as function keys).
inline char KeyChar(uint16_t code) {
  return static_cast<char>(code & 0xFF);
}
// The key code of a plain character key.
uint16_t KeyOfChar(char c);
// The DOS code of Alt + a character key (letters either case, digits, '-', '='), or 0.
uint16_t AltKeyOfChar(char32_t c);
// The letter (upper case) of an Alt + letter key code, 0 for other keys.
char AltLetter(uint16_t key);

enum MouseButton : uint8_t { kMouseNone = 0, kMouseLeft = 1, kMouseRight = 2, kMouseBoth = 3 };

struct Event {
  enum Kind : uint8_t { kKey, kMouse, kResize } kind = kKey;
  uint16_t key = kKeyNone;
  uint8_t buttons = kMouseNone;  // for kMouse: the buttons pressed
  int row = 0, col = 0;          // for kMouse: the screen cell (from 1)

  static Event Key(uint16_t k) { return Event{kKey, k, kMouseNone, 0, 0}; }
  static Event Mouse(uint8_t b, int row, int col) { return Event{kMouse, kKeyNone, b, row, col}; }
};

}  // namespace qnt
