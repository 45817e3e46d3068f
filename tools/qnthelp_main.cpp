// qnthelp: the help compiler and dumper.
//   qnthelp compile SRC OUT.HLP   the help source SRC into the help file OUT.HLP
//   qnthelp dump FILE.HLP         the source form of a help file on standard output
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/host_platform.h"
#include "platform/record_file.h"
#include "tools/help_compiler.h"

namespace {

bool ReadAll(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return !in.bad();
}

int Compile(const std::string& src, const std::string& out) {
  std::string source;
  if (!ReadAll(src, source)) {
    std::cerr << "qnthelp: cannot read " << src << "\n";
    return 1;
  }
  qnt::HelpCompileResult r = qnt::CompileHelpSource(source);
  std::cerr << qnt::FormatProblems(src, r.errors, "error")
            << qnt::FormatProblems(src, r.warnings, "warning");
  if (!r.ok) return 1;
  // The output is a path named on the command line, taken as spelt.
  qnt::HostPlatform files(".", qnt::HostPlatform::Names::kExact);
  if (qnt::ReplaceFile(files, out, r.image.data(), r.image.size()) != 0) {
    std::cerr << "qnthelp: cannot write " << out << "\n";
    return 1;
  }
  return 0;
}

int Dump(const std::string& file) {
  std::string image, source, error;
  if (!ReadAll(file, image)) {
    std::cerr << "qnthelp: cannot read " << file << "\n";
    return 1;
  }
  if (!qnt::DumpHelpFile(image, source, error)) {
    std::cerr << "qnthelp: " << file << ": " << error << "\n";
    return 1;
  }
  std::cout << source;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const qnt::CommandSpec spec{
      "qnthelp",
      {"compile SRC OUT.HLP", "dump FILE.HLP"},
      "Compiles the help source SRC into the help file OUT.HLP, naming the line of each\n"
      "problem, or writes any help file back as source on standard output.\n"};
  const qnt::CommandLine cmd = qnt::ReadCommandLine(spec, argc, argv, std::cout, std::cerr);
  if (cmd.exit_code) return *cmd.exit_code;
  const std::vector<std::string>& args = cmd.operands;
  switch (qnt::FindVerb(spec, args, {{"compile", 2}, {"dump", 1}}, std::cerr)) {
    case 0:
      return Compile(args[1], args[2]);
    case 1:
      return Dump(args[1]);
    default:
      return qnt::kExitUsage;
  }
}
