// qntmenu: the QUINTRA shell on the suite in the current directory and the terminal.
#include <iostream>
#include <sstream>

#include "kit/curses/curses_terminal.h"
#include "platform/host_platform.h"
#include "shell/shell.h"

int main() {
  qnt::HostPlatform host(".");
  std::ostringstream out;  // shown once the terminal is restored
  int code = 0;
  {
    qnt::CursesTerminal term;
    host.on_sound = [&term](int hz, int ms) { term.Bell(hz, ms); };
    qnt::ShellOptions options;
    options.out = &out;
    code = qnt::RunQntMenu(host, term, options);
    host.on_sound = nullptr;
  }
  std::cout << out.str() << std::flush;
  return code;
}
