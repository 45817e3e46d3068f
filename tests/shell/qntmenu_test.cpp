// QNTMENU run in-process on a temporary suite directory with scripted keys: the main
// menu's screen, its sub-menus and help lines, module starts and their messages, the
// ways out, and what the loop re-reads before every pass.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "common/suite_def.h"
#include "kit/colors.h"
#include "platform/fake/fake_platform.h"
#include "shell/shell.h"
#include "support/suite_fixture.h"
#include "support/unicode_rows.h"

namespace qnt {
namespace {

// Any odd blank goes to the right: a 23-character text gets (80 - 23) / 2 = 28 blanks before it
// and 29 after. The text must be at most 80 characters long.
std::string Centred(const std::string& text) {
  std::string line(80, ' ');
  line.replace((80 - text.size()) / 2, text.size(), text);
  return line;
}

// Takes columns c1 to c2 inclusive, counted from 1. For example, Cols(s, 5, 29, 52) is the 24
// cells that start at string index 28.
std::string Cols(const Screen& s, int row, int c1, int c2) {
  return s.RowText(row).substr(static_cast<size_t>(c1 - 1), static_cast<size_t>(c2 - c1 + 1));
}

// Copies an object's raw bytes into a string, so struct images can be written to the fake files.
std::string Bytes(const void* p, size_t n) {
  return std::string(static_cast<const char*>(p), n);
}

// The frames of a run that show `text` somewhere on the screen.
std::vector<const Screen*> FramesWith(const HeadlessTerminal& t, const std::string& text) {
  // The pointers point into t.frames and stay usable only while that terminal and its frames are
  // unchanged.
  std::vector<const Screen*> found;
  for (const Screen& s : t.frames)
    if (s.Text().find(text) != std::string::npos) found.push_back(&s);
  return found;
}

// The expected row-25 line for each of the eight main-menu items, in menu order, so index i
// belongs to the item i steps below the top.
const char* const kHelpLines[] = {
    "Enter Winning Numbers, Load Another Lotto, Repeating, Defaults",
    "Hot/Cold, Skipping, Wait-For-Hit, Popularity, Position Drawn",
    "Enter and Check Tickets, Wheeling Tables",
    "QUINTRA DazizEdez . . fast selection of tickets to play",
    "Print 2 Bet Slips with free ROVOZUZaveru modul (sold separately) ",
    "Utilities, printout of a Lotto Group Form",
    "The last report is in text file QUINTRA.REP",
    "Return to DOS right now",
};

// The fixture records each module command instead of running it and returns module_result as that
// module's result.
struct QntMenuTest : SuiteFixture {
  QntMenuTest() { PutHelpFile(); }
  std::ostringstream out;
  std::vector<std::string> commands;
  int module_result = 0;

  int Run() {
    ShellOptions options;
    options.out = &out;
    options.run_module = [this](const std::string& c) {
      commands.push_back(c);
      return module_result;
    };
    return RunQntMenu(os, term, options);
  }
  // The screen when the program first waits for a key.
  const Screen& First() const { return term.frames.at(0); }
};

// A single Esc gives one frame and ends the program with no confirmation question.
TEST_F(QntMenuTest, MainMenuScreenAndEscEndsWithZero) {
  term.Key(kKeyEsc);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(term.Pending(), 0u);
  ASSERT_EQ(term.frames.size(), 1u) << "Esc ends at once, without a question";
  const Screen& s = First();
  // Frame around columns 30..51, rows 6..13, with its two headers.
  const std::string top = Cols(s, 5, 29, 52);
  // 213 and 184 are the top corners and 205 is the double line. The same box is checked again as
  // Unicode below, and " Main Menu " sits at offsets 6 to 16 of the top row.
  EXPECT_EQ(static_cast<uint8_t>(top.front()), 213);
  EXPECT_EQ(static_cast<uint8_t>(top.back()), 184);
  EXPECT_EQ(top.substr(6, 11), " Main Menu ");
  EXPECT_EQ(static_cast<uint8_t>(top[1]), 205);
  const std::string bottom = Cols(s, 14, 29, 52);
  EXPECT_EQ(static_cast<uint8_t>(bottom.front()), 212);
  EXPECT_EQ(static_cast<uint8_t>(bottom.back()), 190);
  EXPECT_EQ(bottom.substr(1, 9), " F1 Help ");
  EXPECT_EQ(static_cast<uint8_t>(bottom[12]), 205);
  const char* items[] = {"Winning Numbers",   "Reports, Hot/Cold", "Tickets and Wheeling",
                         "QUINTRA DazizEdez", "Bet Slip Printing", "Miscellaneous",
                         "Last Report",       "Quit to DOS"};
  // The items fill rows 6 to 13. Each starts with a blank and is padded to 22 cells between the
  // vertical bars at columns 29 and 52, and column 53 carries the shadow attribute.
  for (int i = 0; i < 8; ++i) {
    const int row = 6 + i;
    EXPECT_EQ(s.At(row, 29).ch, 179) << "row " << row;
    EXPECT_EQ(s.At(row, 52).ch, 179) << "row " << row;
    std::string want = std::string(" ") + items[i];
    want.resize(22, ' ');
    EXPECT_EQ(Cols(s, row, 30, 51), want);
    EXPECT_EQ(s.At(row, 53).attr, 0x08) << "shadow right of row " << row;
  }
  EXPECT_EQ(s.At(15, 40).attr, 0x08) << "shadow below";
  // The whole box as the user reads it.
  EXPECT_EQ(UnicodeRows(s, {5, 29}, {14, 52}), (std::vector<std::string>{
                                                   "╒═════ Main Menu ══════╕",
                                                   "│ Winning Numbers      │",
                                                   "│ Reports, Hot/Cold    │",
                                                   "│ Tickets and Wheeling │",
                                                   "│ QUINTRA DazizEdez    │",
                                                   "│ Bet Slip Printing    │",
                                                   "│ Miscellaneous        │",
                                                   "│ Last Report          │",
                                                   "│ Quit to DOS          │",
                                                   "╘ F1 Help ═════════════╛",
                                               }));
  // The first item highlighted; its help line on row 25 in yellow on grey.
  const ColorSet colors = ColorSet::Default();
  // The first item is on row 6 and starts highlighted, while row 7 has the plain text colour.
  EXPECT_EQ(s.At(6, 40).attr, colors.Pair(kRoleSelected).color);
  EXPECT_EQ(s.At(7, 40).attr, colors.Pair(kRoleText).color);
  EXPECT_EQ(s.At(5, 29).attr, colors.Pair(kRoleFrame).color)
      << "without QNT.DEF the frame gets the readable default colour";
  EXPECT_EQ(s.RowText(25), Centred(kHelpLines[0]));
  // Every one of the 80 cells on row 25 has attribute 126, not only the text.
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(s.At(25, c).attr, 126);
  // The end: the screen cleared in yellow on blue, nothing on standard output.
  Screen cleared;
  // The last frame is compared with a screen cleared to 0x1E, which is the state the program
  // leaves behind.
  cleared.Clear(0x1E);
  EXPECT_EQ(term.Last(), cleared);
  EXPECT_EQ(out.str(), "");
}

// Eight Downs give nine frames, the first screen plus one after each Down. The eighth Down wraps
// back to the first item, so frame i shows item i's help line.
TEST_F(QntMenuTest, HelpLineOfEveryItemAndMonochromeAttribute) {
  term.colors = false;
  for (int i = 0; i < 8; ++i) term.Key(kKeyDown);
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(term.frames.size(), 9u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(term.frames[i].RowText(25), Centred(kHelpLines[i]));
  EXPECT_EQ(term.frames[8].RowText(25), Centred(kHelpLines[0])) << "Down wraps to the top";
  // A 23-character line: 28 blanks on the left and 29 on the right.
  EXPECT_EQ(term.frames[7].RowText(25),
            std::string(28, ' ') + "Return to DOS right now" + std::string(29, ' '));
  // Without colours, row 25 uses attribute 112 instead of the 126 used in colour.
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(First().At(25, c).attr, 112);
}

// End reaches Quit to DOS, two Ups reach Miscellaneous, and Enter opens its box as frame 4. No
// keys follow, yet the count of six frames expects two more Escs to close the box and end.
TEST_F(QntMenuTest, MiscellaneousSubMenu) {
  term.Keys({kKeyEnd, kKeyUp, kKeyUp, kKeyEnter});  // Miscellaneous
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(term.frames.size(), 6u) << "Esc closes the box, a second Esc ends";
  const Screen& s = term.frames[4];
  // Box columns 47..67, row 13; frame one cell outside with the header on top.
  const std::string top = Cols(s, 12, 46, 68);
  EXPECT_EQ(static_cast<uint8_t>(top.front()), 213);
  EXPECT_EQ(static_cast<uint8_t>(top.back()), 184);
  EXPECT_EQ(top.substr(4, 15), " Hard Copy of: ");
  EXPECT_EQ(s.At(13, 46).ch, 179);
  EXPECT_EQ(Cols(s, 13, 47, 67), " Lotto Group Form    ");
  EXPECT_EQ(s.At(14, 46).ch, 212);
  EXPECT_EQ(s.At(14, 68).ch, 190);
  EXPECT_EQ(s.At(13, 60).attr, ColorSet::Default().Pair(kRoleSelected).color);
  EXPECT_EQ(s.RowText(25),
            Centred("Print on the printer the form used for a Group Playing  (GroupFRM.TXT)"));
  // Esc closed it: the main menu is whole again, Miscellaneous highlighted.
  const Screen& back = term.frames[5];
  // Row 12 is whole again: the Last Report item, the bar at 52, and blanks with the screen's own
  // attribute where the box stood.
  EXPECT_EQ(Cols(back, 12, 30, 51), " Last Report          ");
  EXPECT_EQ(back.At(12, 52).ch, 179);
  EXPECT_EQ(Cols(back, 12, 53, 68), std::string(16, ' '));
  EXPECT_EQ(back.At(12, 60).attr, 0x1E) << "the screen under the box is back";
  EXPECT_EQ(back.RowText(25), Centred(kHelpLines[5]));
}

// End and Up reach Last Report, Right opens its box on Screen Copy as frame 3, and each Down moves
// down one entry, giving frames 4 and 5.
TEST_F(QntMenuTest, LastReportSubMenu) {
  term.Keys({kKeyEnd, kKeyUp, kKeyRight, kKeyDown, kKeyDown});
  EXPECT_EQ(Run(), 0);
  const Screen& s = term.frames[3];
  const std::string top = Cols(s, 13, 46, 68);
  EXPECT_EQ(static_cast<uint8_t>(top.front()), 213);
  // The box's title is the report's file name.
  EXPECT_EQ(top.substr(6, 11), "QUINTRA.REP");
  EXPECT_EQ(Cols(s, 14, 47, 67), " Screen Copy         ");
  EXPECT_EQ(Cols(s, 15, 47, 67), " Hard Copy           ");
  EXPECT_EQ(Cols(s, 16, 47, 67), " Disk Copy           ");
  EXPECT_EQ(s.At(17, 46).ch, 212);
  EXPECT_EQ(s.At(17, 68).ch, 190);
  EXPECT_EQ(term.frames[3].RowText(25), Centred("Have a look at the last report"));
  EXPECT_EQ(term.frames[4].RowText(25), Centred("Send the last report to printer"));
  EXPECT_EQ(term.frames[5].RowText(25), Centred("Copy the last report to another file"));
}

// QNT03.EXE does not exist, so no command runs. The message fills columns 4 to 29 of row 12 on a
// cleared screen, with attribute 78 from column 3, and Space dismisses it; frame 4 is the menu
// again.
TEST_F(QntMenuTest, MissingModuleFileIsReportedAndTheMenuKeepsItsPlace) {
  term.Keys({kKeyDown, kKeyDown, kKeyEnter});  // Tickets and Wheeling
  term.Key(kKeySpace);                         // answers the message
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(commands.empty());
  auto shown = FramesWith(term, " QNT03.EXE file not found ");
  ASSERT_EQ(shown.size(), 1u);
  const Screen& m = *shown[0];
  EXPECT_EQ(Cols(m, 12, 4, 29), " QNT03.EXE file not found ");
  EXPECT_EQ(m.At(12, 3).attr, 78);
  EXPECT_EQ(m.RowText(6), std::string(80, ' ')) << "the menu was erased, the screen cleared";
  // Back in the menu: still on "Tickets and Wheeling".
  const Screen& back = term.frames.at(4);
  EXPECT_EQ(back.At(8, 40).attr, ColorSet::Default().Pair(kRoleSelected).color);
  EXPECT_EQ(back.RowText(25), Centred(kHelpLines[2]));
  EXPECT_EQ(back.RowText(12).find("file not found"), std::string::npos);
}

// Each case gets a fresh directory holding only that module, as an empty file. A lower-case
// qnt04.exe is still found, and the command is always the upper-case name without its extension.
TEST_F(QntMenuTest, ExistingModulesRunTheirCommands) {
  struct Case {
    int downs;
    const char* file;
    const char* command;
  };
  const Case cases[] = {{0, "QNT01.EXE", "QNT01"},
                        {1, "QNT02.EXE", "QNT02"},
                        {2, "QNT03.EXE", "QNT03"},
                        {3, "qnt04.exe", "QNT04"},
                        {4, "QNT05.EXE", "QNT05"}};
  for (const Case& c : cases) {
    FakePlatform dir;
    PutTestHelpFile(dir);
    dir.PutFile(c.file, "");
    HeadlessTerminal t;
    for (int i = 0; i < c.downs; ++i) t.Key(kKeyDown);
    t.Key(kKeyEnter);
    std::vector<std::string> ran;
    ShellOptions options;
    options.run_module = [&](const std::string& cmd) {
      ran.push_back(cmd);
      return 0;
    };
    EXPECT_EQ(RunQntMenu(dir, t, options), 0);
    EXPECT_EQ(ran, std::vector<std::string>{c.command}) << c.file;
    EXPECT_TRUE(FramesWith(t, "file not found").empty());
    EXPECT_TRUE(FramesWith(t, "Error in a file").empty());
    // Back on the module just run.
    EXPECT_EQ(t.frames.back().At(6 + c.downs, 40).attr,
              ColorSet::Default().Pair(kRoleSelected).color)
        << c.file;
  }
}

// A negative result from the module start is shown as " Error in a file " exactly once. End then
// three Ups reach item 4, Bet Slip Printing, which starts QNT05.
TEST_F(QntMenuTest, FailedModuleStartShowsErrorInAFile) {
  os.PutFile("QNT05.EXE", "");
  module_result = -5;
  term.Keys({kKeyEnd, kKeyUp, kKeyUp, kKeyUp, kKeyEnter});  // Bet Slip Printing
  term.Key(kKeySpace);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(commands, std::vector<std::string>{"QNT05"});
  auto shown = FramesWith(term, " Error in a file ");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(Cols(*shown[0], 12, 4, 20), " Error in a file ");
}

// Each case must report no Esc handed out by the terminal; that is how the test tells that the
// program ended on its own action.
TEST_F(QntMenuTest, WaysOut) {
  // "Quit to DOS", its hot letter being shared with "QUINTRA DazizEdez", the right
  // mouse button: each ends with exit code 0 and nothing on standard output.
  {
    term.Keys({kKeyEnd, kKeyEnter});
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(term.escapes_given, 0) << "the program ended by the item";
  }
  {
    HeadlessTerminal t;
    // Two presses of the letter shared by two items, then Enter, reach Quit to DOS.
    t.Type("qq");
    t.Key(kKeyEnter);
    EXPECT_EQ(RunQntMenu(os, t), 0);
    EXPECT_EQ(t.escapes_given, 0);
  }
  {
    HeadlessTerminal t;
    // The right button ends the program even at row 1, column 1, outside the menu.
    t.Click(kMouseRight, 1, 1);
    EXPECT_EQ(RunQntMenu(os, t), 0);
    EXPECT_EQ(t.escapes_given, 0);
  }
  EXPECT_EQ(out.str(), "");
}

TEST_F(QntMenuTest, MouseClickOnAnItemChoosesIt) {
  os.PutFile("QNT02.EXE", "");
  // Rows start at 6 for item 0, so row 7 is Reports, Hot/Cold.
  term.Click(kMouseLeft, 7, 35);  // Reports, Hot/Cold
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(commands, std::vector<std::string>{"QNT02"});
}

TEST_F(QntMenuTest, GroupFormAsksWhetherThePrinterIsReady) {
  // End, Up, Up reach Miscellaneous; the first Enter opens its box and the second chooses Lotto
  // Group Form. The question is answered with "n".
  term.Keys({kKeyEnd, kKeyUp, kKeyUp, kKeyEnter, kKeyEnter});  // Lotto Group Form
  term.Type("n");
  EXPECT_EQ(Run(), 0);
  auto shown = FramesWith(term, " Printer is ready   y/N ");
  ASSERT_EQ(shown.size(), 1u);
  // Back in the menu the sub-menu is open again on the same item.
  const Screen& back = term.frames.at(6);
  EXPECT_EQ(Cols(back, 13, 47, 67), " Lotto Group Form    ");
  EXPECT_EQ(back.At(13, 60).attr, ColorSet::Default().Pair(kRoleSelected).color);
}

TEST_F(QntMenuTest, EachPassRereadsSettingsButTheMenuKeepsItsColours) {
  // Builds a raw lotto file image with the given title and id, starting from the built-in header.
  auto lotto = [](const char* title, uint8_t id) {
    LottoHeader h = LottoHeader::BuiltIn();
    h.Title.set(title);
    h.LottoId = id;
    return Bytes(&h, sizeof h);
  };
  SuiteDef def = SuiteDef::StartUp();
  ColorSet first = ColorSet::Default();
  // Colour byte 2 is the frame's colour, which the checks read at row 5, column 29.
  first.bytes[2] = 0x4E;  // frame: yellow on red
  // The first 62 bytes of the colour set are copied into the settings file's colours.
  std::memcpy(def.Colors, first.bytes, 62);
  def.LottoFile.set("A._L_");
  os.PutFile("QNT.DEF", Bytes(&def, sizeof def));
  os.PutFile("L/A._L_", lotto("Lotto A", 1));
  os.PutFile("L/B._L_", lotto("Lotto B", 2));
  os.PutFile("QNT01.EXE", "");
  // The module switches to lotto B and changes the frame colour.
  module_result = 0;
  ShellOptions options;
  // The module rewrites QNT.DEF with lotto B and a new frame colour, so only a re-read after the
  // run makes the suite show them.
  options.run_module = [&](const std::string&) {
    SuiteDef changed = def;
    changed.LottoFile.set("B._L_");
    changed.Colors[2] = 0x2F;
    os.PutFile("QNT.DEF", Bytes(&changed, sizeof changed));
    return 0;
  };
  term.Key(kKeyEnter);
  // The Shell object is built here rather than through RunQntMenu, so its suite can be inspected
  // after Run returns.
  Shell shell(os, term, options);
  EXPECT_EQ(shell.Run(), 0);
  EXPECT_EQ(shell.suite().lotto.Title.str(), "Lotto B");
  EXPECT_EQ(shell.suite().lotto.LottoId, 2);
  EXPECT_EQ(shell.suite().def.Colors[2], 0x2F);
  ASSERT_EQ(term.frames.size(), 2u);
  // The frame keeps 0x4E in both frames although the settings now say 0x2F, because the menu is
  // built once.
  EXPECT_EQ(term.frames[0].At(5, 29).attr, 0x4E);
  EXPECT_EQ(term.frames[1].At(5, 29).attr, 0x4E) << "built once, with the first colours";
}

TEST_F(QntMenuTest, UnreadableSettingsAreReportedAtEveryPass) {
  // A 239-byte file of zeros cannot be loaded, so the error appears once at start-up and again on
  // the first pass; each Space dismisses one of them.
  os.PutFile("QNT.DEF", std::string(239, '\0'));
  term.Key(kKeySpace);  // answers the start-up message
  term.Key(kKeySpace);  // answers the first pass's message
  term.Key(kKeyEsc);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(FramesWith(term, " Error loading QNT.DEF (100)").size(), 2u);
}

}  // namespace
}  // namespace qnt
