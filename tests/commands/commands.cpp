#include "commands/commands.h"

#include <unistd.h>

#include <sstream>

#include "support/run_program.h"

namespace qnt::testing {

std::vector<std::string> InstalledPrograms() {
  std::vector<std::string> names;
  std::istringstream in(QNT_PROGRAMS);  // "qntmenu qnt05 ..."
  for (std::string name; in >> name;) names.push_back(name);
  return names;
}

std::string ProgramPath(const std::string& name) {
  for (const char* dir : {"/programs/", "/tools/"}) {
    const std::string path = QNT_BIN_DIR + std::string(dir) + name;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

std::vector<std::string> HelpOptions(const std::string& name) {
  std::vector<std::string> options;
  std::istringstream in(RunProgram(ProgramPath(name), {"--help"}).out);
  bool section = false;
  for (std::string line; std::getline(in, line);) {
    if (line == "options:") {
      section = true;
    } else if (section && line.rfind("  --", 0) == 0) {
      options.push_back(line.substr(2, line.find_first_of(" =", 2) - 2));
    } else if (section && line.empty()) {
      break;
    }
  }
  return options;
}

}  // namespace qnt::testing
