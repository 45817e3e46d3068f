#pragma once
// The setup menu's changes to the printer settings, made in memory on SuiteDef and the
// driver: each steps one setting through its range and wraps around. The driver keeps the
// driver rules through every change (a step that would break one wraps around instead), so
// a driver changed here can always be printed with and loaded again after saving.
#include "common/suite_def.h"
#include "slips/slip_driver.h"

namespace qnt {

// Item 8: the printer port 1 -> 2 -> 3 -> 1 (a port outside 1..3 steps to its next value
// and from above 3 to 1).
void StepPrinterPort(SuiteDef& def);
// Item 9: the printer group 0 -> 1 -> 2 -> 3 -> 0.
void StepPrinterGroup(SlipDriver& d);
// Item 10: the margin + 5; above 50, or too wide for the 480 dot columns of a line, it
// becomes 0.
void StepMargin(SlipDriver& d);
// Item 11: one bet slip loaded becomes two, two become one.
void ToggleSlipsLoaded(SuiteDef& def);
// Item 12: tickets printed vertically (RowsUsed, 0 read as TicketRows) - 1; below 2 it
// starts again at TicketRows, or at the most rows a load for two bet slips can hold.
void StepRowsUsed(SlipDriver& d);

// Items 15..23 (line gap entries 1..9) and 24..28 (ticket gap entries 1..5): the key "+"
// adds 1 to the correction (at most 127), "-" subtracts 1 while the base spacing plus the
// correction stays above 2 (at least -128); other keys and codes change nothing. True when
// the correction changed.
bool CorrectGap(SlipDriver& d, int code, char key);

// The correction an item 15..28 shows and changes (nullptr for other codes).
int8_t* GapCorrection(SlipDriver& d, int code);
const int8_t* GapCorrection(const SlipDriver& d, int code);

}  // namespace qnt
