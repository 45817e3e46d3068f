#pragma once
// The line a tool prints for --version: its name, the suite's name and the project's version.
#include <string>
#include <string_view>

namespace qnt {

// "qntticket (QUINTRA for Linux) 1.0.0"
std::string ToolVersionLine(std::string_view tool);

}  // namespace qnt
