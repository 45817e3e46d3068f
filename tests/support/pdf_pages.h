#pragma once
// PDF files read back for tests through poppler's own tools, so what a page target wrote is
// judged by an independent reader: pdfinfo tells the pages and their sizes, pdftoppm draws a
// page, pdftotext reads its text, and FindMarks finds the marks on the drawing.
//
//   std::vector<PdfPageSize> sizes;  ASSERT_TRUE(ReadPdfPages(path, sizes, error)) << error;
//   GrayImage img;                   ASSERT_TRUE(RasterizePage(path, 1, 300, img, error));
//   for (const Mark& m : FindMarks(img)) ... m.x, m.y in pixels
#include <cstdint>
#include <string>
#include <vector>

namespace qnt {

// The size of a page, in points.
struct PdfPageSize {
  double widthPt = 0;
  double heightPt = 0;
};

// Every page's size, in order; false with `error` when pdfinfo cannot read the file.
bool ReadPdfPages(const std::string& path, std::vector<PdfPageSize>& pages, std::string& error);

// A grey drawing, one byte a pixel (0 black, 255 white), rows top down.
struct GrayImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Page `page` (from 1) of a PDF file drawn at `dpi` pixels an inch.
bool RasterizePage(const std::string& path, int page, int dpi, GrayImage& out, std::string& error);

// The text of page `page` (from 1), as pdftotext reads it (its layout kept).
bool PageText(const std::string& path, int page, std::string& out, std::string& error);

// A group of dark pixels: its centre (weighted by darkness), in pixels, and its size.
struct Mark {
  double x = 0;
  double y = 0;
  int pixels = 0;
};

// The marks of a drawing: dark pixels closer than `join` pixels to each other belong to one
// mark (so the dots of one mark make one group). In the order of their top left pixel.
std::vector<Mark> FindMarks(const GrayImage& img, int join = 3);

}  // namespace qnt
