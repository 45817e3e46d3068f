#pragma once
// What of the shell is moved out while a module runs: its settings, the current lotto's
// header and its screen (cells, cursor, text attribute). The launcher keeps these bytes in
// the swap file for the module's run; the shell takes its state back from them only when
// they are whole, so a damaged image never half-restores anything.
#include <cstdint>
#include <vector>

#include "common/suite.h"
#include "kit/screen.h"

namespace qnt {

std::vector<uint8_t> SaveShellImage(const Suite& suite, const Screen& screen);
// False (and nothing changed) when the bytes are not an image of this layout.
bool RestoreShellImage(const std::vector<uint8_t>& image, Suite& suite, Screen& screen);

}  // namespace qnt
