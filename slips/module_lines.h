#pragma once
// The module's own screen lines, written straight onto the screen: the help line (row 25),
// the driver line (row 1) and the setup line (row 2), and the texts they are made of.
#include <string>
#include <string_view>

#include "common/suite_def.h"
#include "kit/screen.h"
#include "slips/slip_driver.h"

namespace qnt {

// "LPT1".."LPT3" for ports 1..3; "LPT?" for a port outside that range.
std::string PortName(int port);
// The printer group's GroupName padded with blanks (or cut) to 25 characters.
std::string GroupNameText(int group);

// Row 25: the text centred in 80 columns, attribute 126 (colour) / 112 (monochrome).
void ShowHelpLine(Screen& s, std::string_view text);
// Row 1: " Driver: ", the Description centred in 39 columns, and "Memory available: " with
// the free memory in bytes, centred together in 32 columns; attribute 30 / 15.
void ShowDriverLine(Screen& s, const SlipDriver& d, long long freeMemory);
// Row 2, attribute 23 / 127: " Port: " + port name at column 1, " Printers: " + the group
// name at column 15, " Bet Slips: " + "1 - Left side " or "2 - Both sides" at column 53.
void ShowSetupLine(Screen& s, const SuiteDef& def, const SlipDriver& d);

}  // namespace qnt
