#include "shell/module_runner.h"

#include <memory>

#include "platform/host_dos_machine.h"
#include "shell/launcher.h"
#include "shell/shell_image.h"

namespace qnt {

// The module launcher over the Linux machine. The shell's image (settings, lotto header,
// screen) goes out to the swap file for the run and is taken back from it. The launcher
// lives as long as the runner, that is until the shell ends, and its end releases any
// swap medium still held.
ModuleRunner DefaultModuleRunner(Suite& suite, Console& con) {
  struct Swapper {
    Swapper(Suite& s, Console& c) : machine(s.os), launcher(machine, &c.term()) {}
    HostDosMachine machine;
    Launcher launcher;
  };
  auto swapper = std::make_shared<Swapper>(suite, con);
  return [swapper, &suite, &con](const std::string& command) {
    con.Flush();  // the cleared screen is what the module starts on
    swapper->machine.SetImage(SaveShellImage(suite, con.screen));
    int result = swapper->launcher.RunWithSwap(command, "QNT.SWP");
    if (result != kSwapFatal) RestoreShellImage(swapper->machine.Image(), suite, con.screen);
    if (result == 0 && swapper->launcher.InterpreterFailed()) return kModuleNotRun;
    return result;
  };
}

}  // namespace qnt
