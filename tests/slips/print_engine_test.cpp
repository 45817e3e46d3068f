#include "slips/print_engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "support/scripted_prompter.h"

namespace qnt {
namespace {

using namespace std::string_literals;

std::string Z(size_t n) {
  return std::string(n, '\0');
}
const std::string kCrLf = "\r\n";
std::string Esc3(int n) {
  return "\x1b"
         "3"s +
         static_cast<char>(n);
}

// One ticket row of one ticket: a single line of 7 positions of 8 dot columns (2 blank,
// 4 dots of 0xFF, 2 blank), numbers 1..7, margin 10: the line of the worked example.
SlipDriver OneLineDriver() {
  SlipDriver d;
  std::memset(&d, 0, sizeof d);
  d.Description.set("One line");
  for (int l = 0; l < 7; ++l) d.Layout[0][l] = static_cast<uint8_t>(l + 1);
  d.MarkLead = 2;
  d.MarkDots = 4;
  d.MarkTrail = 2;
  d.CellWidth = 8;
  d.MarkPattern = 0xFF;
  d.HighestNumber = 7;
  d.NumbersPerTicket = 2;
  d.LineSpacing = 20;
  d.TicketSpacing = 60;
  d.Margin = 10;
  d.TicketRows = 1;
  d.RowsUsed = 1;
  d.TicketsAcross = 1;
  d.LinesPerTicket = 1;
  d.PositionsPerLine = 7;
  d.PrinterGroup = 1;
  return d;
}

const std::string kMark = Z(2) + "\xff\xff\xff\xff"s + Z(2);
const std::string kBlank = Z(8);

TicketRecord Ticket(std::vector<int> numbers) {
  TicketRecord t{};
  for (size_t i = 0; i < numbers.size() && i < t.size(); ++i)
    t[i] = static_cast<uint8_t>(numbers[i]);
  return t;
}

struct EngineFixture : ::testing::Test {
  FakePlatform os;
  ScriptedPrompter prompter;
  Suite suite{os, &prompter};
  SlipDriver driver = OneLineDriver();
  PrintEngine engine{suite, driver};
  int keys_waited = 0;

  void SetUp() override {
    suite.def.PrinterPort = 1;
    suite.def.FormFeed = 0;
    suite.def.OneSlipLoaded = 0;
    engine.wait_key = [this] { ++keys_waited; };
  }
  // Fills the image blank and marks the tickets, as the print job does for every load.
  std::string Load(std::vector<TicketRecord> tickets, int rows) {
    engine.BuildCells();
    engine.FillSlipImage(false);
    engine.MarkTickets(tickets);
    return engine.LoadBytes(rows);
  }
};

// The worked example: 10 zeros, 56 columns of the left bet slip, 348 zeros, 56 columns of
// the right one, 10 zeros, spacing, and (one line a ticket) the ticket spacing and line end.
TEST_F(EngineFixture, WorkedExampleLineForEachPrinterGroup) {
  struct Group {
    int group;
    std::string start, end;
  } groups[] = {
      {0, "\x1b*\x00\xe0\x01"s, "\x1b\x40"s},
      {1, "\x1bK\xe0\x01"s, ""},
      {2, "\x1bS"s,
       "\x1b"
       "c1"s},
      {3, "\x1bY\xe0\x01"s, "\x1b\x40"s},
  };
  std::string left = kBlank + kBlank + kMark + kBlank + kBlank + kBlank + kBlank;   // number 3
  std::string right = kBlank + kBlank + kBlank + kBlank + kBlank + kBlank + kMark;  // number 7
  for (const Group& g : groups) {
    SCOPED_TRACE(g.group);
    driver.PrinterGroup = static_cast<uint8_t>(g.group);
    for (int formFeed : {0, 1}) {
      suite.def.FormFeed = static_cast<uint8_t>(formFeed);
      std::string expected = g.start + Z(10) + left + Z(348) + right + Z(10) + Esc3(20) + Esc3(60) +
                             kCrLf + (formFeed ? "\f" : "") + g.end;
      EXPECT_EQ(Load({Ticket({3}), Ticket({7})}, 1), expected) << "form feed " << formFeed;
    }
  }
}

TEST_F(EngineFixture, OneSlipLoadedPrintsTheRightSlipBlankButFullWidth) {
  suite.def.OneSlipLoaded = 1;
  driver.ColumnCorr[6] = 3;
  std::string left = kMark + kBlank + kBlank + kBlank + kBlank + kBlank + kBlank + Z(3);
  std::string right = kBlank + kBlank + kBlank + kBlank + kBlank + kBlank + kBlank + Z(3);
  std::string expected =
      "\x1bK\xe0\x01"s + Z(10) + left + Z(342) + right + Z(10) + Esc3(20) + Esc3(60) + kCrLf;
  EXPECT_EQ(Load({Ticket({1}), Ticket({7})}, 1), expected);
}

// A negative correction removes dot columns from the front of every cell at its position, a
// positive one appends blank columns; the filler takes up the difference.
TEST_F(EngineFixture, ColumnCorrectionsKeepTheLineAt480Columns) {
  driver.ColumnCorr[0] = -3;  // position 1 (number 1)
  driver.ColumnCorr[1] = 2;   // position 2 (number 2)
  driver.ColumnCorr[6] = -8;  // position 7 (number 7): the whole cell
  // S = -9: the filler is 480 - 20 + 18 - 112 = 366.
  std::string cell1 = kMark.substr(3);
  std::string cell2 = kMark + Z(2);
  std::string rest = kBlank + kBlank + kBlank + kBlank;
  std::string left = cell1 + cell2 + rest;  // numbers 1 and 2 marked, 7 not
  std::string right = Z(5) + Z(10) + rest;  // 1, 2 blank (corrected), 7 marked but cut away
  std::string expected =
      "\x1bK\xe0\x01"s + Z(10) + left + Z(366) + right + Z(10) + Esc3(20) + Esc3(60) + kCrLf;
  std::string got = Load({Ticket({1, 2}), Ticket({7})}, 1);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(got.size(), 4u + 480 + 3 + 3 + 2);
}

TEST_F(EngineFixture, LayoutZeroPrintsABlankPositionEvenInTheAlignmentTest) {
  driver.Layout[0][3] = 0;  // position 4 never carries a mark
  driver.ColumnCorr[3] = 1;
  std::string caption = engine.PrintAlignmentTest();
  EXPECT_EQ(caption, "LPT1 TEST FOR One line\n\r\n");
  std::string slip = kMark + kMark + kMark + kBlank + Z(1) + kMark + kMark + kMark;
  std::string expected =
      "\x1bK\xe0\x01"s + Z(10) + slip + Z(346) + slip + Z(10) + Esc3(20) + Esc3(60) + kCrLf;
  EXPECT_EQ(os.GetFile("LPT1.PRN"), expected);
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(EngineFixture, NumbersOutsideTheSlipAndBeyondNumbersPerTicketMarkNothing) {
  // 0 is an empty place; 91 and 255 are no lotto numbers; the third number is beyond
  // NumbersPerTicket (2).
  std::string got = Load({Ticket({0, 91, 5}), Ticket({255, 0})}, 1);
  std::string blankSlip = Z(56);
  EXPECT_EQ(got, "\x1bK\xe0\x01"s + Z(10) + blankSlip + Z(348) + blankSlip + Z(10) + Esc3(20) +
                     Esc3(60) + kCrLf);
  // More than 30 tickets: the rest is ignored.
  std::vector<TicketRecord> many(40, Ticket({1}));
  engine.MarkTickets(many);
  EXPECT_EQ(engine.Image().cells[30][1].view(), kMark);
}

// Two ticket rows of three tickets across, two lines a ticket: the placement of tickets on
// the left and the right bet slip, the line spacings with their corrections (taken modulo
// 256) and the line ends.
TEST_F(EngineFixture, PlacementOnTwoBetSlipsOfSeveralRowsAndLines) {
  std::memset(driver.Layout, 0, sizeof driver.Layout);
  driver.Layout[0][0] = 1;
  driver.Layout[0][1] = 2;
  driver.Layout[1][0] = 3;
  driver.Layout[1][1] = 4;
  driver.PositionsPerLine = 2;
  driver.LinesPerTicket = 2;
  driver.HighestNumber = 4;
  driver.TicketsAcross = 3;
  driver.TicketRows = 3;
  driver.RowsUsed = 2;
  driver.Margin = 0;
  driver.LineGapCorr[0] = -21;  // 20 - 21 = -1 -> 255
  driver.LineGapCorr[1] = 7;    // after the last line: no effect
  driver.TicketGapCorr[1] = 5;
  driver.PrinterGroup = 2;
  // 12 tickets a load, 7 present: left slip 1..6, right slip 7 (row 1, place 1).
  std::vector<TicketRecord> t;
  for (int n = 1; n <= 7; ++n) t.push_back(Ticket({(n - 1) % 4 + 1}));
  std::string got = Load(t, 2);

  auto cell = [&](int ticket, int number) {
    return ticket <= 7 && (ticket - 1) % 4 + 1 == number ? kMark : kBlank;
  };
  auto part = [&](int firstTicket, int line) {
    std::string s;
    for (int i = 0; i < 3; ++i)
      for (int l = 1; l <= 2; ++l) s += cell(firstTicket + i, 2 * (line - 1) + l);
    return s;
  };
  std::string expected;
  for (int j = 1; j <= 2; ++j) {
    for (int k = 1; k <= 2; ++k) {
      expected += "\x1bS"s + part(3 * (j - 1) + 1, k) + Z(480 - 96) + part(6 + 3 * (j - 1) + 1, k) +
                  Esc3(k == 1 ? 255 : 27);
      if (k == 1) expected += kCrLf;
    }
    expected += Esc3(j == 2 ? 65 : 60) + kCrLf;
  }
  expected +=
      "\x1b"
      "c1"s;
  EXPECT_EQ(got, expected);
}

// Every line of a load carries exactly 480 dot columns, whatever the geometry.
TEST_F(EngineFixture, EveryLineHas480ColumnsAcrossGeometries) {
  struct Case {
    int across, rows, lines, positions, width, margin, corr1, corr2, oneSlip;
  } cases[] = {
      {1, 5, 7, 7, 6, 10, 0, 0, 0},    {2, 3, 10, 5, 8, 0, -3, 2, 0},
      {1, 3, 9, 10, 12, 0, 4, -12, 1}, {5, 3, 1, 9, 4, 50, -1, -1, 0},
      {15, 1, 15, 1, 1, 5, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.across * 1000 + c.width);
    std::memset(driver.Layout, 0, sizeof driver.Layout);
    std::memset(driver.ColumnCorr, 0, sizeof driver.ColumnCorr);
    for (int k = 0; k < c.lines; ++k)
      for (int l = 0; l < c.positions; ++l)
        driver.Layout[k][l] = static_cast<uint8_t>((k * c.positions + l) % 90 + 1);
    driver.TicketsAcross = static_cast<uint8_t>(c.across);
    driver.TicketRows = driver.RowsUsed = static_cast<uint8_t>(c.rows);
    driver.LinesPerTicket = static_cast<uint8_t>(c.lines);
    driver.PositionsPerLine = static_cast<uint8_t>(c.positions);
    driver.CellWidth = static_cast<uint8_t>(c.width);
    driver.MarkLead = 0;
    driver.MarkDots = static_cast<uint8_t>(c.width);
    driver.MarkTrail = 0;
    driver.Margin = static_cast<uint8_t>(c.margin);
    driver.ColumnCorr[0] = static_cast<int8_t>(c.corr1);
    if (c.positions > 1) driver.ColumnCorr[1] = static_cast<int8_t>(c.corr2);
    driver.PrinterGroup = 0;
    suite.def.OneSlipLoaded = static_cast<uint8_t>(c.oneSlip);
    engine.BuildCells();
    engine.FillSlipImage(true);
    std::string got = engine.LoadBytes(0);
    ASSERT_FALSE(got.empty()) << engine.LoadRefusal(0);
    // Walk the lines: GraphicsStart, 480 columns, ESC 3 n, then optionally ESC 3 n CR LF.
    size_t pos = 0;
    int lines = 0;
    const std::string start = "\x1b*\x00\xe0\x01"s;
    while (got.compare(pos, start.size(), start) == 0) {
      pos += start.size() + 480;
      ASSERT_EQ(got.substr(pos, 2),
                "\x1b"
                "3")
          << "line " << lines;
      pos += 3;
      if (got.compare(pos, 2,
                      "\x1b"
                      "3") == 0)
        pos += 3;
      ASSERT_EQ(got.substr(pos, 2), kCrLf);
      pos += 2;
      ++lines;
    }
    EXPECT_EQ(lines, c.rows * c.lines);
    EXPECT_EQ(got.substr(pos), "\x1b\x40");
  }
}

TEST_F(EngineFixture, PrintLoadAppendsTheLoadToThePortTarget) {
  std::string bytes = Load({Ticket({1})}, 1);
  EXPECT_TRUE(engine.PrintLoad(1));
  EXPECT_TRUE(engine.PrintLoad(1));
  EXPECT_EQ(os.GetFile("LPT1.PRN"), bytes + bytes);

  suite.def.PrinterPort = 2;
  std::string target = os.Root() + "/queue.bin";
  os.env["QNT_LPT2"] = target;
  EXPECT_TRUE(engine.PrintLoad(1));
  EXPECT_EQ(os.GetFile("queue.bin"), bytes);
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(keys_waited, 0);
}

TEST_F(EngineFixture, PrintLoadThroughACommand) {
  suite.def.PrinterPort = 3;
  std::string target = os.Root() + "/piped.bin";
  os.env["QNT_LPT3"] = "|cat > '" + target + "'";
  std::string bytes = Load({Ticket({2})}, 1);
  EXPECT_TRUE(engine.PrintLoad(1));
  EXPECT_EQ(os.GetFile("piped.bin"), bytes);
}

// A target that cannot be opened, a write that fails in the middle of the load and a print
// command that fails are the printer's I/O error: the message, then one more key. A print
// command's message says how it ended and names its log.
TEST_F(EngineFixture, PrinterProblems) {
  struct Case {
    const char* name;
    std::string target;
    int64_t disk_space;
    std::string message;
  } cases[] = {
      {"cannot be opened", "/nonexistent-dir/printer", -1, " Printer problem "},
      {"disk full mid-load", "", 100, " Printer problem "},
      {"device full", "/dev/full", -1, " Printer problem "},
      {"command fails", "|exit 3", -1,
       " Printer problem: command failed (exit status 3), see LPT1.LOG "},
      {"command reads the load, then fails", "|cat >/dev/null; exit 4", -1,
       " Printer problem: command failed (exit status 4), see LPT1.LOG "},
  };
  suite.def.SoundOn = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.shown.clear();
    keys_waited = 0;
    os.sounds.clear();
    if (c.target.empty()) {
      os.env.erase("QNT_LPT1");
    } else {
      os.env["QNT_LPT1"] = c.target;
    }
    os.disk_space = c.disk_space;
    EXPECT_FALSE(engine.PrintLoad(1));
    EXPECT_EQ(prompter.shown, std::vector<std::string>{c.message});
    EXPECT_EQ(keys_waited, 1);
    EXPECT_GE(os.sounds.size(), 1u);
  }
  os.disk_space = -1;
}

TEST_F(EngineFixture, PortOutsideOneToThreeIsAPrinterProblem) {
  suite.def.PrinterPort = 0;
  EXPECT_FALSE(engine.PrintLoad(1));
  EXPECT_EQ(prompter.shown, std::vector<std::string>{" Printer problem "});
  EXPECT_FALSE(os.HasFile("LPT0.PRN"));
}

TEST_F(EngineFixture, ABrokenDriverIsRefusedAndNothingIsSent) {
  driver.Margin = 200;  // 2 x (200 + 56) > 480
  EXPECT_EQ(engine.LoadBytes(1), "");
  EXPECT_FALSE(engine.PrintLoad(1));
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_NE(prompter.shown[0].find("480"), std::string::npos) << prompter.shown[0];
  EXPECT_FALSE(os.HasFile("LPT1.PRN"));

  driver = OneLineDriver();
  driver.TicketRows = 3;
  driver.RowsUsed = 3;
  EXPECT_NE(engine.LoadRefusal(4), "") << "more rows than the bet slip has";
  EXPECT_EQ(engine.LoadRefusal(0), "") << "0 is read as TicketRows";
}

// A driver changed after the image was filled (another driver loaded) still prints lines of
// exactly 480 columns.
TEST_F(EngineFixture, ImageFromAnEarlierDriverKeepsTheLineWidth) {
  engine.FillSlipImage(true);  // cells of 8 columns
  driver.CellWidth = 6;
  driver.MarkDots = 2;
  std::string got = engine.LoadBytes(1);
  EXPECT_EQ(got.size(), 4u + 480 + 3 + 3 + 2);
}

TEST(EngineParts, AdjustCellAndSpacing) {
  EXPECT_EQ(AdjustCell("abc", 2), "abc"s + Z(2));
  EXPECT_EQ(AdjustCell("abc", -2), "c");
  EXPECT_EQ(AdjustCell("abc", -5), "");
  EXPECT_EQ(AdjustCell("abc", 0), "abc");
  EXPECT_EQ(SpacingSequence(36),
            "\x1b"
            "3$");
  EXPECT_EQ(SpacingSequence(-1),
            "\x1b"
            "3\xff"s);
  EXPECT_EQ(SpacingSequence(300),
            "\x1b"
            "3,"s);
}

TEST(EngineParts, CellsAreCutTo79BytesAndTheImageTo15) {
  FakePlatform os;
  Suite suite(os);
  SlipDriver d = OneLineDriver();
  d.MarkLead = 50;  // not a valid driver; the cells are still bounded
  d.MarkDots = 50;
  d.CellWidth = 100;
  PrintEngine engine(suite, d);
  EXPECT_EQ(engine.BlankCell().size(), 79u);
  EXPECT_EQ(engine.MarkCell().size(), 79u);
  EXPECT_EQ(engine.MarkCell().substr(50, 29), std::string(29, '\xff'));
  engine.FillSlipImage(true);
  EXPECT_EQ(engine.Image().cells[1][5].view(), Z(15));
}

}  // namespace
}  // namespace qnt
