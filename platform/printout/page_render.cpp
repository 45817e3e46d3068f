/*
 * Turns a load's printer stream into PDF pages with cairo. AddLoadPages reads the stream into a
 * PrintedPaper, using a page length derived from the paper height, and queues one drawing closure
 * per page. MakePdf later runs each closure on a PDF surface that writes into memory.
 * DrawPaperPage draws the dots at DotCentre positions and the text on a fixed column grid, both
 * offset by the same margins.
 */
#include "platform/printout/page_render.h"

#include <cairo-pdf.h>
#include <iconv.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace qnt {
namespace {

constexpr double kTextPitchInch = 1.0 / 10;  // 10 characters an inch
constexpr double kMaxFontPt = 12;
// The baseline of a text line lies seven pins below its top, as a 9-pin printer's letters.
constexpr int kBaselineUnits = 7 * kPinPitch;

double MmToPt(double mm) {
  return mm / kMmPerInch * kPointsPerInch;
}

// Code page 437 bytes (32..255) as UTF-8, for the text of a report printed on pages.
const std::array<std::string, 256>& Cp437Utf8() {
  // Built once, on the first call, by a static local. Entries for bytes below 32 stay empty
  // strings.
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    iconv_t cd = iconv_open("UTF-8", "CP437");
    for (int c = 32; c < 256; ++c) {
      char in = static_cast<char>(c);
      // Ample for one character, since a UTF-8 character takes at most four bytes.
      char out[8];
      char* inp = &in;
      char* outp = out;
      size_t inLeft = 1, outLeft = sizeof out;
      if (cd != reinterpret_cast<iconv_t>(-1) &&
          iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1)) {
        t[static_cast<size_t>(c)] = std::string(out, static_cast<size_t>(outp - out));
      } else {
        // When iconv cannot be opened or fails on a byte, printable ASCII passes through unchanged
        // and every other byte becomes "?".
        t[static_cast<size_t>(c)] = c < 127 ? std::string(1, static_cast<char>(c)) : "?";
      }
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    return t;
  }();
  return table;
}

// cairo's stream callback appends each chunk to the std::string given as the closure, and never
// reports an error.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

PageGeometry LoadGeometry(const PageOptions& o, MediaSize paper) {
  return {paper, o.xMm, o.yMm, o.dpi};
}

int PageLengthOf(const PageGeometry& g) {
  // The height is converted to units and floored. The 1e-9 keeps an exact multiple from landing
  // just below itself, and a page is never shorter than 1 unit.
  return std::max(
      1, static_cast<int>(std::floor(g.paper.heightMm / kMmPerInch * kUnitsPerInch + 1e-9)));
}

PagePoint DotCentre(const PageGeometry& g, int column, int y) {
  // The centre lies half a column across at the page's dpi and half a pin pitch down, both
  // measured from the paper offsets.
  const double xInch = g.xMm / kMmPerInch + (column + 0.5) / g.dpi;
  const double yInch = g.yMm / kMmPerInch + (y + kPinPitch / 2.0) / kUnitsPerInch;
  return {xInch * kPointsPerInch, yInch * kPointsPerInch};
}

void DrawPaperPage(cairo_t* cr, const PrintedPaper& paper, int page, const PageGeometry& g) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  // Every dot is a sub-path of one point stroked with round caps: a filled disc of the
  // pen's width, which PDF and PostScript draw alike, at a few bytes a dot.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, kDotDiameterInch * kPointsPerInch);
  // All dots of the page go into one path, drawn by a single stroke.
  cairo_new_path(cr);
  for (const PaperDot& d : paper.dots) {
    if (d.page != page) continue;
    const PagePoint c = DotCentre(g, d.column, d.y);
    cairo_move_to(cr, c.x, c.y);
    cairo_line_to(cr, c.x, c.y);
  }
  cairo_stroke(cr);

  bool fontSet = false;
  for (const PaperChar& ch : paper.text) {
    if (ch.page != page) continue;
    // The font is set only when the page has text. The advance of "M" is measured at size 1, so
    // pitch / advance is the size at which one character spans one column, capped at kMaxFontPt.
    if (!fontSet) {
      cairo_select_font_face(cr, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
      cairo_set_font_size(cr, 1);
      cairo_text_extents_t m;
      cairo_text_extents(cr, "M", &m);
      const double pitch = kTextPitchInch * kPointsPerInch;
      cairo_set_font_size(cr,
                          m.x_advance > 0 ? std::min(kMaxFontPt, pitch / m.x_advance) : kMaxFontPt);
      fontSet = true;
    }
    // Text columns use kColumnsPerInch rather than the dot dpi, and the baseline sits
    // kBaselineUnits below the line's top.
    const double x = MmToPt(g.xMm) + ch.column * kPointsPerInch / kColumnsPerInch;
    const double y = MmToPt(g.yMm) + (ch.y + kBaselineUnits) * kPointsPerInch / kUnitsPerInch;
    cairo_move_to(cr, x, y);
    // Codes below 32 map to empty strings and so draw nothing.
    cairo_show_text(cr, Cp437Utf8()[ch.code].c_str());
  }
  cairo_restore(cr);
}

void AddLoadPages(std::string_view load, const PageGeometry& g, std::vector<PdfPage>& pages,
                  std::vector<std::string>* problems) {
  // Shared by every page's closure, so the paper outlives this call until the pages are drawn.
  auto paper = std::make_shared<const PrintedPaper>(
      ReadPrinterStream(load, PaperOptions{.pageLength = PageLengthOf(g)}));
  if (problems) problems->insert(problems->end(), paper->problems.begin(), paper->problems.end());
  const double w = MmToPt(g.paper.widthMm), h = MmToPt(g.paper.heightMm);
  for (int i = 0; i < paper->pages; ++i) {
    // The geometry is captured by value because the closures run after this function returns.
    pages.push_back({w, h, [paper, i, g](cairo_t* cr) { DrawPaperPage(cr, *paper, i, g); }});
  }
}

bool MakePdf(const std::vector<PdfPage>& pages, std::string& pdf, std::string& error) {
  // Rejected because the cairo surface needs a size when it is created, and that size is taken
  // from the first page.
  if (pages.empty()) {
    error = "no page to print";
    return false;
  }
  std::string out;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      AppendBytes, &out, pages.front().widthPt, pages.front().heightPt);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "QUINTRA");
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "QUINTRA for Linux");
  for (const PdfPage& page : pages) {
    // The size is set before each page's context is created, so pages of different sizes can share
    // one PDF.
    cairo_pdf_surface_set_size(surface, page.widthPt, page.heightPt);
    cairo_t* cr = cairo_create(surface);
    if (page.draw) page.draw(cr);
    cairo_show_page(cr);
    cairo_destroy(cr);
  }
  cairo_surface_finish(surface);
  // Read after finishing, so any error recorded on the surface, including in the final flush,
  // fails the whole PDF.
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = std::string("the PDF cannot be made: ") + cairo_status_to_string(status);
    return false;
  }
  // `pdf` is changed only on success.
  pdf = std::move(out);
  return true;
}

}  // namespace qnt
