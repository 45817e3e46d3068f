/*
 * Makes the ruler page as a PdfPage whose size in points and drawing callback RulerPage returns.
 * The callback, DrawRuler, first moves the whole drawing by the x and y shifts. It then builds
 * both scales as one cairo path, with millimetre ticks on one side of each line and tenth-inch
 * ticks on the other. One stroke draws that path, and the text that says how to read the page is
 * written last.
 */
#include "tools/ruler_page.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace qnt {
namespace {

constexpr double kTickLineMm = 0.2;
constexpr double kLabelPt = 7;
constexpr double kTextPt = 8;
constexpr double kTextLeftMm = 55;
constexpr double kTextTopMm = 62;

double Pt(double mm) {
  return mm / kMmPerInch * kPointsPerInch;
}

// No label near the crossing of the two lines, where the other scale's labels are.
constexpr double kNoLabelMm = 11;

// With the line at 40 mm and 11 mm kept clear, 30, 40 and 50 mm get no label, but 20 and 60 do; 1
// in (25.4 mm, 14.6 away) is labelled, 2 in (50.8 mm, 10.8 away) is not.
bool Labelled(double mm) {
  return mm > 0 && std::fabs(mm - kRulerLineMm) >= kNoLabelMm;
}

// The length of a scale's tick: every tenth long, every fifth middling, the rest short.
double TickMm(int n) {
  // For example 20 gives 6 mm, 15 gives 3.5 mm and 7 gives 2 mm; the tenth-inch scale uses the
  // same lengths, so whole inches get the long ticks.
  return n % 10 == 0 ? 6 : n % 5 == 0 ? 3.5 : 2;
}

std::string Number(double v) {
  char buf[32];
  // %g drops trailing zeros, so 210 shows as "210" and -1.5 as "-1.5".
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Text whose reference point is its centre (ax = 0.5), left end (0) or right end (1).
void Label(cairo_t* cr, double x, double y, const std::string& text, double ax) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  // The x advance is the width the text takes, so ax = 0.5 puts the text's middle on x; y is the
  // baseline.
  cairo_move_to(cr, x - ax * e.x_advance, y);
  cairo_show_text(cr, text.c_str());
}

void DrawRuler(cairo_t* cr, MediaSize paper, double xMm, double yMm, const std::string& paperName) {
  const double line = Pt(kRulerLineMm);
  cairo_save(cr);
  // The shift holds until the restore at the end, so the x and y move the text as well as the
  // scales.
  cairo_translate(cr, Pt(xMm), Pt(yMm));
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, Pt(kTickLineMm));
  cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, kLabelPt);

  // Across: the line, millimetres below it, tenths of an inch above it.
  cairo_move_to(cr, 0, line);
  cairo_line_to(cr, Pt(paper.widthMm), line);
  for (int mm = 0; mm <= paper.widthMm; ++mm) {
    cairo_move_to(cr, Pt(mm), line);
    cairo_line_to(cr, Pt(mm), line + Pt(TickMm(mm)));
    if (mm % 10 == 0 && Labelled(mm)) Label(cr, Pt(mm), line + Pt(9), std::to_string(mm), 0.5);
  }
  // A tick is drawn only while it lies on the paper: on 210 mm, tenth 82 (208.28 mm) is the last
  // one.
  for (int tenth = 0; tenth * kMmPerInch / 10 <= paper.widthMm; ++tenth) {
    const double x = tenth * kPointsPerInch / 10;
    cairo_move_to(cr, x, line);
    // Inch ticks point up, away from the millimetre ticks below the line.
    cairo_line_to(cr, x, line - Pt(TickMm(tenth)));
    if (tenth % 10 == 0 && Labelled(tenth * kMmPerInch / 10)) {
      Label(cr, x, line - Pt(7.5), std::to_string(tenth / 10) + " in", 0.5);
    }
  }
  // Down: the line, millimetres right of it, tenths of an inch left of it.
  cairo_move_to(cr, line, 0);
  cairo_line_to(cr, line, Pt(paper.heightMm));
  for (int mm = 0; mm <= paper.heightMm; ++mm) {
    cairo_move_to(cr, line, Pt(mm));
    cairo_line_to(cr, line + Pt(TickMm(mm)), Pt(mm));
    // This scale labels every tenth millimetre past 0, with no gap near the crossing; adding a
    // third of the font size to the baseline brings the digits level with their tick.
    if (mm % 10 == 0 && mm > 0)
      Label(cr, line + Pt(7), Pt(mm) + kLabelPt / 3, std::to_string(mm), 0);
  }
  for (int tenth = 0; tenth * kMmPerInch / 10 <= paper.heightMm; ++tenth) {
    const double y = tenth * kPointsPerInch / 10;
    cairo_move_to(cr, line, y);
    cairo_line_to(cr, line - Pt(TickMm(tenth)), y);
    if (tenth % 10 == 0 && Labelled(tenth * kMmPerInch / 10)) {
      // With ax = 1 the label ends 7 mm left of the line, clear of the ticks.
      Label(cr, line - Pt(7), y + kLabelPt / 3, std::to_string(tenth / 10) + " in", 1);
    }
  }
  // This single stroke draws every tick and both lines built above, all at the 0.2 mm width.
  cairo_stroke(cr);

  const std::vector<std::string> text = {
      "QUINTRA ruler: " + paperName + " paper, " + Number(paper.widthMm) + " x " +
          Number(paper.heightMm) + " mm, printed with x=" + Number(xMm) + " mm, y=" + Number(yMm) +
          " mm.",
      "",
      "Each scale counts from an edge of the page: its 0 belongs on the edge of the paper.",
      "Measure from the left edge of the paper to the 100 mm mark of the scale across, and",
      "from the top edge of the paper to the 100 mm mark of the scale down.",
      "Found 102 mm: the printer prints 2 mm too far; give x=-2 (or y=-2) to the printer port.",
      "Found 98.5 mm: it prints 1.5 mm too short; give x=1.5 (or y=1.5).",
      "For example QNT_LPT1='cups:inkjet?x=-2&y=1.5'. Print this page again with the same",
      "x and y to check: the marks then lie at their distances from the edges.",
      "Then print the alignment test (qnt05, Printer Test for Bet Slip printing) on a bet slip.",
  };
  cairo_set_font_size(cr, kTextPt);
  for (size_t i = 0; i < text.size(); ++i) {
    // Lines of text are 12 points apart (1.5 × 8 pt); the first starts 55 mm from the left and 62
    // mm from the top, before the shift.
    Label(cr, Pt(kTextLeftMm), Pt(kTextTopMm) + static_cast<double>(i) * kTextPt * 1.5, text[i], 0);
  }
  cairo_restore(cr);
}

}  // namespace

PdfPage RulerPage(MediaSize paper, double xMm, double yMm, const std::string& paperName) {
  // The closure copies the paper, the shifts and the name, so the page can be drawn after this
  // call returns.
  return {Pt(paper.widthMm), Pt(paper.heightMm),
          [=](cairo_t* cr) { DrawRuler(cr, paper, xMm, yMm, paperName); }};
}

}  // namespace qnt
