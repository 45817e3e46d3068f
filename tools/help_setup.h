#pragma once
// The set-up step that puts the suite's help file QNT.HLP into a suite directory, compiled
// from the help source built into the tools.
#include "tools/suite_setup.h"

namespace qnt {

bool WriteSuiteHelp(SetupContext& c);

}  // namespace qnt
