// qntdrv: the printer driver compiler and dumper.
//   qntdrv compile SRC OUT._R_   the driver text SRC into the 340-byte driver file OUT._R_
//   qntdrv dump FILE._R_         the text of a driver file on standard output
#include <iostream>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "tools/driver_text.h"

int main(int argc, char** argv) {
  const qnt::CommandSpec spec{
      "qntdrv",
      {"compile SRC OUT._R_", "dump FILE._R_"},
      "Compiles the driver text SRC into the 340-byte printer driver file OUT._R_, checking\n"
      "every rule and naming the line of each problem, or writes the text of the driver\n"
      "file FILE._R_ on standard output.\n"};
  const qnt::CommandLine cmd = qnt::ReadCommandLine(spec, argc, argv, std::cout, std::cerr);
  if (cmd.exit_code) return *cmd.exit_code;
  const std::vector<std::string>& args = cmd.operands;
  switch (qnt::FindVerb(spec, args, {{"compile", 2}, {"dump", 1}}, std::cerr)) {
    case 0: {
      std::string report;
      bool ok = qnt::CompileDriverFile(args[1], args[2], report);
      std::cerr << report;
      return ok ? 0 : 1;
    }
    case 1: {
      std::string text;
      bool ok = qnt::DumpDriverFile(args[1], text);
      (ok ? std::cout : std::cerr) << text;
      return ok ? 0 : 1;
    }
    default:
      return qnt::kExitUsage;
  }
}
