/*
 * Joins the tool name, the suite name and QNT_VERSION into the --version line.
 */
#include "tools/tool_version.h"

namespace qnt {

std::string ToolVersionLine(std::string_view tool) {
  return std::string(tool) + " (QUINTRA for Linux) " + QNT_VERSION;
}

}  // namespace qnt
