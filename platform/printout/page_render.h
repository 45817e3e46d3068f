#pragma once
// Pages at true size from the printer stream: what a load puts on the paper, drawn with cairo
// as vectors at the physical places the dot-matrix printer would print it (a dot column is
// 1/60 inch, or 1/dpi, wide; the pins are 1/72 inch apart), shifted by the page options, and
// made into a PDF document.
//
//   std::vector<PdfPage> pages;
//   AddLoadPages(loadBytes, LoadGeometry(options, paper), pages);
//   std::string pdf, error;
//   if (!MakePdf(pages, pdf, error)) ...
#include <cairo.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printout/page_target.h"
#include "platform/printout/printer_stream.h"

namespace qnt {

inline constexpr double kPointsPerInch = 72;
inline constexpr double kMmPerInch = 25.4;
// A pin's print: a disc a little wider than the pins' pitch, so the dots of a column join.
inline constexpr double kDotDiameterInch = 1.1 / 72;

// Where the printer's paper lies on a page.
struct PageGeometry {
  MediaSize paper = kA4;
  double xMm = 0;  // the left end of the printed line, from the page's left edge
  double yMm = 0;  // the top of the printer's page, from the page's top edge
  int dpi = kColumnsPerInch;
};

// The geometry of the options on a paper.
PageGeometry LoadGeometry(const PageOptions& o, MediaSize paper);

// The length of the page for ReadPrinterStream, 1/216 inch: as long as the paper.
int PageLengthOf(const PageGeometry& g);

// The centre of a dot on the page, in points from the page's top left corner.
struct PagePoint {
  double x;
  double y;
};
PagePoint DotCentre(const PageGeometry& g, int column, int y);

// Draws page `page` of `paper` on `cr`, whose unit is the point and whose origin is the
// page's top left corner: every dot a filled black disc, text in a fixed-pitch font.
void DrawPaperPage(cairo_t* cr, const PrintedPaper& paper, int page, const PageGeometry& g);

// A page of a PDF document: its size in points and what is drawn on it.
struct PdfPage {
  double widthPt = 0;
  double heightPt = 0;
  std::function<void(cairo_t*)> draw;
};

// The pages one load makes: its bytes read onto pages as long as the paper, each page drawn.
// What the stream reader could not follow is added to `problems` when given.
void AddLoadPages(std::string_view load, const PageGeometry& g, std::vector<PdfPage>& pages,
                  std::vector<std::string>* problems = nullptr);

// A PDF document of `pages` in memory. False with `error` when cairo fails.
bool MakePdf(const std::vector<PdfPage>& pages, std::string& pdf, std::string& error);

}  // namespace qnt
