#pragma once
// Files of the source tree that tests read (the suite's driver texts, the help source),
// found by the tree's own place rather than by where the test program runs.
#include <filesystem>
#include <string_view>

namespace qnt {

// `relPath` below the top of the source tree ("data/drivers").
std::filesystem::path SourcePath(std::string_view relPath);

}  // namespace qnt
