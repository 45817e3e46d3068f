// qntsetup [--overwrite] DIR: makes DIR a QUINTRA suite directory (settings, data
// directories, sample lotto and ticket files, a sample report). Existing files are kept
// unless --overwrite is given.
#include <iostream>
#include <string>
#include <vector>

#include "tools/suite_setup.h"

int main(int argc, char** argv) {
  qnt::SetupOptions options;
  std::string dir;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--overwrite") {
      options.overwrite = true;
    } else if (dir.empty() && !arg.empty() && arg[0] != '-') {
      dir = arg;
    } else {
      dir.clear();
      break;
    }
  }
  if (dir.empty()) {
    std::cerr << "usage: qntsetup [--overwrite] DIR\n";
    return 2;
  }
  std::string error;
  std::vector<std::string> written;
  if (!qnt::MakeSuite(dir, error, options, &written)) {
    std::cerr << "qntsetup: " << error << '\n';
    return 1;
  }
  for (const std::string& w : written) std::cout << "made " << w << '\n';
  std::cout << "suite ready in " << dir << '\n';
  return 0;
}
