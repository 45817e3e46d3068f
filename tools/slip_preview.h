#pragma once
// The slip preview: draws the paper as the printer would mark it from the bytes the module
// sends to the printer for bet slips, so a driver can be checked without wasting a bet slip.
// The stream is read by the library's one printer-stream reader (printer_stream.h) onto
// continuous 11-inch forms, every load below the one before, as a dot-matrix printer prints
// a job. Only the forms that hold marks are kept, one below the other: paper fed before or
// between them (form feeds, line feeds) does not make the picture taller, so its size is
// bounded by the marks of the bytes, and a picture beyond kMaxPreviewPixels is not drawn.
//
// Optionally the number boxes of the driver are drawn: for every graphics line, the cells of
// both bet slips where the driver puts each number's mark, outlined and labelled with the
// number, so the picture can be held against a real bet slip.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printout/printer_stream.h"
#include "slips/slip_driver.h"

namespace qnt {

// One dot on the paper: its dot column (0 = the left end of the line) and the height of its
// pin, in 1/216 inch from the top of the first page.
struct PreviewDot {
  int column;
  int y;
};

// A number box of the driver: dot columns [left, right) of one graphics line, whose top is
// `top` (1/216 inch); the pins reach 24/216 inch below it.
struct PreviewBox {
  int left;
  int right;
  int top;
  int number;
  bool rightSlip;
};

struct SlipPreview {
  std::vector<PreviewDot> dots;
  std::vector<int> lineTops;  // the top of every graphics line, in the order printed
  std::vector<PreviewBox> boxes;
  int height = 0;                     // the paper used, 1/216 inch
  int columns = kLineColumns;         // the dot columns across: a line, or more when marked
  int formsLeftOut = 0;               // forms without a mark that the paper passed
  std::vector<std::string> problems;  // what the reader could not follow (unknown escapes...)
  std::vector<std::string> misfits;   // where the bytes do not fit the driver
};

// Reads a printer byte stream; the driver gives the boxes, and the bytes are checked
// against it: marks outside its number boxes, graphics lines of another width than its
// lines, graphics lines that make no whole number of its tickets.
SlipPreview ReadPrinterBytes(const SlipDriver& d, std::string_view bytes);

// An RGB picture (3 bytes a pixel, rows top down) of `ppi` pixels an inch.
struct Raster {
  int width = 0;
  int height = 0;
  int ppi = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// The pixel rectangle [x0, x1) x [y0, y1) of a box at `ppi` pixels an inch.
struct PixelRect {
  int x0, y0, x1, y1;
};
PixelRect BoxRect(const PreviewBox& b, int ppi);

// The largest picture drawn, in pixels: about six forms of 11 inches at 216 pixels an inch
// (75 MB of RGB).
inline constexpr int64_t kMaxPreviewPixels = 25'000'000;

// The size of the picture RenderPreview draws at `ppi` pixels an inch.
struct PictureSize {
  int64_t width = 0;
  int64_t height = 0;
  int64_t Pixels() const { return width * height; }
};
PictureSize PreviewPictureSize(const SlipPreview& p, int ppi = 216);

// Draws the paper at `ppi` pixels an inch (216 by default: one pixel a line-advance unit):
// white paper, black dots, and with `boxes` the number boxes in blue with their numbers in
// red. A picture of more than kMaxPreviewPixels is not drawn: the answer is then empty.
Raster RenderPreview(const SlipPreview& p, bool boxes, int ppi = 216);

// Writes the picture as a PNG file that records its resolution (the picture's ppi), so it
// prints at true size; false with `error` set when it cannot.
bool WritePng(const Raster& r, const std::string& path, std::string& error);

}  // namespace qnt
