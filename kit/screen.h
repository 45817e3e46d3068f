#pragma once
// The 80x25 text screen as a plain value: cells of (code page 437 byte, attribute byte).
// Rows and columns count from 1, as the suite places everything; drawing outside the
// screen is clipped silently. `mono` says which attribute of a colour pair is used.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qnt {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// An attribute pair: the attribute on a colour screen and the one on a monochrome screen.
struct AttrPair {
  uint8_t color = 0x07;
  uint8_t mono = 0x07;
};

class Screen {
 public:
  static constexpr int kCols = 80;
  static constexpr int kRows = 25;

  bool mono = false;
  uint8_t Pick(AttrPair p) const { return mono ? p.mono : p.color; }
  uint8_t Pick(uint8_t color, uint8_t monoAttr) const { return mono ? monoAttr : color; }

  const Cell& At(int row, int col) const;
  void Put(int row, int col, uint8_t ch, uint8_t attr);
  // Writes text from (row, col) to the right, clipped at column 80.
  void Write(int row, int col, std::string_view text, uint8_t attr);
  void WriteVertical(int row, int col, std::string_view text, uint8_t attr);
  void Fill(int row1, int col1, int row2, int col2, uint8_t ch, uint8_t attr);
  void SetAttr(int row1, int col1, int row2, int col2, uint8_t attr);
  void Clear(uint8_t attr);

  std::string RowText(int row) const;  // the 80 characters of a row (CP437 bytes)
  std::string Text() const;            // all 25 rows joined with '\n'

  // The cursor the user sees (hidden when not visible).
  int cursor_row = 1, cursor_col = 1;
  bool cursor_visible = false;
  // The current text attribute (what a cleared screen and plain output use).
  uint8_t text_attr = 0x1E;

  bool operator==(const Screen& o) const { return cells_ == o.cells_; }

  // A saved copy of a rectangle (for windows that restore what was under them).
  struct Saved {
    int row1 = 1, col1 = 1, row2 = 0, col2 = 0;
    std::vector<Cell> cells;
  };
  Saved Save(int row1, int col1, int row2, int col2) const;
  void Restore(const Saved& s);

 private:
  std::array<Cell, kCols * kRows> cells_{};
};

}  // namespace qnt
