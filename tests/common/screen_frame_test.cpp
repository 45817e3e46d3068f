#include "common/screen_frame.h"

#include <gtest/gtest.h>

#include "kit/colors.h"
#include "platform/fake/fake_platform.h"

namespace qnt {
namespace {

TEST(ScreenFrame, LogoRowsAndVersionLabel) {
  FakePlatform os;
  Suite s(os);
  const auto& rows = LogoRows();
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_LE(rows[i].size(), 79u);
    EXPECT_EQ(rows[i].find_first_not_of(std::string("\xDF ")), std::string::npos);
    if (i > 0) {
      EXPECT_GT(rows[0].size(), rows[i].size());
    }
  }
  for (bool mono : {false, true}) {
    Screen scr;
    scr.mono = mono;
    DrawLogo(s, scr);
    for (int i = 0; i < 5; ++i) {
      // Row text and two blanks, centred in 80 (the odd blank on the right).
      std::string row = rows[i] + "  ";
      size_t left = (80 - row.size()) / 2;
      std::string want = std::string(left, ' ') + row + std::string(80 - left - row.size(), ' ');
      if (i == 4) want.replace(70, 10, "ver. 3.00b");
      EXPECT_EQ(scr.RowText(20 + i), want) << i;
      for (int c = 1; c <= 80; ++c) ASSERT_EQ(scr.At(20 + i, c).attr, mono ? 15 : 30);
    }
    EXPECT_EQ(scr.RowText(19), std::string(80, ' '));  // nothing else drawn
  }
}

TEST(ScreenFrame, StatusLineFields) {
  FakePlatform os;
  os.free_memory = 412345;
  Suite s(os);
  s.def.Colors[30] = 0x4F;
  s.def.Colors[31] = 0x70;
  s.lotto.Title.set(std::string(35, 'T'));
  s.lotto.LottoId = 7;
  Screen scr;
  DrawStatusLine(s, scr);
  // "ID# 7" (5) in 13: 4 blanks each side; "Free memory: 412345" (19) in 30: 5 left, 6 right.
  std::string want =
      " " + std::string(35, 'T') + " " + "    ID# 7    " + "     Free memory: 412345      ";
  EXPECT_EQ(scr.RowText(1), want);
  EXPECT_EQ(scr.At(1, 1).attr, 0x4F);
  EXPECT_EQ(scr.At(1, 80).attr, 0x4F);
  scr.mono = true;
  s.lotto.Title.set("Pick 6");
  DrawStatusLine(s, scr);
  EXPECT_EQ(scr.RowText(1).substr(0, 37), std::string(15, ' ') + "Pick 6" + std::string(16, ' '));
  EXPECT_EQ(scr.At(1, 40).attr, 0x70);
}

// Without QNT.DEF (or with one that could not be read) the settings hold no colours: the
// status line takes the kit's defaults, as the menu does, instead of black on black. Colours
// that QNT.DEF holds always win.
TEST(ScreenFrame, StatusLineColoursWithoutSettings) {
  FakePlatform os;
  struct Case {
    const char* what;
    bool settings_colours;
    bool mono;
    uint8_t want;
  } cases[] = {
      {"no settings, colour", false, false, ColorSet::Default().Pair(kRoleSuiteStatus).color},
      {"no settings, monochrome", false, true, ColorSet::Default().Pair(kRoleSuiteStatus).mono},
      {"settings, colour", true, false, 0x4F},
      {"settings, monochrome", true, true, 0x70},
  };
  for (const Case& c : cases) {
    Suite s(os);
    if (c.settings_colours) {
      s.def.Colors[0] = 0x1F;
      s.def.Colors[30] = 0x4F;
      s.def.Colors[31] = 0x70;
    }
    Screen scr;
    scr.mono = c.mono;
    DrawStatusLine(s, scr);
    EXPECT_EQ(scr.At(1, 1).attr, c.want) << c.what;
    EXPECT_NE(scr.At(1, 1).attr >> 4, scr.At(1, 1).attr & 0x0F) << c.what << ": readable";
  }
}

TEST(ScreenFrame, CentreIn) {
  EXPECT_EQ(CentreIn("ab", 5), " ab  ");
  EXPECT_EQ(CentreIn("abc", 5), " abc ");
  EXPECT_EQ(CentreIn("abcdef", 4), "abcd");
  EXPECT_EQ(CentreIn("", 3), "   ");
}

}  // namespace
}  // namespace qnt
