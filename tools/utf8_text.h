#pragma once
// The suite's strings (code page 437) as UTF-8 text for a terminal or a text file, and text
// typed on a command line (UTF-8) as code page 437 for the suite's records.
#include <string>
#include <string_view>

namespace qnt {

// Every byte as the character the suite's screen shows for it: control bytes become their
// graphic symbols (0x01 U+263A ...), so no byte of a record can act on a terminal.
std::string Cp437ToUtf8(std::string_view cp437);

// Characters code page 437 has, as its bytes; every other character, control characters
// and bytes that are not UTF-8 become '?'.
std::string Utf8ToCp437(std::string_view utf8);

}  // namespace qnt
