#pragma once
// The suite's help source (data/help/qnt_help.txt), built into the tools.
#include <string_view>

namespace qnt {

std::string_view SuiteHelpSource();

}  // namespace qnt
