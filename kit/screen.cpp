/*
 * Implements the Screen value: one flat row-major array of 80x25 cells, addressed from 1. Writes
 * go through Put or through loops whose bounds are first clamped to the screen, so anything off
 * the screen is dropped. Reads off the screen return one shared blank cell. Save clamps its
 * rectangle and copies it row by row, and Restore writes the cells back in that same order, so a
 * Saved is meant to come from Save.
 */
#include "kit/screen.h"

#include <algorithm>

namespace qnt {
namespace {
bool Inside(int row, int col) {
  return row >= 1 && row <= Screen::kRows && col >= 1 && col <= Screen::kCols;
}
// A blank cell (space, attribute 07h) with static storage, so At can return a reference to it for
// any position off the screen.
const Cell kOutside{};
}  // namespace

const Cell& Screen::At(int row, int col) const {
  if (!Inside(row, col)) return kOutside;
  // Row-major index from 1-based coordinates: row 2, column 3 is (2-1)*80 + (3-1) = 82.
  return cells_[(row - 1) * kCols + (col - 1)];
}

void Screen::Put(int row, int col, uint8_t ch, uint8_t attr) {
  if (!Inside(row, col)) return;
  cells_[(row - 1) * kCols + (col - 1)] = Cell{ch, attr};
}

void Screen::Write(int row, int col, std::string_view text, uint8_t attr) {
  for (size_t i = 0; i < text.size(); ++i) {
    Put(row, col + static_cast<int>(i), static_cast<uint8_t>(text[i]), attr);
  }
}

void Screen::WriteVertical(int row, int col, std::string_view text, uint8_t attr) {
  for (size_t i = 0; i < text.size(); ++i) {
    Put(row + static_cast<int>(i), col, static_cast<uint8_t>(text[i]), attr);
  }
}

void Screen::Fill(int row1, int col1, int row2, int col2, uint8_t ch, uint8_t attr) {
  for (int r = std::max(row1, 1); r <= std::min(row2, kRows); ++r)
    for (int c = std::max(col1, 1); c <= std::min(col2, kCols); ++c) Put(r, c, ch, attr);
}

// Changes only the attributes and keeps the characters; the clamped bounds let it index cells_
// directly.
void Screen::SetAttr(int row1, int col1, int row2, int col2, uint8_t attr) {
  for (int r = std::max(row1, 1); r <= std::min(row2, kRows); ++r)
    for (int c = std::max(col1, 1); c <= std::min(col2, kCols); ++c)
      cells_[(r - 1) * kCols + (c - 1)].attr = attr;
}

void Screen::Clear(uint8_t attr) {
  text_attr = attr;
  cells_.fill(Cell{' ', attr});
  cursor_row = cursor_col = 1;
}

std::string Screen::RowText(int row) const {
  std::string s(kCols, ' ');
  // A row outside 1..25 yields 80 spaces, because At answers with the blank cell there.
  for (int c = 1; c <= kCols; ++c) s[c - 1] = static_cast<char>(At(row, c).ch);
  return s;
}

std::string Screen::Text() const {
  std::string s;
  for (int r = 1; r <= kRows; ++r) {
    s += RowText(r);
    if (r < kRows) s += '\n';
  }
  return s;
}

Screen::Saved Screen::Save(int row1, int col1, int row2, int col2) const {
  Saved s;
  // A rectangle wholly off the screen ends up with row2 < row1 or col2 < col1, so no cells are
  // saved and Restore does nothing.
  s.row1 = std::max(row1, 1);
  s.col1 = std::max(col1, 1);
  s.row2 = std::min(row2, kRows);
  s.col2 = std::min(col2, kCols);
  for (int r = s.row1; r <= s.row2; ++r)
    for (int c = s.col1; c <= s.col2; ++c) s.cells.push_back(At(r, c));
  return s;
}

void Screen::Restore(const Saved& s) {
  size_t i = 0;
  for (int r = s.row1; r <= s.row2; ++r)
    for (int c = s.col1; c <= s.col2; ++c) {
      // i advances on every step, so a Saved holding fewer cells than its rectangle leaves the
      // remaining cells as they are.
      if (i < s.cells.size()) cells_[(r - 1) * kCols + (c - 1)] = s.cells[i];
      ++i;
    }
}

}  // namespace qnt
