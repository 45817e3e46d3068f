#pragma once
// The ruler page, for measuring where a printer puts what it is given: a millimetre scale and
// an inch scale along a line across the page and along a line down it, every mark measured
// from the page's left or top edge, and a short text saying how to read them. Printed at true
// size, the 50 mm mark lies 50 mm from the paper's edge; where it lies elsewhere, the
// difference is the printer's own offset, to be taken back with the x and y options of the
// page targets. Printed with those options, the whole page moves by them.
#include <string>

#include "platform/printout/page_render.h"

namespace qnt {

// The scales' lines: the line across lies this far below the page's top edge, the line down
// this far right of its left edge (millimetres).
inline constexpr double kRulerLineMm = 40;

// The ruler page on `paper`, shifted by `xMm` and `yMm`, named `paperName` in its text.
PdfPage RulerPage(MediaSize paper, double xMm, double yMm, const std::string& paperName);

}  // namespace qnt
