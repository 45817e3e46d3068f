#pragma once
// Advice for a user who starts a suite program in a folder that is no suite (it has no
// QNT.DEF): one line that the program writes on standard error once it has given the
// terminal back, so the screens stay as they are.
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace qnt {

// The line (without its line end) for `program` ("qntmenu"); "" when the suite folder of
// `os` holds a QNT.DEF.
std::string NoSuiteAdvice(Platform& os, std::string_view program);

}  // namespace qnt
