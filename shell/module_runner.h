#pragma once
// How the shell starts a module program: a runner takes the module's command ("QNT01" ..
// "QNT05") and answers 0 when the module was started and has ended (its own exit code is
// not looked at), or a nonzero result when it could not be started, which the shell
// reports as " Error in a file ". kModuleNotRun says that the command interpreter named by
// COMSPEC started but could not run the module; the shell names the module in a message.
// kSwapFatal (shell/launcher.h) says the shell's image could not be brought back: the
// program then ends at once with exit code 1.
#include <functional>
#include <string>

#include "common/suite.h"
#include "kit/terminal.h"

namespace qnt {

inline constexpr int kModuleNotRun = 0x10001;

using ModuleRunner = std::function<int(const std::string& command)>;

// The runner the program uses when none is given: the module launcher.
ModuleRunner DefaultModuleRunner(Suite& suite, Console& con);

}  // namespace qnt
