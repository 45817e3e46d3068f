#pragma once
// The parts of the screen every suite program shares: the logo banner on rows 20..24 with
// its version label, and the shell's status line on row 1 (current lotto, its ID and the
// free memory). Both are plain fast writes; they read SuiteDef and the current lotto as
// they are at the call.
#include <array>
#include <string>
#include <string_view>

#include "common/suite.h"
#include "kit/screen.h"
#include "kit/text/pad.h"

namespace qnt {

// The five rows of the banner (code page 437), the first the longest.
const std::array<std::string, 5>& LogoRows();

void DrawLogo(Suite& s, Screen& scr);
void DrawStatusLine(Suite& s, Screen& scr);

}  // namespace qnt
