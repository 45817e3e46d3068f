/*
 * Builds the module's fixed screen lines from the suite setup and the driver. Each is written at a
 * fixed row and column through Screen::Write, with Pick choosing the colour or the monochrome
 * attribute.
 */
#include "slips/module_lines.h"

#include "common/screen_frame.h"

namespace qnt {

std::string PortName(int port) {
  if (port < 1 || port > 3) return "LPT?";
  return "LPT" + std::to_string(port);
}

std::string GroupNameText(int group) {
  std::string name(PrinterGroupOf(group).GroupName);
  // The fixed width means a long name cannot reach the Bet Slips text: 15 + 11 + 25 ends before
  // column 53.
  name.resize(25, ' ');
  return name;
}

void ShowHelpLine(Screen& s, std::string_view text) {
  s.Write(25, 1, CentreIn(text, 80), s.Pick(126, 112));
}

void ShowDriverLine(Screen& s, const SlipDriver& d, long long freeMemory) {
  // 9 + 39 + 32 characters fill the 80-column row.
  std::string line = " Driver: " + CentreIn(d.Description.str(), 39) +
                     CentreIn("Memory available: " + std::to_string(freeMemory), 32);
  s.Write(1, 1, line, s.Pick(30, 15));
}

void ShowSetupLine(Screen& s, const SuiteDef& def, const SlipDriver& d) {
  uint8_t a = s.Pick(23, 127);
  s.Write(2, 1, " Port: " + PortName(def.PrinterPort), a);
  s.Write(2, 15, " Printers: " + GroupNameText(d.PrinterGroup), a);
  s.Write(2, 53,
          std::string(" Bet Slips: ") + (def.OneSlipLoaded ? "1 - Left side " : "2 - Both sides"),
          a);
}

}  // namespace qnt
