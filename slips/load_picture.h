#pragma once
// The paper of one load as text cells, for the preview on the screen: the printer bytes of
// the load are read by the one printer-stream reader (printer_stream.h) and every dot it
// puts on the paper lands in a cell two dot columns wide and two pin rows high, as its
// upper or lower half. The driver adds its number boxes: where each number's mark falls on
// every printed line (number_boxes.h), which of them hold a dot, and a row for each box's
// number.
//
//   LoadPicture p = PictureOfLoad(driver, engine.LoadBytes(rows));
//   p.Halves(row, col) & kUpperHalf ...;  for (const PictureBox& b : p.boxes) ...
#include <cstdint>
#include <string_view>
#include <vector>

#include "slips/slip_driver.h"

namespace qnt {

// A cell shows up to four dots: two dot columns side by side, two pin rows one above the
// other; either column of a pair marks the half.
inline constexpr int kDotColumnsPerCell = 2;
inline constexpr int kPinRowsPerCell = 2;
inline constexpr uint8_t kUpperHalf = 1;
inline constexpr uint8_t kLowerHalf = 2;

// One number box in cells (rows and columns from 0, inclusive): the rows the mark's pins
// reach, the columns of its dot columns; `label_row` is the row its number is written on,
// the row just above the box when that row is free paper of the same printed line, else the
// box's first row.
struct PictureBox {
  int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
  int label_row = 0;
  int number = 0;
  bool marked = false;  // a dot of the load lies where the box's mark goes
  bool right_slip = false;
};

struct LoadPicture {
  int width = 0;                // cells across: the dot columns of a printed line, in pairs
  int height = 0;               // cells down, to the foot of the last printed line
  std::vector<uint8_t> halves;  // kUpperHalf | kLowerHalf of every cell, row by row
  std::vector<uint8_t> in_box;  // 1 where a box lies
  std::vector<PictureBox> boxes;

  uint8_t Halves(int row, int col) const { return Get(halves, row, col); }
  bool InBox(int row, int col) const { return Get(in_box, row, col) != 0; }

 private:
  uint8_t Get(const std::vector<uint8_t>& v, int row, int col) const {
    if (row < 0 || col < 0 || row >= height || col >= width) return 0;
    return v[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col)];
  }
};

// The picture of the printer bytes of a load sent with the driver `d` (no boxes when the
// driver breaks a rule).
LoadPicture PictureOfLoad(const SlipDriver& d, std::string_view bytes);

}  // namespace qnt
