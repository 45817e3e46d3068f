#pragma once
// How a DOS screen attribute looks on a terminal: ANSI colour numbers (DOS numbers its
// colours differently: DOS 1 blue and 4 red are ANSI 4 and 1), bold for bright foregrounds
// where the terminal has only 8 colours, and reverse/bold/underline for monochrome
// attributes on a terminal without colours.
#include <cstdint>

namespace qnt {

struct TerminalStyle {
  int fg = -1, bg = -1;  // ANSI colours 0..15; -1 on a monochrome terminal
  bool bold = false, reverse = false, underline = false;
  bool hidden = false;  // the characters do not show (monochrome 00h, 08h)
  bool operator==(const TerminalStyle&) const = default;
};

// The ANSI colour of DOS colour 0..15 (bright ones stay bright: DOS 9 light blue is ANSI 12).
int AnsiOfDosColor(int dos);

// `colors` is how many colours the terminal has: 0 (monochrome), 8, or 16 and more. With 16
// the attribute's top bit makes the background bright (there is no blink); with 8 it is
// dropped and a bright foreground is drawn bold in its dark colour.
TerminalStyle StyleOfAttr(uint8_t attr, int colors);

}  // namespace qnt
