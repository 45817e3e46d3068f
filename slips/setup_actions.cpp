/*
 * Steps printer settings in memory, each wrapping at the end of its range; the driver steps
 * compare KeepsRules (BrokenDriverRule gave no text) before and after a change.
 */
#include "slips/setup_actions.h"

#include "slips/driver_rules.h"

namespace qnt {
namespace {

bool KeepsRules(const SlipDriver& d) {
  return BrokenDriverRule(d).empty();
}

}  // namespace

// The sum is taken in int, so 255 + 1 is 256, above 3, and wraps to 1.
void StepPrinterPort(SuiteDef& def) {
  int port = def.PrinterPort + 1;
  def.PrinterPort = static_cast<uint8_t>(port > 3 ? 1 : port);
}

void StepPrinterGroup(SlipDriver& d) {
  int group = d.PrinterGroup + 1;
  d.PrinterGroup = static_cast<uint8_t>(group > 3 ? 0 : group);
}

void StepMargin(SlipDriver& d) {
  bool keptRules = KeepsRules(d);
  int margin = d.Margin + 5;
  d.Margin = static_cast<uint8_t>(margin > 50 ? 0 : margin);
  // Only a driver that kept the rules before is reset; one that already broke them keeps the new
  // margin.
  if (keptRules && !KeepsRules(d)) d.Margin = 0;
}

void ToggleSlipsLoaded(SuiteDef& def) {
  def.OneSlipLoaded = def.OneSlipLoaded ? 0 : 1;
}

void StepRowsUsed(SlipDriver& d) {
  if (d.RowsUsed == 0) d.RowsUsed = d.TicketRows;
  int rows = d.RowsUsed - 1;
  if (rows >= 2) {
    d.RowsUsed = static_cast<uint8_t>(rows);
    return;
  }
  // With TicketRows 5, RowsUsed 2 gives 1, below 2, so it restarts at 5 and drops while a rule
  // breaks, never below 2.
  bool keptRules = KeepsRules(d);
  d.RowsUsed = d.TicketRows;
  // Start again at the most rows that still fit the image of a load for two bet slips.
  while (keptRules && d.RowsUsed > 2 && !KeepsRules(d)) --d.RowsUsed;
}

int8_t* GapCorrection(SlipDriver& d, int code) {
  if (code >= 15 && code <= 23) return &d.LineGapCorr[code - 15];
  if (code >= 24 && code <= 28) return &d.TicketGapCorr[code - 24];
  return nullptr;
}

const int8_t* GapCorrection(const SlipDriver& d, int code) {
  return GapCorrection(const_cast<SlipDriver&>(d), code);
}

bool CorrectGap(SlipDriver& d, int code, char key) {
  int8_t* corr = GapCorrection(d, code);
  if (!corr) return false;
  int base = code <= 23 ? d.LineSpacing : d.TicketSpacing;
  if (key == '+' && *corr < 127) {
    ++*corr;
    return true;
  }
  // LineSpacing 4, correction -1: 4 - 1 = 3 > 2, so it becomes -2; then 4 - 2 = 2 stops it.
  if (key == '-' && base + *corr > 2 && *corr > -128) {
    --*corr;
    return true;
  }
  return false;
}

}  // namespace qnt
