#pragma once
// Where a driver puts the number boxes of a bet slip on a printed line: for line k of a
// ticket, the dot columns of every position that carries a number, on the tickets of both
// bet slips, in the order the print engine sends their cells (left bet slip first, tickets
// from the left, positions from the left). The engine's line is Margin blank columns, the
// left bet slip, a blank filler, the right bet slip and Margin blank columns again, and a
// ColumnCorr entry adds blank columns behind a cell (positive) or removes them from its
// front (negative), so a box is CellWidth columns wide, less a negative correction.
//
//   for (const NumberBox& b : NumberBoxesOfLine(driver, k)) ...  // columns from the line start
//
// The driver must keep the driver rules (driver_rules.h); for one that breaks them the
// result is empty.
#include <vector>

#include "slips/slip_driver.h"

namespace qnt {

// One number box: dot columns [left, right) from the start of the graphics line, the lotto
// number it stands for and the bet slip it lies on.
struct NumberBox {
  int left = 0;
  int right = 0;
  int number = 0;
  bool right_slip = false;
};

// The boxes of line `k` (0-based, below LinesPerTicket) of every ticket of a ticket row.
std::vector<NumberBox> NumberBoxesOfLine(const SlipDriver& d, int k);

// The pins (0 = the top one, bit 7 of a dot column) from the first to the last one a mark
// uses: [first, last]. A mark of no dots counts as all eight pins.
struct MarkPins {
  int first = 0;
  int last = 7;
};
MarkPins MarkPinsOf(const SlipDriver& d);

}  // namespace qnt
