// qntmenu: the QUINTRA shell on the suite in the current directory and the terminal.
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/suite_advice.h"
#include "kit/curses/curses_terminal.h"
#include "platform/command_line.h"
#include "platform/host_platform.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  const qnt::CommandSpec spec{
      "qntmenu",
      {""},
      "The QUINTRA menu shell: runs the suite in the current directory on the terminal,\n"
      "starts its modules (QNT05.EXE, the bet-slip printing module) and shows, prints and\n"
      "copies the last report. A suite is made with qntsetup DIR.\n"};
  const qnt::CommandLine cmd = qnt::ReadCommandLine(spec, argc, argv, std::cout, std::cerr);
  if (cmd.exit_code) return *cmd.exit_code;
  // Operands are refused with a usage error rather than ignored.
  if (!cmd.operands.empty()) return qnt::UsageError(spec, "takes no operands", std::cerr);

  // The platform works on the current directory, where the suite is expected.
  qnt::HostPlatform host(".");
  // Shown once the terminal is restored: the program's output, then advice on standard error.
  std::ostringstream out;
  std::vector<std::string> notes;
  int code = 0;
  {
    // The terminal lives only inside this block, so it is gone before anything is printed below.
    qnt::CursesTerminal term;
    host.on_sound = [&term](int hz, int ms) { term.Bell(hz, ms); };
    qnt::ShellOptions options;
    options.out = &out;
    options.notes = &notes;
    code = qnt::RunQntMenu(host, term, options);
    // on_sound is cleared before term is destroyed, because the lambda holds a reference to it.
    host.on_sound = nullptr;
  }
  std::cout << out.str() << std::flush;
  // The advice is asked for only after the shell has ended, and it joins the notes as the last
  // one.
  if (std::string advice = qnt::NoSuiteAdvice(host, "qntmenu"); !advice.empty())
    notes.push_back(advice);
  for (const std::string& n : notes) std::cerr << n << '\n';
  return code;
}
