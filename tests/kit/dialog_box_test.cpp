/*
 * Drives a DialogBox through a HeadlessTerminal: keys and clicks are scripted first, then Process
 * consumes them. Each test then checks the Console screen, the focus, the field text and
 * LastCommand. The fixture builds one copy-report dialog in SetUp. Tests that need a separate
 * script for each case build their own terminal, console and dialog. term.frames keeps one screen
 * per frame drawn, so a test can look at the field part-way through typing. Errors in the layout
 * are detected as controls are added and surface as kCmdError when Process runs.
 */
#include "kit/dialog_box.h"

#include <gtest/gtest.h>

namespace qnt {
namespace {

// Alt key codes as AltLetter reads them: the scan code is in the high byte and the low byte is
// zero, whereas a plain letter keeps its character there (0x1E61 below).
constexpr uint16_t kAltN = 0x3100, kAltK = 0x2500, kAltC = 0x2E00;

// A dialog like the report copy dialog: one 31-column field of 79 characters forced to
// upper case, a hint, and OK (default, 3) / Cancel (4) buttons.
struct DialogBoxTest : ::testing::Test {
  HeadlessTerminal term;
  Console con{term};
  ColorSet colors = ColorSet::Default();
  DialogColorSet dcolors = DialogColorSet::Default();
  // The frame is drawn around this rectangle. The checks find its top on row 9 and the shadow on
  // rows 17 and 18, outside the rectangle itself.
  DialogBox d{con, Rect{23, 10, 57, 16}, colors, dcolors, "Copy Report to disk"};
  // Control indices as the focus checks show them: the field is 0, OK is 2 and Cancel is 3. The
  // centred hint takes index 1 and never gets the focus.
  int field = -1, ok = -1, cancel = -1;

  void SetUp() override {
    // The field shows 31 columns of at most 79 characters, on screen row 12 from column 25, under
    // its label on row 11. Its last argument, 81, is the help topic that F1 reports.
    field = d.AddEditField("&New filename:", 2, 3, 3, 3, 31, 79, "", kFieldUpper, 81);
    d.AddCenteredText("e.i. A:\\Report1.TXT          ", 4);
    // The true argument makes OK the default button, so Enter pressed in the field presses OK.
    ok = d.AddButton("O&K", 6, 8, 8, kCmdSelect, true, 81);
    cancel = d.AddButton("&Cancel", 6, 20, 8, kCmdQuit, false, 81);
  }
  uint8_t At(int row, int col) const { return con.screen.At(row, col).attr; }
  uint8_t Dlg(int role) const { return con.screen.Pick(dcolors.Pair(role)); }
};

TEST_F(DialogBoxTest, DrawsTitleControlsAndShadowInPlace) {
  ASSERT_EQ(d.InitError(), kErrNone);
  d.Draw();
  const Screen& s = con.screen;
  // The frame's top row runs one column past the rectangle on each side, with the title set
  // between runs of the border byte.
  EXPECT_EQ(s.RowText(9).substr(21, 37),
            "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
            "Copy Report to disk"
            "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB");
  // RowText indexes columns from 0, while At takes 1-based columns: index 24 here is column 25,
  // where the hot letter N is.
  EXPECT_EQ(s.RowText(11).substr(24, 14), "New filename: ");
  EXPECT_EQ(At(11, 25), Dlg(kDlgLabelHot));  // the hot letter N
  EXPECT_EQ(At(11, 26), Dlg(kDlgLabel));
  EXPECT_EQ(At(12, 25), Dlg(kDlgFieldActive));  // the field has the focus, 31 wide
  // Columns 25 through 55 are the field's 31 cells. The cell after them already has the dialog's
  // text colour.
  EXPECT_EQ(At(12, 55), Dlg(kDlgFieldActive));
  EXPECT_EQ(At(12, 56), Dlg(kDlgText));
  EXPECT_EQ(s.RowText(13).substr(25, 29), "e.i. A:\\Report1.TXT          ");
  EXPECT_EQ(s.RowText(15).substr(29, 8), "   OK   ");
  EXPECT_EQ(s.RowText(15).substr(41, 8), " Cancel ");
  EXPECT_EQ(At(15, 30), Dlg(kDlgButtonDefault));
  EXPECT_EQ(At(15, 34), Dlg(kDlgButtonHot));  // K
  EXPECT_EQ(At(15, 42), Dlg(kDlgButton));
  EXPECT_EQ(At(15, 43), Dlg(kDlgButtonHot));  // C
  EXPECT_EQ(At(17, 60), Dlg(kDlgShadow));     // shadow right and below
  EXPECT_EQ(At(18, 40), Dlg(kDlgShadow));
  EXPECT_TRUE(s.cursor_visible);
  EXPECT_EQ(s.cursor_row, 12);
  EXPECT_EQ(s.cursor_col, 25);
}

TEST_F(DialogBoxTest, FieldForcesUpperCaseAndEditsAtTheCursor) {
  term.Type("a:\\rep1.txt");
  // Worked trace: typing gives A:\REP1.TXT, already in upper case. Home then two Dels remove "A:".
  // End and Backspace remove the final T, and the x typed next makes \REP1.TXX.
  term.Keys({kKeyHome, kKeyDel, kKeyDel, kKeyEnd, kKeyBackspace});
  term.Type("x");
  term.Key(kKeyEnter);
  d.Process();
  EXPECT_EQ(d.LastCommand(), kCmdSelect);
  EXPECT_EQ(d.FieldText(field), "\\REP1.TXX");
}

TEST_F(DialogBoxTest, LongTextScrollsWithinTheFieldAndStopsAtCapacity) {
  std::string typed;
  // 90 letters are typed, but the field takes only 79; the 11 after the capacity are dropped.
  for (int i = 0; i < 90; ++i) typed += static_cast<char>('a' + i % 26);
  term.Type(typed);
  term.Key(kKeyTab);  // away to OK: Enter then presses OK
  d.Process();        // the script runs out: Esc
  std::string want = typed.substr(0, 79);
  for (char& c : want) c = static_cast<char>(std::toupper(c));
  EXPECT_EQ(d.FieldText(field), want);
  EXPECT_EQ(d.LastCommand(), kCmdQuit);
  // While typing the view followed the cursor: the last of 79 fills the last column.
  const Screen& full = term.frames[79];
  EXPECT_EQ(full.RowText(12).substr(24, 31), want.substr(48, 31));
  EXPECT_EQ(full.cursor_col, 55);
  // Home shows the start again.
  HeadlessTerminal t2;
  Console c2{t2};
  DialogBox d2{c2, Rect{23, 10, 57, 16}, colors, dcolors, "T"};
  int f2 = d2.AddEditField("&Name", 2, 3, 3, 3, 31, 79, want, kFieldUpper);
  t2.Key(kKeyHome);
  d2.Process();
  // A field that opens with text shows its end, as the first frame does. Home scrolls back to
  // character 0.
  EXPECT_EQ(t2.frames[0].RowText(12).substr(24, 31), want.substr(48, 31));
  EXPECT_EQ(t2.frames[1].RowText(12).substr(24, 31), want.substr(0, 31));
  EXPECT_EQ(d2.FieldText(f2), want);
}

TEST_F(DialogBoxTest, KeysEndWithTheRightCommand) {
  struct Case {
    std::vector<uint16_t> keys;
    Command command;
    // The control that has the focus when the dialog ends, numbered as in the fixture.
    int focus;
  } cases[] = {
      {{kKeyEnter}, kCmdSelect, 0},                             // default from the field
      {{kKeyTab, kKeyTab, kKeyEnter}, kCmdQuit, 3},             // Enter presses the focused
      {{kKeyShiftTab, kKeySpace}, kCmdQuit, 3},                 // Shift-Tab wraps backwards
      {{kKeyTab, kKeyTab, kKeyTab, kKeyEnter}, kCmdSelect, 0},  // Tab wraps to the field
      {{kKeyEsc}, kCmdQuit, 0},
      {{kAltC}, kCmdQuit, 3},
      {{kAltK}, kCmdSelect, 2},
      {{kKeyTab, 'c'}, kCmdQuit, 3},                      // plain letter on a button
      {{kKeyTab, kAltN, 'c', kKeyEnter}, kCmdSelect, 0},  // Alt-N back to the field: typing
      {{kKeyF1}, kCmdHelp, 0},                            // no help procedure
  };
  // Each case needs its own terminal and dialog so that keys left over from one script cannot
  // reach the next.
  for (const Case& c : cases) {
    HeadlessTerminal t;
    Console k{t};
    DialogBox dd{k, Rect{23, 10, 57, 16}, colors, dcolors, "Copy Report to disk"};
    int f = dd.AddEditField("&New filename:", 2, 3, 3, 3, 31, 79, "", kFieldUpper, 81);
    dd.AddCenteredText("hint", 4);
    dd.AddButton("O&K", 6, 8, 8, kCmdSelect, true, 81);
    dd.AddButton("&Cancel", 6, 20, 8, kCmdQuit, false, 82);
    for (uint16_t key : c.keys) t.Key(key);
    dd.Process();
    EXPECT_EQ(dd.LastCommand(), c.command) << c.keys.size();
    EXPECT_EQ(dd.Focus(), c.focus) << c.keys.size();
    // In every script the last key is the one that ends the dialog, so nothing is left unread.
    EXPECT_EQ(t.Pending(), 0u);
    // Only the Alt-N case has four keys with Alt-N second. Back in the field, the c typed there
    // goes in forced to upper case.
    if (c.keys.size() == 4 && c.keys[1] == kAltN) {
      EXPECT_EQ(dd.FieldText(f), "C");
    }
  }
}

TEST_F(DialogBoxTest, HelpProcedureGetsTheFocusedControlsTopic) {
  HeadlessTerminal t;
  Console k{t};
  DialogBox dd{k, Rect{23, 10, 57, 16}, colors, dcolors, ""};
  dd.AddEditField("&A", 1, 1, 2, 1, 10, 10, "", 0, 81);
  dd.AddButton("&B", 4, 1, 6, Command{7}, false, 82);
  std::vector<int> topics;
  dd.SetHelpProc([&](int topic) { topics.push_back(topic); });
  // F1 on the field reports topic 81, Tab moves to the button whose topic is 82, and a second F1
  // reports that. The help procedure does not end the dialog; Esc does.
  t.Keys({kKeyF1, kKeyTab, kKeyF1, kKeyEsc});
  dd.Process();
  EXPECT_EQ(topics, (std::vector<int>{81, 82}));
  EXPECT_EQ(dd.LastCommand(), kCmdQuit);
}

TEST_F(DialogBoxTest, MouseClicksButtonsAndFields) {
  struct Case {
    uint8_t buttons;
    int row, col;
    Command command;
  } cases[] = {
      {kMouseLeft, 15, 44, kCmdQuit},    // on Cancel
      {kMouseLeft, 15, 30, kCmdSelect},  // on OK
      {kMouseRight, 1, 1, kCmdQuit},
  };
  // The third case shows that a right click ends the dialog with kCmdQuit even far outside the
  // box.
  for (const Case& c : cases) {
    HeadlessTerminal t;
    Console k{t};
    DialogBox dd{k, Rect{23, 10, 57, 16}, colors, dcolors, "X"};
    dd.AddEditField("&N", 2, 3, 3, 3, 31, 79, "", kFieldUpper);
    dd.AddButton("O&K", 6, 8, 8, kCmdSelect, true);
    dd.AddButton("&Cancel", 6, 20, 8, kCmdQuit);
    dd.SetMouse(true);
    t.Click(c.buttons, c.row, c.col);
    t.Key(kKeyF10);  // never reached when the click ends the dialog
    dd.Process();
    EXPECT_EQ(dd.LastCommand(), c.command);
    EXPECT_EQ(t.Pending(), 1u);
  }
  // A click in the field places the cursor there; typing goes in at that place.
  HeadlessTerminal t;
  Console k{t};
  DialogBox dd{k, Rect{23, 10, 57, 16}, colors, dcolors, "X"};
  dd.AddButton("O&K", 6, 8, 8, kCmdSelect, true);
  // Here the button is added first, so the field's index is taken from this call and not assumed
  // to be 0.
  int f = dd.AddEditField("&N", 2, 3, 3, 3, 31, 79, "ABCDEF", kFieldUpper);
  dd.SetMouse(true);
  // Column 27 is the field's third cell (it starts at 25), so the cursor lands before C and the z
  // goes in there.
  t.Click(kMouseLeft, 12, 27);
  t.Type("z");
  t.Key(kKeyEnter);
  dd.Process();
  EXPECT_EQ(dd.FieldText(f), "ABZCDEF");
  EXPECT_EQ(dd.LastCommand(), kCmdSelect);
}

TEST_F(DialogBoxTest, MisplacedControlMakesTheDialogUnusable) {
  HeadlessTerminal t;
  Console k{t};
  DialogBox dd{k, Rect{18, 17, 60, 21}, colors, dcolors, ""};
  dd.AddButton("&Skip", 4, 40, 8, kCmdUser);  // ends at column 47 of a 43-column box
  EXPECT_EQ(dd.InitError(), kErrPartOutside);
  dd.Process();
  EXPECT_EQ(dd.LastCommand(), kCmdError);
  // ErrorCode gives the number of the init error, obtained through NumberOf, rather than the enum
  // value itself.
  EXPECT_EQ(dd.ErrorCode(), NumberOf(kErrPartOutside));
  DialogBox off{k, Rect{1, 1, 10, 3}, colors, dcolors, ""};  // frame leaves the screen
  EXPECT_NE(off.InitError(), kErrNone);
}

TEST_F(DialogBoxTest, EraseRestoresTheScreenAndHidesTheCursor) {
  con.screen.Clear(0x1E);
  // The copy is taken before Draw; Erase must put back exactly these cells, attributes included.
  Screen before = con.screen;
  d.Draw();
  EXPECT_FALSE(con.screen == before);
  d.Erase();
  EXPECT_TRUE(con.screen == before);
  EXPECT_FALSE(con.screen.cursor_visible);
}

TEST(AltLetter, MapsScanCodes) {
  EXPECT_EQ(AltLetter(0x2D00), 'X');
  EXPECT_EQ(AltLetter(0x1000), 'Q');
  EXPECT_EQ(AltLetter(0x3200), 'M');
  EXPECT_EQ(AltLetter(0x1E00), 'A');
  EXPECT_EQ(AltLetter(0x1E61), 0);  // plain "a"
  EXPECT_EQ(AltLetter(kKeyF1), 0);
}

}  // namespace
}  // namespace qnt
