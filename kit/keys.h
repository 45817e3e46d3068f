#pragma once
// DOS key codes (scan code << 8 | character) and the events the kit's loops read.
#include <cstdint>

namespace qnt {

enum KeyCode : uint16_t {
  kKeyNone = 0,
  kKeyEsc = 0x011B,
  kKeyEnter = 0x1C0D,
  kKeyCtrlEnter = 0x1C0A,
  kKeyTab = 0x0F09,
  kKeyShiftTab = 0x0F00,
  kKeyBackspace = 0x0E08,
  kKeySpace = 0x3920,
  kKeyF1 = 0x3B00,
  kKeyF2 = 0x3C00,
  kKeyF3 = 0x3D00,
  kKeyF4 = 0x3E00,
  kKeyF5 = 0x3F00,
  kKeyF6 = 0x4000,
  kKeyF7 = 0x4100,
  kKeyF8 = 0x4200,
  kKeyF9 = 0x4300,
  kKeyF10 = 0x4400,
  kKeyAltF1 = 0x6800,
  kKeyAltX = 0x2D00,
  kKeyHome = 0x4700,
  kKeyUp = 0x4800,
  kKeyPgUp = 0x4900,
  kKeyLeft = 0x4B00,
  kKeyRight = 0x4D00,
  kKeyEnd = 0x4F00,
  kKeyDown = 0x5000,
  kKeyPgDn = 0x5100,
  kKeyIns = 0x5200,
  kKeyDel = 0x5300,
  kKeyCtrlLeft = 0x7300,
  kKeyCtrlRight = 0x7400,
  kKeyCtrlEnd = 0x7500,
  kKeyCtrlPgDn = 0x7600,
  kKeyCtrlHome = 0x7700,
  kKeyCtrlPgUp = 0x8400,
};

// The character of a key code (0 for keys that have none, such as function keys).
inline char KeyChar(uint16_t code) {
  return static_cast<char>(code & 0xFF);
}
// The key code of a plain character key.
uint16_t KeyOfChar(char c);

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
