#pragma once
// The colour set handed to every window: 31 attribute pairs (colour, monochrome), stored
// as the first 62 bytes of the settings file. The kit gives each pair a role; the roles
// below are the kit's order. A set of all zeros (no settings file) is replaced by
// readable defaults.
#include <cstdint>
#include <cstring>

#include "kit/screen.h"

namespace qnt {

enum ColorRole : int {
  kRoleText = 0,         // window body text
  kRoleFrame = 1,        // frame and frame headers
  kRoleHeader = 2,       // instruction / header text inside windows
  kRoleSelected = 3,     // highlighted item
  kRoleHotKey = 4,       // hot letter of an item
  kRoleDisabled = 5,     // disabled item
  kRoleLabel = 6,        // prompts and labels
  kRoleField = 7,        // edit field
  kRoleFieldActive = 8,  // edit field being edited
  kRoleStatus = 9,       // status line of the file browser
  kRoleScrollBar = 10,   // scroll bar
  kRoleButton = 11,      // push button
  kRoleButtonDefault = 12,
  kRoleButtonActive = 13,
  kRoleHotKeySelected = 14,
  kRoleSuiteStatus = 15,  // the shell's status line (bytes 30, 31)
  kRoleHelpEmph1 = 25,    // bytes 50, 51
  kRoleHelpEmph2 = 26,
  kRoleHelpEmph3 = 27,
  kRoleHelpXref = 28,
  kRoleHelpXrefSelected = 29,
  kRoleMouse = 30,  // bytes 60, 61
};

struct ColorSet {
  uint8_t bytes[62] = {};

  AttrPair Pair(int n) const {
    if (n < 0 || n > 30) return AttrPair{};
    return AttrPair{bytes[2 * n], bytes[2 * n + 1]};
  }
  bool IsBlank() const {
    for (uint8_t b : bytes)
      if (b) return false;
    return true;
  }
  static ColorSet FromBytes(const uint8_t* p) {
    ColorSet c;
    std::memcpy(c.bytes, p, 62);
    return c;
  }
  // Readable defaults, used when the settings hold no colours.
  static ColorSet Default();
  // `c` itself, or Default() when it is blank.
  static ColorSet OrDefault(const ColorSet& c) { return c.IsBlank() ? Default() : c; }
};

// The dialog colour set: 11 pairs (bytes 211..232 of the settings).
enum DialogRole : int {
  kDlgText = 0,
  kDlgFrame = 1,
  kDlgLabel = 2,
  kDlgLabelHot = 3,
  kDlgField = 4,
  kDlgFieldActive = 5,
  kDlgButton = 6,
  kDlgButtonDefault = 7,
  kDlgButtonActive = 8,
  kDlgButtonHot = 9,
  kDlgShadow = 10,
};

struct DialogColorSet {
  uint8_t bytes[22] = {};
  AttrPair Pair(int n) const {
    if (n < 0 || n > 10) return AttrPair{};
    return AttrPair{bytes[2 * n], bytes[2 * n + 1]};
  }
  bool IsBlank() const {
    for (uint8_t b : bytes)
      if (b) return false;
    return true;
  }
  static DialogColorSet FromBytes(const uint8_t* p) {
    DialogColorSet c;
    std::memcpy(c.bytes, p, 22);
    return c;
  }
  static DialogColorSet Default();
  static DialogColorSet OrDefault(const DialogColorSet& c) { return c.IsBlank() ? Default() : c; }
};

}  // namespace qnt
