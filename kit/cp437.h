#pragma once
// Code page 437, the character set of the kit's screen and keys, against Unicode: the
// character each byte shows, the byte of a character typed on a Unicode keyboard, and the
// stand-ins a terminal without Unicode draws (VT100 line-drawing letters, plain ASCII).
// The tables are fixed: every byte has a character and an ASCII stand-in.
#include <cstdint>
#include <string>
#include <string_view>

namespace qnt {

// The Unicode character byte `b` shows on the screen (0x00 shows a blank, 0x01..0x1F and
// 0x7F their graphic symbols: 0x01 U+263A, 0xDB U+2588 FULL BLOCK ...).
char32_t Cp437ToUnicode(uint8_t b);

// The byte of a typed character: ASCII as it is, other characters by the table (plus a few
// look-alikes: Greek beta for 0xE1, micro sign for 0xE6). -1 when code page 437 has none, and
// for control characters and the graphic symbols of 0x01..0x1F and 0x7F, which are not typed.
int UnicodeToCp437(char32_t c);

// The VT100 alternate-character-set letter that draws byte `b` ('q' horizontal line, 'l' upper
// left corner, 'a' checker board ...; double lines use the single ones), or 0 when it has none.
char Cp437AcsLetter(uint8_t b);

// A printable ASCII stand-in for byte `b` (itself for printable ASCII; accented letters lose
// their accents; lines become '-', '|', '+'; shades '#').
char Cp437Ascii(uint8_t b);

// Appends the UTF-8 bytes of character `c` (up to U+10FFFF).
void AppendUtf8(std::string& out, char32_t c);
// Every byte as the character the screen shows for it: control bytes become their graphic
// symbols (0x01 U+263A ...), so no byte of a record can act on a terminal.
std::string Cp437ToUtf8(std::string_view cp437);

}  // namespace qnt
