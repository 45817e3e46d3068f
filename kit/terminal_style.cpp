#include "kit/terminal_style.h"

namespace qnt {

int AnsiOfDosColor(int dos) {
  static constexpr int kBase[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kBase[dos & 7] + (dos & 8);
}

TerminalStyle StyleOfAttr(uint8_t attr, int colors) {
  TerminalStyle s;
  const int fg = attr & 0x0F;
  if (colors >= 16) {
    s.fg = AnsiOfDosColor(fg);
    s.bg = AnsiOfDosColor(attr >> 4);
    return s;
  }
  if (colors >= 8) {
    s.fg = AnsiOfDosColor(fg & 7);
    s.bg = AnsiOfDosColor((attr >> 4) & 7);
    s.bold = (fg & 8) != 0;
    return s;
  }
  // A monochrome adapter: foreground 1 underlines, a background shows reverse, the
  // intensity bit is bold, black on black hides the text; the blink bit is ignored.
  const int fore = attr & 7, back = (attr >> 4) & 7;
  s.bold = (attr & 8) != 0;
  if (fore == 0 && back == 0) {
    s.hidden = true;
  } else if (back != 0) {
    s.reverse = true;
  } else if (fore == 1) {
    s.underline = true;
  }
  return s;
}

}  // namespace qnt
