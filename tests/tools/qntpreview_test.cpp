// qntpreview run as a user runs it in a suite folder: one job of a printer file of many, the
// picture's true size recorded in the PNG, drivers found whatever their case, files that
// cannot be opened, warnings where the bytes do not fit the driver, the true-size PDF pages
// of the "pdf:" printer target, and paper fed before the marks that does not make the
// picture any larger.
#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/fake/fake_platform.h"
#include "platform/printout/printer_stream.h"
#include "slips/print_engine.h"
#include "support/pdf_pages.h"
#include "support/run_program.h"
#include "support/suite_drivers.h"
#include "tools/driver_text.h"
#include "tools/slip_preview.h"

namespace qnt {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::AlignmentBytes;
using testing::ProgramRun;
using testing::RunProgram;
using testing::SuiteDriver;
using testing::TempDir;

const std::string kQntPreview = std::string(QNT_BIN_DIR) + "/tools/qntpreview";

void PutFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A PNG file read back: its pixels (RGB) and the resolution it records.
struct PngFile {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  bool hasResolution = false;
  png_uint_32 xPerUnit = 0, yPerUnit = 0;
  int unit = -1;
};

bool ReadPng(const std::string& path, PngFile& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  out.width = static_cast<int>(png_get_image_width(png, info));
  out.height = static_cast<int>(png_get_image_height(png, info));
  out.hasResolution =
      png_get_pHYs(png, info, &out.xPerUnit, &out.yPerUnit, &out.unit) & PNG_INFO_pHYs;
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB || png_get_bit_depth(png, info) != 8) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
  for (int y = 0; y < out.height; ++y) {
    png_read_row(png, &out.rgb[static_cast<size_t>(y) * out.width * 3], nullptr);
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return true;
}

// A graphics line of group 0 of `columns` dot columns, each with the pins `dots`, ended as
// the engine ends lines.
std::string Line(int columns, uint8_t dots) {
  return "\x1b*\x00"s + static_cast<char>(columns & 0xff) + static_cast<char>(columns >> 8) +
         std::string(static_cast<size_t>(columns), static_cast<char>(dots)) + "\r\n";
}

// A ticket of L649GRID (7 lines of 480 columns) with one dot, in column 0 of its first line.
std::string TicketWithADotAtTheEdge() {
  std::string s = Line(480, 0);
  s[5] = '\x80';
  for (int i = 1; i < 7; ++i) s += Line(480, 0);
  return s + "\x1b@";
}

// A suite folder with one driver, spelt in another case than the programs ask for it, and
// printer files: three jobs of L649GRID (both bet slips, the left one, both again).
class QntPreviewRun : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(Dir() + "/r");
    const SlipDriver d = grid;
    PutFile(Dir() + "/r/L649grid._r_",
            std::string_view(reinterpret_cast<const char*>(&d), sizeof d));
    PutFile(Dir() + "/r/SHORT._R_", "ten bytes.");
    jobs = {AlignmentBytes(grid), AlignmentBytes(grid, {.one_slip = true}), AlignmentBytes(grid)};
    PutFile(Dir() + "/LPT1.PRN", jobs[0] + jobs[1] + jobs[2]);
  }
  const std::string& Dir() const { return dir.path(); }
  ProgramRun Run(const std::vector<std::string>& args) {
    testing::ProgramOptions o;
    o.dir = Dir();
    return RunProgram(kQntPreview, args, o);
  }

  TempDir dir;
  SlipDriver grid = SuiteDriver("L649GRID");
  std::vector<std::string> jobs;
};

// The picture of a job equals the one drawn from the job's bytes alone, and records its
// 216 pixels an inch (8504 a metre).
TEST_F(QntPreviewRun, DrawsOneJobOrEveryJobAtTrueSize) {
  ASSERT_EQ(SplitLoads(jobs[0]).size(), 1u) << "a job ends with the group's reset";
  const std::string all = jobs[0] + jobs[1] + jobs[2];
  struct Case {
    std::vector<std::string> options;
    std::string drawn;  // the bytes the picture shows
    std::string said;   // the start of the line on standard output after "out.png: "
  } cases[] = {
      {{}, all, "3 jobs, "},
      {{"--job=1"}, jobs[0], "job 1 of 3, "},
      {{"--job", "2"}, jobs[1], "job 2 of 3, "},
      {{"--last"}, jobs[2], "job 3 of 3, "},
      {{"--last", "--boxes"}, jobs[2], "job 3 of 3, "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.options));
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"L649GRID", "LPT1.PRN", "out.png"});
    const ProgramRun r = Run(args);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "") << "the suite's own bytes fit its driver";
    EXPECT_EQ(r.out.rfind("out.png: " + c.said, 0), 0u) << r.out;

    PngFile png;
    ASSERT_TRUE(ReadPng(Dir() + "/out.png", png));
    const bool boxes = std::find(args.begin(), args.end(), "--boxes") != args.end();
    const Raster expected = RenderPreview(ReadPrinterBytes(grid, c.drawn), boxes);
    EXPECT_EQ(png.width, expected.width);
    EXPECT_EQ(png.height, expected.height);
    EXPECT_TRUE(png.rgb == expected.rgb) << "the pixels of the job's own picture";
    ASSERT_TRUE(png.hasResolution);
    EXPECT_EQ(png.unit, PNG_RESOLUTION_METER);
    EXPECT_EQ(png.xPerUnit, 8504u);
    EXPECT_EQ(png.yPerUnit, 8504u);
  }
}

// Drivers by their bare name or a path, whatever the case of the letters; files that are
// missing or no driver are named as such; a job that is not there is said so.
TEST_F(QntPreviewRun, FindsDriversCaseBlindAndNamesWhatCannotBeOpened) {
  PutFile(Dir() + "/empty.prn", "");
  struct Case {
    std::vector<std::string> args;
    int exit;
    std::string err;  // standard error, exactly
  } cases[] = {
      {{"L649GRID", "LPT1.PRN", "a.png"}, 0, ""},
      {{"l649Grid", "lpt1.prn", "a.png"}, 0, ""},
      {{"R/L649GRID._R_", "LPT1.PRN", "a.png"}, 0, ""},
      {{"./r/l649grid._R_", "LPT1.PRN", "a.png"}, 0, ""},
      {{"L739", "LPT1.PRN", "a.png"},
       1,
       "qntpreview: r/L739._R_: cannot be opened: no such file (DOS error 2)\n"},
      {{"drivers/L739._R_", "LPT1.PRN", "a.png"},
       1,
       "qntpreview: drivers/L739._R_: cannot be opened: no such folder (DOS error 3)\n"},
      {{"short", "LPT1.PRN", "a.png"},
       1,
       "qntpreview: r/SHORT._R_: not a driver file (shorter than 340 bytes)\n"},
      {{"L649GRID", "LPT2.PRN", "a.png"}, 1, "qntpreview: LPT2.PRN: cannot be opened\n"},
      {{"--job=4", "L649GRID", "LPT1.PRN", "a.png"},
       1,
       "qntpreview: LPT1.PRN: holds 3 jobs, no job 4\n"},
      {{"--last", "L649GRID", "empty.prn", "a.png"}, 1, "qntpreview: empty.prn: holds no job\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    fs::remove(Dir() + "/a.png");
    const ProgramRun r = Run(c.args);
    EXPECT_EQ(r.exit_code, c.exit);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(fs::exists(Dir() + "/a.png"), c.exit == 0);
  }
}

// Bytes that do not fit the driver are drawn all the same, with a warning for each way they
// do not fit; the suite's own bytes for the driver draw without one.
TEST_F(QntPreviewRun, WarnsWhereTheBytesDoNotFitTheDriver) {
  const SlipDriver l654 = SuiteDriver("L654");
  // The first line 400 columns wide: its count is 400, and the first 80 columns are gone.
  std::string narrow = jobs[1];
  const size_t first = narrow.find("\x1b*\x00\xe0\x01"s);
  ASSERT_NE(first, std::string::npos);
  narrow.replace(first, 5 + 80, "\x1b*\x00\x90\x01"s);
  struct Case {
    std::string name;
    std::string bytes;
    std::vector<std::string> warnings;  // each a part of one warning line, in order
  } cases[] = {
      {"fits", jobs[0], {}},
      {"other driver's",
       AlignmentBytes(l654),
       {"6 graphics lines make no whole number of the driver's tickets of 7 lines",
        "dots lie outside the driver's number boxes"}},
      {"narrow line",
       narrow,
       {"1 of 35 graphics lines are not 480 dot columns wide as the driver's lines are (line 1: "
        "400)",
        "dots lie outside the driver's number boxes"}},
      {"a dot beside the boxes",
       TicketWithADotAtTheEdge(),
       {"1 of 1 dots lie outside the driver's number boxes (the first in dot column 0, 0/216 "
        "inch from the top of the picture)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutFile(Dir() + "/test.prn", c.bytes);
    const ProgramRun r = Run({"L649GRID", "test.prn", "out.png"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(fs::exists(Dir() + "/out.png"));
    std::vector<std::string> lines;
    std::istringstream err(r.err);
    for (std::string line; std::getline(err, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), c.warnings.size()) << r.err;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].rfind("test.prn: warning: ", 0), 0u) << lines[i];
      EXPECT_NE(lines[i].find(c.warnings[i]), std::string::npos) << lines[i];
    }
  }
}

// Paper fed before and between the marks (form feeds, line feeds) leaves the picture as
// tall as the forms that hold marks; a picture beyond the stated size is refused, and nothing
// is written.
TEST_F(QntPreviewRun, FedPaperDoesNotGrowThePicture) {
  const Raster alone = RenderPreview(ReadPrinterBytes(grid, jobs[0]), false);
  const std::string mark = Line(480, 0xff);
  struct Case {
    std::string name;
    std::string bytes;
    int height;  // of the picture; 0: refused
    std::string said;
  } cases[] = {
      {"form feeds before the job", std::string(5000, '\f') + jobs[0], alone.height,
       "5000 forms without marks left out"},
      {"line feeds of 255/216 inch before the job",
       "\x1b"
       "3\xff"s +
           std::string(3000, '\n') + "\x1b@" + jobs[0],
       alone.height, "300 forms without marks left out"},
      {"form feeds between two marks", mark + std::string(3000, '\f') + mark,
       kFormLength + kPins * kPinPitch + kDefaultAdvance, "2999 forms without marks left out"},
      {"a mark on each of 20 forms",
       [&] {
         std::string s;
         for (int i = 0; i < 20; ++i) s += mark + "\f";
         return s;
       }(),
       0, "more than the 25000000 a preview draws"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(Dir() + "/out.png");
    PutFile(Dir() + "/fed.prn", c.bytes);
    const ProgramRun r = Run({"L649GRID", "fed.prn", "out.png"});
    PngFile png;
    if (c.height == 0) {
      EXPECT_EQ(r.exit_code, 1);
      EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
      EXPECT_FALSE(fs::exists(Dir() + "/out.png"));
      const ProgramRun both = Run({"--pdf=fed.pdf", "L649GRID", "fed.prn", "out.png"});
      EXPECT_EQ(both.exit_code, 1);
      EXPECT_FALSE(fs::exists(Dir() + "/fed.pdf")) << "nothing is written when one is refused";
      continue;
    }
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
    ASSERT_TRUE(ReadPng(Dir() + "/out.png", png));
    EXPECT_EQ(png.width, alone.width);
    EXPECT_EQ(png.height, c.height);
  }
}

// --pdf writes the pages the "pdf:" printer target makes of the same job: as many, on the
// same paper, with the same marks.
TEST_F(QntPreviewRun, PdfPagesAreThoseOfThePdfPrinterTarget) {
  struct Case {
    std::vector<std::string> options;
    std::string printed;  // what the printer target is given
    std::string query;    // its options
    size_t pages;
  } cases[] = {
      {{"--job=2"}, jobs[1], "", 1},
      {{}, jobs[0] + jobs[1] + jobs[2], "", 3},
      {{"--last", "--media=letter"}, jobs[2], "?media=letter", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.options));
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--pdf=out.pdf", "L649GRID", "LPT1.PRN"});
    const ProgramRun r = Run(args);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_FALSE(fs::exists(Dir() + "/out.png")) << "no picture was asked for";

    FakePlatform os;
    os.env["QNT_LPT1"] = "pdf:" + os.Root() + "/target.pdf" + c.query;
    int h = -1;
    size_t put = 0;
    ASSERT_EQ(os.OpenPrinter(1, h), 0);
    ASSERT_EQ(os.Write(h, c.printed.data(), c.printed.size(), put), 0);
    ASSERT_EQ(os.Close(h), 0) << os.TakePrinterMessage();

    std::vector<PdfPageSize> ours, target;
    std::string error;
    ASSERT_TRUE(ReadPdfPages(Dir() + "/out.pdf", ours, error)) << error;
    ASSERT_TRUE(ReadPdfPages(os.Root() + "/target.pdf", target, error)) << error;
    ASSERT_EQ(ours.size(), c.pages);
    ASSERT_EQ(target.size(), c.pages);
    for (size_t page = 1; page <= c.pages; ++page) {
      SCOPED_TRACE(page);
      EXPECT_NEAR(ours[page - 1].widthPt, target[page - 1].widthPt, 0.01);
      EXPECT_NEAR(ours[page - 1].heightPt, target[page - 1].heightPt, 0.01);
      GrayImage a, b;
      ASSERT_TRUE(RasterizePage(Dir() + "/out.pdf", static_cast<int>(page), 60, a, error));
      ASSERT_TRUE(RasterizePage(os.Root() + "/target.pdf", static_cast<int>(page), 60, b, error));
      EXPECT_FALSE(FindMarks(a).empty());
      EXPECT_TRUE(a.pixels == b.pixels) << "the same marks at the same places";
    }
  }
}

}  // namespace
}  // namespace qnt
