#include "kit/curses/terminal_type.h"

// The terminfo level of ncurses: its header defines a macro for every capability name, so
// it stays in this file.
#define NCURSES_WIDECHAR 1
#include <ncurses.h>
#include <term.h>

namespace qnt {

std::string TerminalTypeProblem(const char* term, int fd) {
  if (term == nullptr || *term == 0) return "TERM is not set, so the terminal's type is unknown";
  const std::string name = std::string("TERM=") + term;
  int found = 0;
  if (setupterm(term, fd, &found) != OK) {
    if (found == -1) return "there is no terminfo database to look up " + name;
    return name + " is a terminal type this system does not know (no terminfo entry)";
  }
  const char* cup = tigetstr("cup");
  const bool moves = cup != nullptr && cup != reinterpret_cast<const char*>(-1) && *cup != 0 &&
                     tigetflag("hc") <= 0 && tigetflag("gn") <= 0;
  del_curterm(cur_term);
  if (!moves) return name + " cannot move the cursor";
  return "";
}

}  // namespace qnt
