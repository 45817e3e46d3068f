// qntdrv: the printer driver compiler and dumper.
//   qntdrv compile SRC OUT._R_   the driver text SRC into the 340-byte driver file OUT._R_
//   qntdrv dump FILE._R_         the text of a driver file on standard output
#include <cstdio>
#include <iostream>
#include <string>

#include "tools/driver_text.h"

namespace {

int Usage() {
  std::cerr << "usage: qntdrv compile SRC OUT._R_\n"
               "       qntdrv dump FILE._R_\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string cmd = argv[1];
  if (cmd == "compile" && argc == 4) {
    std::string report;
    bool ok = qnt::CompileDriverFile(argv[2], argv[3], report);
    std::cerr << report;
    return ok ? 0 : 1;
  }
  if (cmd == "dump" && argc == 3) {
    std::string text;
    bool ok = qnt::DumpDriverFile(argv[2], text);
    (ok ? std::cout : std::cerr) << text;
    return ok ? 0 : 1;
  }
  return Usage();
}
