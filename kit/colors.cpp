/*
 * Fills the default colour set and dialog colour set, stored the way the settings file keeps them:
 * one byte pair per role, colour byte first and monochrome byte second. OrDefault uses these sets
 * in place of a set that is all zeros.
 */
#include "kit/colors.h"

namespace qnt {
namespace {
// Pair n occupies bytes 2n and 2n+1; kRoleSuiteStatus (15), for example, writes bytes 30 and 31.
void Set(uint8_t* b, int pair, uint8_t color, uint8_t mono) {
  b[2 * pair] = color;
  b[2 * pair + 1] = mono;
}
}  // namespace

ColorSet ColorSet::Default() {
  ColorSet c;
  uint8_t* b = c.bytes;
  Set(b, kRoleText, 0x1F, 0x07);      // bright white on blue
  Set(b, kRoleFrame, 0x1B, 0x0F);     // bright cyan on blue
  Set(b, kRoleHeader, 0x1E, 0x0F);    // yellow on blue
  Set(b, kRoleSelected, 0x70, 0x70);  // black on grey
  Set(b, kRoleHotKey, 0x1E, 0x0F);
  Set(b, kRoleDisabled, 0x17, 0x07);
  Set(b, kRoleLabel, 0x1F, 0x07);
  Set(b, kRoleField, 0x30, 0x70);
  Set(b, kRoleFieldActive, 0x70, 0x0F);
  Set(b, kRoleStatus, 0x70, 0x70);
  Set(b, kRoleScrollBar, 0x13, 0x07);
  Set(b, kRoleButton, 0x70, 0x70);
  Set(b, kRoleButtonDefault, 0x7F, 0x70);
  Set(b, kRoleButtonActive, 0x2F, 0x0F);
  Set(b, kRoleHotKeySelected, 0x74, 0x78);
  Set(b, kRoleSuiteStatus, 0x30, 0x70);
  // Pairs 16..24 have no named role and take body-text attributes. With these, all 31 pairs are
  // nonzero, so Default() is never IsBlank.
  for (int p = 16; p < 25; ++p) Set(b, p, 0x1F, 0x07);
  Set(b, kRoleHelpEmph1, 0x1E, 0x0F);
  Set(b, kRoleHelpEmph2, 0x1A, 0x01);
  Set(b, kRoleHelpEmph3, 0x1D, 0x0F);
  Set(b, kRoleHelpXref, 0x1B, 0x0F);
  Set(b, kRoleHelpXrefSelected, 0x30, 0x70);
  Set(b, kRoleMouse, 0x4F, 0x70);
  return c;
}

DialogColorSet DialogColorSet::Default() {
  DialogColorSet c;
  uint8_t* b = c.bytes;
  Set(b, kDlgText, 0x70, 0x70);
  Set(b, kDlgFrame, 0x7F, 0x70);
  Set(b, kDlgLabel, 0x70, 0x70);
  Set(b, kDlgLabelHot, 0x74, 0x7F);
  Set(b, kDlgField, 0x1F, 0x07);
  Set(b, kDlgFieldActive, 0x1E, 0x0F);
  Set(b, kDlgButton, 0x20, 0x07);
  Set(b, kDlgButtonDefault, 0x2F, 0x0F);
  Set(b, kDlgButtonActive, 0x3F, 0x70);
  Set(b, kDlgButtonHot, 0x2E, 0x0F);
  Set(b, kDlgShadow, 0x08, 0x07);
  return c;
}

}  // namespace qnt
