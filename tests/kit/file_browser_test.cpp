/*
 * Drives the file browser through a fake platform and a headless terminal: most tests store bytes
 * as a file, open it, queue keys or mouse clicks on the terminal, then call Process, which reads
 * the queued input and ends as Esc once it runs out. Results come from the browser's top line,
 * left column and line count, and from the frames the terminal recorded, with Last giving the
 * final screen. The status procedure installed in SetUp writes the top line, left column and a
 * busy flag on row 1 and records each string, so a test can see what the browser reported while it
 * was still working.
 */
#include "kit/file_browser.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace qnt {
namespace {

// Key codes sent as Ctrl+F and Ctrl+G; the tests use the first to start a search and the second to
// open the go-to-line prompt.
constexpr uint16_t kCtrlF = 0x2106, kCtrlG = 0x2207;

// "Line 0001" ... one line per number, each padded to `width` with dots.
std::string Numbered(int lines, int width = 20) {
  std::string s;
  for (int i = 1; i <= lines; ++i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "Line %04d", i);
    std::string l = buf;
    l.resize(static_cast<size_t>(std::max(width, 9)), '.');
    s += l + "\r\n";
  }
  return s;
}

// The browser as the report viewer places it: text on rows 2..25, columns 1..79; row 1
// and column 80 belong to the frame. The status procedure writes "top left busy".
struct FileBrowserTest : ::testing::Test {
  FakePlatform p;
  HeadlessTerminal term;
  Console con{term};
  ColorSet colors = ColorSet::Default();
  // The text area is rows 2..25, 24 rows, and that page size gives every top line worked out
  // below, such as 100 − 24 + 1 = 77 after End.
  FileBrowser b{con, p, Rect{1, 2, 79, 25}, colors};
  std::vector<std::string> statuses;

  void SetUp() override {
    b.SetFrameRect(Rect{1, 1, 80, 25});
    // 178 is the slider character SliderRow looks for and 176 fills the rest of the bar.
    b.SetScrollBar(0, 2147483647, 178, 176);
    b.SetStatusProc([this](FileBrowser& fb) {
      std::string st = std::to_string(fb.TopLine()) + " " + std::to_string(fb.LeftColumn()) +
                       (fb.Busy() ? " busy" : "");
      // Row 1 is cleared first so a shorter status does not keep digits of a longer one.
      fb.Scr().Fill(1, 1, 1, 80, ' ', 0x70);
      fb.Scr().Write(1, 1, st, 0x70);
      statuses.push_back(st);
    });
  }
  int Open(const std::string& bytes) {
    // Stored as REPORT.TXT but opened as report.txt, so the tests rely on the fake platform
    // finding a file whatever the case of its name.
    p.PutFile("REPORT.TXT", bytes);
    return b.OpenFile("report.txt");
  }
  std::string Row(int row, int from = 1, int len = 9) const {
    return term.Last().RowText(row).substr(static_cast<size_t>(from - 1), static_cast<size_t>(len));
  }
  int SliderRow() const {
    // Only rows 2..24 hold the bar; 0 means no slider was drawn.
    for (int r = 2; r <= 24; ++r)
      if (term.Last().At(r, 80).ch == 178) return r;
    return 0;
  }
};

TEST_F(FileBrowserTest, FirstScreenFillsTheTextAreaAndTheFrame) {
  ASSERT_EQ(Open(Numbered(100)), 0);
  b.Process();  // the script is empty: Esc
  EXPECT_EQ(b.LastCommand(), kCmdQuit);
  EXPECT_EQ(Row(1, 1, 4), "1 1 ");
  EXPECT_EQ(Row(2), "Line 0001");
  EXPECT_EQ(Row(25), "Line 0024");
  EXPECT_EQ(Row(2, 1, 20), "Line 0001...........");
  EXPECT_EQ(Row(2, 21, 59), std::string(59, ' '));
  const Screen& s = term.Last();
  EXPECT_EQ(SliderRow(), 2);
  for (int r = 3; r <= 24; ++r) EXPECT_EQ(s.At(r, 80).ch, 176) << r;
  EXPECT_EQ(s.At(3, 80).attr, s.Pick(colors.Pair(kRoleScrollBar)));
  // Row 25 of column 80 is outside the bar, which ends at row 24.
  EXPECT_EQ(s.At(25, 80).ch, ' ');
  EXPECT_EQ(s.At(2, 1).attr, s.Pick(colors.Pair(kRoleText)));
}

TEST_F(FileBrowserTest, KeysScrollUpDownAndToTheEnds) {
  struct Case {
    std::vector<uint16_t> keys;
    int64_t top;
    const char* firstRow;
  } cases[] = {
      {{kKeyDown}, 2, "Line 0002"},
      {{kKeyDown, kKeyDown, kKeyUp}, 2, "Line 0002"},
      {{kKeyUp}, 1, "Line 0001"},
      {{kKeyPgDn}, 25, "Line 0025"},
      {{kKeyPgDn, kKeyPgDn, kKeyPgUp}, 25, "Line 0025"},
      {{kKeyPgDn, kKeyPgDn, kKeyPgDn, kKeyPgDn, kKeyPgDn}, 77, "Line 0077"},  // last screen
      {{kKeyEnd}, 77, "Line 0077"},
      {{kKeyEnd, kKeyDown}, 77, "Line 0077"},
      {{kKeyEnd, kKeyUp}, 76, "Line 0076"},
      {{kKeyEnd, kKeyHome}, 1, "Line 0001"},
      {{kKeyCtrlPgDn, kKeyCtrlPgUp}, 1, "Line 0001"},
  };
  // Each case gets a fresh terminal and browser so neither queued keys nor position carry over;
  // five PgDn go 25, 49, 73, then stop at 77.
  for (const Case& c : cases) {
    HeadlessTerminal t;
    Console k{t};
    FileBrowser fb{k, p, Rect{1, 2, 79, 25}, colors};
    p.PutFile("N.TXT", Numbered(100));
    ASSERT_EQ(fb.OpenFile("N.TXT"), 0);
    for (uint16_t key : c.keys) t.Key(key);
    fb.Process();
    EXPECT_EQ(fb.TopLine(), c.top) << c.keys.size();
    EXPECT_EQ(t.Last().RowText(2).substr(0, 9), c.firstRow);
  }
}

TEST_F(FileBrowserTest, AFileThatFitsKeepsTheSliderAtTheTop) {
  ASSERT_EQ(Open(Numbered(10)), 0);
  term.Key(kKeyEnd);
  b.Process();
  EXPECT_EQ(Row(2), "Line 0001");
  EXPECT_EQ(SliderRow(), 2);
}

TEST_F(FileBrowserTest, EndShowsTheLastLineAndMovesTheSlider) {
  ASSERT_EQ(Open(Numbered(1000)), 0);
  term.Key(kKeyEnd);
  b.Process();
  // 1000 − 24 + 1 = 977, and the slider reaches the bar's last row, 24.
  EXPECT_EQ(b.TopLine(), 977);
  EXPECT_EQ(Row(25), "Line 1000");
  EXPECT_EQ(Row(1, 1, 4), "977 ");
  EXPECT_EQ(SliderRow(), 24);
  EXPECT_EQ(b.KnownLineCount(), 1000);
}

TEST_F(FileBrowserTest, ShortFileAndFileWithoutLastLineEnd) {
  ASSERT_EQ(Open("first\r\nsecond"), 0);
  term.Keys({kKeyPgDn, kKeyDown, kKeyEnd});
  b.Process();
  EXPECT_EQ(b.TopLine(), 1);
  EXPECT_EQ(Row(2, 1, 6), "first ");
  EXPECT_EQ(Row(3, 1, 7), "second ");
  EXPECT_EQ(Row(4, 1, 79), std::string(79, ' '));
}

TEST_F(FileBrowserTest, SidewaysTabsAndControlBytes) {
  std::string longLine(200, 'x');
  longLine[99] = 'Y';  // column 100
  ASSERT_EQ(Open("a\tb\r\n" + longLine + "\r\n" + std::string("\x01\xB0\0z", 4) + "\r\n"), 0);
  term.Keys({kKeyCtrlRight, kKeyCtrlRight, kKeyCtrlRight, kKeyCtrlRight, kKeyRight, kKeyLeft});
  b.Process();
  // Four Ctrl+Right and a Right then a Left leave column 81, so the 20 columns shown end with the
  // Y at column 100.
  EXPECT_EQ(b.LeftColumn(), 81);
  EXPECT_EQ(Row(3, 1, 20), "xxxxxxxxxxxxxxxxxxxY");
  const Screen& first = term.frames[0];
  // The tab after "a" pads to column 9.
  EXPECT_EQ(first.RowText(2).substr(0, 10), "a       b ");
  // A control byte, a graphic byte and a NUL are shown as the bytes themselves.
  EXPECT_EQ(first.RowText(4).substr(0, 4), std::string("\x01\xB0\0z", 4));
  // The view stops once no line goes on past the right edge.
  HeadlessTerminal t;
  Console k{t};
  FileBrowser fb{k, p, Rect{1, 2, 79, 25}, colors};
  p.PutFile("S.TXT", "short\r\n");
  ASSERT_EQ(fb.OpenFile("S.TXT"), 0);
  t.Keys({kKeyRight, kKeyCtrlRight});
  fb.Process();
  // A line of five characters never passes the right edge, so neither key moves the view.
  EXPECT_EQ(fb.LeftColumn(), 1);
}

// CR LF, an LF alone and a CR alone end lines alike, also mixed in one file: the same first
// screen, the same last screen after End, and going to a line and a search land on the same
// lines.
TEST_F(FileBrowserTest, EveryKindOfLineEndShowsTheSameLines) {
  const std::vector<std::vector<std::string>> endings = {
      {"\r\n"}, {"\n"}, {"\r"}, {"\r", "\r\n", "\n"}};
  for (const std::vector<std::string>& ends : endings) {
    std::string text;
    for (int i = 1; i <= 100; ++i) {
      char line[16];
      std::snprintf(line, sizeof line, "Line %04d", i);
      // i % size takes the endings in turn, which mixes them in the last case.
      text += line + ends[static_cast<size_t>(i) % ends.size()];
    }
    p.PutFile("E.TXT", text);
    HeadlessTerminal t;
    Console k{t};
    FileBrowser fb{k, p, Rect{1, 2, 79, 25}, colors};
    fb.SetFrameRect(Rect{1, 1, 80, 25});
    ASSERT_EQ(fb.OpenFile("E.TXT"), 0);
    t.Keys({kKeyEnd, kCtrlG});
    t.Type("42");
    t.Keys({kKeyEnter, kCtrlF});
    t.Type("line 0050");
    t.Keys({kKeyEnter, kKeyEsc});
    fb.Process();
    const std::string label = ::testing::PrintToString(ends);
    ASSERT_GE(t.frames.size(), 2u) << label;
    EXPECT_EQ(t.frames[0].RowText(2).substr(0, 10), "Line 0001 ") << label;
    EXPECT_EQ(t.frames[0].RowText(25).substr(0, 10), "Line 0024 ") << label;
    // frames[1] is the screen after End: 100 − 24 + 1 = 77 on top.
    EXPECT_EQ(t.frames[1].RowText(2).substr(0, 10), "Line 0077 ") << label;
    EXPECT_EQ(t.frames[1].RowText(25).substr(0, 10), "Line 0100 ") << label;
    EXPECT_EQ(fb.KnownLineCount(), 100) << label;
    bool wentTo42 = false;
    // The frame index of the go-to-line screen is not fixed, so every frame is searched.
    for (const Screen& f : t.frames)
      wentTo42 = wentTo42 || f.RowText(2).substr(0, 10) == "Line 0042 ";
    EXPECT_TRUE(wentTo42) << label;
    EXPECT_EQ(fb.TopLine(), 50) << label;
    EXPECT_EQ(t.Last().RowText(2).substr(0, 10), "Line 0050 ") << label;
  }
}

TEST_F(FileBrowserTest, SearchGoToLineAndSearchAgain) {
  std::string text = Numbered(300);
  text += "the END marker\r\n" + Numbered(30);
  ASSERT_EQ(Open(text), 0);
  term.Key(kCtrlF);
  term.Type("line 0150");
  term.Key(kKeyEnter);
  term.Key(kKeyF10);  // a frame to look at
  term.Key(kKeyF3);   // again: the second "Line 0150" after the marker? there is none
  term.Key(kCtrlG);
  term.Type("40");
  term.Key(kKeyEnter);
  term.Key(kCtrlF);
  term.Type("end");
  term.Key(kKeyEnter);
  b.Process();
  // Frame after the first search: line 150 on top, the match highlighted.
  const Screen* afterSearch = nullptr;
  for (const Screen& f : term.frames)
    if (f.RowText(1).rfind("150 1", 0) == 0) afterSearch = &f;
  ASSERT_NE(afterSearch, nullptr);
  EXPECT_EQ(afterSearch->RowText(2).substr(0, 9), "Line 0150");
  // The highlight covers the nine matched characters, columns 1..9, and column 10 keeps the text
  // colour.
  EXPECT_EQ(afterSearch->At(2, 1).attr, afterSearch->Pick(colors.Pair(kRoleSelected)));
  EXPECT_EQ(afterSearch->At(2, 9).attr, afterSearch->Pick(colors.Pair(kRoleSelected)));
  EXPECT_EQ(afterSearch->At(2, 10).attr, afterSearch->Pick(colors.Pair(kRoleText)));
  EXPECT_EQ(term.bells.size(), 1u);  // the search again found nothing more
  // The prompt showed on row 1 while typing.
  bool prompted = false;
  for (const Screen& f : term.frames)
    prompted = prompted || f.RowText(1).find("Go to line: 4") != std::string::npos;
  EXPECT_TRUE(prompted);
  // Then line 40, then the marker (line 301) found from there, case-blind.
  EXPECT_EQ(b.TopLine(), 301);
  EXPECT_EQ(Row(2, 1, 14), "the END marker");
}

TEST_F(FileBrowserTest, GoToLinePastTheEndShowsTheLastScreen) {
  ASSERT_EQ(Open(Numbered(50)), 0);
  term.Key(kCtrlG);
  term.Type("9x99");  // the letter is not taken
  term.Key(kKeyEnter);
  term.Key(kCtrlG);
  term.Key(kKeyEsc);  // leaves the prompt only
  term.Key(kKeyDown);
  b.Process();
  // "999" asks for a line past the end of 50, so the last screen shows, 50 − 23 = 27 on top; Down
  // there does not move it.
  EXPECT_EQ(b.TopLine(), 27);
  EXPECT_EQ(Row(25), "Line 0050");
}

TEST_F(FileBrowserTest, CommandsHelpAndMouse) {
  ASSERT_EQ(Open(Numbered(480)), 0);
  // A bound key ends Process with its command.
  b.BindKey(kKeyAltX, Command{200});
  std::vector<int> topics;
  b.SetHelpTopic(52);
  b.SetHelpProc([&](int t) { topics.push_back(t); });
  b.SetMouse(true);
  term.Key(kKeyF1);
  term.Click(kMouseLeft, 24, 80);  // bottom of the bar: the end
  term.Click(kMouseLeft, 2, 80);   // top of the bar: the start
  term.Click(kMouseLeft, 13, 80);  // the middle
  term.Key(kKeyAltX);
  b.Process();
  EXPECT_EQ(b.LastCommand(), Command{200});
  EXPECT_EQ(topics, std::vector<int>{52});
  // frames 2 and 3 are the screens after the clicks on the bar's bottom and top.
  EXPECT_EQ(term.frames[2].RowText(25).substr(0, 9), "Line 0480");
  EXPECT_EQ(term.frames[3].RowText(2).substr(0, 9), "Line 0001");
  // Row 13 is the middle of rows 2..24, so the top lands near half of 480, within 2.
  EXPECT_NEAR(static_cast<double>(b.TopLine()), 240.0, 2.0);
  EXPECT_EQ(SliderRow(), 13);

  HeadlessTerminal t;
  Console k{t};
  // A second browser with no help procedure and no help click, opened on the file left by the
  // first part.
  FileBrowser fb{k, p, Rect{1, 2, 79, 25}, colors};
  ASSERT_EQ(fb.OpenFile("REPORT.TXT"), 0);
  fb.SetMouse(true);
  t.Click(kMouseRight, 5, 5);
  fb.Process();
  EXPECT_EQ(fb.LastCommand(), kCmdQuit);
  fb.SetHelpTopic(52);
  t.Key(kKeyF1);  // no help procedure: the browser ends with 31
  fb.Process();
  EXPECT_EQ(fb.LastCommand(), kCmdHelp);
}

TEST_F(FileBrowserTest, OpenResults) {
  // The open result is also kept as ErrorCode; an empty file leaves the browser closed, and
  // Process then ends with kCmdError.
  EXPECT_EQ(b.OpenFile("MISSING.TXT"), 2);
  EXPECT_EQ(b.ErrorCode(), 2);
  p.PutFile("EMPTY.TXT", "");
  EXPECT_EQ(b.OpenFile("EMPTY.TXT"), FileBrowser::kErrEmptyFile);
  EXPECT_FALSE(b.IsOpen());
  b.Process();
  EXPECT_EQ(b.LastCommand(), kCmdError);
  EXPECT_EQ(b.ErrorCode(), FileBrowser::kErrEmptyFile);
  p.MakeDirs("ADIR");
  EXPECT_EQ(b.OpenFile("ADIR"), 5);
}

TEST_F(FileBrowserTest, HugeFileOpensWithoutReadingItAndEndSaysWorking) {
  // Each line is 40 characters plus CR LF, 42 bytes, so 200000 lines are 8,400,000 bytes.
  std::string big = Numbered(200000, 40);  // about 8 MB
  ASSERT_EQ(Open(big), 0);
  term.Key(kKeyF10);
  term.Key(kKeyEnd);
  b.Process();
  EXPECT_EQ(term.frames[0].RowText(25).substr(0, 9), "Line 0024");
  EXPECT_EQ(Row(25, 1, 11), "Line 200000");
  // 200000 − 23 = 199977, which is also the last status written.
  EXPECT_EQ(b.TopLine(), 200000 - 23);
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), "1 1 busy"), statuses.end());
  EXPECT_EQ(statuses.back(), "199977 1");
}

TEST_F(FileBrowserTest, FirstScreenOfAHugeFileReadsOneBlock) {
  ASSERT_EQ(Open(Numbered(200000, 40)), 0);
  b.Draw();
  // Drawing the first screen counts at most four blocks of the index and leaves it unfinished.
  EXPECT_LE(b.Index()->CountedBytes(), 4 * LineIndex::kBlock);
  EXPECT_FALSE(b.Index()->Counted());
  EXPECT_EQ(con.screen.RowText(25).substr(0, 9), "Line 0024");
}

TEST_F(FileBrowserTest, OneTenMegabyteLineAndLinesAfterIt) {
  // 10 << 20 is 10,485,760 bytes of one line; index 100 is column 101.
  std::string huge(10 << 20, 'h');
  huge[100] = '!';
  ASSERT_EQ(Open(huge + "\r\nafter\r\n"), 0);
  term.Keys({kKeyCtrlRight, kKeyCtrlRight, kKeyCtrlRight, kKeyCtrlRight, kKeyCtrlRight});
  term.Key(kKeyEnd);
  b.Process();
  EXPECT_EQ(term.frames[0].RowText(2).substr(0, 79), std::string(79, 'h'));
  EXPECT_EQ(term.frames[0].RowText(3).substr(0, 6), "after ");
  // After five Ctrl+Right column 101 stands at the left edge, 20 columns a step.
  EXPECT_EQ(term.frames[5].RowText(2).substr(0, 1), "!");  // column 101 at the left edge
  EXPECT_EQ(b.TopLine(), 1);
}

TEST_F(FileBrowserTest, LinesAddedWhileShownCanBeReached) {
  ASSERT_EQ(Open(Numbered(30)), 0);
  term.Key(kKeyEnd);
  b.Process();
  EXPECT_EQ(b.TopLine(), 7);
  // The file is rewritten with 60 lines while open, and End reaches the new last screen, 60 − 23 =
  // 37.
  p.PutFile("REPORT.TXT", Numbered(60));
  term.Key(kKeyEnd);
  b.Process();
  EXPECT_EQ(b.TopLine(), 37);
  EXPECT_EQ(Row(25), "Line 0060");
}

}  // namespace
}  // namespace qnt
