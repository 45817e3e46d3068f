/*
 * Checks PickList, a list that draws items from a text callback inside a rectangle, lays them out
 * in as many columns as fit, and scrolls the view. Process reads keys and clicks until a command,
 * then reports whether an item was chosen and which. The fixture's list is 20 columns wide with
 * item width 20, so it holds one column: 30 items in 5 rows.
 */
#include "kit/pick_list.h"

#include <gtest/gtest.h>

namespace qnt {
namespace {

// Item numbers start at 1, so Choice() == n means the text "Item n".
std::string Item(int i) {
  return "Item " + std::to_string(i);
}

// A one-column list of 30 items in 5 rows (columns 11..30, rows 5..9).
struct PickListTest : ::testing::Test {
  HeadlessTerminal term;
  Console con{term};
  ColorSet colors = ColorSet::Default();
  PickList list{con, Rect{11, 5, 30, 9}, colors, 20, 30, Item};
};

TEST_F(PickListTest, DrawsItemsAndHighlightsTheChoice) {
  list.AddHeader(" Pick ", kHeaderTopCenter);
  list.Draw();
  const Screen& s = con.screen;
  // RowText is indexed from column 1, so substr(10, 20) is columns 11..30, the list's own width.
  EXPECT_EQ(s.RowText(5).substr(10, 20), "Item 1              ");
  EXPECT_EQ(s.RowText(9).substr(10, 20), "Item 5              ");
  EXPECT_EQ(s.At(5, 11).attr, s.Pick(colors.Pair(kRoleSelected)));
  EXPECT_EQ(s.At(6, 11).attr, s.Pick(colors.Pair(kRoleText)));
  EXPECT_NE(s.RowText(4).find(" Pick "), std::string::npos);
}

// View of 5 rows: PgDn moves 5 (1 to 6) and scrolls item 6 to the top. End shows 26..30. Up at
// item 1 stays put, and Down or PgDn at 30 stays at 30.
TEST_F(PickListTest, KeysMoveAndEnterChooses) {
  struct Case {
    std::vector<uint16_t> keys;
    int want;
    std::string firstRow;  // row 5 when the list ends
  } cases[] = {
      {{kKeyDown, kKeyDown}, 3, "Item 1"},
      {{kKeyPgDn}, 6, "Item 6"},
      {{kKeyPgDn, kKeyPgDn, kKeyPgUp}, 6, "Item 6"},
      {{kKeyEnd}, 30, "Item 26"},
      {{kKeyEnd, kKeyHome}, 1, "Item 1"},
      {{kKeyCtrlPgDn, kKeyUp}, 29, "Item 26"},
      {{kKeyUp}, 1, "Item 1"},
      {{kKeyEnd, kKeyDown, kKeyPgDn}, 30, "Item 26"},
  };
  for (const Case& c : cases) {
    HeadlessTerminal t;
    Console k{t};
    PickList l{k, Rect{11, 5, 30, 9}, colors, 20, 30, Item};
    for (uint16_t key : c.keys) t.Key(key);
    t.Key(kKeyEnter);
    l.Process();
    EXPECT_EQ(l.LastCommand(), kCmdSelect);
    EXPECT_TRUE(l.Chosen());
    EXPECT_EQ(l.Choice(), c.want);
    // Only the start of row 5 is compared, as long as the expected text.
    EXPECT_EQ(k.screen.RowText(5).substr(10, c.firstRow.size()), c.firstRow);
  }
}

TEST_F(PickListTest, EscQuitsAndEraseRestores) {
  Screen before = con.screen;
  term.Key(kKeyDown);
  term.Key(kKeyEsc);
  list.Process();
  EXPECT_EQ(list.LastCommand(), kCmdQuit);
  EXPECT_FALSE(list.Chosen());
  list.Erase();
  EXPECT_TRUE(con.screen == before);
}

// Row 7 is the third list row, item 3. The first click only highlights; a second click on the
// highlighted item chooses it with kCmdMouseSelect.
TEST_F(PickListTest, MouseHighlightsThenChooses) {
  list.SetMouse(true);
  term.Click(kMouseLeft, 7, 15);  // item 3
  term.Click(kMouseLeft, 7, 15);
  list.Process();
  EXPECT_EQ(list.LastCommand(), kCmdMouseSelect);
  EXPECT_TRUE(list.Chosen());
  EXPECT_EQ(list.Choice(), 3);

  HeadlessTerminal t;
  Console k{t};
  PickList l{k, Rect{11, 5, 30, 9}, colors, 20, 30, Item};
  l.SetMouse(true);
  t.Click(kMouseRight, 7, 15);
  l.Process();
  EXPECT_EQ(l.LastCommand(), kCmdQuit);
}

// F1 calls the help procedure with the list's topic and does not end the list; Esc then quits.
TEST_F(PickListTest, HelpProcGetsTheTopic) {
  std::vector<int> asked;
  list.SetHelpTopic(31);
  list.SetHelpProc([&](int t) { asked.push_back(t); });
  term.Keys({kKeyF1, kKeyEsc});
  list.Process();
  EXPECT_EQ(asked, std::vector<int>{31});
  EXPECT_EQ(list.LastCommand(), kCmdQuit);
}

TEST(PickList, ColumnsScrollBarAndMorePrompt) {
  HeadlessTerminal term;
  Console con{term};
  // 25 items of width 12 in 40 columns: 3 columns, 9 list rows, 4 on view.
  PickList list{con, Rect{2, 3, 41, 6}, ColorSet::Default(), 12, 25, Item};
  EXPECT_EQ(list.Columns(), 3);
  list.SetVScrollBar(true);
  list.SetMorePrompt(MorePrompt{" \x18\x19 for more ", 2, 1, 3, 1});
  list.Draw();
  const Screen& s = con.screen;
  EXPECT_EQ(s.RowText(3).substr(1, 36), "Item 1      Item 2      Item 3      ");
  // The prompt sits below the list, ending at column 41. While the view is at the top, its first
  // marker character shows as a space.
  EXPECT_EQ(s.RowText(7).substr(28, 13), " \x20\x19 for more ");
  // The scroll bar is column 42, just right of the rectangle.
  EXPECT_EQ(s.At(3, 42).ch, 178);  // slider at the top
  EXPECT_EQ(s.At(4, 42).ch, 176);

  // End goes to 25, first column of list row 9; Left from there goes back to 24, the last column
  // of row 8.
  term.Keys({kKeyEnd, kKeyLeft, kKeyEnter});
  list.Process();
  EXPECT_EQ(list.Choice(), 24);
  EXPECT_EQ(s.RowText(3).substr(1, 7), "Item 16");  // list rows 6..9 on view
  // At the bottom it is the second marker that shows as a space.
  EXPECT_EQ(s.RowText(7).substr(28, 13), " \x18  for more ");
  EXPECT_EQ(s.At(5, 42).ch, 178);  // item 24 of 25 on a bar of rows 3..6
}

// With no items the keys move nothing and Enter chooses nothing, so only Esc ends it, with Choice
// 0.
TEST(PickList, EmptyListRunsWithoutChoice) {
  HeadlessTerminal term;
  Console con{term};
  PickList list{con, Rect{2, 3, 41, 6}, ColorSet::Default(), 12, 0, Item};
  EXPECT_EQ(list.InitError(), kErrNone);
  term.Keys({kKeyDown, kKeyEnter, kKeyEsc});
  list.Process();
  EXPECT_EQ(list.LastCommand(), kCmdQuit);
  EXPECT_EQ(list.Choice(), 0);
}

// The same rectangle starting at column 2 is accepted above; starting at column 1 it is refused.
TEST(PickList, RectangleOffScreenIsAnInitError) {
  HeadlessTerminal term;
  Console con{term};
  PickList list{con, Rect{1, 3, 41, 6}, ColorSet::Default(), 12, 3, Item};
  EXPECT_NE(list.InitError(), kErrNone);
}

}  // namespace
}  // namespace qnt
