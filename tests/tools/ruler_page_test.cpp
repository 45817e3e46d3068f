// The ruler page drawn again by poppler at 300 dots an inch: its centimetre marks lie at
// their distances from the page's edges (within 1/120 inch), moved by the shift it is given.
#include "tools/ruler_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "support/pdf_pages.h"

namespace qnt {
namespace {

constexpr int kDpi = 300;

double Px(double mm) {
  return mm / kMmPerInch * kDpi;
}

// The centres of the dark runs along a row (or a column) of the drawing, from `from` on.
std::vector<double> Runs(const GrayImage& img, bool row, int at, int from) {
  std::vector<double> centres;
  const int n = row ? img.width : img.height;
  int start = -1;
  for (int i = from; i <= n; ++i) {
    const bool dark = i < n && (row ? img.At(i, at) : img.At(at, i)) < 128;
    if (dark && start < 0) start = i;
    if (!dark && start >= 0) {
      centres.push_back((start + i) / 2.0);
      start = -1;
    }
  }
  return centres;
}

TEST(RulerPage, CentimetreMarksLieAtTheirDistancesFromTheEdges) {
  struct Case {
    const char* paper;
    double xMm, yMm;
  } cases[] = {{"A4", 0, 0}, {"letter", 3, -2.5}};
  FakePlatform os;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paper);
    MediaSize paper;
    ASSERT_TRUE(LookUpMedia(c.paper, paper));
    std::string pdf, error;
    ASSERT_TRUE(MakePdf({RulerPage(paper, c.xMm, c.yMm, c.paper)}, pdf, error)) << error;
    const std::string path = os.Root() + "/ruler.pdf";
    std::ofstream(path, std::ios::binary) << pdf;
    std::vector<PdfPageSize> pages;
    ASSERT_TRUE(ReadPdfPages(path, pages, error)) << error;
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].widthPt, paper.widthMm / kMmPerInch * 72, 0.1);
    GrayImage img;
    ASSERT_TRUE(RasterizePage(path, 1, kDpi, img, error)) << error;

    // 4.5 mm beside each line only the centimetre marks (6 mm long) are crossed; the first
    // 55 mm, where the two scales meet, are left out.
    const double line = kRulerLineMm;
    const std::vector<double> across =
        Runs(img, true, static_cast<int>(Px(line + 4.5 + c.yMm)), static_cast<int>(Px(55)));
    const std::vector<double> down =
        Runs(img, false, static_cast<int>(Px(line + 4.5 + c.xMm)), static_cast<int>(Px(55)));
    for (const auto& [runs, shift, length, name] :
         {std::tuple{across, c.xMm, paper.widthMm, "across"},
          std::tuple{down, c.yMm, paper.heightMm, "down"}}) {
      SCOPED_TRACE(name);
      std::vector<double> expected;
      // The scale runs the paper's length from its own 0; what is shifted off the page is gone.
      for (int cm = 6; cm * 10 <= length && cm * 10 + shift < length - 1; ++cm) {
        expected.push_back(Px(cm * 10 + shift));
      }
      ASSERT_EQ(runs.size(), expected.size());
      for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_NEAR(runs[i], expected[i], kDpi / 120.0) << (i + 6) << " cm";
      }
    }
  }
}

}  // namespace
}  // namespace qnt
