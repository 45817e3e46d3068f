// The shell's screen frame and help: the logo banner, the status line and the help
// window. Each method is the one place where the shell calls that service.
#include "shell/shell.h"

namespace qnt {

// The logo banner and version label (rows 20..24).
void Shell::DrawLogo() {}

// The status line on row 1: the current lotto, its ID and the free memory.
void Shell::DrawStatusLine() {}

// The help window over QNT.HLP. Until it is set up here the shell offers no help.
bool Shell::InitHelp() {
  return true;
}

void Shell::HelpRequest(int /*topic*/) {}

void Shell::DoneHelp() {}

}  // namespace qnt
