#include "slips/slip_driver.h"

namespace qnt {

using namespace std::string_view_literals;

// ESC is byte 27; the two bytes 224, 1 announce 480 dot columns, low byte first.
const PrinterGroupRow kPrinterGroups[4] = {
    {"Roland, Epson, Star "sv, "\x1b*\x00\xe0\x01"sv, "\x1b\x40"sv},
    {"Canon BJ, Okidata    "sv, "\x1bK\xe0\x01"sv, ""sv},
    {"C-ITOH               "sv, "\x1bS"sv,
     "\x1b"
     "c1"sv},
    {"FUJITSU (IBM-GPH emu.)"sv, "\x1bY\xe0\x01"sv, "\x1b\x40"sv},
};

const PrinterGroupRow& PrinterGroupOf(int group) {
  return kPrinterGroups[(group >= 0 && group <= 3) ? group : 0];
}

}  // namespace qnt
