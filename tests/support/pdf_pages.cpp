/*
 * Reads PDFs back through the poppler command-line tools run by a shell. pdfinfo gives page sizes,
 * pdftoppm draws one page as an 8-bit PGM, and pdftotext gives text. FindMarks groups dark pixels
 * into weighted centres. Each command merges stderr into the captured output, so failures report
 * the tool's own message.
 */
#include "support/pdf_pages.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace qnt {
namespace {

constexpr int kDark = 160;  // a pixel darker than this belongs to a mark

// Wraps the string in single quotes and writes each quote as '\'' so the shell takes it literally:
// a'b becomes 'a'\''b'.
std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs a shell command; its standard output, or false.
bool Run(const std::string& command, std::string& out) {
  // Reads all output to EOF; the result is true only when the command exits with status 0.
  FILE* p = popen(command.c_str(), "r");
  if (!p) return false;
  char buf[4096];
  out.clear();
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  return pclose(p) == 0;
}

}  // namespace

bool ReadPdfPages(const std::string& path, std::vector<PdfPageSize>& pages, std::string& error) {
  std::string out;
  // The -f 1 -l 100000 range makes pdfinfo print a size line for every page.
  if (!Run("pdfinfo -f 1 -l 100000 " + Quoted(path) + " 2>&1", out)) {
    error = "pdfinfo " + path + ": " + out;
    return false;
  }
  pages.clear();
  // Each "Page N size: W x H pts" line adds one entry; for example, 612 x 792 gives {612, 792}.
  static const std::regex size(R"(Page\s+\d+ size:\s+([0-9.]+) x ([0-9.]+) pts)");
  for (std::sregex_iterator it(out.begin(), out.end(), size), end; it != end; ++it) {
    pages.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
  }
  return true;
}

bool RasterizePage(const std::string& path, int page, int dpi, GrayImage& out, std::string& error) {
  char dir[] = "/tmp/qnt_raster_XXXXXX";
  if (!mkdtemp(dir)) {
    error = "no temporary folder";
    return false;
  }
  const std::string prefix = std::string(dir) + "/page";
  const std::string p = std::to_string(page);
  std::string log;
  // -singlefile writes prefix.pgm with no page number suffix.
  const bool ran = Run("pdftoppm -gray -r " + std::to_string(dpi) + " -f " + p + " -l " + p +
                           " -singlefile " + Quoted(path) + " " + Quoted(prefix) + " 2>&1",
                       log);
  std::ifstream in(prefix + ".pgm", std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> out.width >> out.height >> maxValue;
  in.get();
  // Pixels start white, so a short read leaves white rather than garbage; a negative size is
  // clamped to 0.
  out.pixels.assign(static_cast<size_t>(std::max(0, out.width * out.height)), 255);
  in.read(reinterpret_cast<char*>(out.pixels.data()),
          static_cast<std::streamsize>(out.pixels.size()));
  // Success needs the tool to succeed, the full pixel read, and an 8-bit P5 image.
  const bool ok = ran && in && magic == "P5" && maxValue == 255;
  // The temporary folder is removed whether or not the read succeeded.
  std::filesystem::remove_all(dir);
  if (!ok) error = "pdftoppm " + path + " page " + p + ": " + log;
  return ok;
}

bool PageText(const std::string& path, int page, std::string& out, std::string& error) {
  const std::string p = std::to_string(page);
  // "-" sends the text to stdout, where Run collects it.
  if (!Run("pdftotext -layout -f " + p + " -l " + p + " " + Quoted(path) + " - 2>&1", out)) {
    error = "pdftotext " + path + " page " + p + ": " + out;
    return false;
  }
  return true;
}

std::vector<Mark> FindMarks(const GrayImage& img, int join) {
  std::vector<Mark> marks;
  std::vector<uint8_t> seen(img.pixels.size(), 0);
  std::vector<std::pair<int, int>> stack;
  for (int y0 = 0; y0 < img.height; ++y0) {
    for (int x0 = 0; x0 < img.width; ++x0) {
      const size_t i0 = static_cast<size_t>(y0) * img.width + x0;
      // Each unseen dark pixel, in row order, starts a new mark, so marks come in the order of
      // their first pixel.
      if (seen[i0] || img.pixels[i0] >= kDark) continue;
      seen[i0] = 1;
      // An explicit stack fills the group without recursion, so large marks cannot exhaust the
      // call stack.
      stack.assign(1, {x0, y0});
      double sx = 0, sy = 0, sw = 0;
      int count = 0;
      while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        // The weight is darkness: black counts 255 and a pixel of value 159 counts 96. Pixel
        // centres are used, so two black pixels at x 0 and 1 centre at x 1.0.
        const double w = 255.0 - img.At(x, y);
        sx += w * (x + 0.5);
        sy += w * (y + 0.5);
        sw += w;
        ++count;
        // Neighbours within `join` in both axes join the group. With join 3, pixels at x and x + 3
        // still join across two white pixels; with join 0, each pixel stands alone.
        for (int ny = std::max(0, y - join); ny <= std::min(img.height - 1, y + join); ++ny) {
          for (int nx = std::max(0, x - join); nx <= std::min(img.width - 1, x + join); ++nx) {
            const size_t n = static_cast<size_t>(ny) * img.width + nx;
            if (!seen[n] && img.pixels[n] < kDark) {
              seen[n] = 1;
              stack.push_back({nx, ny});
            }
          }
        }
      }
      // sw is never zero, because the starting pixel is below kDark and so weighs at least 96.
      marks.push_back({sx / sw, sy / sw, count});
    }
  }
  return marks;
}

}  // namespace qnt
