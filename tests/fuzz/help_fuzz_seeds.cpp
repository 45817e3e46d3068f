// Writes the seed corpus of the help reader fuzz target: the suite's help compiled from
// its source, and small files that reach the cross-reference, emphasis and page code.
//   help_fuzz_seeds SOURCE.txt CORPUS_DIR
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/help_compiler.h"

namespace {

bool Put(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: help_fuzz_seeds SOURCE.txt CORPUS_DIR\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  const std::string dir = argv[2];
  const std::string sources[] = {
      s.str(),
      ".topic 1 A\n.index\n{1:a{2:b{1:c}}} {#2:two} {#0:index}\\f\npage two\n.end\n"
      ".topic 2 B\n.index\n{#1:back} {1:{2:{3:{5:{1:x}}}}}\n.end\n",
      ".topic 3\n\\x04\\x01\\x00x\\x05y\\x05\n.end\n",
  };
  int n = 0;
  for (const std::string& src : sources) {
    qnt::HelpCompileResult r = qnt::CompileHelpSource(src);
    if (!r.ok) {
      std::cerr << qnt::FormatProblems("seed", r.errors, "error");
      return 1;
    }
    if (!Put(dir + "/seed" + std::to_string(++n) + ".hlp", r.image)) {
      std::cerr << "cannot write to " << dir << "\n";
      return 1;
    }
  }
  return 0;
}
