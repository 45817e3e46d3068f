// qnt05: the bet-slip printing module on the suite in the current directory and the
// terminal.
#include "slips/qnt05.h"

#include <iostream>
#include <string>

#include "common/suite_advice.h"
#include "kit/curses/curses_terminal.h"
#include "platform/command_line.h"
#include "platform/host_platform.h"

int main(int argc, char** argv) {
  const qnt::CommandSpec spec{
      "qnt05",
      {""},
      "The QUINTRA bet-slip printing module: prints the tickets of the suite in the current\n"
      "directory onto bet slips, prints the alignment test, chooses and adjusts printer\n"
      "drivers, modifies ticket files as text and erases old files. The menu shell qntmenu\n"
      "starts it as QNT05.EXE; a suite is made with qntsetup DIR.\n"};
  const qnt::CommandLine cmd = qnt::ReadCommandLine(spec, argc, argv, std::cout, std::cerr);
  if (cmd.exit_code) return *cmd.exit_code;
  if (!cmd.operands.empty()) return qnt::UsageError(spec, "takes no operands", std::cerr);

  qnt::HostPlatform host(".");
  int code = 0;
  {
    qnt::CursesTerminal term;
    host.on_sound = [&term](int hz, int ms) { term.Bell(hz, ms); };
    code = qnt::RunQnt05(host, term);
    host.on_sound = nullptr;
  }
  // Once the terminal is back: how to make a suite, when this folder is none.
  if (std::string advice = qnt::NoSuiteAdvice(host, "qnt05"); !advice.empty())
    std::cerr << advice << '\n';
  return code;
}
