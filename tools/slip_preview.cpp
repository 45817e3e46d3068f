#include "tools/slip_preview.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <unordered_map>

#include "platform/host_platform.h"
#include "platform/printout/page_render.h"
#include "platform/replacing_file.h"
#include "slips/driver_rules.h"
#include "slips/number_boxes.h"

namespace qnt {
namespace {

constexpr int kLineHeight = kPins * kPinPitch;
// The marked forms a preview keeps: far more than any picture drawn (kMaxPreviewPixels), and
// few enough that every position on them is an int.
constexpr size_t kMaxForms = 100'000;

// Digits 0..9 of a 3 x 5 font, one row a byte (bit 2 = left column).
constexpr uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// The number boxes of line k of a ticket row, as the print engine places them, with the top
// of the line they are printed on.
void AddBoxes(const SlipDriver& d, int k, int top, std::vector<PreviewBox>& out) {
  for (const NumberBox& b : NumberBoxesOfLine(d, k)) {
    out.push_back({b.left, b.right, top, b.number, b.right_slip});
  }
}

class Canvas {
 public:
  Canvas(Raster& r) : r_(r) {}
  void Set(int x, int y, uint8_t red, uint8_t green, uint8_t blue) {
    if (x < 0 || y < 0 || x >= r_.width || y >= r_.height) return;
    uint8_t* p = &r_.rgb[(static_cast<size_t>(y) * r_.width + x) * 3];
    p[0] = red;
    p[1] = green;
    p[2] = blue;
  }

 private:
  Raster& r_;
};

// The forms that hold graphics, in order (the pages of the lines only grow), at most
// kMaxForms; a form's place in the picture is its index here.
std::vector<int> MarkedForms(const PrintedPaper& paper) {
  std::vector<int> forms;
  for (const PaperGraphicsLine& line : paper.lines) {
    if (forms.empty() || forms.back() != line.page) {
      if (forms.size() == kMaxForms) break;
      forms.push_back(line.page);
    }
  }
  return forms;
}

// The line of a ticket (0-based) of every graphics line top, each line once.
using TicketLinesAt = std::unordered_map<int, std::vector<int>>;

// Where the bytes do not fit the driver: lines of another width; and of a driver that keeps
// its rules, lines that make no whole tickets and dots outside the number boxes of their line.
void CheckAgainstDriver(const SlipDriver& d, const TicketLinesAt* linesAt,
                        const PrintedPaper& paper, SlipPreview& p) {
  size_t otherWidth = 0, firstOther = 0;
  for (size_t n = 0; n < paper.lines.size(); ++n) {
    if (paper.lines[n].columns != kLineColumns && otherWidth++ == 0) firstOther = n;
  }
  if (otherWidth > 0) {
    p.misfits.push_back(std::to_string(otherWidth) + " of " + std::to_string(paper.lines.size()) +
                        " graphics lines are not " + std::to_string(kLineColumns) +
                        " dot columns wide as the driver's lines are (line " +
                        std::to_string(firstOther + 1) + ": " +
                        std::to_string(paper.lines[firstOther].columns) + ")");
  }
  if (!linesAt) return;
  if (paper.lines.size() % static_cast<size_t>(d.LinesPerTicket) != 0) {
    p.misfits.push_back(std::to_string(paper.lines.size()) +
                        " graphics lines make no whole number of the driver's tickets of " +
                        std::to_string(d.LinesPerTicket) + " lines");
  }
  // The dot columns inside the boxes of each line of a ticket.
  std::vector<std::vector<bool>> inBoxes(static_cast<size_t>(d.LinesPerTicket));
  for (int k = 0; k < d.LinesPerTicket; ++k) {
    std::vector<PreviewBox> boxes;
    AddBoxes(d, k, 0, boxes);
    std::vector<bool>& columns = inBoxes[static_cast<size_t>(k)];
    for (const PreviewBox& b : boxes) {
      if (columns.size() < static_cast<size_t>(b.right)) columns.resize(b.right);
      for (int x = b.left; x < b.right; ++x) columns[static_cast<size_t>(x)] = true;
    }
  }
  // A dot lies below the top of its line by its pin.
  size_t outside = 0;
  const PreviewDot* first = nullptr;
  for (const PreviewDot& dot : p.dots) {
    bool inBox = false;
    for (int pin = 0; pin < kPins && !inBox; ++pin) {
      const auto at = linesAt->find(dot.y - pin * kPinPitch);
      if (at == linesAt->end()) continue;
      for (int k : at->second) {
        const std::vector<bool>& columns = inBoxes[static_cast<size_t>(k)];
        if (static_cast<size_t>(dot.column) < columns.size() &&
            columns[static_cast<size_t>(dot.column)]) {
          inBox = true;
          break;
        }
      }
    }
    if (!inBox && outside++ == 0) first = &dot;
  }
  if (outside > 0) {
    p.misfits.push_back(std::to_string(outside) + " of " + std::to_string(p.dots.size()) +
                        " dots lie outside the driver's number boxes (the first in dot column " +
                        std::to_string(first->column) + ", " + std::to_string(first->y) +
                        "/216 inch from the top of the picture)");
  }
}

}  // namespace

SlipPreview ReadPrinterBytes(const SlipDriver& d, std::string_view b) {
  const PrintedPaper paper = ReadPrinterStream(b);
  SlipPreview p;
  p.problems = paper.problems;
  if (!paper.text.empty()) p.problems.push_back("bytes outside graphics (text) are not drawn");

  // Every marked form below the one before; the forms between them are left out.
  const std::vector<int> forms = MarkedForms(paper);
  auto formTop = [&](int page) {
    const auto at = std::lower_bound(forms.begin(), forms.end(), page);
    return static_cast<int>(at - forms.begin()) * kFormLength;
  };
  const int lastForm = forms.empty() ? 0 : forms.back();
  if (!forms.empty()) p.formsLeftOut = lastForm + 1 - static_cast<int>(forms.size());
  if (forms.size() == kMaxForms && paper.lines.back().page > lastForm) {
    p.problems.push_back("only the first " + std::to_string(kMaxForms) +
                         " forms with marks are read");
  }
  p.dots.reserve(paper.dots.size());
  for (const PaperDot& dot : paper.dots) {
    if (dot.page > lastForm) break;
    p.dots.push_back({dot.column, formTop(dot.page) + dot.y});
    p.columns = std::max(p.columns, dot.column + 1);
  }
  for (const PaperGraphicsLine& line : paper.lines) {
    if (line.page > lastForm) break;
    p.lineTops.push_back(formTop(line.page) + line.top);
  }

  int bottom = 0;
  for (int top : p.lineTops) bottom = std::max(bottom, top + kLineHeight);
  p.height = std::max(bottom + kDefaultAdvance, 216);

  const std::string broken = BrokenDriverRule(d);
  if (!broken.empty()) {
    p.problems.push_back("no boxes: the driver breaks a rule: " + broken);
    CheckAgainstDriver(d, nullptr, paper, p);
    return p;
  }
  // Graphics line n is line n mod LinesPerTicket of its ticket row. Lines printed over one
  // another as the same line of a ticket have the same boxes, drawn once; a picture that is
  // not drawn gets none.
  const bool drawn = PreviewPictureSize(p).Pixels() <= kMaxPreviewPixels;
  TicketLinesAt linesAt;
  for (size_t n = 0; n < p.lineTops.size(); ++n) {
    const int k = static_cast<int>(n % static_cast<size_t>(d.LinesPerTicket));
    std::vector<int>& lines = linesAt[p.lineTops[n]];
    if (std::find(lines.begin(), lines.end(), k) != lines.end()) continue;
    lines.push_back(k);
    if (drawn) AddBoxes(d, k, p.lineTops[n], p.boxes);
  }
  CheckAgainstDriver(d, &linesAt, paper, p);
  return p;
}

PixelRect BoxRect(const PreviewBox& b, int ppi) {
  return {static_cast<int>(std::floor(b.left * ppi / 60.0)),
          static_cast<int>(std::floor(b.top * ppi / 216.0)),
          static_cast<int>(std::ceil(b.right * ppi / 60.0)),
          static_cast<int>(std::ceil((b.top + kLineHeight) * ppi / 216.0))};
}

PictureSize PreviewPictureSize(const SlipPreview& p, int ppi) {
  return {static_cast<int64_t>(std::ceil(p.columns * (ppi / 60.0))),
          static_cast<int64_t>(std::ceil(p.height * (ppi / 216.0)))};
}

Raster RenderPreview(const SlipPreview& p, bool boxes, int ppi) {
  Raster r;
  const PictureSize size = PreviewPictureSize(p, ppi);
  if (ppi <= 0 || size.Pixels() > kMaxPreviewPixels) return r;
  const double colPx = ppi / 60.0, unitPx = ppi / 216.0;
  r.width = static_cast<int>(size.width);
  r.height = static_cast<int>(size.height);
  r.ppi = ppi;
  r.rgb.assign(static_cast<size_t>(r.width) * r.height * 3, 255);
  Canvas canvas(r);

  if (boxes) {
    const int scale = std::max(1, ppi / 216);
    for (const PreviewBox& b : p.boxes) {
      PixelRect q = BoxRect(b, ppi);
      for (int x = q.x0; x < q.x1; ++x) {
        canvas.Set(x, q.y0, 60, 90, 230);
        canvas.Set(x, q.y1 - 1, 60, 90, 230);
      }
      for (int y = q.y0; y < q.y1; ++y) {
        canvas.Set(q.x0, y, 60, 90, 230);
        canvas.Set(q.x1 - 1, y, 60, 90, 230);
      }
      std::string label = std::to_string(b.number);
      int lx = q.x0 + 2 * scale;
      for (char ch : label) {
        const uint8_t* glyph = kDigits[ch - '0'];
        for (int row = 0; row < 5; ++row)
          for (int col = 0; col < 3; ++col)
            if (glyph[row] & (4 >> col))
              for (int sy = 0; sy < scale; ++sy)
                for (int sx = 0; sx < scale; ++sx)
                  canvas.Set(lx + col * scale + sx, q.y0 + (2 + row) * scale + sy, 220, 30, 30);
        lx += 4 * scale;
      }
    }
  }

  // A dot is a pin's round print, as wide as on the true-size pages.
  const double radius = kDotDiameterInch * ppi / 2;
  for (const PreviewDot& d : p.dots) {
    double cx = (d.column + 0.5) * colPx, cy = (d.y + kPinPitch / 2.0) * unitPx;
    for (int y = static_cast<int>(cy - radius); y <= static_cast<int>(cy + radius); ++y) {
      for (int x = static_cast<int>(cx - radius); x <= static_cast<int>(cx + radius); ++x) {
        double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        if (dx * dx + dy * dy <= radius * radius) canvas.Set(x, y, 0, 0, 0);
      }
    }
  }
  return r;
}

bool WritePng(const Raster& r, const std::string& path, std::string& error) {
  if (r.width <= 0 || r.height <= 0) {
    error = path + ": no picture to write (it was larger than a preview draws)";
    return false;
  }
  // Through a temporary file beside it, so that the file is whole or as it was.
  HostPlatform files(".", HostPlatform::Names::kExact);
  ReplacingFile out(files, path);
  if (out.Create() != 0) {
    error = path + ": cannot be written";
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, nullptr);
    error = "the PNG writer cannot start";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = path + ": cannot be written";
    return false;
  }
  png_set_write_fn(
      png, &out,
      [](png_structp w, png_bytep data, size_t n) {
        if (static_cast<ReplacingFile*>(png_get_io_ptr(w))->Write(data, n) != 0) {
          png_error(w, "write");
        }
      },
      [](png_structp) {});
  png_set_compression_level(png, 3);
  png_set_IHDR(png, info, static_cast<png_uint_32>(r.width), static_cast<png_uint_32>(r.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (r.ppi > 0) {
    // The resolution in pixels a metre, as PNG keeps it.
    const auto perMetre = static_cast<png_uint_32>(std::lround(r.ppi / 0.0254));
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
  }
  png_write_info(png, info);
  for (int y = 0; y < r.height; ++y) {
    png_write_row(png, const_cast<png_bytep>(r.At(0, y)));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (out.Commit() != 0) {
    error = path + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace qnt
