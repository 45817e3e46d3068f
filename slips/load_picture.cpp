/*
 * Turns a load's printer bytes into a grid of text cells. ReadPrinterStream is read once, and the
 * grid is sized from the furthest dot and from the foot of every graphics line. Each dot is then
 * ORed into its cell as an upper or lower half. The driver's number boxes are laid over each
 * graphics line, taking load line n as ticket line n mod LinesPerTicket, and each box is tested
 * for a dot under its mark. Label rows are chosen last, because they read the finished halves and
 * in_box.
 */
#include "slips/load_picture.h"

#include <algorithm>
#include <unordered_set>

#include "platform/printout/printer_stream.h"
#include "slips/number_boxes.h"

namespace qnt {
namespace {

// Vertical paper units in one cell row: two pin rows of kPinPitch each.
constexpr int kUnitsPerCellRow = kPinPitch * kPinRowsPerCell;

// Column in the low 20 bits, height above them, so distinct pairs give distinct keys while the
// column stays below 2^20.
int64_t DotKey(int column, int y) {
  return static_cast<int64_t>(y) << 20 | static_cast<uint32_t>(column);
}

// The cell row of a height on the paper (1/216 inch from the top of the first page).
int CellRow(int y) {
  // Two whole divisions, so for a non-negative y this equals y / kUnitsPerCellRow.
  return y / kPinPitch / kPinRowsPerCell;
}

}  // namespace

LoadPicture PictureOfLoad(const SlipDriver& d, std::string_view bytes) {
  const PrintedPaper paper = ReadPrinterStream(bytes);
  // Pages are stacked one below the other, so heights keep counting down across page breaks.
  auto absolute = [](int page, int y) { return page * kFormLength + y; };

  LoadPicture p;
  // Starting at kLineColumns gives a full printed line of width even when the dots end early; a
  // dot further right widens the picture.
  int columns = kLineColumns, bottom = 0;
  for (const PaperDot& dot : paper.dots) {
    columns = std::max(columns, dot.column + 1);
    bottom = std::max(bottom, absolute(dot.page, dot.y) + kPinPitch);
  }
  for (const PaperGraphicsLine& line : paper.lines)
    bottom = std::max(bottom, absolute(line.page, line.top) + kPins * kPinPitch);
  // Rounded up. For example 480 columns with two per cell give 240 cells, and 481 columns give
  // 241.
  p.width = (columns + kDotColumnsPerCell - 1) / kDotColumnsPerCell;
  p.height = (bottom + kUnitsPerCellRow - 1) / kUnitsPerCellRow;
  const size_t cells = static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
  p.halves.assign(cells, 0);
  p.in_box.assign(cells, 0);
  auto at = [&p](int row, int col) {
    return static_cast<size_t>(row) * static_cast<size_t>(p.width) + static_cast<size_t>(col);
  };

  std::unordered_set<int64_t> dots;
  for (const PaperDot& dot : paper.dots) {
    const int y = absolute(dot.page, dot.y);
    dots.insert(DotKey(dot.column, y));
    // An even pin row is the upper half of its cell and an odd one the lower. For example pin row
    // 3 lands in cell row 1 as kLowerHalf.
    const int pinRow = y / kPinPitch;
    p.halves[at(pinRow / kPinRowsPerCell, dot.column / kDotColumnsPerCell)] |=
        pinRow % kPinRowsPerCell == 0 ? kUpperHalf : kLowerHalf;
  }

  // Graphics line n of the load is line n mod LinesPerTicket of its ticket row.
  const MarkPins pins = MarkPinsOf(d);
  std::vector<int> lineTopRows;
  // A LinesPerTicket of 0 ends the loop at once, so the modulo below never divides by zero.
  for (size_t n = 0; n < paper.lines.size() && d.LinesPerTicket > 0; ++n) {
    const PaperGraphicsLine& line = paper.lines[n];
    const int top = absolute(line.page, line.top);
    // For a driver that breaks a rule this yields no boxes, so the picture then has none.
    for (const NumberBox& b : NumberBoxesOfLine(d, static_cast<int>(n % d.LinesPerTicket))) {
      PictureBox box;
      box.number = b.number;
      box.right_slip = b.right_slip;
      // Box dot columns [left, right) become inclusive cell columns. For example, line column 0
      // with left 10 and right 16 gives cells 5..7.
      box.col1 = (line.column + b.left) / kDotColumnsPerCell;
      box.col2 = (line.column + b.right - 1) / kDotColumnsPerCell;
      box.row1 = CellRow(top + pins.first * kPinPitch);
      box.row2 = CellRow(top + pins.last * kPinPitch);
      // Only the pins the mark uses are looked at, and the search stops at the first dot found.
      for (int c = line.column + b.left; c < line.column + b.right && !box.marked; ++c)
        for (int pin = pins.first; pin <= pins.last && !box.marked; ++pin)
          box.marked = dots.count(DotKey(c, top + pin * kPinPitch)) != 0;
      p.boxes.push_back(box);
      // Kept at the same index as boxes, so the label step knows the cell row where each box's
      // printed line starts.
      lineTopRows.push_back(CellRow(top));
    }
  }
  // Filled only after every box exists, and clipped to the picture.
  for (const PictureBox& b : p.boxes)
    for (int r = b.row1; r <= b.row2 && r < p.height; ++r)
      for (int c = b.col1; c <= b.col2 && c < p.width; ++c) p.in_box[at(r, c)] = 1;

  // A number goes above its box where that row is free paper of its own printed line.
  for (size_t i = 0; i < p.boxes.size(); ++i) {
    PictureBox& b = p.boxes[i];
    const int above = b.row1 - 1;
    // The last column the number's digits need, clipped to the width. For example, 42 at col1 10
    // gives 11.
    const int last =
        std::min(b.col1 + static_cast<int>(std::to_string(b.number).size()), p.width) - 1;
    // The row above must not lie above the line's own top. When row1 is 0, above is -1 and so is
    // never free.
    bool free = above >= lineTopRows[i];
    for (int c = b.col1; free && c <= last; ++c)
      free = !p.InBox(above, c) && p.Halves(above, c) == 0;
    // Without a free row, the number is written over the box's first row.
    b.label_row = free ? above : b.row1;
  }
  return p;
}

}  // namespace qnt
