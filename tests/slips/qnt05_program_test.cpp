// qnt05 run in-process on a temporary suite directory with scripted keys: the module menu
// screen, the setup and correction actions, the saves at the end and the start-up paths.
#include <gtest/gtest.h>

#include <functional>

#include "common/screen_frame.h"
#include "platform/fake/fake_platform.h"
#include "qnt05_fixture.h"
#include "slips/qnt05.h"
#include "support/suite_fixture.h"

namespace qnt {
namespace {

// These one-byte strings are compared byte for byte with the rendered frames: kTop and kTopRight
// start and end a box's top edge, kBottom and kBottomRight its bottom edge, and kSide stands at
// both ends of each inner row.
const std::string kTop(1, '\xD5'), kTopRight(1, '\xB8'), kBottom(1, '\xD4'),
    kBottomRight(1, '\xBE'), kSide(1, '\xB3');
// Across(n) fills a border between its corners. For example, 1 + Across(6) + the 24-character
// title + Across(6) + 1 makes the 38 columns of the menu box's top edge.
std::string Across(int n) {
  return std::string(static_cast<size_t>(n), '\xCD');
}
// Blanks(n) pads expected rows so that each full-row comparison adds up to exactly 80 characters.
std::string Blanks(int n) {
  return std::string(static_cast<size_t>(n), ' ');
}

// A suite directory with the help file and, when given, QNT.DEF and R\EPSON._R_.
void InstallSuite(FakePlatform& p, const SuiteDef* def, const std::string& driverBytes) {
  // The help file is installed on every call. MissingHelpFileEndsWithExitCodeOne writes its files
  // by hand so that this file is absent.
  p.PutFile("QNT.HLP", TestHelpFile());
  // A null def leaves no QNT.DEF at all, which is the start-up path taken when no settings file
  // exists.
  if (def) p.PutFile("QNT.DEF", RecordBytes(*def));
  // Empty driver bytes write no EPSON driver, so a test can leave R empty or put other drivers
  // there itself.
  if (!driverBytes.empty()) p.PutFile("R/EPSON._R_", driverBytes);
}

// Tests change def and driver in their body before calling Run. The files are written only inside
// Run, so those edits and the keys already queued on term are what the module sees.
struct Qnt05Program : SuiteFixture {
  SuiteDef def = TestSettings("EPSON");
  SlipDriver driver = TestDriver();

  // Writes QNT.DEF and R\EPSON._R_ from `def` and `driver`, then runs the module.
  int Run() {
    InstallSuite(os, &def, RecordBytes(driver));
    return RunQnt05(os, term);
  }
  // Reads back the record the module left in QNT.DEF after Run, saved or not.
  SuiteDef SavedDef() { return SavedRecord<SuiteDef>(os, "QNT.DEF"); }
  SlipDriver SavedDriver() { return SavedRecord<SlipDriver>(os, "R/EPSON._R_"); }
};

TEST_F(Qnt05Program, MenuScreen) {
  // Distinct values are chosen for each field so that the screens below can show where each one is
  // drawn.
  driver.LineGapCorr[0] = -1;
  driver.LineGapCorr[1] = 5;
  driver.TicketGapCorr[0] = -12;
  driver.Margin = 35;
  driver.RowsUsed = 3;
  driver.PrinterGroup = 3;
  def.PrinterPort = 2;
  def.OneSlipLoaded = 1;
  term.Type("bl");  // opens the setup box, then the line gap box
  term.Key(kKeyEsc);
  term.Type("s");  // "S" is shared by two setup items: it moves to the next one
  // Opens the ticket gap box, which becomes frames[5] once the line gap box (frames[2]) and the
  // steps in between have been drawn.
  term.Key(kKeyEnter);
  ASSERT_EQ(Run(), 0);
  ASSERT_GE(term.frames.size(), 6u);

  const Screen& main = term.frames[0];
  // The pieces add up to 80 columns: 9 + 13 + 13 + 13 + 4 + 24 + 4.
  EXPECT_EQ(main.RowText(1), " Driver: " + Blanks(13) + "Test 6/49 7x7" + Blanks(13) + Blanks(4) +
                                 "Memory available: 412345" + Blanks(4));
  // PrinterPort 2 shows as LPT2, PrinterGroup 3 as the printer name and OneSlipLoaded 1 as "1 -
  // Left side". The pieces add up to 11 + 3 + 36 + 2 + 26 + 2 = 80.
  EXPECT_EQ(main.RowText(2), " Port: LPT2" + Blanks(3) + " Printers: FUJITSU (IBM-GPH emu.)   " +
                                 Blanks(2) + " Bet Slips: 1 - Left side " + Blanks(2));
  EXPECT_EQ(main.At(1, 1).attr, 30);
  EXPECT_EQ(main.At(2, 80 - 2 - 1).attr, 23);
  // This reads 38 characters of row 3 from column 21, the width of the menu box: corner, 6, the
  // 24-character title, 6, corner.
  EXPECT_EQ(ScreenText(main, 3, 21, 38),
            kTop + Across(6) + " ROVOZUZaveru ver. 3.00 " + Across(6) + kTopRight);
  const char* items[] = {"Transfer Ticket File to Bet Slips",
                         "Modify Ticket File",
                         "Remove Files from disk",
                         "Printer Test for Bet Slip printing",
                         "Bet Slip Printing Setup ",
                         "Drivers for Bet Slip Printing",
                         "Quit"};
  // Each item is padded to 35 characters, so kSide + space + 35 + kSide fills the same 38 columns
  // as the border.
  for (int r = 0; r < 7; ++r) {
    std::string text = items[r];
    text.resize(35, ' ');
    EXPECT_EQ(ScreenText(main, 4 + r, 21, 38), kSide + " " + text + kSide) << "row " << 4 + r;
  }
  // 1 + 9 + 27 + 1 = 38, matching the top edge.
  EXPECT_EQ(ScreenText(main, 11, 21, 38), kBottom + " F1 Help " + Across(27) + kBottomRight);
  // The status line belongs to the highlighted first item. Its 48-character text is centred with
  // 16 blanks on each side.
  EXPECT_EQ(main.RowText(25),
            Blanks(16) + "Select one file with tickets and print Bet Slips" + Blanks(16));
  EXPECT_EQ(main.At(25, 1).attr, 126);
  EXPECT_EQ(ScreenText(main, 24, 71, 10), "ver. 3.00b") << "the logo is drawn";

  const Screen& setup = term.frames[1];
  // The setup box is 47 wide from column 25: corner, 19, " Setup " (7), 19, corner.
  EXPECT_EQ(ScreenText(setup, 9, 25, 47), kTop + Across(19) + " Setup " + Across(19) + kTopRight);
  EXPECT_EQ(ScreenText(setup, 17, 25, 47), kBottom + Across(45) + kBottomRight);
  EXPECT_EQ(ScreenText(setup, 10, 27, 12), "Printer port");
  EXPECT_EQ(ScreenText(setup, 10, 63, 4), "LPT2");
  EXPECT_EQ(ScreenText(setup, 11, 27, 17), "Select printer   ");
  EXPECT_EQ(ScreenText(setup, 11, 44, 25), "FUJITSU (IBM-GPH emu.)   ");
  EXPECT_EQ(ScreenText(setup, 12, 27, 18), "Margin, left/right");
  // The margin value is right-aligned in four columns, so 35 shows as "  35".
  EXPECT_EQ(ScreenText(setup, 12, 63, 4), "  35");
  EXPECT_EQ(ScreenText(setup, 13, 27, 40), "Bet Slips loaded:                      1");
  EXPECT_EQ(ScreenText(setup, 14, 27, 40), "Tickets printed vertically:" + Blanks(12) + "3");
  // When the setup box opens, the status line follows its first item, the printer port.
  EXPECT_EQ(setup.RowText(25), CentreIn("Choose between printer ports from LPT1 to LPT3", 80));

  const Screen& lineGap = term.frames[2];
  // The line gap box is 24 wide at column 53, with items 1 to 9 on rows 13 to 21.
  EXPECT_EQ(ScreenText(lineGap, 12, 53, 24),
            kTop + Across(6) + " Line Gap " + Across(6) + kTopRight);
  EXPECT_EQ(ScreenText(lineGap, 22, 53, 24),
            kBottom + Across(6) + "correction" + Across(6) + kBottomRight);
  // Negative corrections show with their sign. Items 3 and 9 below show no number at all.
  EXPECT_EQ(ScreenText(lineGap, 13, 53, 24), kSide + " 1 - lines 1-2      -1" + kSide);
  EXPECT_EQ(ScreenText(lineGap, 14, 53, 24), kSide + " 2 - lines 2-3       5" + kSide);
  EXPECT_EQ(ScreenText(lineGap, 15, 53, 24), kSide + " 3 - lines 3-4        " + kSide);
  EXPECT_EQ(ScreenText(lineGap, 21, 53, 24), kSide + " 9 - lines 9-10       " + kSide);

  const Screen& ticketGap = term.frames[5];
  // The ticket gap box holds five items on rows 17 to 21, under its top edge on row 16.
  EXPECT_EQ(ScreenText(ticketGap, 16, 53, 24),
            kTop + Across(5) + " Ticket Gap " + Across(5) + kTopRight);
  EXPECT_EQ(ScreenText(ticketGap, 17, 53, 24), kSide + " 1 - ticket 1-2    -12" + kSide);
  EXPECT_EQ(ScreenText(ticketGap, 21, 53, 24), kSide + " 5 - ticket 5-6       " + kSide);
  EXPECT_EQ(ScreenText(ticketGap, 22, 53, 24),
            kBottom + Across(6) + "correction" + Across(6) + kBottomRight);
}

TEST_F(Qnt05Program, MonochromeLines) {
  // With colours off, the rows take fixed attributes instead of the colour-set values checked in
  // MenuScreen.
  term.colors = false;
  ASSERT_EQ(Run(), 0);
  const Screen& main = term.frames[0];
  EXPECT_EQ(main.At(1, 1).attr, 15);
  EXPECT_EQ(main.At(2, 1).attr, 127);
  EXPECT_EQ(main.At(25, 1).attr, 112);
}

TEST_F(Qnt05Program, RemoveBoxOpens) {
  // "r" opens the file-removal box straight from the module menu. Lotto Files is its first item,
  // so its warning fills the status line.
  term.Type("r");
  ASSERT_EQ(Run(), 0);
  const Screen& s = term.frames[1];
  EXPECT_EQ(ScreenText(s, 7, 45, 16), kTop + Across(14) + kTopRight);
  EXPECT_EQ(ScreenText(s, 8, 45, 16), kSide + " Lotto Files  " + kSide);
  EXPECT_EQ(ScreenText(s, 11, 45, 16), kSide + " Driver Files " + kSide);
  EXPECT_EQ(ScreenText(s, 12, 45, 16), kBottom + Across(14) + kBottomRight);
  EXPECT_EQ(s.RowText(25), CentreIn("Erase files with Lotto Winning Numbers - be careful !", 80));
}

// Each setup item, answered "Y" a number of times, then Esc to the end, whose save
// questions the script's closing Escs answer with "save".
TEST_F(Qnt05Program, SetupActionsStepAndWrapAround) {
  // Each case starts from TestSettings and TestDriver, edits them with start, chooses item and
  // answers "Y" times times, then reads the saved field with value.
  struct Case {
    const char* what;
    std::function<void(SuiteDef&, SlipDriver&)> start;
    std::string item;  // keys that choose the item in the open setup box (then Enter again)
    int times;
    std::function<int(const SuiteDef&, const SlipDriver&)> value;
    int expected;
  };
  // int{} widens the uint8_t fields, so EXPECT_EQ prints and compares numbers rather than
  // characters.
  auto port = [](const SuiteDef& d, const SlipDriver&) { return int{d.PrinterPort}; };
  auto group = [](const SuiteDef&, const SlipDriver& d) { return int{d.PrinterGroup}; };
  auto margin = [](const SuiteDef&, const SlipDriver& d) { return int{d.Margin}; };
  auto slips = [](const SuiteDef& d, const SlipDriver&) { return int{d.OneSlipLoaded}; };
  auto rows = [](const SuiteDef&, const SlipDriver& d) { return int{d.RowsUsed}; };
  // One "s" moves onto Select printer, because a shared letter only moves the highlight, and the
  // Enter then chooses it.
  const std::string select = "s\r";
  const std::vector<Case> cases = {
      {"port 3", [](SuiteDef& d, SlipDriver&) { d.PrinterPort = 3; }, "p", 1, port, 1},
      {"port 1", [](SuiteDef& d, SlipDriver&) { d.PrinterPort = 1; }, "p", 2, port, 3},
      {"group 3", [](SuiteDef&, SlipDriver& d) { d.PrinterGroup = 3; }, select, 1, group, 0},
      {"group 0", [](SuiteDef&, SlipDriver& d) { d.PrinterGroup = 0; }, select, 2, group, 2},
      {"margin 50", [](SuiteDef&, SlipDriver& d) { d.Margin = 50; }, "m", 1, margin, 0},
      {"margin 7 once", [](SuiteDef&, SlipDriver& d) { d.Margin = 7; }, "m", 1, margin, 12},
      {"margin 7 to 47", [](SuiteDef&, SlipDriver& d) { d.Margin = 7; }, "m", 8, margin, 47},
      {"margin 7 past 50", [](SuiteDef&, SlipDriver& d) { d.Margin = 7; }, "m", 9, margin, 0},
      {"two slips", [](SuiteDef& d, SlipDriver&) { d.OneSlipLoaded = 0; }, "b", 1, slips, 1},
      {"one slip", [](SuiteDef& d, SlipDriver&) { d.OneSlipLoaded = 5; }, "b", 1, slips, 0},
      {"rows 5 once", [](SuiteDef&, SlipDriver&) {}, "t", 1, rows, 4},
      {"rows 5 twice", [](SuiteDef&, SlipDriver&) {}, "t", 2, rows, 3},
      {"rows 5 thrice", [](SuiteDef&, SlipDriver&) {}, "t", 3, rows, 2},
      {"rows 5 wraps", [](SuiteDef&, SlipDriver&) {}, "t", 4, rows, 5},
      {"rows 0 read as 5", [](SuiteDef&, SlipDriver& d) { d.RowsUsed = 0; }, "t", 1, rows, 4},
      {"rows of 2 stay", [](SuiteDef&, SlipDriver& d) { d.TicketRows = d.RowsUsed = 2; }, "t", 3,
       rows, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakePlatform p;
    HeadlessTerminal t;
    SuiteDef d = TestSettings("EPSON");
    SlipDriver drv = TestDriver();
    c.start(d, drv);
    InstallSuite(p, &d, RecordBytes(drv));
    // A fresh platform and terminal per case keep one case's saved files from feeding the next.
    t.Type("b");
    for (int i = 0; i < c.times; ++i) {
      if (i == 0) {
        // '\r' in the item string stands for Enter. Every other character goes through KeyOfChar.
        for (char k : c.item) t.Key(k == '\r' ? uint16_t{kKeyEnter} : KeyOfChar(k));
      } else {
        t.Key(kKeyEnter);  // the menu kept its place on the item
      }
      // "y" answers the change question, so each round applies one step.
      t.Type("y");
    }
    ASSERT_EQ(RunQnt05(p, t), 0);
    SuiteDef savedDef = SavedRecord<SuiteDef>(p, "QNT.DEF");
    SlipDriver savedDriver = SavedRecord<SlipDriver>(p, "R/EPSON._R_");
    EXPECT_EQ(c.value(savedDef, savedDriver), c.expected);
  }
}

// The item shows the new value as soon as the menu runs again.
TEST_F(Qnt05Program, SetupItemShowsTheNewValue) {
  // Three rounds of "t" and "y" from the setup box take rows used from 5 through 4 and 3 to 2.
  term.Type("btytyty");
  ASSERT_EQ(Run(), 0);
  // frames: 0 menu, 1 setup open, 2 question, 3 menu (4), 4 question, 5 menu (3), 6, 7 (2).
  ASSERT_GE(term.frames.size(), 8u);
  // Row 14, column 65 holds the two-column value of "Tickets printed vertically".
  EXPECT_EQ(ScreenText(term.frames[1], 14, 65, 2), " 5");
  EXPECT_EQ(ScreenText(term.frames[3], 14, 65, 2), " 4");
  EXPECT_EQ(ScreenText(term.frames[5], 14, 65, 2), " 3");
  EXPECT_EQ(ScreenText(term.frames[7], 14, 65, 2), " 2");
  EXPECT_TRUE(MessageShown(" Change the setting  y/N "));
}

TEST_F(Qnt05Program, DecliningTheSettingLeavesIt) {
  // The keys for each of the five setup items, where "s\r" reaches Select printer as in the step
  // test.
  for (const std::string item : {"p", "s\r", "m", "b", "t"}) {
    SCOPED_TRACE(item);
    FakePlatform p;
    HeadlessTerminal t;
    InstallSuite(p, &def, RecordBytes(driver));
    t.Type("b");
    for (char k : item) t.Key(k == '\r' ? uint16_t{kKeyEnter} : KeyOfChar(k));
    t.Type("n");
    t.Type("n");  // anything but "Y" declines
    ASSERT_EQ(RunQnt05(p, t), 0);
    // Byte-identical files and no save question show that a declined change leaves nothing to
    // save.
    EXPECT_EQ(p.GetFile("QNT.DEF"), RecordBytes(def));
    EXPECT_EQ(p.GetFile("R/EPSON._R_"), RecordBytes(driver));
    EXPECT_FALSE(MessageShown(t, " QNT.Def was modified. Save changes  Y/n "));
    EXPECT_FALSE(MessageShown(t, " Driver EPSON was modified, save changes  Y/n "));
  }
}

TEST_F(Qnt05Program, LineGapMinusStopsAtSpacingTwo) {
  // With LineSpacing 3, a correction of -1 brings the gap to 2. Further minus presses are refused,
  // so three tries end at -1.
  driver.LineSpacing = 3;
  term.Type("bl");
  term.Type("1-1-1-");
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(SavedDriver().LineGapCorr[0], -1);
  EXPECT_TRUE(MessageShown(" Press <+> or <-> to change Correcting Factor "));
}

TEST_F(Qnt05Program, GapCorrectionsPlusMinusAndOtherKeys) {
  term.Type("bl");
  term.Type("2+2+2x");  // line gap 2: +2; any other key changes nothing
  term.Key(kKeyEsc);
  term.Type("s");
  term.Key(kKeyEnter);  // the ticket gap box
  term.Type("4-4-4+");  // ticket gap 4: -1
  ASSERT_EQ(Run(), 0);
  SlipDriver saved = SavedDriver();
  EXPECT_EQ(saved.LineGapCorr[1], 2);
  EXPECT_EQ(saved.TicketGapCorr[3], -1);
  // SameBytes over the whole record shows that the two corrections were the only changes.
  SlipDriver expected = driver;
  expected.LineGapCorr[1] = 2;
  expected.TicketGapCorr[3] = -1;
  EXPECT_TRUE(SameBytes(saved, expected)) << "nothing else changed";
}

// Line gap item n is offered while n < LinesPerTicket, ticket gap item n while
// n < TicketRows; disabled items show in the disabled colour and cannot be chosen.
TEST_F(Qnt05Program, GapItemsFollowTheGrid) {
  // The disabled colour is taken from the default colour set instead of a literal, so the check
  // follows that set.
  const uint8_t disabled = ColorSet::Default().Pair(kRoleDisabled).color;
  for (int lines : {10, 6, 1}) {
    SCOPED_TRACE(lines);
    FakePlatform p;
    HeadlessTerminal t;
    SlipDriver drv = TestDriver();
    // LinesPerTicket 10 offers all nine line gap items, 6 offers items 1 to 5, and 1 offers none.
    drv.LinesPerTicket = static_cast<uint8_t>(lines);
    InstallSuite(p, &def, RecordBytes(drv));
    t.Type("bl");
    t.Type("9+");  // chooses line gap item 9 only when it is offered
    ASSERT_EQ(RunQnt05(p, t), 0);
    // frames[2] is the line gap box. Item n is on row 12 + n, and column 57 lies inside its text.
    const Screen& box = t.frames[2];
    for (int n = 1; n <= 9; ++n) {
      bool offered = n < lines;
      EXPECT_EQ(box.At(12 + n, 57).attr == disabled, !offered) << "item " << n;
    }
    SlipDriver saved = SavedRecord<SlipDriver>(p, "R/EPSON._R_");
    // LineGapCorr[8] is item 9, which is raised to 1 only when the item was offered.
    EXPECT_EQ(saved.LineGapCorr[8], lines == 10 ? 1 : 0);
  }
  // TicketRows 5: ticket gap items 1..4 ("S" first moves to "Select printer").
  term.Type("bss");
  term.Key(kKeyEnter);
  ASSERT_EQ(Run(), 0);
  // frames: menu, setup, the two highlight moves, then the ticket gap box, whose items start on
  // row 17.
  const Screen& box = term.frames[4];
  for (int n = 1; n <= 5; ++n)
    EXPECT_EQ(box.At(16 + n, 57).attr == disabled, n == 5) << "ticket item " << n;
}

TEST_F(Qnt05Program, DriverSaveDeclinedOrAccepted) {
  // Trailing bytes after the record show that a declined save leaves the file as it was. An
  // accepted save writes exactly the record.
  const std::string old = RecordBytes(driver) + "bytes behind the record";
  for (char answer : {'n', 'y'}) {
    SCOPED_TRACE(answer);
    FakePlatform p;
    HeadlessTerminal t;
    InstallSuite(p, &def, old);
    // One margin step on the driver changes only R\EPSON._R_, so only the driver question may
    // appear.
    t.Type("bmy");
    // The two Escs leave the setup box and then the menu, which brings the closing save question
    // that the next key answers.
    t.Keys({kKeyEsc, kKeyEsc});
    t.Key(KeyOfChar(answer));
    ASSERT_EQ(RunQnt05(p, t), 0);
    EXPECT_TRUE(MessageShown(t, " Driver EPSON was modified, save changes  Y/n "));
    EXPECT_FALSE(MessageShown(t, " QNT.Def was modified. Save changes  Y/n "));
    if (answer == 'n') {
      EXPECT_EQ(p.GetFile("R/EPSON._R_"), old);
    } else {
      SlipDriver expected = driver;
      expected.Margin = 15;
      EXPECT_EQ(p.GetFile("R/EPSON._R_"), RecordBytes(expected));
    }
  }
}

// Before another driver is picked, a changed driver is offered for saving.
TEST_F(Qnt05Program, DriverItemOffersTheSaveFirst) {
  // The margin change followed by "d" brings the driver save question first, and "y" saves before
  // the driver list.
  term.Type("bmy");
  term.Key(kKeyEsc);
  term.Type("dy");
  term.Type("q");
  ASSERT_EQ(Run(), 0);
  SlipDriver expected = driver;
  expected.Margin = 15;
  EXPECT_EQ(os.GetFile("R/EPSON._R_"), RecordBytes(expected));
  int asked = 0;
  // Row 12 is where the question text is found. One occurrence means the later quit did not ask
  // again.
  for (const Screen& s : term.frames)
    if (s.RowText(12).find("Driver EPSON was modified") != std::string::npos) ++asked;
  EXPECT_EQ(asked, 1) << "saved once, so the end asks nothing";
}

TEST_F(Qnt05Program, QuitItemEndsWithTheSaves) {
  // "bpy" moves the port from 1 to 2. Declining the save at Quit must leave 1 on disk.
  def.PrinterPort = 1;
  term.Type("bpy");
  term.Key(kKeyEsc);
  term.Type("q");
  term.Type("n");  // QNT.DEF save declined
  ASSERT_EQ(Run(), 0);
  EXPECT_TRUE(MessageShown(" QNT.Def was modified. Save changes  Y/n "));
  EXPECT_EQ(SavedDef().PrinterPort, 1);
  // Nothing is left on the screen but the cleared yellow on blue.
  EXPECT_EQ(term.Last().RowText(1), Blanks(80));
  EXPECT_EQ(term.Last().At(10, 40).attr, 0x1E);
}

TEST_F(Qnt05Program, NoSettingsFileStartsWithTheOnlyDriver) {
  // No settings file and no EPSON driver, so the only driver in R is the one picked at start-up.
  InstallSuite(os, nullptr, "");
  os.PutFile("R/SINGLE._R_", RecordBytes(TestDriver("The only slip")));
  ASSERT_EQ(RunQnt05(os, term), 0);
  EXPECT_TRUE(MessageShown("QUINTRA.DEF file not found"));
  ASSERT_GE(term.frames.size(), 2u);
  EXPECT_NE(term.frames[1].RowText(1).find("The only slip"), std::string::npos);
  // Without QNT.DEF the port starts as LPT1.
  EXPECT_EQ(ScreenText(term.frames[1], 2, 1, 11), " Port: LPT1");
  // At the end there is no QNT.DEF to compare with, so nothing is offered for saving.
  EXPECT_TRUE(MessageShown("Problem while loading QNT.def, aborting (2)"));
  EXPECT_FALSE(os.HasFile("QNT.DEF"));
}

TEST_F(Qnt05Program, NoDriversEndsWithExitCodeZero) {
  // Both an empty R directory and a missing one lead to the same message and the same exit code.
  for (bool withDir : {true, false}) {
    SCOPED_TRACE(withDir ? "empty R" : "no R");
    FakePlatform p;
    HeadlessTerminal t;
    InstallSuite(p, &def, "");
    if (withDir) p.MakeDirs("R");
    EXPECT_EQ(RunQnt05(p, t), 0);
    EXPECT_TRUE(MessageShown(t, "No ROVOZUZaveru Drivers available (R\\????????._R_)"));
    // The message is the only frame drawn, so the module ends before any menu.
    EXPECT_EQ(t.frames.size(), 1u) << "no menu after the message";
    // QNT.DEF is left exactly as installed.
    EXPECT_EQ(p.GetFile("QNT.DEF"), RecordBytes(def));
  }
}

TEST_F(Qnt05Program, BrokenDriverIsRefusedAndAnotherTaken) {
  SlipDriver broken = TestDriver("Broken");
  broken.TicketsAcross = 4;  // 2 x 4 x 5 rows: more than a load holds
  InstallSuite(os, &def, RecordBytes(broken));
  os.PutFile("R/GOOD._R_", RecordBytes(TestDriver("Good slip")));
  ASSERT_EQ(RunQnt05(os, term), 0);
  // 2 × 4 × 5 = 40, which is above the 30 tickets checked for one load, so EPSON is refused.
  EXPECT_TRUE(
      MessageShown("Driver R\\EPSON._R_ refused: 2 x TicketsAcross (4) x rows used (5) is 40,"));
  EXPECT_TRUE(MessageShown("more than the 30 tickets of a load"));
  EXPECT_EQ(term.frames.at(2).RowText(12).find("refused"), std::string::npos)
      << "the refusal is shown once, not again when the first usable driver is looked for";
  // frames[2] is the menu built on the good driver.
  const Screen& menu = term.frames.at(2);
  EXPECT_NE(menu.RowText(1).find("Good slip"), std::string::npos);
  EXPECT_EQ(SavedDef().DriverName.str(), "GOOD") << "the closing Esc saved the new driver name";
  // The refused driver's file is left unwritten.
  EXPECT_EQ(os.GetFile("R/EPSON._R_"), RecordBytes(broken));
}

TEST_F(Qnt05Program, MissingHelpFileEndsWithExitCodeOne) {
  // The files are written directly, so QNT.HLP is missing.
  os.PutFile("QNT.DEF", RecordBytes(def));
  os.PutFile("R/EPSON._R_", RecordBytes(driver));
  EXPECT_EQ(RunQnt05(os, term), 1);
  EXPECT_TRUE(MessageShown("Help file QNT.HLP not found"));
  EXPECT_EQ(term.frames.size(), 1u) << "no menu";
}

TEST_F(Qnt05Program, F1ShowsTheMenuTopic) {
  // F1 on the menu opens the help text for the menu.
  term.Key(kKeyF1);
  ASSERT_EQ(Run(), 0);
  ASSERT_GE(term.frames.size(), 2u);
  EXPECT_NE(term.frames[1].Text().find("Module 5 prints bet slips."), std::string::npos);
}

TEST_F(Qnt05Program, AlignmentTestPrintsAfterYes) {
  for (char answer : {'n', 'y'}) {
    SCOPED_TRACE(answer);
    FakePlatform p;
    HeadlessTerminal t;
    InstallSuite(p, &def, RecordBytes(driver));
    t.Type("p");
    t.Key(KeyOfChar(answer));
    ASSERT_EQ(RunQnt05(p, t), 0);
    EXPECT_TRUE(MessageShown(t, " Printer is loaded for a \"PRINT ALIGNMENT TEST\"   y/N "));
    if (answer == 'n') {
      // A declined question writes nothing to the printer's output file.
      EXPECT_FALSE(p.HasFile("LPT1.PRN"));
      continue;
    }
    // Every line of the load opens with the group's graphics sequence.
    const std::string printed = p.GetFile("LPT1.PRN");
    ASSERT_FALSE(printed.empty());
    // The first five bytes written must equal this fixed sequence.
    EXPECT_EQ(printed.substr(0, 5), std::string("\x1b*\x00\xe0\x01", 5));
    // The caption names the port and the driver's title.
    EXPECT_TRUE(MessageShown(t, "LPT1 TEST FOR Test 6/49 7x7"));
  }
}

}  // namespace
}  // namespace qnt
