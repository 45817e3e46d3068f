/*
 * Reads screen cells as code page 437 and turns them into UTF-8 strings, one cell or row at a
 * time.
 */
#include "support/unicode_rows.h"

#include "kit/cp437.h"

namespace qnt {

std::string UnicodeText(const Screen& s, Place at, int count) {
  std::string out;
  // Each cell's character becomes its Unicode code point, appended as one to four UTF-8 bytes.
  for (int c = at.col; c < at.col + count; ++c) AppendUtf8(out, Cp437ToUnicode(s.At(at.row, c).ch));
  return out;
}

std::vector<std::string> UnicodeRows(const Screen& s, Place top, Place bottom) {
  std::vector<std::string> rows;
  // Both corners count, so columns 29 to 52 give 24 cells.
  for (int r = top.row; r <= bottom.row; ++r)
    rows.push_back(UnicodeText(s, {r, top.col}, bottom.col - top.col + 1));
  return rows;
}

}  // namespace qnt
