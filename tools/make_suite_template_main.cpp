// make_suite_template DIR: the build's maker of the suite template, the data folder that
// qntsetup copies into a new suite and that is installed as share/quintra. Not installed.
#include <iostream>
#include <string>

#include "tools/suite_setup.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_suite_template DIR\n";
    return 2;
  }
  std::string error;
  if (!qnt::MakeSuiteTemplate(argv[1], error)) {
    std::cerr << "make_suite_template: " << error << '\n';
    return 1;
  }
  return 0;
}
