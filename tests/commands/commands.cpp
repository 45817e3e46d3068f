/*
 * Lists the built programs from the space-separated QNT_PROGRAMS, finds each one's executable
 * under QNT_BIN_DIR, and reads the options its --help shows.
 */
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
  // Programs come before tools; the first executable path wins, and none gives an empty string.
  for (const char* dir : {"/programs/", "/tools/"}) {
    const std::string path = QNT_BIN_DIR + std::string(dir) + name;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

std::vector<std::string> HelpOptions(const std::vector<std::string>& command) {
  std::vector<std::string> options;
  std::vector<std::string> args(command.begin() + 1, command.end());
  args.push_back("--help");
  std::istringstream in(RunProgram(ProgramPath(command[0]), args).out);
  bool section = false;
  for (std::string line; std::getline(in, line);) {
    if (line == "options:") {
      section = true;
    } else if (section && line.rfind("  --", 0) == 0) {
      // The name runs from the "--" to the first blank or "=": "  --lotto=NAME" gives "--lotto=",
      // "  --force  ..." gives "--force".
      const size_t end = line.find_first_of(" =", 2);
      options.push_back(line.substr(2, end - 2) + (line[end] == '=' ? "=" : ""));
    } else if (section && line.empty()) {
      break;
    }
  }
  return options;
}

}  // namespace qnt::testing
