// qnt05: the bet-slip printing module on the suite in the current directory and the
// terminal.
#include "slips/qnt05.h"

#include "kit/curses/curses_terminal.h"
#include "platform/host_platform.h"

int main() {
  qnt::HostPlatform host(".");
  int code = 0;
  {
    qnt::CursesTerminal term;
    host.on_sound = [&term](int hz, int ms) { term.Bell(hz, ms); };
    code = qnt::RunQnt05(host, term);
    host.on_sound = nullptr;
  }
  return code;
}
