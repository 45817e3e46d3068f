// Bet slips printed as true-size pages: loads printed by the engine to a "pdf:" port, the
// PDF drawn again by poppler at 300 dots an inch, and every mark found within 1/120 inch of
// the place the driver alone gives it (its margin, cells, corrections and spacings), shifted
// by the target's x and y and spread by its dpi.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "slips/print_engine.h"
#include "support/pdf_pages.h"
#include "support/scripted_prompter.h"

namespace qnt {
namespace {

constexpr int kDpi = 300;
constexpr double kTolerancePx = kDpi / 120.0;
constexpr double kMmPerInch = 25.4;

// Two ticket rows of two tickets, three lines of five positions; every correction kind set,
// and one position that never carries a mark.
SlipDriver GridDriver() {
  SlipDriver d;
  std::memset(&d, 0, sizeof d);
  d.Description.set("Page test grid");
  int n = 1;
  for (int k = 0; k < 3; ++k)
    for (int l = 0; l < 5; ++l) d.Layout[k][l] = static_cast<uint8_t>(k == 1 && l == 2 ? 0 : n++);
  d.MarkLead = 3;
  d.MarkDots = 4;
  d.MarkTrail = 3;
  d.CellWidth = 10;
  d.MarkPattern = 0x7E;
  d.HighestNumber = 14;
  d.NumbersPerTicket = 3;
  d.LineSpacing = 30;
  d.TicketSpacing = 50;
  d.LineGapCorr[0] = 2;
  d.LineGapCorr[1] = -1;
  d.TicketGapCorr[0] = 6;
  d.ColumnCorr[1] = 2;
  d.ColumnCorr[3] = 1;
  d.Margin = 20;
  d.TicketRows = 2;
  d.RowsUsed = 2;
  d.TicketsAcross = 2;
  d.LinesPerTicket = 3;
  d.PositionsPerLine = 5;
  return d;
}

TicketRecord Ticket(std::initializer_list<int> numbers) {
  TicketRecord t{};
  size_t i = 0;
  for (int n : numbers) t[i++] = static_cast<uint8_t>(n);
  return t;
}

struct Point {
  double x, y;  // inches from the page's top left corner
};

// Where the driver puts the centre of every mark of `tickets` (one load), from its geometry
// alone: dot columns 1/dpi inch wide, heights in 1/216 inch, pins 1/72 inch apart.
std::vector<Point> ExpectedMarks(const SlipDriver& d, const std::vector<TicketRecord>& tickets,
                                 bool oneSlip, double xMm, double yMm, int dpi) {
  const int across = d.TicketsAcross, rows = d.RowsUsed, perSlip = across * rows;
  int corrSum = 0, ticketWidth = 0;
  for (int l = 0; l < 15; ++l) corrSum += d.ColumnCorr[l];
  for (int l = 0; l < d.PositionsPerLine; ++l) ticketWidth += d.CellWidth + d.ColumnCorr[l];
  const int filler =
      480 - 2 * d.Margin - 2 * across * corrSum - 2 * across * d.PositionsPerLine * d.CellWidth;
  double pinCentre = 0;
  for (int pin = 0; pin < 8; ++pin)
    if (d.MarkPattern & (0x80 >> pin)) pinCentre += pin * 3 + 1.5;
  pinCentre /= std::popcount(d.MarkPattern);

  std::vector<Point> out;
  for (size_t t = 0; t < tickets.size(); ++t) {
    const bool right = static_cast<int>(t) >= perSlip;
    if (right && oneSlip) continue;
    const int s = static_cast<int>(t) % perSlip, j = s / across, i = s % across;
    int rowTop = 0;
    for (int jj = 0; jj < j; ++jj) {
      for (int k = 0; k < d.LinesPerTicket - 1; ++k) rowTop += d.LineSpacing + d.LineGapCorr[k];
      rowTop += d.TicketSpacing + d.TicketGapCorr[jj];
    }
    for (int n = 0; n < d.NumbersPerTicket; ++n) {
      const int number = tickets[t][static_cast<size_t>(n)];
      if (number == 0) continue;
      for (int k = 0; k < d.LinesPerTicket; ++k) {
        int lineTop = rowTop;
        for (int kk = 0; kk < k; ++kk) lineTop += d.LineSpacing + d.LineGapCorr[kk];
        int cell = d.Margin + (right ? across * ticketWidth + filler : 0) + i * ticketWidth;
        for (int l = 0; l < d.PositionsPerLine; ++l) {
          if (d.Layout[k][l] == number) {
            const double column = cell + d.MarkLead + d.MarkDots / 2.0;
            out.push_back({xMm / kMmPerInch + column / dpi,
                           yMm / kMmPerInch + (lineTop + pinCentre) / 216.0});
          }
          cell += d.CellWidth + d.ColumnCorr[l];
        }
      }
    }
  }
  return out;
}

// Every expected mark found once within the tolerance, and no other mark on the page.
void ExpectMarksAt(const std::vector<Mark>& found, const std::vector<Point>& expected) {
  EXPECT_EQ(found.size(), expected.size());
  std::vector<bool> used(found.size(), false);
  for (const Point& p : expected) {
    const double px = p.x * kDpi, py = p.y * kDpi;
    size_t best = found.size();
    double bestDistance = 1e9;
    for (size_t i = 0; i < found.size(); ++i) {
      const double dist = std::hypot(found[i].x - px, found[i].y - py);
      if (!used[i] && dist < bestDistance) {
        best = i;
        bestDistance = dist;
      }
    }
    ASSERT_LT(best, found.size()) << "no mark for (" << p.x << ", " << p.y << ") in";
    EXPECT_LE(bestDistance, kTolerancePx)
        << "mark expected at (" << px << ", " << py << ") px found at (" << found[best].x << ", "
        << found[best].y << ")";
    used[best] = true;
  }
}

TEST(PageOutput, EveryLoadIsAPageWithItsMarksWhereTheDriverPutsThem) {
  struct Case {
    const char* name;
    int group;
    bool formFeed;
    bool oneSlip;
    std::string options;  // after the "?"
    double xMm, yMm;
    int dpi;
    double widthPt, heightPt;
    std::vector<TicketRecord> tickets;
  };
  const double a4w = 210 / kMmPerInch * 72, a4h = 297 / kMmPerInch * 72;
  const std::vector<Case> cases = {
      {"as printed, group 0 with a form feed",
       0,
       true,
       false,
       "",
       0,
       0,
       60,
       a4w,
       a4h,
       {Ticket({1, 7, 14}), Ticket({2, 8, 13}), Ticket({3, 9, 12}), Ticket({4, 10, 11}),
        Ticket({5, 6, 1}), Ticket({14, 13, 12}), Ticket({6}), Ticket({11, 2})}},
      // Only the lower ticket rows, so that marks shifted up stay on the page.
      {"shifted right and up, ESC S group",
       2,
       false,
       false,
       "x=5&y=-3",
       5,
       -3,
       60,
       a4w,
       a4h,
       {Ticket({}), Ticket({}), Ticket({3, 9, 12}), Ticket({4, 10, 11}), Ticket({}), Ticket({}),
        Ticket({5, 6, 1}), Ticket({2, 8, 13})}},
      {"left and down on letter paper, one bet slip",
       1,
       true,
       true,
       "x=-2.5&y=4.2&media=letter",
       -2.5,
       4.2,
       60,
       612,
       792,
       {Ticket({9, 10, 11}), Ticket({1, 2, 3}), Ticket({12, 13, 14}), Ticket({4, 5, 6})}},
      {"a driver made for 72 columns an inch",
       3,
       false,
       false,
       "dpi=72&x=1",
       1,
       0,
       72,
       a4w,
       a4h,
       {Ticket({1, 5, 9}), Ticket({2, 6, 10}), Ticket({3, 7, 11}), Ticket({4, 8, 12}),
        Ticket({13, 14, 1}), Ticket({2, 3, 4})}},
  };

  FakePlatform os;
  ScriptedPrompter prompter;
  Suite suite(os, &prompter);
  SlipDriver driver = GridDriver();
  PrintEngine engine(suite, driver);
  suite.def.PrinterPort = 1;
  const std::string pdf = os.Root() + "/slips.pdf";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    driver.PrinterGroup = static_cast<uint8_t>(c.group);
    suite.def.FormFeed = c.formFeed;
    suite.def.OneSlipLoaded = c.oneSlip;
    os.env["QNT_LPT1"] = "pdf:" + pdf + (c.options.empty() ? "" : "?" + c.options);
    engine.BuildCells();
    engine.FillSlipImage(false);
    engine.MarkTickets(c.tickets);
    ASSERT_TRUE(engine.PrintLoad(driver.RowsUsed))
        << (prompter.shown.empty() ? "" : prompter.shown.back());
  }
  EXPECT_TRUE(prompter.shown.empty()) << prompter.shown[0];

  std::vector<PdfPageSize> sizes;
  std::string error;
  ASSERT_TRUE(ReadPdfPages(pdf, sizes, error)) << error;
  ASSERT_EQ(sizes.size(), cases.size()) << "one page per load";
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(sizes[i].widthPt, c.widthPt, 0.5);
    EXPECT_NEAR(sizes[i].heightPt, c.heightPt, 0.5);
    GrayImage page;
    ASSERT_TRUE(RasterizePage(pdf, static_cast<int>(i) + 1, kDpi, page, error)) << error;
    ExpectMarksAt(FindMarks(page),
                  ExpectedMarks(driver, c.tickets, c.oneSlip, c.xMm, c.yMm, c.dpi));
  }
}

// A page target that cannot print says why after " Printer problem"; the load is not sent
// and the document the user had is left alone.
TEST(PageOutput, APageTargetsTroubleIsShownWithThePrinterProblem) {
  FakePlatform os;
  ScriptedPrompter prompter;
  Suite suite(os, &prompter);
  SlipDriver driver = GridDriver();
  PrintEngine engine(suite, driver);
  int keys = 0;
  engine.wait_key = [&] { ++keys; };
  suite.def.PrinterPort = 2;
  os.PutFile("mine.pdf", "%PDF-1.4 the user's own");
  os.env["QNT_LPT2"] = "pdf:" + os.Root() + "/mine.pdf";
  engine.FillSlipImage(true);
  EXPECT_FALSE(engine.PrintLoad(driver.RowsUsed));
  EXPECT_EQ(prompter.shown,
            std::vector<std::string>{
                " Printer problem: mine.pdf exists, not made here (no mine.pdf.loads) "});
  EXPECT_EQ(keys, 1);
  EXPECT_EQ(os.GetFile("mine.pdf"), "%PDF-1.4 the user's own");
}

}  // namespace
}  // namespace qnt
