#include "shell/module_runner.h"

namespace qnt {

// The module launcher plugs in here. Until it does, no module can be started, and the
// runner says so with a nonzero result rather than pretending that the module ran.
ModuleRunner DefaultModuleRunner(Suite& /*suite*/, Console& /*con*/) {
  return [](const std::string& /*command*/) { return 1; };
}

}  // namespace qnt
