/*
 * Drives MemoEditor, an editor over one text file, through a FakePlatform file system and a
 * HeadlessTerminal whose queued keys, typing, clicks and stop requests are consumed by Process.
 * The fixture opens T\A.TXT in a framed window with a scroll bar and records each cursor position
 * the editor reports. Tests cover loading and saving DOS text, the .BAK backup and the .SAV side
 * file written on a stop, and what a failed save leaves. They also cover editing and cursor keys,
 * word wrap at column 80, the buffer limit, drawing and scrolling, and the mouse and bound
 * commands.
 */
#include "kit/memo_editor.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace qnt {
namespace {

// Ctrl-Y as a DOS key: scan code 0x15 of the Y key in the high byte, control character 0x19 in the
// low byte.
constexpr uint16_t kCtrlY = 0x1519;

// An editor over T\A.TXT in the inner rectangle columns 2..77, rows 2..23, as the ticket
// editor places it.
struct MemoEditorTest : ::testing::Test {
  FakePlatform os;
  HeadlessTerminal term;
  Console con{term};
  ColorSet colors = ColorSet::Default();
  // Every (line, column) pair passed to the position callback, in the order it was reported.
  std::vector<std::pair<int64_t, int>> positions;

  // buffer is the editor's byte capacity. Binding F2 to kCmdMemoF2 makes Process return on F2, and
  // Load must succeed for the test to go on.
  std::unique_ptr<MemoEditor> Open(const std::string& text, int64_t buffer = 100000) {
    // The fake accepts / in setup, while the editor is given the DOS spelling; calls below use
    // both spellings for the same file.
    os.PutFile("T/A.TXT", text);
    auto m = std::make_unique<MemoEditor>(con, Rect{2, 2, 77, 23}, colors, buffer, os,
                                          kWinFrame | kWinVScroll);
    m->SetPositionProc([this](int64_t line, int col) { positions.emplace_back(line, col); });
    m->BindKey(kKeyF2, kCmdMemoF2);
    m->SetMouse(true);
    EXPECT_EQ(m->Load("T\\A.TXT"), 0);
    return m;
  }
};

TEST_F(MemoEditorTest, LoadsDosTextAndWritesItBackAlike) {
  struct Case {
    std::string file, saved;
    int64_t lines;
  };
  // Any line end, whether CR LF, a lone LF or a lone CR, is written back as CR LF, a trailing
  // Ctrl-Z (0x1A) is dropped, and a missing final line end stays missing. The count includes the
  // empty line after a final line end, so an empty file has one line.
  const std::vector<Case> cases = {
      {"one\r\ntwo\r\n", "one\r\ntwo\r\n", 3},
      {"one\r\ntwo", "one\r\ntwo", 2},
      {"one\ntwo\rthree\r\n\x1A", "one\r\ntwo\r\nthree\r\n", 4},
      {"", "", 1},
  };
  for (const Case& c : cases) {
    auto m = Open(c.file);
    EXPECT_EQ(m->LineCount(), c.lines);
    EXPECT_EQ(m->Text(), c.saved);
    // Size is the byte count of the text as Text renders it, CR LF included.
    EXPECT_EQ(m->Size(), static_cast<int64_t>(c.saved.size()));
  }
}

TEST_F(MemoEditorTest, SaveKeepsThePreviousFileAsBackup) {
  auto m = Open("old\r\n");
  term.Type("new ");
  term.Key(kKeyF2);
  m->Process();
  EXPECT_EQ(m->LastCommand(), kCmdMemoF2);
  EXPECT_TRUE(m->Modified());
  ASSERT_EQ(m->Save(), 0);
  EXPECT_FALSE(m->Modified());
  // The typed text went in at column 1, and the old contents moved to A.BAK.
  EXPECT_EQ(os.GetFile("T/A.TXT"), "new old\r\n");
  EXPECT_EQ(os.GetFile("T/A.BAK"), "old\r\n");
  // Only these two names are left in T.
  EXPECT_EQ(os.Entries("T"), (std::vector<std::string>{"A.BAK", "A.TXT"}));
  EXPECT_EQ(MemoEditor::BackupName("T\\WEEK12.TXT"), "T\\WEEK12.BAK");
  // A dot in a directory name is not taken for an extension: .BAK is appended to the bare file
  // name.
  EXPECT_EQ(MemoEditor::BackupName("T.D\\NOTES"), "T.D\\NOTES.BAK");
}

TEST_F(MemoEditorTest, FailedSaveLeavesTheFileAsItWas) {
  // Made read-only behind the editor's back.
  auto m = Open("old\r\n");
  term.Type("x");
  term.Key(kKeyF2);
  m->Process();
  ASSERT_EQ(os.SetAttr("T\\A.TXT", kAttrReadOnly), 0);
  // 5 is the DOS access-denied code. The old file, the missing backup and the Modified flag all
  // stay as they were.
  EXPECT_EQ(m->Save(), 5);
  EXPECT_EQ(os.GetFile("T/A.TXT"), "old\r\n");
  EXPECT_FALSE(os.HasFile("T/A.BAK"));
  EXPECT_TRUE(m->Modified());
  // Writable again, so the loop below fails only for lack of room.
  ASSERT_EQ(os.SetAttr("T\\A.TXT", 0), 0);

  // A full disk: no room for the backup, or room for it but not for the text.
  for (int64_t room : {int64_t{2}, int64_t{7}}) {
    os.Delete("T\\A.BAK");
    os.disk_space = room;
    // The backup "old\r\n" needs 5 bytes and the new text "xold\r\n" needs 6. With 2 bytes even
    // the backup does not fit; with 7 the backup fits but the text does not fit beside it. Both
    // cases must give 101 and keep the old text.
    EXPECT_EQ(m->Save(), 101) << room;
    os.disk_space = -1;
    EXPECT_EQ(os.GetFile("T/A.TXT"), "old\r\n");
    // No name starting with a dot may be left behind in T.
    for (const std::string& name : os.Entries("T")) EXPECT_NE(name[0], '.') << name;
  }

  // Deleted behind its back: saved anew, with no backup to keep.
  os.Delete("T\\A.BAK");
  os.Delete("T\\A.TXT");
  // With neither file present, Save writes the text anew and makes no backup, since there is
  // nothing to keep.
  EXPECT_EQ(m->Save(), 0);
  EXPECT_EQ(os.GetFile("T/A.TXT"), "xold\r\n");
  EXPECT_FALSE(os.HasFile("T/A.BAK"));
}

// A stop loses no typing: what was not saved goes to T\A.SAV, written as Save writes, and
// T\A.TXT stays as it was; text with nothing unsaved leaves no side file.
TEST_F(MemoEditorTest, AStopPutsUnsavedTextInTheSideFile) {
  struct Case {
    const char* what;
    std::string typed;        // before the stop
    bool save_first = false;  // F2 and Save before typing
    std::string txt;          // the files afterwards ("" = none)
    std::string sav = "";
  } cases[] = {
      {.what = "typed text", .typed = "new ", .txt = "old\r\n", .sav = "new old\r\n"},
      {.what = "nothing typed", .typed = "", .txt = "old\r\n"},
      {.what = "all saved", .typed = "", .save_first = true, .txt = "x old\r\n"},
      {.what = "typed after a save",
       .typed = "y",
       .save_first = true,
       .txt = "x old\r\n",
       .sav = "yx old\r\n"},
  };
  // Files, terminal and editor are rebuilt per case, so a side file or stop from an earlier case
  // cannot leak in.
  for (const Case& c : cases) {
    os.Delete("T\\A.SAV");
    os.Delete("T\\A.BAK");
    os.PutFile("T/A.TXT", "old\r\n");
    HeadlessTerminal term;
    Console con{term};
    auto m = std::make_unique<MemoEditor>(con, Rect{2, 2, 77, 23}, colors, 1000, os);
    m->BindKey(kKeyF2, kCmdMemoF2);
    ASSERT_EQ(m->Load("T\\A.TXT"), 0);
    // With save_first, "x " is typed and saved, which leaves A.BAK. Home then puts the cursor back
    // at column 1, so c.typed lands in front of it, as in "yx old".
    if (c.save_first) {
      term.Type("x ");
      term.Key(kKeyF2);
      m->Process();
      ASSERT_EQ(m->Save(), 0) << c.what;
      term.Key(kKeyHome);
    }
    term.Type(c.typed);
    // The stop ends Process with kCmdStop. Unsaved text goes to A.SAV and A.TXT keeps its last
    // saved contents.
    term.Stop();
    m->Process();
    EXPECT_EQ(m->LastCommand(), kCmdStop) << c.what;
    EXPECT_EQ(os.GetFile("T/A.TXT"), c.txt) << c.what;
    EXPECT_EQ(os.GetFile("T/A.SAV"), c.sav) << c.what;
    // SetAside is true exactly in the cases that expect a side file.
    EXPECT_EQ(m->SetAside(), !c.sav.empty()) << c.what;
    EXPECT_EQ(os.HasFile("T/A.BAK"), c.save_first) << c.what;
  }
  EXPECT_EQ(MemoEditor::SideName("T\\WEEK12.TXT"), "T\\WEEK12.SAV");
}

TEST_F(MemoEditorTest, MissingFileIsReportedAndLeavesAnEmptyText) {
  os.PutFile("T/OTHER.TXT", "x");
  MemoEditor m(con, Rect{2, 2, 77, 23}, colors, 1000, os);
  // 2 is the DOS file-not-found code; the editor is still left with one empty line.
  EXPECT_EQ(m.Load("T\\NONE.TXT"), 2);
  EXPECT_EQ(m.LineCount(), 1);
  EXPECT_EQ(m.Text(), "");
}

// Editing keys: the text and cursor after a script, starting at line 1, column 1.
TEST_F(MemoEditorTest, EditingKeys) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<uint16_t> keys;
    std::string typed;  // typed after the keys
    std::string result;
    int64_t line;
    int col;
  };
  // Tab stops fall at columns 1, 4, 7 and so on: Tab from column 2 inserts two blanks and from
  // column 1 three. In overwrite mode Tab only moves, padding with blanks only past the line's
  // end. Down through the one-character line returns to column 7, so the wanted column survives a
  // shorter line. Ctrl-Right from column 1 stops at 5, then 10.
  const std::vector<Case> cases = {
      {"insert", "abc", {kKeyRight}, "XY", "aXYbc", 1, 4},
      {"overwrite", "abc", {kKeyIns, kKeyRight}, "XYZ", "aXYZ", 1, 5},
      {"split", "abcd", {kKeyRight, kKeyRight, kKeyEnter}, "", "ab\r\ncd", 2, 1},
      {"backspace joins", "ab\r\ncd", {kKeyDown, kKeyBackspace}, "", "abcd", 1, 3},
      {"backspace", "abc", {kKeyEnd, kKeyBackspace}, "", "ab", 1, 3},
      {"del joins", "ab\r\ncd", {kKeyEnd, kKeyDel}, "", "abcd", 1, 3},
      {"del", "abc", {kKeyDel}, "", "bc", 1, 1},
      {"ctrl-y", "ab\r\ncd\r\nef", {kKeyDown, kCtrlY}, "", "ab\r\nef", 2, 1},
      {"ctrl-y last", "ab", {kCtrlY}, "", "", 1, 1},
      {"tab stops every 3", "abcd", {kKeyRight, kKeyTab}, "", "a  bcd", 1, 4},
      {"tab from a stop", "abcd", {kKeyTab}, "", "   abcd", 1, 4},
      {"tab overwrite moves", "abcd", {kKeyIns, kKeyTab}, "", "abcd", 1, 4},
      {"tab overwrite pads", "ab", {kKeyIns, kKeyEnd, kKeyTab}, "", "ab ", 1, 4},
      {"ctrl-end", "ab\r\ncde", {kKeyCtrlEnd}, "", "ab\r\ncde", 2, 4},
      {"ctrl-home", "ab\r\ncde", {kKeyCtrlEnd, kKeyCtrlHome}, "", "ab\r\ncde", 1, 1},
      {"up keeps column",
       "abcdef\r\nx\r\nabcdef",
       {kKeyEnd, kKeyDown, kKeyDown},
       "",
       "abcdef\r\nx\r\nabcdef",
       3,
       7},
      {"right wraps to next line", "a\r\nb", {kKeyRight, kKeyRight}, "", "a\r\nb", 2, 1},
      {"left wraps to previous", "ab\r\nc", {kKeyDown, kKeyLeft}, "", "ab\r\nc", 1, 3},
      {"word right", "one two  three", {kKeyCtrlRight, kKeyCtrlRight}, "", "one two  three", 1, 10},
      {"word left", "one two", {kKeyEnd, kKeyCtrlLeft}, "", "one two", 1, 5},
  };
  for (const Case& c : cases) {
    auto m = Open(c.text);
    for (uint16_t k : c.keys) term.Key(k);
    term.Type(c.typed);
    // Esc comes last, so Process runs the whole script before returning kCmdQuit.
    term.Key(kKeyEsc);
    m->Process();
    EXPECT_EQ(m->LastCommand(), kCmdQuit) << c.name;
    EXPECT_EQ(m->Text(), c.result) << c.name;
    EXPECT_EQ(m->CursorLine(), c.line) << c.name;
    EXPECT_EQ(m->CursorColumn(), c.col) << c.name;
    EXPECT_EQ(m->Size(), static_cast<int64_t>(c.result.size())) << c.name;
  }
}

TEST_F(MemoEditorTest, WordWrapAtColumn80) {
  // 78 characters: "aaa ... a bbbb": typing past column 80 carries the last word down.
  std::string line = std::string(74, 'a') + " bbb";
  auto m = Open(line + "\r\nnext");
  term.Key(kKeyEnd);
  term.Type("bbc");  // 81 characters: the word "bbbbbc" goes down
  term.Key(kKeyEsc);
  m->Process();
  EXPECT_EQ(m->Text(), std::string(74, 'a') + "\r\nbbbbbc\r\nnext");
  EXPECT_EQ(m->CursorLine(), 2);
  EXPECT_EQ(m->CursorColumn(), 7);
  EXPECT_EQ(m->Size(), static_cast<int64_t>(m->Text().size()));

  // Without a blank the line is cut at column 80.
  auto n = Open(std::string(80, 'x'));
  term.Key(kKeyEnd);
  term.Type("y");
  term.Key(kKeyEsc);
  n->Process();
  EXPECT_EQ(n->Text(), std::string(80, 'x') + "\r\ny");
  EXPECT_EQ(n->CursorLine(), 2);
  EXPECT_EQ(n->CursorColumn(), 2);
}

TEST_F(MemoEditorTest, BufferSizeLimitsTheText) {
  // 8 bytes in a 10-byte buffer: '1' and '2' fit and '3' rings the bell. Enter needs 2 bytes for
  // CR LF and rings again, giving two bells.
  auto m = Open("abcdefgh", 10);  // room for two more bytes
  EXPECT_EQ(m->BufferSize(), 10);
  term.Type("123");
  term.Key(kKeyEnter);  // a line end needs two bytes: refused
  term.Key(kKeyEsc);
  m->Process();
  EXPECT_EQ(m->Text(), "12abcdefgh");
  EXPECT_EQ(term.bells.size(), 2u);

  // A file larger than the buffer is loaded whole, with room to grow.
  auto big = Open(std::string(5000, 'z'), 1000);
  EXPECT_EQ(big->Size(), 5000);
  EXPECT_EQ(big->BufferSize(), 5000 + kMemoGrowRoom);
}

TEST_F(MemoEditorTest, BufferBeyondFreeMemoryCannotBeCreated) {
  // free_memory limits what the fake can give. A 46000-byte buffer fits exactly, one more byte
  // fails with kErrNoMemory, and Process on the failed editor only reports kCmdError.
  os.free_memory = 46000;
  MemoEditor fits(con, Rect{2, 2, 77, 23}, colors, 46000, os);
  EXPECT_EQ(fits.InitError(), kErrNone);
  MemoEditor fails(con, Rect{2, 2, 77, 23}, colors, 46001, os);
  EXPECT_EQ(fails.InitError(), kErrNoMemory);
  fails.Process();
  EXPECT_EQ(fails.LastCommand(), kCmdError);
}

TEST_F(MemoEditorTest, DrawsTheViewAndScrolls) {
  std::string text;
  for (int i = 1; i <= 100; ++i) text += "line " + std::to_string(i) + "\r\n";
  text += std::string(90, '-');
  auto m = Open(text);
  term.Keys({kKeyPgDn, kKeyPgDn, kKeyCtrlEnd, kKeyEsc});
  m->Process();
  // frames[0] is the drawing before any key, followed by one frame after each PgDn and one after
  // Ctrl-End.
  ASSERT_GE(term.frames.size(), 4u);
  const Screen& first = term.frames[0];
  EXPECT_EQ(first.RowText(2).substr(1, 76), "line 1" + std::string(70, ' '));
  EXPECT_EQ(first.RowText(23).substr(1, 7), "line 22");
  EXPECT_EQ(first.At(2, 78).ch, 178);    // the slider at the top of the scroll bar
  const Screen& paged = term.frames[1];  // a window's height (22 lines) further
  EXPECT_EQ(paged.RowText(2).substr(1, 7), "line 23");
  EXPECT_EQ(paged.cursor_row, 2);
  const Screen& twice = term.frames[2];
  EXPECT_EQ(twice.RowText(2).substr(1, 7), "line 45");
  // The end of a 90-column line: the view moved sideways to keep the cursor on it.
  const Screen& end = term.frames[3];
  // The cursor is after the 90th dash, at column 91. The view is shifted so that column is at
  // screen column 77, the last of the 76 shown, with 75 dashes before it.
  EXPECT_EQ(end.RowText(23).substr(1, 76), std::string(75, '-') + " ");
  EXPECT_EQ(end.cursor_row, 23);
  EXPECT_EQ(end.cursor_col, 77);
  EXPECT_EQ(end.At(23, 78).ch, 178);
  EXPECT_EQ(positions.front(), (std::pair<int64_t, int>{1, 1}));
  EXPECT_EQ(positions[1], (std::pair<int64_t, int>{23, 1}));
  EXPECT_EQ(positions.back(), (std::pair<int64_t, int>{101, 91}));
}

TEST_F(MemoEditorTest, MouseAndCommands) {
  auto m = Open("abc\r\ndefgh");
  term.Click(kMouseLeft, 3, 5);  // line 2, column 4
  term.Type("X");
  // A right click ends Process with kCmdQuit, as Esc does.
  term.Click(kMouseRight, 1, 1);
  m->Process();
  EXPECT_EQ(m->LastCommand(), kCmdQuit);
  EXPECT_EQ(m->Text(), "abc\r\ndefXgh");
  std::vector<int> topics;
  m->SetHelpTopic(55);
  m->SetHelpProc([&](int t) { topics.push_back(t); });
  // F1 calls the help procedure with the topic set by SetHelpTopic and Process carries on; F2 then
  // ends it.
  term.Keys({kKeyF1, kKeyF2});
  m->Process();
  EXPECT_EQ(m->LastCommand(), kCmdMemoF2);
  EXPECT_EQ(topics, std::vector<int>{55});
}

}  // namespace
}  // namespace qnt
