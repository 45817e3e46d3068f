#include "tools/slip_preview.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/fake/fake_platform.h"
#include "slips/print_engine.h"
#include "support/suite_drivers.h"
#include "tools/driver_text.h"

namespace qnt {
namespace {

namespace fs = std::filesystem;
using testing::AlignmentBytes;
using testing::SuiteDriver;
using namespace std::string_literals;

bool Black(const Raster& r, int x, int y) {
  const uint8_t* p = r.At(x, y);
  return p[0] == 0 && p[1] == 0 && p[2] == 0;
}

// True when some pixel inside the box's outline is a dot.
bool BoxMarked(const Raster& r, const PreviewBox& b, int ppi) {
  PixelRect q = BoxRect(b, ppi);
  for (int y = q.y0 + 1; y < q.y1 - 1; ++y)
    for (int x = q.x0 + 1; x < q.x1 - 1; ++x)
      if (Black(r, x, y)) return true;
  return false;
}

TEST(SlipPreview, ReadsGraphicsSpacingAndLineEnds) {
  SlipDriver d = SuiteDriver("L649GRID");
  std::string bytes =
      "\x1bK\x02\x00\x80\x01"s  // 2 columns: top pin, then bottom pin
      "\x1b"
      "3\x18\r\n"s              // advance 24/216
      "\x1b*\x00\x01\x00\x10"s  // ESC * 0: 1 column, pin 3
      "\x1bY\x01\x00\x40"s      // ESC Y: 1 column after it, pin 1
      "\r\n\r\n"s               // two advances of 24
      "\x1bS"s +
      std::string(479, '\0') + "\x02"s +      // C-ITOH: 480 columns
      "\x1b@\r\n\f"s + "\x1bK\x01\x00\x80"s;  // reset: 1/6 inch
  SlipPreview p = ReadPrinterBytes(d, bytes);
  ASSERT_EQ(p.dots.size(), 6u);
  auto dot = [&](size_t i) { return std::make_pair(p.dots[i].column, p.dots[i].y); };
  EXPECT_EQ(dot(0), std::make_pair(0, 0));
  EXPECT_EQ(dot(1), std::make_pair(1, 7 * 3));
  EXPECT_EQ(dot(2), std::make_pair(0, 24 + 3 * 3));
  EXPECT_EQ(dot(3), std::make_pair(1, 24 + 1 * 3));
  EXPECT_EQ(dot(4), std::make_pair(479, 72 + 6 * 3));
  EXPECT_EQ(dot(5), std::make_pair(0, 11 * 216)) << "the form feed starts the next page";
  EXPECT_EQ(p.lineTops, (std::vector<int>{0, 24, 24, 72, 11 * 216}));
  EXPECT_TRUE(p.problems.empty()) << p.problems[0];

  SlipPreview cut = ReadPrinterBytes(d, "\x1bK\xe0\x01\xff\xff"s);
  EXPECT_EQ(cut.dots.size(), 16u);
  EXPECT_EQ(cut.problems.size(), 1u);
}

// The alignment test of every suite driver marks every number box of both bet slips, each
// with the whole mark (MarkDots columns of MarkPattern); with one bet slip loaded the right
// one stays empty.
TEST(SlipPreview, AlignmentTestMarksEveryBox) {
  for (const char* name : {"L649GRID", "L649LINE", "L654", "L690", "L739"}) {
    SCOPED_TRACE(name);
    SlipDriver d = SuiteDriver(name);
    SlipPreview p = ReadPrinterBytes(d, AlignmentBytes(d, {.form_feed = true}));
    EXPECT_TRUE(p.problems.empty()) << p.problems[0];
    int rows = d.RowsUsed ? d.RowsUsed : d.TicketRows;
    ASSERT_EQ(p.lineTops.size(), static_cast<size_t>(rows * d.LinesPerTicket));
    int numbered = 0;
    for (int k = 0; k < d.LinesPerTicket; ++k)
      for (int l = 0; l < d.PositionsPerLine; ++l) numbered += d.Layout[k][l] != 0;
    ASSERT_EQ(p.boxes.size(), static_cast<size_t>(rows * 2 * d.TicketsAcross * numbered));

    const int perMark = d.MarkDots * std::popcount(d.MarkPattern);
    size_t inBoxes = 0;
    for (const PreviewBox& b : p.boxes) {
      int dots = 0;
      for (const PreviewDot& dot : p.dots)
        dots +=
            dot.column >= b.left && dot.column < b.right && dot.y >= b.top && dot.y < b.top + 24;
      ASSERT_EQ(dots, perMark) << "box " << b.number << " at column " << b.left;
      inBoxes += dots;
    }
    EXPECT_EQ(inBoxes, p.dots.size()) << "no dot outside a box";

    const int ppi = 216;
    Raster r = RenderPreview(p, true, ppi);
    for (const PreviewBox& b : p.boxes) ASSERT_TRUE(BoxMarked(r, b, ppi)) << b.number;

    SlipPreview one = ReadPrinterBytes(d, AlignmentBytes(d, {.one_slip = true, .form_feed = true}));
    Raster r1 = RenderPreview(one, true, ppi);
    for (const PreviewBox& b : one.boxes)
      ASSERT_EQ(BoxMarked(r1, b, ppi), !b.rightSlip) << b.number;
  }
}

// Paper fed before and between marks does not reach the picture: only the forms that hold
// marks are kept, one below the other, and no more of them than the preview reads.
TEST(SlipPreview, KeepsOnlyTheFormsThatHoldMarks) {
  const SlipDriver d = SuiteDriver("L649GRID");
  const std::string mark = "\x1bK\x01\x00\x80"s;
  std::string everyForm;
  for (int i = 0; i < 100'001; ++i) everyForm += mark + "\f";
  struct Case {
    std::string name;
    std::string bytes;
    std::vector<int> firstTops;  // of the graphics lines
    int lastTop;
    size_t lines;
    int formsLeftOut;
    bool cut;  // a problem says that only the first forms are read
  } cases[] = {
      {"form feeds before", std::string(9000, '\f') + mark, {0}, 0, 1, 9000, false},
      {"line feeds within a form",
       "\x1b"
       "3\xff\n\n"s +
           mark,
       {510},
       510,
       1,
       0,
       false},
      {"form feeds between",
       mark + "\r\n" + mark + std::string(70, '\f') + mark,
       {0, 36, kFormLength},
       kFormLength,
       3,
       69,
       false},
      {"a mark on every form",
       everyForm,
       {0, kFormLength, 2 * kFormLength},
       99'999 * kFormLength,
       100'000,
       0,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SlipPreview p = ReadPrinterBytes(d, c.bytes);
    ASSERT_EQ(p.lineTops.size(), c.lines);
    EXPECT_EQ(std::vector<int>(p.lineTops.begin(), p.lineTops.begin() + c.firstTops.size()),
              c.firstTops);
    EXPECT_EQ(p.lineTops.back(), c.lastTop);
    EXPECT_EQ(p.height, std::max(c.lastTop + 24 + 36, 216)) << "the last line and an advance";
    EXPECT_EQ(p.formsLeftOut, c.formsLeftOut);
    const bool cut =
        std::find(p.problems.begin(), p.problems.end(),
                  "only the first 100000 forms with marks are read") != p.problems.end();
    EXPECT_EQ(cut, c.cut);
  }
}

// Boxes are there to be drawn: lines printed over one another as the same line of a ticket
// get theirs once, and a picture too large to be drawn gets none; the dots are checked
// against the driver's boxes all the same.
TEST(SlipPreview, BoxesOnceForEachLineDrawn) {
  const SlipDriver d = SuiteDriver("L649GRID");
  // The boxes of one ticket's lines, each line once.
  size_t ticketBoxes = 0;
  for (int k = 0; k < d.LinesPerTicket; ++k)
    for (int l = 0; l < d.PositionsPerLine; ++l) ticketBoxes += d.Layout[k][l] != 0;
  ticketBoxes *= 2 * static_cast<size_t>(d.TicketsAcross);
  std::string overOneAnother, everyForm;
  for (int i = 0; i < 2000; ++i) overOneAnother += "\x1bK\x01\x00\xff"s;
  for (int i = 0; i < 20; ++i) everyForm += "\x1bK\x01\x00\xff\f"s;
  struct Case {
    std::string name;
    std::string bytes;
    size_t boxes;
    size_t lines;
  } cases[] = {
      {"2000 lines over one another", overOneAnother, ticketBoxes, 2000},
      {"a line on each of 20 forms", everyForm, 0, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SlipPreview p = ReadPrinterBytes(d, c.bytes);
    EXPECT_EQ(p.lineTops.size(), c.lines);
    EXPECT_EQ(p.boxes.size(), c.boxes);
    ASSERT_FALSE(p.misfits.empty());
    EXPECT_NE(p.misfits.back().find("dots lie outside the driver's number boxes"),
              std::string::npos)
        << p.misfits.back();
  }
}

TEST(SlipPreview, WritesAPng) {
  SlipDriver d = SuiteDriver("L739");
  SlipPreview p = ReadPrinterBytes(d, AlignmentBytes(d, {.form_feed = true}));
  Raster r = RenderPreview(p, true);
  FakePlatform os;
  std::string path = os.Root() + "/align.png";
  std::string error;
  ASSERT_TRUE(WritePng(r, path, error)) << error;

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  EXPECT_EQ(static_cast<int>(image.width), r.width);
  EXPECT_EQ(static_cast<int>(image.height), r.height);
  EXPECT_EQ(pixels, r.rgb);

  EXPECT_FALSE(WritePng(r, os.Root() + "/no-such-dir/x.png", error));
}

}  // namespace
}  // namespace qnt
