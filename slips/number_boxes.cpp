/*
 * Replays the print engine's layout of a line to find where number boxes fall: margin, left slip,
 * filler, right slip, with each cell's width and column correction. It also finds a mark's first
 * and last pins from the set bits of MarkPattern.
 */
#include "slips/number_boxes.h"

#include <algorithm>

#include "platform/printout/printer_stream.h"
#include "slips/driver_rules.h"

namespace qnt {

std::vector<NumberBox> NumberBoxesOfLine(const SlipDriver& d, int k) {
  std::vector<NumberBox> out;
  if (k < 0 || k >= d.LinesPerTicket || !BrokenDriverRule(d).empty()) return out;
  const int across = d.TicketsAcross, positions = d.PositionsPerLine, width = d.CellWidth;
  int ticketWidth = 0;
  for (int l = 0; l < positions; ++l) ticketWidth += width + d.ColumnCorr[l];
  // The same filler as the engine's, clamped at 0 here; across * ticketWidth equals across *
  // (positions * width + the correction sum).
  const int filler = std::max(0, kLineColumns - 2 * d.Margin - 2 * across * ColumnCorrSum(d) -
                                     2 * across * positions * width);
  for (int slip = 0; slip < 2; ++slip) {
    const int slipStart = d.Margin + slip * (across * ticketWidth + filler);
    for (int i = 0; i < across; ++i) {
      int cell = slipStart + i * ticketWidth;
      for (int l = 0; l < positions; ++l) {
        const int corr = d.ColumnCorr[l];
        const int number = d.Layout[k][l];
        // A negative correction trims columns from the cell's front, so only the rest can hold the
        // mark.
        const int boxWidth = width + std::min(corr, 0);
        // A position whose Layout number is 0 gets no box.
        if (number != 0 && boxWidth > 0) out.push_back({cell, cell + boxWidth, number, slip == 1});
        cell += width + corr;
      }
    }
  }
  return out;
}

MarkPins MarkPinsOf(const SlipDriver& d) {
  MarkPins pins;
  if (d.MarkPattern == 0) return pins;
  pins.first = 0;
  while (!(d.MarkPattern & (0x80 >> pins.first))) ++pins.first;
  pins.last = kPins - 1;
  while (!(d.MarkPattern & (0x80 >> pins.last))) --pins.last;
  return pins;
}

}  // namespace qnt
