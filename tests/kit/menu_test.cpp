#include "kit/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace qnt {
namespace {

// A top box of four items (the last one's hot letter A is shared with the first) and a
// sub-menu opened by item 3:
//
//   top  columns 10..25, rows 5..8:  1 "Alpha", 2 "Beta", 3 "Gamma" (opens), 4 "Another"
//   sub  columns 20..35, rows 8..9:  11 "One", 12 "Two"
struct MenuTest : ::testing::Test {
  HeadlessTerminal term;
  Console con{term};
  ColorSet colors = ColorSet::Default();
  Menu menu{con, Rect{10, 5, 25, 8}, colors};
  MenuBox* sub = nullptr;
  std::vector<std::string> help_lines;

  void SetUp() override {
    menu.Top()
        .AddItem("Alpha", 1, 1, "help alpha")
        .AddItem("Beta", 2, 2, "help beta")
        .AddItem("Gamma", 3, 3, "help gamma")
        .AddItem("Another", 4, 4);
    sub = &menu.AddSubMenu(3, Rect{20, 8, 35, 9});
    sub->AddItem("One", 1, 11, "help one").AddItem("Two", 2, 12, "help two");
    menu.SetHelpLineProc([this](const std::string& l) { help_lines.push_back(l); });
    menu.SetMouse(true);
    con.screen.Clear(0x1E);
  }

  // Runs the menu over a script of keys; returns (command, chosen code).
  std::pair<int, int> Run(std::initializer_list<uint16_t> keys) {
    term.Keys(keys);
    menu.Process();
    return {NumberOf(menu.LastCommand()), menu.ChosenCode()};
  }
  uint8_t Pick(int role) const { return con.screen.Pick(colors.Pair(role)); }
  std::string Cols(int row, int c1, int c2) const {
    return con.screen.RowText(row).substr(static_cast<size_t>(c1 - 1),
                                          static_cast<size_t>(c2 - c1 + 1));
  }
};

TEST_F(MenuTest, DrawsFrameItemsHighlightHotLettersAndShadow) {
  menu.DisableItem(2);
  menu.Top().AddHeader(" Top ", kHeaderTopCenter);
  menu.Draw();
  const Screen& s = con.screen;
  // Frame one cell outside the inner rectangle, in the suite's menu frame.
  EXPECT_EQ(s.At(4, 9).ch, 213);
  EXPECT_EQ(s.At(4, 26).ch, 184);
  EXPECT_EQ(s.At(9, 9).ch, 212);
  EXPECT_EQ(s.At(9, 26).ch, 190);
  EXPECT_EQ(s.At(9, 15).ch, 205);
  EXPECT_EQ(s.At(6, 9).ch, 179);
  EXPECT_EQ(s.At(6, 26).ch, 179);
  EXPECT_EQ(s.At(4, 9).attr, Pick(kRoleFrame));
  EXPECT_EQ(Cols(4, 15, 19), " Top ");
  // Each row: one blank, then the text padded to the box.
  EXPECT_EQ(Cols(5, 10, 25), " Alpha          ");
  EXPECT_EQ(Cols(6, 10, 25), " Beta           ");
  EXPECT_EQ(Cols(8, 10, 25), " Another        ");
  // First item highlighted over the whole row, its hot letter in the selected hot colour.
  EXPECT_EQ(s.At(5, 10).attr, Pick(kRoleSelected));
  EXPECT_EQ(s.At(5, 25).attr, Pick(kRoleSelected));
  EXPECT_EQ(s.At(5, 11).attr, Pick(kRoleHotKeySelected));
  // Disabled item: disabled colour, no hot letter colour.
  EXPECT_EQ(s.At(6, 11).attr, Pick(kRoleDisabled));
  EXPECT_EQ(s.At(6, 12).attr, Pick(kRoleDisabled));
  // Plain item: text colour and hot letter colour.
  EXPECT_EQ(s.At(7, 11).attr, Pick(kRoleHotKey));
  EXPECT_EQ(s.At(7, 12).attr, Pick(kRoleText));
  // Shadow: two columns right of the frame, one row below, characters kept.
  EXPECT_EQ(s.At(6, 27).attr, s.Pick(0x08, 0x07));
  EXPECT_EQ(s.At(10, 15).attr, s.Pick(0x08, 0x07));
  EXPECT_EQ(s.At(10, 15).ch, ' ');
}

TEST_F(MenuTest, KeysMoveWrapAndSkipDisabledItems) {
  struct Case {
    const char* what;
    std::vector<uint16_t> keys;
    int disabled;
    int chosen;
  };
  const Case cases[] = {
      {"Enter on the first item", {}, 0, 1},
      {"Down", {kKeyDown}, 0, 2},
      {"Up wraps to the last", {kKeyUp}, 0, 4},
      {"Down wraps to the first", {kKeyEnd, kKeyDown}, 0, 1},
      {"End", {kKeyEnd}, 0, 4},
      {"Home", {kKeyDown, kKeyDown, kKeyHome}, 0, 1},
      {"Down skips a disabled item", {kKeyDown}, 2, 3},
      {"Up skips a disabled item", {kKeyDown, kKeyUp}, 2, 1},
      {"Home skips a disabled first item", {kKeyEnd, kKeyHome}, 1, 2},
  };
  for (const Case& c : cases) {
    HeadlessTerminal t;
    Console cn{t};
    Menu m(cn, Rect{10, 5, 25, 8}, colors);
    m.Top()
        .AddItem("Alpha", 1, 1)
        .AddItem("Beta", 2, 2)
        .AddItem("Gamma", 3, 3)
        .AddItem("Delta", 4, 4);
    if (c.disabled) m.DisableItem(c.disabled);
    for (uint16_t k : c.keys) t.Key(k);
    t.Key(kKeyEnter);
    m.Process();
    EXPECT_EQ(m.LastCommand(), kCmdSelect) << c.what;
    EXPECT_EQ(m.ChosenCode(), c.chosen) << c.what;
  }
}

TEST_F(MenuTest, DisabledItemCannotBeChosen) {
  menu.DisableItem(4);
  EXPECT_FALSE(menu.ItemEnabled(4));
  // Clicking it and typing its (unique once Alpha is disabled too) letter do nothing.
  menu.DisableItem(1);
  term.Click(kMouseLeft, 8, 12);
  term.Type("a");
  auto [cmd, code] = Run({kKeyEsc});
  EXPECT_EQ(cmd, NumberOf(kCmdQuit));
  EXPECT_EQ(code, 0);
  menu.EnableItem(4);
  EXPECT_EQ(Run({kKeyEnd, kKeyEnter}), std::make_pair(3, 4));
}

TEST_F(MenuTest, SubMenuOpensClosesAndNeverReturnsItsOpener) {
  // Enter on the opener opens the box; Enter there chooses.
  EXPECT_EQ(Run({kKeyDown, kKeyDown, kKeyEnter, kKeyDown, kKeyEnter}), std::make_pair(3, 12));
  EXPECT_EQ(menu.OpenDepth(), 2);
  const Screen& s = con.screen;
  EXPECT_EQ(s.At(7, 19).ch, 213) << "sub-menu frame drawn over the top box";
  EXPECT_EQ(Cols(9, 20, 35), " Two            ");
  EXPECT_EQ(s.At(9, 20).attr, Pick(kRoleSelected));
  EXPECT_EQ(s.At(7, 10).attr, Pick(kRoleSelected)) << "the opener stays highlighted";

  // Running again comes back to the same place inside the sub-menu.
  EXPECT_EQ(Run({kKeyEnter}), std::make_pair(3, 12));

  // Left closes the sub-menu, Right opens it again; Esc closes it, Esc again quits.
  EXPECT_EQ(Run({kKeyLeft, kKeyUp, kKeyEnter}), std::make_pair(3, 2));
  EXPECT_EQ(menu.OpenDepth(), 1);
  EXPECT_EQ(Run({kKeyDown, kKeyRight, kKeyUp, kKeyEnter}), std::make_pair(3, 11));
  EXPECT_EQ(Run({kKeyEsc, kKeyEsc}), std::make_pair(4, 0));
  EXPECT_EQ(menu.OpenDepth(), 1);
  EXPECT_EQ(menu.CurrentCode(), 3);
}

TEST_F(MenuTest, ClosingASubMenuRestoresTheScreenUnderIt) {
  menu.Draw();
  Screen before = con.screen;
  term.Keys({kKeyDown, kKeyDown, kKeyEnter});
  term.Key(kKeyLeft);
  term.Key(kKeyUp);
  term.Key(kKeyDown);
  term.Key(kKeyEnter);  // Gamma again: opens the sub-menu, which stays open
  term.Key(kKeyEsc);
  term.Key(kKeyEsc);
  menu.Process();
  // The frame shown after Left: the sub-menu is gone, the top box as before but for the
  // highlight, which is on Gamma.
  ASSERT_GE(term.frames.size(), 5u);
  const Screen& afterLeft = term.frames[4];
  for (int r = 1; r <= Screen::kRows; ++r) {
    if (r < 5 || r > 8) {
      EXPECT_EQ(afterLeft.RowText(r), before.RowText(r)) << "row " << r;
    }
  }
  EXPECT_EQ(afterLeft.At(7, 10).attr, Pick(kRoleSelected));
  menu.Erase();
  Screen blank;
  blank.Clear(0x1E);
  EXPECT_EQ(con.screen, blank) << "Erase restores everything under the menu";
}

TEST_F(MenuTest, HotLettersChooseCaseBlindAndSharedOnesOnlyMove) {
  EXPECT_EQ(Run({KeyOfChar('b')}), std::make_pair(3, 2));
  EXPECT_EQ(Run({KeyOfChar('G'), KeyOfChar('t')}), std::make_pair(3, 12))
      << "a hot letter opens a sub-menu, the next one chooses inside it";
  menu.SetCurrent(1);
  // "A" is shared by Alpha and Another: it walks between them without choosing.
  EXPECT_EQ(Run({KeyOfChar('a'), kKeyEnter}), std::make_pair(3, 4));
  EXPECT_EQ(Run({KeyOfChar('A'), KeyOfChar('a'), kKeyEnter}), std::make_pair(3, 4));
  // A letter that belongs to no item does nothing.
  EXPECT_EQ(Run({KeyOfChar('z'), kKeyEnter}), std::make_pair(3, 4));
}

TEST_F(MenuTest, MouseSelectsQuitsAndAsksForHelp) {
  std::vector<int> topics;
  menu.SetHelpTopic(7);
  menu.SetHelpProc([&](int t) { topics.push_back(t); });
  // Left click on an item chooses it with command 3.
  term.Click(kMouseLeft, 6, 15);
  menu.Process();
  EXPECT_EQ(menu.LastCommand(), kCmdSelect);
  EXPECT_EQ(menu.ChosenCode(), 2);
  // A click on the opener opens the box; a click in it chooses.
  term.Click(kMouseLeft, 7, 12);
  term.Click(kMouseLeft, 8, 25);
  menu.Process();
  EXPECT_EQ(menu.ChosenCode(), 11);
  // With the sub-menu open, a click in the top box closes it and chooses there; clicks
  // on a frame or outside every box do nothing; both buttons call help.
  term.Click(kMouseLeft, 7, 19);  // the sub-menu's frame
  term.Click(kMouseLeft, 20, 60);
  term.Click(kMouseBoth, 1, 1);
  term.Click(kMouseLeft, 5, 11);
  menu.Process();
  EXPECT_EQ(menu.ChosenCode(), 1);
  EXPECT_EQ(menu.OpenDepth(), 1);
  EXPECT_EQ(topics, std::vector<int>{7});
  // Right button quits.
  term.Click(kMouseRight, 5, 11);
  menu.Process();
  EXPECT_EQ(menu.LastCommand(), kCmdQuit);
  EXPECT_EQ(menu.ChosenCode(), 0);
  // With the mouse off, buttons are ignored.
  menu.SetMouse(false);
  term.Click(kMouseLeft, 6, 15);
  EXPECT_EQ(Run({kKeyEnter}), std::make_pair(3, 1));
}

TEST_F(MenuTest, HelpKeyCallsTheHelpProcedureWithTheMenuTopic) {
  std::vector<int> topics;
  menu.SetHelpProc([&](int t) { topics.push_back(t); });
  EXPECT_EQ(Run({kKeyF1, kKeyEnter}), std::make_pair(3, 1)) << "topic 0 shows nothing";
  EXPECT_TRUE(topics.empty());
  menu.SetHelpTopic(1);
  EXPECT_EQ(Run({kKeyDown, kKeyDown, kKeyEnter, kKeyF1, kKeyEnter}), std::make_pair(3, 11));
  EXPECT_EQ(topics, std::vector<int>{1}) << "the menu's topic, whatever item is current";
  Menu bare(con, Rect{40, 5, 50, 5}, colors);
  bare.Top().AddItem("X", 1, 1);
  term.Key(kKeyF1);
  bare.Process();
  EXPECT_EQ(bare.LastCommand(), kCmdHelp) << "no help procedure: the caller gets command 31";
}

TEST_F(MenuTest, HelpLineFollowsTheHighlightedItem) {
  Run({kKeyDown, kKeyDown, kKeyRight, kKeyDown, kKeyLeft, kKeyDown, kKeyEsc});
  const std::vector<std::string> want{
      "help alpha", "help beta", "help gamma", "help one", "help two", "help gamma", ""};
  EXPECT_EQ(help_lines, want);
  // Each run announces the current item again (the caller may have cleared the screen).
  help_lines.clear();
  Run({kKeyEsc});
  EXPECT_EQ(help_lines, std::vector<std::string>{""});
}

TEST_F(MenuTest, ItemTextProcedureOverwritesThePaddedText) {
  std::vector<std::pair<std::string, int>> calls;
  menu.SetItemTextProc([&](std::string& text, int code) {
    calls.emplace_back(text, code);
    if (code == 2) text.replace(11, 4, "LPT2");
  });
  menu.Draw();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[1], std::make_pair(std::string("Beta            "), 2))
      << "the text padded to the box's inner width";
  EXPECT_EQ(calls[3].second, 4);
  EXPECT_EQ(Cols(6, 10, 25), " Beta       LPT2");  // positions 12..15 show at columns 22..25
}

TEST_F(MenuTest, SetCurrentOpensTheBoxesLeadingToAnItem) {
  EXPECT_TRUE(menu.SetCurrent(12));
  EXPECT_EQ(menu.OpenDepth(), 2);
  EXPECT_EQ(menu.CurrentCode(), 12);
  EXPECT_EQ(Run({kKeyEnter}), std::make_pair(3, 12));
  EXPECT_TRUE(menu.SetCurrent(4));
  EXPECT_EQ(menu.OpenDepth(), 1);
  EXPECT_EQ(Run({kKeyEnter}), std::make_pair(3, 4));
  EXPECT_FALSE(menu.SetCurrent(99));
}

TEST_F(MenuTest, APlaceWhoseItemWasDisabledMovesOn) {
  EXPECT_EQ(Run({kKeyDown, kKeyDown, kKeyEnter, kKeyDown, kKeyEnter}), std::make_pair(3, 12));
  menu.DisableItem(3);  // the opener of the open box
  EXPECT_EQ(Run({kKeyEnter}), std::make_pair(3, 4));
  EXPECT_EQ(menu.OpenDepth(), 1);
  // A box whose items are all disabled opens with nothing highlighted and chooses nothing.
  menu.EnableItem(3);
  menu.DisableItem(11);
  menu.DisableItem(12);
  EXPECT_EQ(Run({kKeyUp, kKeyEnter, kKeyEnter, kKeyDown, kKeyEsc, kKeyUp, kKeyEnter}),
            std::make_pair(3, 2));
}

TEST(MenuConstruction, ErrorsAreReportedAndStopProcess) {
  HeadlessTerminal term;
  Console con{term};
  ColorSet colors = ColorSet::Default();
  {
    Menu ok(con, Rect{30, 6, 51, 13}, colors);
    ok.Top().AddItem("A", 1, 1).AddItem("B", 8, 2);
    ok.AddSubMenu(2, Rect{47, 14, 67, 16}).AddItem("C", 3, 3);
    EXPECT_EQ(ok.InitError(), kErrNone);
  }
  {
    Menu offScreen(con, Rect{70, 6, 80, 8}, colors);  // the frame needs column 81
    EXPECT_NE(offScreen.InitError(), kErrNone);
  }
  {
    Menu rowOutside(con, Rect{30, 6, 51, 7}, colors);
    rowOutside.Top().AddItem("A", 3, 1);
    EXPECT_EQ(rowOutside.InitError(), kErrPartOutside);
  }
  {
    Menu twice(con, Rect{30, 6, 51, 7}, colors);
    twice.Top().AddItem("A", 1, 1).AddItem("B", 2, 1);
    EXPECT_EQ(twice.InitError(), kErrDuplicateCode);
  }
  {
    Menu noOpener(con, Rect{30, 6, 51, 7}, colors);
    noOpener.Top().AddItem("A", 1, 1);
    noOpener.AddSubMenu(5, Rect{40, 10, 50, 10});
    EXPECT_EQ(noOpener.InitError(), kErrNoOpener);
    term.Key(kKeyEnter);
    noOpener.Process();
    EXPECT_EQ(noOpener.LastCommand(), kCmdError);
    EXPECT_EQ(noOpener.ErrorCode(), NumberOf(kErrNoOpener));
    EXPECT_EQ(term.Pending(), 1u) << "a broken menu reads no key";
  }
}

}  // namespace
}  // namespace qnt
