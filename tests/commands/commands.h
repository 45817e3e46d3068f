#pragma once
// The installed programs and tools as the build made them, for the tests of their command
// lines, manual pages and completion.
#include <string>
#include <vector>

namespace qnt::testing {

// Every program the install puts into bin/, by name.
std::vector<std::string> InstalledPrograms();
// The path of one in the build tree.
std::string ProgramPath(const std::string& name);
// Its --help options ("--overwrite"), --help and --version included.
std::vector<std::string> HelpOptions(const std::string& name);

}  // namespace qnt::testing
