// The preview of a load in the load dialog (F3): which cells hold the marks, the number
// boxes and their numbers, the range line, scrolling, the monochrome boxes and Esc back to
// the dialog with nothing sent to the printer; and the picture of a load on its own.
#include "slips/load_preview.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>

#include "kit/text/pad.h"
#include "platform/fake/fake_platform.h"
#include "qnt05_fixture.h"
#include "slips/print_job.h"
#include "support/suite_fixture.h"
#include "support/ticket_files.h"

namespace qnt {
namespace {

const std::string kFile = "T\\WEEK12._T_";

// A small bet slip: two ticket rows of one ticket with two lines of three numbers, 1..6.
// Marks of four dot columns in cells of eight, on pins 3..5 (each cell of the preview is two
// pin rows high: pin 3 of a line at the top of the paper is the lower half of cell row 1).
// The second line is 27/216 inch lower, so its marks fall on other halves; the second
// ticket row is an inch below the first.
SlipDriver SmallDriver() {
  SlipDriver d = TestDriver("Small 6");
  std::memset(d.Layout, 0, sizeof d.Layout);
  for (int k = 0; k < 2; ++k)
    for (int l = 0; l < 3; ++l) d.Layout[k][l] = static_cast<uint8_t>(3 * k + l + 1);
  d.MarkLead = 2;
  d.MarkDots = 4;
  d.MarkTrail = 2;
  d.CellWidth = 8;
  d.MarkPattern = 0x1C;
  d.HighestNumber = 6;
  d.NumbersPerTicket = 2;
  d.LineSpacing = 27;
  d.TicketSpacing = 216;
  d.Margin = 0;
  d.TicketRows = 2;
  d.RowsUsed = 2;
  d.LinesPerTicket = 2;
  d.PositionsPerLine = 3;
  return d;
}

TicketRecord Ticket(std::initializer_list<uint8_t> numbers) {
  TicketRecord t{};
  size_t i = 0;
  for (uint8_t n : numbers) t[i++] = n;
  return t;
}

// The preview's rows and columns on the screen: the range line on row 2, the paper from
// row 3 and column 2 (the window's frame takes rows 1 and 25, columns 1 and 80).
constexpr int kRangeRow = 2;
constexpr int kPaperRow = 3;
constexpr int kPaperCol = 2;

struct LoadPreviewTest : SuiteFixture {
  SlipDriver driver = SmallDriver();
  PrintEngine engine{suite, driver};
  PrintJob job{suite, con, engine, driver};
  TicketHeader header{};

  void SetUp() override { suite.def.PrinterPort = 1; }
  // One load of three tickets: 2 and 6 on the left slip's first ticket, 1 on its second,
  // 3 and 4 on the right slip's first ticket.
  void File() {
    std::vector<TicketRecord> tickets = {Ticket({2, 6}), Ticket({1}), Ticket({3, 4})};
    TicketFileSpec spec;
    spec.per_ticket = 2;
    spec.top_number = 6;
    std::string bytes = TicketFileBytes(spec, tickets);
    os.PutFile("T/WEEK12._T_", bytes);
    std::memcpy(&header, bytes.data(), sizeof header);
  }
  bool Run() { return job.PrintTicketFile(kFile, header); }
  // The screens on which the preview waited for a key, in order.
  std::vector<Screen> PreviewScreens() const {
    std::vector<Screen> out;
    for (const Screen& s : term.frames)
      if (s.RowText(1).find(" Preview of the load ") != std::string::npos) out.push_back(s);
    return out;
  }
};

// A cell of the paper as the preview shows it: picture row and column with the view at
// (top, left), and what it must hold.
struct CellCase {
  const char* what;
  int row, col;
  uint8_t ch;
  uint8_t attr;
};

void ExpectCells(const Screen& s, int top, int left, std::initializer_list<CellCase> cases) {
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Cell& cell = s.At(kPaperRow + c.row - top, kPaperCol + c.col - left);
    EXPECT_EQ(cell.ch, c.ch);
    EXPECT_EQ(cell.attr, c.attr);
  }
}

constexpr uint8_t kPaper = kPreviewPaper.color;
constexpr uint8_t kBox = kPreviewBox.color;
constexpr uint8_t kNumber = kPreviewNumberOnPaper.color;
constexpr uint8_t kMarked = kPreviewMarkedNumber.color;

TEST_F(LoadPreviewTest, MarksBoxesAndNumbersOfTheLoad) {
  File();
  term.Keys({kKeyF3, kKeyEsc, kKeyEsc});  // the preview, back, Cancel
  ASSERT_TRUE(Run());
  std::vector<Screen> previews = PreviewScreens();
  ASSERT_EQ(previews.size(), 1u);
  const Screen& s = previews[0];
  EXPECT_EQ(s.RowText(kRangeRow).substr(1, 78),
            PadRight("Load 1 of 1: tickets 1 - 2 on the left Bet Slip, 3 - 3 on the right", 78));
  // Number n of line k sits in dot columns 8 (n - 1 - 3k) .. + 7 of its line, cells 4 (..)
  // .. + 3; its mark in the middle two cells. Line 1 of the first ticket row: pins 3..5 are
  // cell rows 1 (lower half) and 2 (both halves); line 2 (27/216 inch lower): cell rows 6
  // (both) and 7 (upper half).
  ExpectCells(s, 0, 0,
              {
                  {"number 1 above its box, not marked", 0, 0, '1', kNumber},
                  {"number 2 above its box, marked", 0, 4, '2', kMarked},
                  {"number 3", 0, 8, '3', kNumber},
                  {"the box of 2 before its mark", 1, 4, ' ', kBox},
                  {"2: pin 3 in the lower half", 1, 5, kLowerHalfBlock, kBox},
                  {"2: pin 3", 1, 6, kLowerHalfBlock, kBox},
                  {"2: pins 4 and 5", 2, 5, kFullBlock, kBox},
                  {"the box of 2 behind its mark", 2, 7, ' ', kBox},
                  {"the box of 1, empty", 2, 1, ' ', kBox},
                  {"paper between the lines", 3, 5, ' ', kPaper},
                  {"paper right of the ticket", 1, 12, ' ', kPaper},
                  {"number 6 of line 2, marked", 5, 8, '6', kMarked},
                  {"6: pins 3 and 4", 6, 9, kFullBlock, kBox},
                  {"6: pin 5 in the upper half", 7, 10, kUpperHalfBlock, kBox},
                  {"number 4 of the left ticket, not marked", 5, 0, '4', kNumber},
                  {"the box of 4, empty", 6, 1, ' ', kBox},
              });
  EXPECT_EQ(s.RowText(25).find(" \x18\x19\x1B\x1A PgUp PgDn Home End  Esc: back "), 1u);
  EXPECT_NE(s.RowText(25).find(" left Bet Slip, 0.0\" across, 0.0\" down "), std::string::npos);
}

TEST_F(LoadPreviewTest, ScrollingAcrossAndDown) {
  File();
  // Every step shows one screen; then Esc and Cancel.
  term.Keys({kKeyF3, kKeyRight, kKeyEnd, kKeyLeft, kKeyHome, kKeyPgDn, kKeyPgDn, kKeyPgUp,
             kKeyCtrlEnd, kKeyCtrlHome, kKeyDown, kKeyUp, kKeyCtrlRight, kKeyCtrlLeft, kKeyEsc,
             kKeyEsc});
  ASSERT_TRUE(Run());
  std::vector<Screen> previews = PreviewScreens();
  // The picture is 240 cells across (480 dot columns) and 49 rows down (the last line's top
  // is 270/216 inch down, its pins reach 24/216 further); the view is 78 by 22.
  struct Step {
    const char* key;
    int top, left;
    const char* place;
  } steps[] = {
      {"F3", 0, 0, " left Bet Slip, 0.0\" across, 0.0\" down "},
      {"Right", 0, 4, " left Bet Slip, 0.1\" across, 0.0\" down "},
      {"End", 0, 162, " right Bet Slip, 5.4\" across, 0.0\" down "},
      {"Left", 0, 158, " right Bet Slip, 5.3\" across, 0.0\" down "},
      {"Home", 0, 0, " left Bet Slip, 0.0\" across, 0.0\" down "},
      {"PgDn", 22, 0, " left Bet Slip, 0.0\" across, 0.6\" down "},
      {"PgDn at the foot", 27, 0, " left Bet Slip, 0.0\" across, 0.8\" down "},
      {"PgUp", 5, 0, " left Bet Slip, 0.0\" across, 0.1\" down "},
      {"Ctrl-End", 27, 0, " left Bet Slip, 0.0\" across, 0.8\" down "},
      {"Ctrl-Home", 0, 0, " left Bet Slip, 0.0\" across, 0.0\" down "},
      {"Down", 1, 0, " left Bet Slip, 0.0\" across, 0.0\" down "},
      {"Up", 0, 0, " left Bet Slip, 0.0\" across, 0.0\" down "},
      {"Ctrl-Right", 0, 78, " left Bet Slip, 2.6\" across, 0.0\" down "},
      {"Ctrl-Left", 0, 0, " left Bet Slip, 0.0\" across, 0.0\" down "},
  };
  ASSERT_EQ(previews.size(), std::size(steps));
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& st = steps[i];
    SCOPED_TRACE(st.key);
    const Screen& s = previews[i];
    EXPECT_NE(s.RowText(25).find(st.place), std::string::npos) << s.RowText(25);
    // Marks that are in view where the view says: the left ticket of the second ticket row
    // (number 1, rows 42 and 43) and the right bet slip's first ticket (number 3 at cells
    // 236..239 of line 1, number 4 at 228..231 of line 2).
    std::vector<CellCase> in_view;
    const CellCase marks[] = {
        {"1 of the second ticket row", 42, 1, kFullBlock, kBox},
        {"1: pin 5", 43, 2, kUpperHalfBlock, kBox},
        {"its number", 41, 0, '1', kMarked},
        {"3 on the right bet slip", 1, 237, kLowerHalfBlock, kBox},
        {"its number", 0, 236, '3', kMarked},
        {"4 on the right bet slip", 6, 230, kFullBlock, kBox},
        {"5 on the right bet slip, not marked", 5, 232, '5', kNumber},
    };
    for (const CellCase& c : marks)
      if (c.row >= st.top && c.row < st.top + 22 && c.col >= st.left && c.col < st.left + 78)
        in_view.push_back(c);
    for (const CellCase& c : in_view) ExpectCells(s, st.top, st.left, {c});
  }
}

TEST_F(LoadPreviewTest, EscReturnsToTheDialogWithNothingSent) {
  File();
  term.Keys({kKeyF3, kKeyEsc, kKeyF3, kKeyPgDn, kKeyEsc, KeyOfChar('s')});  // then Skip
  ASSERT_TRUE(Run());
  // The screens on which the dialog waited: before F3, after each Esc.
  std::vector<Screen> dialogs;
  for (const Screen& s : term.frames)
    if (s.RowText(18).find("Load the Bet Slips") != std::string::npos) dialogs.push_back(s);
  ASSERT_EQ(dialogs.size(), 3u);
  EXPECT_EQ(dialogs[1], dialogs[0]) << "the dialog as it was before the preview";
  EXPECT_EQ(dialogs[2], dialogs[0]);
  EXPECT_EQ(dialogs[0].RowText(25), CentreIn(kLoadDialogHelpLine, 80));
  EXPECT_EQ(dialogs[0].At(25, 40).attr, 126);
  EXPECT_FALSE(os.HasFile("LPT1.PRN")) << "nothing is sent to the port";
  EXPECT_TRUE(prompter.shown.empty()) << "Skip asks nothing";
  EXPECT_EQ(con.screen, Screen()) << "the job leaves the screen as it found it";
}

TEST_F(LoadPreviewTest, WaysOutOfThePreview) {
  struct Case {
    const char* what;
    std::function<void(HeadlessTerminal&)> leave;
    int dialogs;  // screens on which the dialog waited, the first one included
  } cases[] = {
      {"Esc", [](HeadlessTerminal& t) { t.Key(kKeyEsc); }, 2},
      {"the right mouse button", [](HeadlessTerminal& t) { t.Click(kMouseRight, 10, 10); }, 2},
      {"F1 shows nothing and the preview goes on",
       [](HeadlessTerminal& t) {
         t.Keys({kKeyF1, kKeyEsc});
       },
       2},
      {"a stop ends the job", [](HeadlessTerminal& t) { t.Stop(); }, 1},
  };
  File();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    term.frames.clear();
    term.Key(kKeyF3);
    c.leave(term);
    if (c.dialogs > 1) term.Key(KeyOfChar('s'));  // Skip
    ASSERT_TRUE(Run());
    int dialogs = 0;
    for (const Screen& s : term.frames)
      if (s.RowText(18).find("Load the Bet Slips") != std::string::npos) ++dialogs;
    EXPECT_EQ(dialogs, c.dialogs);
    EXPECT_EQ(term.Pending(), 0u);
    EXPECT_FALSE(os.HasFile("LPT1.PRN"));
    EXPECT_TRUE(prompter.shown.empty());
  }
}

TEST_F(LoadPreviewTest, PreviewThenOkPrintsTheSameBytes) {
  File();
  term.Keys({kKeyF3, kKeyEsc, kKeyEnter});
  prompter.Answer("N");
  ASSERT_TRUE(Run());
  PrintEngine ref(suite, driver);
  ref.BuildCells();
  ref.FillSlipImage(false);
  const std::vector<TicketRecord> tickets = {Ticket({2, 6}), Ticket({1}), Ticket({3, 4})};
  ref.MarkTickets(tickets);
  EXPECT_EQ(os.GetFile("LPT1.PRN"), ref.LoadBytes(driver.RowsUsed));
}

TEST_F(LoadPreviewTest, MonochromeBoxesAreACharacter) {
  con.screen.mono = true;
  File();
  term.Keys({kKeyF3, kKeyEsc, kKeyEsc});
  ASSERT_TRUE(Run());
  std::vector<Screen> previews = PreviewScreens();
  ASSERT_EQ(previews.size(), 1u);
  ExpectCells(previews[0], 0, 0,
              {
                  {"an empty box", 2, 1, kMonoBoxChar, kPreviewBox.mono},
                  {"the box of 2 before its mark", 1, 4, kMonoBoxChar, kPreviewBox.mono},
                  {"the mark of 2", 2, 5, kFullBlock, kPreviewBox.mono},
                  {"its number stands out", 0, 4, '2', kPreviewMarkedNumber.mono},
                  {"number 1", 0, 0, '1', kPreviewNumberOnPaper.mono},
                  {"paper", 3, 5, ' ', kPreviewPaper.mono},
              });
}

TEST_F(LoadPreviewTest, RangeLines) {
  struct Case {
    bool one_slip;
    int32_t count, load;
    const char* line;
  } cases[] = {
      {false, 3, 1, "Load 1 of 1: tickets 1 - 2 on the left Bet Slip, 3 - 3 on the right"},
      {false, 2, 1, "Load 1 of 1: tickets 1 - 2 on the left Bet Slip, none on the right"},
      {false, 10, 2, "Load 2 of 3: tickets 5 - 6 on the left Bet Slip, 7 - 8 on the right"},
      {true, 5, 3, "Load 3 of 3: tickets 5 - 5 on the left Bet Slip (one Bet Slip loaded)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    suite.def.OneSlipLoaded = c.one_slip;
    const JobCounts j = CountJob(suite.def, driver, c.count);
    int64_t printed = 0;
    for (int32_t l = 1; l <= c.load; ++l) printed += j.LoadSize(l);
    EXPECT_EQ(LoadPreviewLine(j, c.load, printed), c.line);
  }
}

// The boxes of the picture that hold a mark, as (number, right slip).
std::set<std::pair<int, bool>> MarkedBoxes(const LoadPicture& p) {
  std::set<std::pair<int, bool>> out;
  for (const PictureBox& b : p.boxes)
    if (b.marked) out.insert({b.number, b.right_slip});
  return out;
}

SlipDriver FullPinDriver() {
  SlipDriver d = SmallDriver();
  d.MarkPattern = 0xFF;
  return d;
}

TEST(LoadPicture, MarkedBoxesAndNumberRows) {
  // Where the number goes: above the box on free paper of its own line, else on the box's
  // first row; lines closer than a line of pins (the test driver's 12/216 inch) put a mark
  // into the pins of the line before, but only the pins of a line's own mark count for it.
  enum NumberRow { kAbove, kOnTheBox, kEither };
  struct Case {
    const char* what;
    SlipDriver driver;
    std::vector<TicketRecord> tickets;
    std::set<std::pair<int, bool>> marked;
    NumberRow number_row;
  } cases[] = {
      {"lines 12/216 inch apart",
       TestDriver(),
       {Ticket({8, 1}), {}, {}, {}, {}, Ticket({15})},
       {{8, false}, {1, false}, {15, true}},
       kEither},
      {"the small slip",
       SmallDriver(),
       {Ticket({2, 6}), Ticket({1}), Ticket({3, 4})},
       {{2, false}, {6, false}, {1, false}, {3, true}, {4, true}},
       kAbove},
      {"marks on all eight pins",
       FullPinDriver(),
       {Ticket({2, 6}), Ticket({1}), Ticket({3, 4})},
       {{2, false}, {6, false}, {1, false}, {3, true}, {4, true}},
       kOnTheBox},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakePlatform p;
    Suite s(p);
    PrintEngine engine(s, c.driver);
    engine.BuildCells();
    engine.FillSlipImage(false);
    engine.MarkTickets(c.tickets);
    const LoadPicture picture = PictureOfLoad(c.driver, engine.LoadBytes(c.driver.RowsUsed));
    EXPECT_EQ(MarkedBoxes(picture), c.marked);
    ASSERT_FALSE(picture.boxes.empty());
    for (const PictureBox& b : picture.boxes) {
      if (c.number_row == kAbove) {
        EXPECT_EQ(b.label_row, b.row1 - 1) << b.number;
      } else if (c.number_row == kOnTheBox) {
        EXPECT_EQ(b.label_row, b.row1) << b.number;
      }
    }
  }
}

TEST(LoadPicture, EveryMarkOfTheAlignmentTestIsInItsBox) {
  // The alignment test marks every position: every box holds a mark, and every dot lies in
  // a box.
  const SlipDriver d = SmallDriver();
  FakePlatform p;
  Suite s(p);
  PrintEngine engine(s, d);
  engine.BuildCells();
  engine.FillSlipImage(true);
  const LoadPicture picture = PictureOfLoad(d, engine.LoadBytes(d.RowsUsed));
  ASSERT_EQ(picture.boxes.size(), 2u * 2u * 2u * 3u);  // slips x ticket rows x lines x numbers
  for (const PictureBox& b : picture.boxes) EXPECT_TRUE(b.marked) << b.number;
  for (int r = 0; r < picture.height; ++r)
    for (int c = 0; c < picture.width; ++c)
      if (picture.Halves(r, c) != 0) {
        EXPECT_TRUE(picture.InBox(r, c)) << r << "," << c;
      }
}

}  // namespace
}  // namespace qnt
