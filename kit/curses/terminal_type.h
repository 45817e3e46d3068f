#pragma once
// Whether a terminal type can show the kit's screens, looked up in the terminfo database
// before the terminal library takes the terminal over: the type must be known and able to
// put the cursor anywhere (TERM=dumb and printing terminals cannot).
#include <string>

namespace qnt {

// "" when `term` (the value of TERM, may be null) is such a type for the terminal on
// `fd`; otherwise what is wrong, worded to follow "but ".
std::string TerminalTypeProblem(const char* term, int fd);

}  // namespace qnt
