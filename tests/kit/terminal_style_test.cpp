#include "kit/terminal_style.h"

#include <gtest/gtest.h>

namespace qnt {
namespace {

TEST(TerminalStyle, DosColoursBecomeAnsiColours) {
  const int want[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int dos = 0; dos < 16; ++dos) EXPECT_EQ(AnsiOfDosColor(dos), want[dos]) << dos;
}

TEST(TerminalStyle, AttributesByColourCount) {
  struct Case {
    uint8_t attr;
    int colors;
    TerminalStyle want;
  } cases[] = {
      // yellow on blue, the suite's text colour
      {0x1E, 256, {11, 4, false, false, false, false}},
      {0x1E, 8, {3, 4, true, false, false, false}},
      // white on red, and with the top bit: a bright background, or none on 8 colours
      {0x4F, 16, {15, 1, false, false, false, false}},
      {0xCF, 16, {15, 9, false, false, false, false}},
      {0xCF, 8, {7, 1, true, false, false, false}},
      // monochrome: normal, bright, reverse, underline, bright underline, hidden
      {0x07, 0, {-1, -1, false, false, false, false}},
      {0x0F, 0, {-1, -1, true, false, false, false}},
      {0x70, 0, {-1, -1, false, true, false, false}},
      {0x01, 0, {-1, -1, false, false, true, false}},
      {0x09, 0, {-1, -1, true, false, true, false}},
      {0x00, 0, {-1, -1, false, false, false, true}},
      {0xF0, 0, {-1, -1, false, true, false, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StyleOfAttr(c.attr, c.colors), c.want)
        << std::hex << int{c.attr} << " " << std::dec << c.colors;
  }
}

}  // namespace
}  // namespace qnt
