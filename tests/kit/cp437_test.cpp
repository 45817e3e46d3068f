/*
 * Checks the code page 437 helpers in three ways. Sample bytes map to their Unicode characters
 * through Cp437ToUnicode. Every typeable byte from 0x20 up, except 0x7F, comes back to itself
 * through UnicodeToCp437, while some code points have no byte at all and give -1. Each byte also
 * has two fallbacks for terminals that lack its glyph: an alternate-charset letter and a printable
 * ASCII character.
 */
#include "kit/cp437.h"

#include <gtest/gtest.h>

namespace qnt {
namespace {

TEST(Cp437, KnownCharacters) {
  // Byte 0 maps to a plain space, while 0x01 and 0x04 map to symbols.
  EXPECT_EQ(Cp437ToUnicode(0x00), U' ');
  EXPECT_EQ(Cp437ToUnicode(0x01), U'\u263A');
  EXPECT_EQ(Cp437ToUnicode(0x04), U'\u2666');
  EXPECT_EQ(Cp437ToUnicode('A'), U'A');
  EXPECT_EQ(Cp437ToUnicode(0x82), U'\u00E9');
  EXPECT_EQ(Cp437ToUnicode(0xB0), U'\u2591');
  EXPECT_EQ(Cp437ToUnicode(0xB2), U'\u2593');
  EXPECT_EQ(Cp437ToUnicode(0xC4), U'\u2500');
  EXPECT_EQ(Cp437ToUnicode(0xC9), U'\u2554');
  EXPECT_EQ(Cp437ToUnicode(0xDB), U'\u2588');  // FULL BLOCK
  EXPECT_EQ(Cp437ToUnicode(0xE1), U'\u00DF');
  EXPECT_EQ(Cp437ToUnicode(0xFE), U'\u25A0');
}

TEST(Cp437, TypedCharactersComeBackToTheirByte) {
  // The loop starts at 0x20 and skips 0x7F because the symbols for the control range have no typed
  // byte: UnicodeToCp437 answers -1 for them, as the checks after the loop show.
  for (int b = 0x20; b < 0x100; ++b) {
    if (b == 0x7F) continue;
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(b))), b) << std::hex << b;
  }
  EXPECT_EQ(UnicodeToCp437(U'\u03B2'), 0xE1);  // Greek beta types the sharp s
  EXPECT_EQ(UnicodeToCp437(U'\u263A'), -1);    // graphic symbols of the control range
  EXPECT_EQ(UnicodeToCp437(U'\u2302'), -1);
  EXPECT_EQ(UnicodeToCp437(U'\x1b'), -1);
  EXPECT_EQ(UnicodeToCp437(U'\x85'), -1);
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), -1);  // euro sign: not in the set
}

TEST(Cp437, LineDrawingStandIns) {
  const struct {
    uint8_t b;
    char acs, ascii;
  } cases[] = {
      {0xC4, 'q', '-'}, {0xCD, 'q', '='}, {0xB3, 'x', '|'}, {0xBA, 'x', '|'}, {0xDA, 'l', '+'},
      {0xC9, 'l', '+'}, {0xBF, 'k', '+'}, {0xBB, 'k', '+'}, {0xC0, 'm', '+'}, {0xC8, 'm', '+'},
      {0xD9, 'j', '+'}, {0xBC, 'j', '+'}, {0xC3, 't', '+'}, {0xB4, 'u', '+'}, {0xC2, 'w', '+'},
      {0xC1, 'v', '+'}, {0xC5, 'n', '+'}, {0xCE, 'n', '+'}, {0xB1, 'a', '#'}, {0xDB, '0', '#'},
      {0x82, 0, 'e'},   {'A', 0, 'A'},    {0x00, 0, ' '},   {0xFF, 0, ' '},
  };
  // An acs value of 0 means the byte has no alternate-charset letter, so only its ASCII fallback
  // applies.
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437AcsLetter(c.b), c.acs) << std::hex << int{c.b};
    EXPECT_EQ(Cp437Ascii(c.b), c.ascii) << std::hex << int{c.b};
  }
  // Whatever the byte, its ASCII fallback is printable, so a plain terminal never gets a control
  // character from it.
  for (int b = 0; b < 0x100; ++b) {
    const char a = Cp437Ascii(static_cast<uint8_t>(b));
    EXPECT_TRUE(a >= 0x20 && a < 0x7F) << std::hex << b;
  }
}

}  // namespace
}  // namespace qnt
