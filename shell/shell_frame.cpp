// The shell's screen frame and help: the logo banner, the status line and the help
// window. Each method is the one place where the shell calls that service.
#include "common/screen_frame.h"
#include "shell/shell.h"

namespace qnt {

// The logo banner and version label (rows 20..24).
void Shell::DrawLogo() {
  qnt::DrawLogo(suite_, con_.screen);
}

// The status line on row 1: the current lotto, its ID and the free memory.
void Shell::DrawStatusLine() {
  qnt::DrawStatusLine(suite_, con_.screen);
}

// The help window over QNT.HLP, built once with the colours QNT.DEF holds at start-up.
// On failure the user has seen one of the help set-up messages.
bool Shell::InitHelp() {
  help_ = std::make_unique<Help>(suite_, con_);
  if (qnt::InitHelp(*help_)) return true;
  help_.reset();
  return false;
}

void Shell::HelpRequest(int topic) {
  if (help_) qnt::HelpRequest(*help_, topic);
}

void Shell::DoneHelp() {
  help_.reset();
}

}  // namespace qnt
