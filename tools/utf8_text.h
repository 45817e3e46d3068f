#pragma once
// Text typed on a command line (UTF-8) as code page 437 for the suite's records; the other
// way, Cp437ToUtf8, is the kit's (kit/cp437.h).
#include <string>
#include <string_view>

#include "kit/cp437.h"

namespace qnt {

// Characters code page 437 has, as its bytes; every other character, control characters
// and bytes that are not UTF-8 become '?'.
std::string Utf8ToCp437(std::string_view utf8);

}  // namespace qnt
