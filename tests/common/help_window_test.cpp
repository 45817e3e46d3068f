#include "common/help_window.h"

#include <gtest/gtest.h>

#include "common/help.h"
#include "common/help_file_writer.h"
#include "platform/fake/fake_platform.h"
#include "support/suite_fixture.h"

namespace qnt {
namespace {

std::string Xref(int target, std::string_view text) {
  std::string s(1, '\x04');
  s += static_cast<char>(target & 0xFF);
  s += static_cast<char>(target >> 8);
  return s + '\x05' + std::string(text) + '\x05';
}

std::string Lines(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) s += "Line " + std::to_string(i) + (i < to ? "\r" : "");
  return s;
}

// A suite directory with a help file, and the help of a program on a headless terminal.
struct HelpTest : SuiteFixture {
  Help help{suite, con};
  ColorSet colors = ColorSet::OrDefault(ColorSet::FromBytes(suite.def.Colors));

  void Write(const HelpBook& book) {
    std::string image, error;
    ASSERT_TRUE(WriteHelpFile(book, image, error)) << error;
    os.PutFile("QNT.HLP", image);
  }
  void Start(const HelpBook& book) {
    Write(book);
    ASSERT_TRUE(InitHelp(help));
  }
  uint8_t A(int role) const { return con.screen.Pick(colors.Pair(role)); }
  // Row `row` of the frame shown when the n-th event was asked for.
  std::string Row(size_t frame, int row) const { return term.frames.at(frame).RowText(row); }
  uint8_t AttrAt(size_t frame, int row, int col) const {
    return term.frames.at(frame).At(row, col).attr;
  }
  // The text at the window's column 2 (screen column 3) of row `row`.
  std::string TextAt(size_t frame, int row, size_t n) const { return Row(frame, row).substr(2, n); }
};

HelpBook Book() {
  HelpBook b;
  b.topics.push_back(HelpTopic{1, "Main Menu", true,
                               "The main menu starts the modules.\r\rSee " +
                                   Xref(6, "Bet Slip Printing") + " and " + Xref(0, "the index") +
                                   ".\rAlso " + Xref(2, "Quitting") + "."});
  b.topics.push_back(HelpTopic{2, "Quitting", true, "Esc leaves the menu."});
  b.topics.push_back(HelpTopic{6, "Bet Slip Printing", true, "Module 5 prints bet slips."});
  b.index = {1, 6, 2};
  return b;
}

TEST_F(HelpTest, FirstPageOfATopic) {
  Start(Book());
  term.Key(kKeyEsc);
  ShowHelpTopic(help, 1);
  ASSERT_GE(term.frames.size(), 1u);
  std::string top = Row(0, 2);
  // The name centred on the top border with one blank on each side.
  std::string title = " Main Menu ";
  size_t at = top.find(title);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(at, (80 - title.size()) / 2);
  EXPECT_EQ(static_cast<uint8_t>(top[0]), 4);  // the mouse corner hot spot
  EXPECT_EQ(TextAt(0, 3, 33), "The main menu starts the modules.");
  EXPECT_EQ(Row(0, 3)[1], ' ');  // one blank margin column
  EXPECT_EQ(TextAt(0, 5, 40), "See Bet Slip Printing and the index.    ");
  EXPECT_EQ(Row(0, 24).substr(1, 15), " F1 Help Index ");
  EXPECT_EQ(Row(0, 24).find("for more"), std::string::npos);  // one page: no prompt
  EXPECT_EQ(static_cast<uint8_t>(Row(0, 3)[79]), 178);        // scroll bar slider
  EXPECT_EQ(static_cast<uint8_t>(Row(0, 4)[79]), 176);
  EXPECT_EQ(AttrAt(0, 3, 3), A(kRoleText));
  EXPECT_EQ(AttrAt(0, 5, 7), A(kRoleHelpXref));  // "Bet Slip Printing"
  EXPECT_EQ(AttrAt(0, 5, 6), A(kRoleText));
  // Leaving restores the screen beneath.
  EXPECT_TRUE(con.screen == Screen());
}

TEST_F(HelpTest, EmphasisNestsAtMostFourLevels) {
  HelpBook b;
  // 1, 2, then 1 again opens a third level, which the next 1 closes.
  b.topics.push_back(HelpTopic{1, "Nesting", false,
                               "a\x01"
                               "b\x02"
                               "c\x01"
                               "d\x01"
                               "e\x02"
                               "f\x01"
                               "g"});
  // Four levels open; a fifth opening (1, unlike the fourth) is ignored, and so is its
  // closing byte.
  b.topics.push_back(HelpTopic{2, "Five", false,
                               "\x01"
                               "a\x02"
                               "b\x03"
                               "c\x05"
                               "d\x01"
                               "e\x01"
                               "f\x05"
                               "g\x03"
                               "h"});
  Start(b);
  term.Key(kKeyEsc);
  ShowHelpTopic(help, 1);
  int want1[] = {kRoleText,      kRoleHelpEmph1, kRoleHelpEmph2, kRoleHelpEmph1,
                 kRoleHelpEmph2, kRoleHelpEmph1, kRoleText};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(Row(0, 3)[2 + i], 'a' + i);
    EXPECT_EQ(AttrAt(0, 3, 3 + i), A(want1[i])) << "abcdefg"[i];
  }
  term.frames.clear();
  term.Key(kKeyEsc);
  ShowHelpTopic(help, 2);
  int want2[] = {kRoleHelpEmph1, kRoleHelpEmph2, kRoleHelpEmph3, kRoleHelpXref,
                 kRoleHelpXref,  kRoleHelpXref,  kRoleHelpEmph3, kRoleHelpEmph2};
  EXPECT_EQ(TextAt(0, 3, 8), "abcdefgh");
  for (int i = 0; i < 8; ++i) EXPECT_EQ(AttrAt(0, 3, 3 + i), A(want2[i])) << "abcdefgh"[i];
}

TEST_F(HelpTest, PagesBreaksAndTheTwentyPageLimit) {
  HelpBook b;
  // 21 full lines, then a page break at the top of page 2: two pages, not three. A page
  // break as the very first byte is ignored too.
  b.topics.push_back(HelpTopic{1, "Breaks", false, "\x0c" + Lines(1, 21) + "\r\x0cSecond page"});
  // 25 pages; only 20 can be reached.
  std::string many;
  for (int p = 1; p <= 25; ++p) many += "Page " + std::to_string(p) + (p < 25 ? "\x0c" : "");
  b.topics.push_back(HelpTopic{2, "Many", false, many});
  // Three pages for the "more" prompt.
  b.topics.push_back(HelpTopic{3, "Three", false, "One\x0cTwo\x0cThree"});
  Start(b);

  term.Keys({kKeyPgDn, kKeyPgDn, kKeyEsc});
  ShowHelpTopic(help, 1);
  EXPECT_EQ(TextAt(0, 3, 6), "Line 1");
  EXPECT_EQ(TextAt(0, 23, 7), "Line 21");
  EXPECT_EQ(Row(0, 24).substr(60, 19), "     PgDn for more ");
  EXPECT_EQ(TextAt(1, 3, 11), "Second page");
  EXPECT_EQ(Row(1, 24).substr(59, 20), " PgUp      for more ");
  EXPECT_EQ(TextAt(2, 3, 11), "Second page");  // no third page

  term.frames.clear();
  term.Keys({kKeyEnd, kKeyPgDn, kKeyHome, kKeyCtrlPgDn, kKeyPgUp, kKeyCtrlPgUp, kKeyEsc});
  ShowHelpTopic(help, 2);
  const char* want[] = {"Page 1 ", "Page 20", "Page 20", "Page 1 ",
                        "Page 20", "Page 19", "Page 1 "};
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(TextAt(i, 3, 7), want[i]) << i;
  EXPECT_EQ(static_cast<uint8_t>(Row(1, 23)[79]), 178);  // slider at the bottom on the last page

  term.frames.clear();
  term.Keys({kKeyPgDn, kKeyEsc});
  ShowHelpTopic(help, 3);
  EXPECT_EQ(Row(1, 24).substr(59, 20), " PgUp/PgDn for more ");
}

TEST_F(HelpTest, TitleIsCutTo58Characters) {
  HelpBook b;
  std::string name;
  for (int i = 0; i < 70; ++i) name += static_cast<char>('A' + i % 26);
  b.topics.push_back(HelpTopic{1, name, false, "Text"});
  Start(b);
  term.Key(kKeyEsc);
  ShowHelpTopic(help, 1);
  std::string header = " " + name.substr(0, 58) + " ";
  EXPECT_EQ(Row(0, 2).substr(10, 60), header);
  EXPECT_EQ(Row(0, 2)[70], '\xCD');
}

TEST_F(HelpTest, FollowingACrossReferenceAndBack) {
  Start(Book());
  // Tab selects the first reference, Tab the second, Shift-Tab the first again; Enter
  // follows it; Alt-F1 comes back with the reference still selected.
  term.Keys({kKeyTab, kKeyTab, kKeyShiftTab, kKeyEnter, kKeyAltF1, kKeyDown, kKeyUp, kKeyEsc});
  ShowHelpTopic(help, 1);
  EXPECT_EQ(AttrAt(1, 5, 7), A(kRoleHelpXrefSelected));
  EXPECT_EQ(AttrAt(2, 5, 7), A(kRoleHelpXref));
  EXPECT_EQ(AttrAt(2, 5, 29), A(kRoleHelpXrefSelected));  // "the index"
  EXPECT_EQ(AttrAt(3, 5, 7), A(kRoleHelpXrefSelected));
  EXPECT_NE(Row(4, 2).find(" Bet Slip Printing "), std::string::npos);
  EXPECT_EQ(TextAt(4, 3, 26), "Module 5 prints bet slips.");
  EXPECT_NE(Row(5, 2).find(" Main Menu "), std::string::npos);
  EXPECT_EQ(AttrAt(5, 5, 7), A(kRoleHelpXrefSelected));
  EXPECT_EQ(AttrAt(6, 6, 8), A(kRoleHelpXrefSelected));  // Down: "Quitting" on the next line
  EXPECT_EQ(AttrAt(7, 5, 7), A(kRoleHelpXrefSelected));  // Up: back to the nearest above
  // Following and leaving pushed; back popped.
  ASSERT_EQ(help.window()->History().size(), 1u);
  EXPECT_EQ(help.window()->History().back().topic, 1);
}

TEST_F(HelpTest, TheIndexFromF1AndFromAReferenceToTopicZero) {
  Start(Book());
  // F1: the index; Right, Enter: its second entry, topic 6. Then a reference to topic 0.
  term.Keys({kKeyF1, kKeyRight, kKeyEnter, kKeyAltF1, kKeyTab, kKeyTab, kKeyEnter, kKeyEsc});
  ShowHelpTopic(help, 1);
  std::string top = Row(1, 2);
  EXPECT_NE(top.find(" Help Topic Index "), std::string::npos);
  // Entries of the longest name (17) + 2 columns: four to a row.
  EXPECT_EQ(Row(1, 3).substr(1, 57), " Main Menu          Bet Slip Printing  Quitting          ");
  EXPECT_EQ(AttrAt(1, 3, 2), A(kRoleSelected));
  EXPECT_EQ(AttrAt(2, 3, 21), A(kRoleSelected));
  EXPECT_EQ(TextAt(3, 3, 26), "Module 5 prints bet slips.");
  // Alt-F1 went back to topic 1 (the index pushed it).
  EXPECT_NE(Row(4, 2).find(" Main Menu "), std::string::npos);
  EXPECT_NE(Row(7, 2).find(" Help Topic Index "), std::string::npos);
}

TEST_F(HelpTest, MouseHotSpotAndReferences) {
  Start(Book());
  // Click on "Bet Slip Printing" selects it, a second click follows it, the corner hot
  // spot goes back, the right button leaves.
  term.Click(kMouseLeft, 5, 10);
  term.Click(kMouseLeft, 5, 10);
  term.Click(kMouseLeft, 2, 1);
  term.Click(kMouseRight, 1, 1);
  ShowHelpTopic(help, 1);
  EXPECT_EQ(AttrAt(1, 5, 7), A(kRoleHelpXrefSelected));
  EXPECT_EQ(TextAt(2, 3, 26), "Module 5 prints bet slips.");
  EXPECT_NE(Row(3, 2).find(" Main Menu "), std::string::npos);
  EXPECT_EQ(term.Pending(), 0u);
  EXPECT_TRUE(con.screen == Screen());
}

TEST_F(HelpTest, HistoryKeepsTwentyPlaces) {
  Start(Book());
  for (int i = 0; i < 25; ++i) {
    term.Key(kKeyEsc);
    ShowHelpTopic(help, i % 2 ? 2 : 6);
  }
  EXPECT_EQ(help.window()->History().size(), HelpWindow::kHistory);
  // Back from a fresh topic goes to the place left last.
  term.frames.clear();
  term.Keys({kKeyAltF1, kKeyEsc});
  ShowHelpTopic(help, 1);
  EXPECT_EQ(TextAt(1, 3, 26), "Module 5 prints bet slips.");
}

TEST_F(HelpTest, MissingTopicShowsTheError) {
  Start(Book());
  term.Key(kKeyEsc);
  ShowHelpTopic(help, 99);
  EXPECT_EQ(help.window()->LastError(), kHelpNoTopic);
  EXPECT_NE(Row(0, 4).find("Help topic 99 is not in the help file (error 18221)."),
            std::string::npos);
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(HelpTest, TopicZeroRequestDoesNothing) {
  Start(Book());
  HelpRequest(help, 0);
  EXPECT_TRUE(term.frames.empty());
  term.Key(kKeyEsc);
  HelpRequest(help, 2);
  EXPECT_EQ(TextAt(0, 3, 20), "Esc leaves the menu.");
}

TEST_F(HelpTest, InitFailuresShowTheirMessage) {
  EXPECT_FALSE(InitHelp(help));  // no file
  Write(Book());
  std::string image = os.GetFile("QNT.HLP");
  image[3] = '2';
  os.PutFile("QNT.HLP", image);
  EXPECT_FALSE(InitHelp(help));
  EXPECT_EQ(prompter.shown, (std::vector<std::string>{"Help file QNT.HLP not found",
                                                      "Help file has invalid format"}));
  EXPECT_EQ(HelpInitMessage(kHelpNoMemory), "Insufficient memory");
  EXPECT_EQ(HelpInitMessage(HelpIoError(5)), "Help initialization error 5");
  EXPECT_EQ(HelpInitMessage(5), "Help initialization error 5");
}

}  // namespace
}  // namespace qnt
