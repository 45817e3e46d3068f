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
// The options a command's --help shows, --help and --version included; an option that
// takes a value ends in "=" ("--lotto="). The command is a program, or a program and a verb.
std::vector<std::string> HelpOptions(const std::vector<std::string>& command);

}  // namespace qnt::testing
