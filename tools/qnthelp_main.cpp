// qnthelp: the help compiler and dumper.
//   qnthelp compile SRC OUT.HLP   the help source SRC into the help file OUT.HLP
//   qnthelp dump FILE.HLP         the source form of a help file on standard output
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/help_compiler.h"

namespace {

int Usage() {
  std::cerr << "usage: qnthelp compile SRC OUT.HLP\n"
               "       qnthelp dump FILE.HLP\n";
  return 2;
}

bool ReadAll(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string cmd = argv[1];
  if (cmd == "compile" && argc == 4) {
    std::string source;
    if (!ReadAll(argv[2], source)) {
      std::cerr << "qnthelp: cannot read " << argv[2] << "\n";
      return 1;
    }
    qnt::HelpCompileResult r = qnt::CompileHelpSource(source);
    std::cerr << qnt::FormatHelpProblems(argv[2], r.errors, "error")
              << qnt::FormatHelpProblems(argv[2], r.warnings, "warning");
    if (!r.ok) return 1;
    std::string tmp = std::string(argv[3]) + ".tmp";
    {
      std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
      out.write(r.image.data(), static_cast<std::streamsize>(r.image.size()));
      out.close();
      if (!out) {
        std::cerr << "qnthelp: cannot write " << tmp << "\n";
        std::remove(tmp.c_str());
        return 1;
      }
    }
    if (std::rename(tmp.c_str(), argv[3]) != 0) {
      std::cerr << "qnthelp: cannot write " << argv[3] << "\n";
      std::remove(tmp.c_str());
      return 1;
    }
    return 0;
  }
  if (cmd == "dump" && argc == 3) {
    std::string image, source, error;
    if (!ReadAll(argv[2], image)) {
      std::cerr << "qnthelp: cannot read " << argv[2] << "\n";
      return 1;
    }
    if (!qnt::DumpHelpFile(image, source, error)) {
      std::cerr << "qnthelp: " << argv[2] << ": " << error << "\n";
      return 1;
    }
    std::cout << source;
    return 0;
  }
  return Usage();
}
