// qntsetup [--overwrite] DIR: makes DIR a QUINTRA suite directory (settings, data
// directories, sample lotto and ticket files, a sample report). Existing files are kept
// unless --overwrite is given.
#include <iostream>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "tools/suite_setup.h"

int main(int argc, char** argv) {
  const qnt::CommandSpec spec{
      "qntsetup",
      {"[--overwrite] DIR"},
      "Makes DIR (created when missing) a QUINTRA suite: the settings file QNT.DEF, the\n"
      "data directories L, T, X and R, sample lotto and ticket files, printer drivers, a\n"
      "sample report, the help file and QNT05.EXE, a link to the qnt05 program. Files that\n"
      "exist are kept, so running it over a suite only adds what is missing.\n",
      {{"overwrite", "", "replace the files that exist with the suite's own"}}};
  const qnt::CommandLine cmd = qnt::ReadCommandLine(spec, argc, argv, std::cout, std::cerr);
  // When reading the command line has already settled the outcome, its exit code is returned as it
  // is and nothing is made.
  if (cmd.exit_code) return *cmd.exit_code;
  // Exactly one operand is accepted: none and two or more get different messages, and the value
  // UsageError returns is the exit status.
  if (cmd.operands.size() != 1)
    return qnt::UsageError(
        spec, cmd.operands.empty() ? "the suite directory is missing" : "one directory only",
        std::cerr);
  const std::string& dir = cmd.operands[0];
  qnt::SetupOptions options;
  options.overwrite = cmd.Has("overwrite");
  std::string error;
  std::vector<std::string> written;
  // MakeSuite fills `written` with what it made; on failure the error alone is printed, not the
  // partial list, and the status is 1.
  if (!qnt::MakeSuite(dir, error, options, &written)) {
    std::cerr << "qntsetup: " << error << '\n';
    return 1;
  }
  for (const std::string& w : written) std::cout << "made " << w << '\n';
  // The closing line names the directory as it was given on the command line.
  std::cout << "suite ready in " << dir << '\n';
  return 0;
}
