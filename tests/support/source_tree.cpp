/*
 * Resolves a path against the source tree's top directory, compiled in as QNT_SOURCE_TREE.
 */
#include "support/source_tree.h"

namespace qnt {

std::filesystem::path SourcePath(std::string_view relPath) {
  return std::filesystem::path(QNT_SOURCE_TREE) / relPath;
}

}  // namespace qnt
