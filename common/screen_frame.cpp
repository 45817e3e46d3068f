#include "common/screen_frame.h"

#include <array>

namespace qnt {
namespace {

constexpr AttrPair kLogoAttr{30, 15};  // yellow on blue; bright white on black
constexpr char kVersion[] = "ver. 3.00b";

// The letters of QUINTRA, five rows each, '#' for a half block. Every row of the banner is
// slanted one column per row (the top row starts furthest right), which also makes the
// first row the longest.
constexpr std::array<std::array<const char*, 5>, 7> kLetters = {{
    {" #### ", "##  ##", "##  ##", "## ###", " #####"},  // Q
    {"##  ##", "##  ##", "##  ##", "##  ##", " #### "},  // U
    {"######", "  ##  ", "  ##  ", "  ##  ", "######"},  // I
    {"##  ##", "### ##", "######", "## ###", "##  ##"},  // N
    {"######", "  ##  ", "  ##  ", "  ##  ", "  ##  "},  // T
    {"##### ", "##  ##", "##### ", "##  ##", "##  ##"},  // R
    {" #### ", "##  ##", "######", "##  ##", "##  ##"},  // A
}};

std::array<std::string, 5> BuildLogo() {
  std::array<std::string, 5> rows;
  for (int r = 0; r < 5; ++r) {
    std::string row(static_cast<size_t>(4 - r), ' ');
    for (size_t l = 0; l < kLetters.size(); ++l) {
      if (l > 0) row += "  ";
      for (const char* p = kLetters[l][r]; *p; ++p) row += *p == '#' ? '\xDF' : ' ';
    }
    rows[r] = row;
  }
  return rows;
}

}  // namespace

const std::array<std::string, 5>& LogoRows() {
  static const std::array<std::string, 5> rows = BuildLogo();
  return rows;
}

void DrawLogo(Suite&, Screen& scr) {
  uint8_t attr = scr.Pick(kLogoAttr);
  for (int i = 1; i <= 5; ++i) scr.Write(19 + i, 1, CentreIn(LogoRows()[i - 1] + "  ", 80), attr);
  scr.Write(24, 71, kVersion, attr);
}

void DrawStatusLine(Suite& s, Screen& scr) {
  std::string line = CentreIn(s.lotto.Title.str(), 37) +
                     CentreIn("ID# " + std::to_string(s.lotto.LottoId), 13) +
                     CentreIn("Free memory: " + std::to_string(s.os.FreeMemory()), 30);
  scr.Write(1, 1, line, scr.Pick(s.def.Colors[30], s.def.Colors[31]));
}

}  // namespace qnt
