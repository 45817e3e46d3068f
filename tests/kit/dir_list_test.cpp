// The directory list: what it lists and hides, its order and line layout, the mask header,
// entering and leaving subdirectories below its root, keys, mouse, many entries and
// directories that cannot be read; and the date and time pictures of its columns.
#include "kit/dir_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "kit/text/stamp_text.h"
#include "platform/dos_error.h"
#include "platform/fake/fake_platform.h"

namespace qnt {
namespace {

// Packs a DOS date: years since 1980 in bits 9 to 15, the month in bits 5 to 8 and the day in bits
// 0 to 4. For 1992-3-7 that is 12<<9 | 3<<5 | 7 = 6144 + 96 + 7 = 6247.
uint16_t DosDate(int y, int m, int d) {
  return static_cast<uint16_t>((y - 1980) << 9 | m << 5 | d);
}
// Packs a DOS time: the hour in bits 11 to 15, the minute in bits 5 to 10 and the seconds halved
// in bits 0 to 4, so an odd second is lost. For 23:59:58 the low bits hold 29.
uint16_t DosTime(int h, int m, int s) {
  return static_cast<uint16_t>(h << 11 | m << 5 | s / 2);
}

TEST(StampText, DatePictures) {
  struct Case {
    uint16_t date;
    const char* picture;
    const char* want;
  } cases[] = {
      {DosDate(1992, 3, 7), "Mm/dd/yy", " 3/07/92"},
      {DosDate(2024, 12, 31), "Mm/dd/yy", "12/31/24"},
      {DosDate(2005, 1, 9), "mm/dd/yyyy", "01/09/2005"},
      {DosDate(2005, 1, 9), "Dd.Mm.yy", " 9. 1.05"},
      {DosDate(2000, 10, 1), "yy-mm-dd", "00-10-01"},
  };
  // A picture with a capital first letter pads with a space, so Mm gives " 3" and Dd gives " 9";
  // doubled lower case pads with zero. yy and yyyy give two and four digits of the year, and other
  // characters are copied as they are.
  for (const Case& c : cases) EXPECT_EQ(DosDateText(c.date, c.picture), c.want) << c.picture;
}

TEST(StampText, TimePictures) {
  struct Case {
    uint16_t time;
    const char* picture;
    const char* want;
  } cases[] = {
      {DosTime(15, 7, 0), "Hh:mmt", " 3:07p"},     {DosTime(0, 5, 0), "Hh:mmt", "12:05a"},
      {DosTime(12, 0, 0), "Hh:mmt", "12:00p"},     {DosTime(11, 59, 0), "Hh:mmt", "11:59a"},
      {DosTime(9, 30, 0), "hh:mm tt", "09:30 am"}, {DosTime(23, 59, 58), "hh:mm:ss", "23:59:58"},
      {DosTime(7, 4, 6), "Hh:mm", " 7:04"},
  };
  // Hh with t gives a 12-hour clock padded with a space, showing midnight as 12a and noon as 12p,
  // and tt spells am or pm. A picture without t keeps the 24-hour value, as 23:59:58 shows.
  for (const Case& c : cases) EXPECT_EQ(DosTimeText(c.time, c.picture), c.want) << c.picture;
}

const Rect kBox{25, 5, 58, 20};  // frame: columns 24..59, rows 4..21

struct DirListTest : ::testing::Test {
  FakePlatform os;
  HeadlessTerminal term;
  Console con{term};
  ColorSet colors = ColorSet::Default();
  // The topics handed to the help procedure, in call order; MouseHelpAndEsc checks them.
  std::vector<int> help_topics;

  void File(const std::string& path, size_t size = 10, uint16_t date = DosDate(1992, 3, 7),
            uint16_t time = DosTime(15, 7, 0)) {
    os.PutFile(path, std::string(size, 'x'));
    // The stamp holds the DOS date in its high 16 bits and the time in its low 16.
    ASSERT_EQ(os.SetStamp(path, static_cast<uint32_t>(date) << 16 | time), 0);
  }
  // A list as the erase utility sets it up, on `mask`.
  std::unique_ptr<DirList> Make(const std::string& mask, Console& c) {
    auto l = std::make_unique<DirList>(c, os, kBox, colors);
    l->AddHeader("SELECT TO ERASE,  ESC ", kHeaderBottomCenter);
    l->SetVScrollBar(true);
    l->SetMouse(true);
    l->SetHelpTopic(37);
    l->SetHelpProc([this](int t) { help_topics.push_back(t); });
    // The empty string hides names with no extension. In the first test this hides both NOTES and
    // NOTES., while .hidden and a.b.c stay listed.
    l->SetHiddenExtensions({"EXE", "HLP", "DEF", "REP", "BAT", ""});
    // The mask header is cut to 28 columns, keeping its end (see LongMaskHeaderKeepsItsEnd).
    l->SetMaskHeader(28);
    l->SetMask(mask, kAttrAny);
    return l;
  }
  static std::vector<std::string> Names(const DirList& l) {
    std::vector<std::string> n;
    // Entries are numbered from 1 to Count.
    for (int i = 1; i <= l.Count(); ++i) n.push_back(l.Entry(i).name);
    return n;
  }
  // These are the 34 columns inside the frame, from RowText index 24; the frame's left border is
  // at index 23.
  static std::string Line(const Screen& s, int row) { return s.RowText(row).substr(24, 34); }
};

TEST_F(DirListTest, ListsFilesInNameOrderAndHidesTheRest) {
  for (const char* f :
       {"T/WEEK12._T_", "T/WEEK12.TXT", "T/week12.BAK", "T/NOTES", "T/LIST.BAT", "T/RUN.exe",
        "T/QNT.HLP", "T/QNT.DEF", "T/QUINTRA.REP", "T/a.b.c", "T/.hidden", "T/NOTES."})
    File(f);
  os.MakeDirs("T/OLD");
  auto l = Make("T\\*.*", con);
  // The order ignores case, so week12.BAK sorts among the WEEK12 names, and directories are not
  // put first. Because '_' sorts after letters, ._T_ comes after .TXT. The hidden extensions match
  // in any case, which is why RUN.exe drops out.
  EXPECT_EQ(Names(*l), (std::vector<std::string>{".hidden", "a.b.c", "OLD", "week12.BAK",
                                                 "WEEK12.TXT", "WEEK12._T_"}));
  // The directory is reported with a trailing backslash.
  EXPECT_EQ(l->Directory(), "T\\");
  EXPECT_EQ(l->Mask(), "T\\*.*");
}

TEST_F(DirListTest, ScreenShowsHeadersColumnsAndTheHighlight) {
  File("T/WEEK12._T_", 480, DosDate(1992, 3, 7), DosTime(15, 7, 0));
  File("T/WEEK12.TXT", 150000, DosDate(2024, 12, 31), DosTime(0, 5, 0));
  File("T/BIG.TXT", 20 * 1024 * 1024, DosDate(2001, 10, 15), DosTime(12, 30, 0));
  os.MakeDirs("T/OLD");
  ASSERT_EQ(
      os.SetStamp("T/OLD", static_cast<uint32_t>(DosDate(1999, 1, 2)) << 16 | DosTime(9, 0, 0)), 0);
  // The Down is queued before the list runs. frames[1] is the screen after it, with the highlight
  // on row 6 (OLD).
  term.Key(kKeyDown);
  auto l = Make("T\\*.*", con);
  l->Process();
  const Screen& s = term.frames[1];
  EXPECT_EQ(s.RowText(4).substr(23, 36),
            "\xDA" + std::string(14, '\xC4') + "T\\*.*" + std::string(15, '\xC4') + "\xBF");
  EXPECT_EQ(
      s.RowText(21).substr(23, 36),
      "\xC0" + std::string(6, '\xC4') + "SELECT TO ERASE,  ESC " + std::string(6, '\xC4') + "\xD9");
  // Sizes as shown: 480 bytes stays a byte count, 150000 bytes (146.5 K) shows as 147K and 20 MiB
  // as 20M; a directory shows <dir> in place of a size.
  EXPECT_EQ(Line(s, 5), "BIG.TXT        20M 10/15/01 12:30p");
  EXPECT_EQ(Line(s, 6), "OLD          <dir>  1/02/99  9:00a");
  EXPECT_EQ(Line(s, 7), "WEEK12.TXT    147K 12/31/24 12:05a");
  EXPECT_EQ(Line(s, 8), "WEEK12._T_     480  3/07/92  3:07p");
  EXPECT_EQ(Line(s, 9), std::string(34, ' '));
  EXPECT_EQ(s.At(6, 25).attr, s.Pick(colors.Pair(kRoleSelected)));
  EXPECT_EQ(s.At(5, 25).attr, s.Pick(colors.Pair(kRoleText)));
  // The scroll bar on the right side of the frame, its slider at the second of four.
  EXPECT_EQ(s.At(5, 59).ch, 176);
  EXPECT_EQ(s.At(10, 59).ch, 178);
  // After the Down the script runs out, and Process takes that as Esc.
  EXPECT_EQ(l->LastCommand(), kCmdQuit);
}

TEST_F(DirListTest, LongAndOddNamesShowWhole) {
  File("T/a-rather-long-linux-name.txt");
  File("T/a-much-longer-name-than-the-window-is-wide.txt");
  File(std::string("T/tab\there.TXT"));
  auto l = Make("T\\*.*", con);
  l->Draw();
  // A name longer than the 34 columns is cut to 33 characters and ends with ~. A tab in a name
  // shows as ?.
  EXPECT_EQ(Line(con.screen, 5), "a-much-longer-name-than-the-windo~");
  EXPECT_EQ(Line(con.screen, 6), "a-rather-long-linux-name.txt      ");
  EXPECT_EQ(Line(con.screen, 7).substr(0, 13), "tab?here.TXT ");
}

TEST_F(DirListTest, SubdirectoriesAreEnteredButTheRootIsNeverLeft) {
  File("T/WEEK12._T_");
  File("T/OLD/WEEK01._T_");
  File("T/OLD/1991/WEEK52._T_");
  // Into OLD, into 1991, ".." back to OLD, ".." back to T\, then the file below OLD.
  term.Keys({kKeyEnter, kKeyDown, kKeyEnter, kKeyEnter, kKeyUp, kKeyEnter, kKeyDown, kKeyEnter});
  auto l = Make("T\\*.*", con);
  l->Process();
  ASSERT_EQ(l->LastCommand(), kCmdSelect);
  EXPECT_EQ(l->ChosenName(), "WEEK12._T_");
  EXPECT_EQ(l->ChosenPath(), "T\\WEEK12._T_");
  struct Step {
    const char* header;
    std::vector<std::string> lines;  // names on the rows from 5
    int highlighted;                 // row of the highlight
  } steps[] = {
      {"T\\*.*", {"OLD", "WEEK12._T_"}, 5},
      {"T\\OLD\\*.*", {"..", "1991", "WEEK01._T_"}, 5},
      {"T\\OLD\\*.*", {"..", "1991", "WEEK01._T_"}, 6},
      {"T\\OLD\\1991\\*.*", {"..", "WEEK52._T_"}, 5},
      {"T\\OLD\\*.*", {"..", "1991", "WEEK01._T_"}, 6},  // back on the directory left
      {"T\\OLD\\*.*", {"..", "1991", "WEEK01._T_"}, 5},
      {"T\\*.*", {"OLD", "WEEK12._T_"}, 5},  // no ".." at the root
  };
  // Trace of the seven frames checked: the first draw, then one screen after each of the first six
  // keys. The last Down and Enter pick the file without being compared here.
  ASSERT_GE(term.frames.size(), 7u);
  for (size_t k = 0; k < 7; ++k) {
    SCOPED_TRACE(k);
    const Screen& s = term.frames[k];
    // The top frame row carries the mask of the directory the list is in.
    EXPECT_NE(s.RowText(4).find(steps[k].header), std::string::npos);
    for (size_t r = 0; r < steps[k].lines.size(); ++r)
      EXPECT_EQ(Line(s, 5 + static_cast<int>(r)).substr(0, 13),
                (steps[k].lines[r] + "             ").substr(0, 13));
    // The row after the last entry must be blank, so nothing is left over from a longer listing.
    EXPECT_EQ(Line(s, 5 + static_cast<int>(steps[k].lines.size())), std::string(34, ' '));
    EXPECT_EQ(s.At(steps[k].highlighted, 30).attr, s.Pick(colors.Pair(kRoleSelected)));
  }
}

// Folders reached through links are judged by where they really lie: those outside the
// root (another folder, "..", "/") are neither listed nor entered; those inside are.
TEST_F(DirListTest, FoldersOutsideTheRootAreNeitherListedNorEntered) {
  File("T/WEEK12._T_");
  File("T/SUB/A.TXT");
  File("T/SUB/INNER/B.TXT");
  File("ELSEWHERE/SECRET.TXT");
  File("GroupFRM.TXT");
  const std::string root = os.Root() + "/";
  struct Case {
    const char* link;
    std::string target;
    bool listed;
  } cases[] = {
      {"T/LINK", root + "ELSEWHERE", false},
      {"T/UP", "..", false},
      {"T/UPUP", "../..", false},
      {"T/ROOTDIR", "/", false},
      {"T/SELF", ".", true},
      {"T/IN", "SUB", true},
      {"T/DEEP", "SUB/INNER", true},
      {"T/FULL", root + "T/SUB", true},
      {"T/SUB/OUT", "../..", false},
      {"T/SUB/BACK", "..", true},
      {"T/SUB/SIDE", "../../ELSEWHERE", false},
  };
  // Each link is created directly on the real disk under the fake platform's root, so the list
  // meets genuine symbolic links.
  for (const Case& c : cases)
    ASSERT_EQ(symlink(c.target.c_str(), (root + c.link).c_str()), 0) << c.link;
  // Down to SUB (DEEP, FULL, IN, SELF, SUB) and into it.
  term.Keys({kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter});
  auto l = Make("T\\*.*", con);
  const std::vector<std::string> top = Names(*l);
  l->Process();
  ASSERT_EQ(l->Directory(), "T\\SUB\\");
  const std::vector<std::string> sub = Names(*l);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    const std::string path = c.link;
    // Links made inside SUB are checked against SUB's listing and the rest against T's. The name
    // is the part of the path after T/ or T/SUB/.
    const bool inSub = path.rfind("T/SUB/", 0) == 0;
    const std::string name = path.substr(inSub ? 6 : 2);
    const std::vector<std::string>& names = inSub ? sub : top;
    EXPECT_EQ(std::find(names.begin(), names.end(), name) != names.end(), c.listed);
  }
  // SELF points at T itself and is still listed, being inside the root; no link whose target lies
  // outside the root appears.
  EXPECT_EQ(top, (std::vector<std::string>{"DEEP", "FULL", "IN", "SELF", "SUB", "WEEK12._T_"}));
  // Below the root the listing starts with "..". BACK leads to T, which is inside the root, so it
  // is listed.
  EXPECT_EQ(sub, (std::vector<std::string>{"..", "A.TXT", "BACK", "INNER"}));
  // The file outside the root is left as it was.
  EXPECT_EQ(os.GetFile("ELSEWHERE/SECRET.TXT"), std::string(10, 'x'));
}

// A folder swapped for a link out of the root after it was listed: not entered, and the
// folder the list is in, once swapped, is not read again.
TEST_F(DirListTest, AFolderSwappedForALinkOutIsNotEntered) {
  File("T/WEEK12._T_");
  File("T/SUB/A.TXT");
  File("ELSEWHERE/SECRET.TXT");
  const std::string root = os.Root() + "/";
  // Moves the real SUB aside and puts a link to ELSEWHERE under its name. This happens after the
  // list has already read T.
  auto swap = [&] {
    ASSERT_EQ(std::rename((root + "T/SUB").c_str(), (root + "T/KEPT").c_str()), 0);
    ASSERT_EQ(symlink((root + "ELSEWHERE").c_str(), (root + "T/SUB").c_str()), 0);
  };
  auto l = Make("T\\*.*", con);
  swap();
  term.Key(kKeyEnter);
  l->Process();
  // Enter falls on SUB, the first entry. Entering the swapped link fails with path not found, and
  // the list stays on T\.
  EXPECT_EQ(l->LastCommand(), kCmdError);
  EXPECT_EQ(l->ErrorCode(), kDosPathNotFound);
  EXPECT_EQ(l->Directory(), "T\\");

  // The swap is undone so that SUB is a real folder again, then the list rereads and enters it.
  ASSERT_EQ(unlink((root + "T/SUB").c_str()), 0);
  ASSERT_EQ(std::rename((root + "T/KEPT").c_str(), (root + "T/SUB").c_str()), 0);
  ASSERT_EQ(l->Reread(), 0);
  term.Key(kKeyEnter);
  l->Process();
  ASSERT_EQ(l->Directory(), "T\\SUB\\");
  // With the list now inside SUB, the swap makes Reread refuse the folder the list is in and leave
  // it empty.
  swap();
  EXPECT_EQ(l->Reread(), kDosPathNotFound);
  EXPECT_EQ(l->Count(), 0);
}

TEST_F(DirListTest, WithoutDirectoriesNothingIsEntered) {
  File("R/EPSON._R_");
  File("R/OLD/STAR._R_");
  term.Key(kKeyEnter);
  auto l = Make("R\\*.*", con);
  l->SetShowDirectories(false);
  // Reread lists the directory again under the new setting, so OLD drops out and the queued Enter
  // can only choose a file.
  l->Reread();
  EXPECT_EQ(Names(*l), std::vector<std::string>{"EPSON._R_"});
  l->Process();
  EXPECT_EQ(l->ChosenPath(), "R\\EPSON._R_");
}

TEST_F(DirListTest, LongMaskHeaderKeepsItsEnd) {
  File("T/ABCDEFGH/IJKLMNOP/QRSTUVWX/FILE.TXT");
  // Trace: Enter goes into ABCDEFGH, its only entry. Down then steps past ".." and Enter goes into
  // IJKLMNOP, and the same pair goes into QRSTUVWX. The script then runs out.
  term.Keys({kKeyEnter, kKeyDown, kKeyEnter, kKeyDown, kKeyEnter});
  auto l = Make("T\\*.*", con);
  l->Process();
  EXPECT_EQ(l->Mask(), "T\\ABCDEFGH\\IJKLMNOP\\QRSTUVWX\\*.*");
  // The full mask is 32 characters. Keeping 28 means "..." plus its last 25 characters, so
  // "T\ABCDE" is dropped.
  std::string want = "...FGH\\IJKLMNOP\\QRSTUVWX\\*.*";  // 28 characters
  ASSERT_EQ(want.size(), 28u);
  // The header is centred on the 36-column frame: (36 - 28) / 2 = 4 columns in from index 23.
  EXPECT_EQ(term.Last().RowText(4).substr(23 + (36 - 28) / 2, 28), want);
}

TEST_F(DirListTest, KeysMoveAndLettersJump) {
  // There are 42 entries in 16 visible rows (rows 5 to 20). PgDn from F01 moves 16 to F17 and
  // scrolls it to the top. End reaches H.TXT, the 42nd, with F27 on top, since 42 - 16 + 1 = 27. A
  // letter jumps to the next name starting with it, wrapping round to the top, and a letter no
  // name starts with leaves the highlight where it is.
  for (int i = 1; i <= 40; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "T/F%02d.TXT", i);
    File(name);
  }
  File("T/G.TXT");
  File("T/H.TXT");
  struct Case {
    std::vector<uint16_t> keys;
    std::string chosen;
    std::string firstRow;  // the name on row 5 at the end
  } cases[] = {
      {{kKeyDown, kKeyDown}, "F03.TXT", "F01.TXT"},
      {{kKeyPgDn}, "F17.TXT", "F17.TXT"},
      {{kKeyPgDn, kKeyPgUp}, "F01.TXT", "F01.TXT"},
      {{kKeyEnd}, "H.TXT", "F27.TXT"},
      {{kKeyCtrlPgDn, kKeyUp, kKeyCtrlPgUp}, "F01.TXT", "F01.TXT"},
      {{kKeyUp}, "F01.TXT", "F01.TXT"},
      {{KeyOfChar('h')}, "H.TXT", "F27.TXT"},
      {{KeyOfChar('g'), KeyOfChar('f')}, "F01.TXT", "F01.TXT"},  // wraps round to the top
      {{KeyOfChar('z')}, "F01.TXT", "F01.TXT"},
  };
  for (const Case& c : cases) {
    HeadlessTerminal t;
    Console k{t};
    auto l = Make("T\\*.*", k);
    for (uint16_t key : c.keys) t.Key(key);
    // The Enter added to every script selects whatever is highlighted after the case's keys.
    t.Key(kKeyEnter);
    l->Process();
    EXPECT_EQ(l->LastCommand(), kCmdSelect);
    EXPECT_EQ(l->ChosenName(), c.chosen);
    EXPECT_EQ(Line(k.screen, 5).substr(0, c.firstRow.size()), c.firstRow);
  }
}

TEST_F(DirListTest, MouseHelpAndEsc) {
  File("T/A.TXT");
  File("T/B.TXT");
  File("T/C.TXT");
  struct Case {
    std::function<void(HeadlessTerminal&)> script;
    Command command;
    std::string chosen;
  } cases[] = {
      {[](HeadlessTerminal& t) {
         // A click on an entry that is not highlighted moves the highlight there; a click on the
         // highlighted entry selects it. So C needs two clicks, while A, highlighted from the
         // start, needs one.
         t.Click(kMouseLeft, 7, 30);
         t.Click(kMouseLeft, 7, 40);
       },
       kCmdMouseSelect, "C.TXT"},
      {[](HeadlessTerminal& t) { t.Click(kMouseLeft, 5, 30); }, kCmdMouseSelect, "A.TXT"},
      {[](HeadlessTerminal& t) {
         t.Click(kMouseLeft, 20, 59);  // the bottom of the scroll bar: the last entry
         t.Key(kKeyEnter);
       },
       kCmdSelect, "C.TXT"},
      {[](HeadlessTerminal& t) {
         t.Click(kMouseLeft, 12, 30);  // below the entries: nothing
         t.Click(kMouseLeft, 2, 30);   // outside the window: nothing
         // A right click anywhere ends the list with kCmdQuit, and A stays the chosen entry.
         t.Click(kMouseRight, 6, 30);
       },
       kCmdQuit, "A.TXT"},
      {[](HeadlessTerminal& t) {
         t.Key(kKeyF1);
         // A click of both buttons asks for help just as F1 does. help_topics is cleared for each
         // case, so the check after the loop sees only these two calls.
         t.Click(kMouseBoth, 6, 30);
         t.Key(kKeyEsc);
       },
       kCmdQuit, "A.TXT"},
  };
  for (const Case& c : cases) {
    help_topics.clear();
    HeadlessTerminal t;
    Console k{t};
    auto l = Make("T\\*.*", k);
    c.script(t);
    l->Process();
    EXPECT_EQ(l->LastCommand(), c.command);
    EXPECT_EQ(l->ChosenName(), c.chosen);
  }
  EXPECT_EQ(help_topics, (std::vector<int>{37, 37}));
}

TEST_F(DirListTest, ThousandsOfEntries) {
  os.MakeDirs("T");
  for (int i = 0; i < 3000; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "T/W%04d._T_", i);
    os.PutFile(name, "x");
  }
  term.Keys({kKeyEnd, kKeyEnter});
  auto l = Make("T\\*.*", con);
  ASSERT_EQ(l->Count(), 3000);
  l->Process();
  EXPECT_EQ(l->ChosenName(), "W2999._T_");
  // End puts the last entry on the bottom row, 20, and the slider moves to the bottom of the bar.
  EXPECT_EQ(Line(term.Last(), 20).substr(0, 9), "W2999._T_");
  EXPECT_EQ(term.Last().At(20, 59).ch, 178) << "slider at the bottom";
  // After a change the list reads the directory again and keeps its place.
  ASSERT_EQ(os.Delete("T\\W2999._T_"), 0);
  EXPECT_EQ(l->Reread(), 0);
  EXPECT_EQ(l->Count(), 2999);
  // The chosen entry has been deleted, so after Reread the choice is on the entry before it.
  EXPECT_EQ(l->ChosenName(), "W2998._T_");
}

// A directory that cannot be read ends the list at once with command 5 and the DOS error.
TEST_F(DirListTest, UnreadableDirectoryIsAnError) {
  // This FindAll refuses any mask containing LOCKED with access denied and passes every other mask
  // on to FakePlatform.
  struct Refusing : FakePlatform {
    int FindAll(std::string_view mask, uint8_t attrs, std::vector<DirEntry>& out) override {
      if (mask.find("LOCKED") != std::string_view::npos) return kDosAccessDenied;
      return FakePlatform::FindAll(mask, attrs, out);
    }
  } refusing;
  refusing.PutFile("T/LOCKED/A.TXT", "x");
  refusing.PutFile("T/B.TXT", "x");
  struct Case {
    std::string mask;
    std::vector<uint16_t> keys;
    int error;
  } cases[] = {
      {"X\\*.*", {}, kDosPathNotFound},
      {"T\\LOCKED\\*.*", {}, kDosAccessDenied},
      {"T\\*.*", {kKeyDown, kKeyEnter}, kDosAccessDenied},  // entering LOCKED
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    HeadlessTerminal t;
    Console k{t};
    DirList l(k, refusing, kBox, colors);
    l.SetMask(c.mask, kAttrAny);
    for (uint16_t key : c.keys) t.Key(key);
    l.Process();
    EXPECT_EQ(l.LastCommand(), kCmdError);
    EXPECT_EQ(l.ErrorCode(), c.error);
  }
  // After the failed entry the list is still on T\ and runs on.
  HeadlessTerminal t;
  Console k{t};
  DirList l(k, refusing, kBox, colors);
  l.SetMask("T\\*.*", kAttrAny);
  t.Keys({kKeyDown, kKeyEnter});
  l.Process();
  EXPECT_EQ(l.Directory(), "T\\");
  EXPECT_EQ(l.ChosenName(), "LOCKED");
  t.Keys({kKeyUp, kKeyEnter});
  l.Process();
  EXPECT_EQ(l.LastCommand(), kCmdSelect);
  EXPECT_EQ(l.ChosenPath(), "T\\B.TXT");
}

TEST_F(DirListTest, EmptyDirectoryRunsUntilEsc) {
  os.MakeDirs("T");
  // NOTES has no extension, which Make hides, so the list is empty. Enter then selects nothing and
  // the list runs until the keys end, taken as Esc.
  File("T/NOTES");
  term.Keys({kKeyEnter, kKeyDown});
  auto l = Make("T\\*.*", con);
  EXPECT_EQ(l->Count(), 0);
  l->Process();
  EXPECT_EQ(l->LastCommand(), kCmdQuit);
  EXPECT_FALSE(l->Chosen());
  // With nothing chosen, ChosenPath gives an empty string.
  EXPECT_EQ(l->ChosenPath(), "");
}

}  // namespace
}  // namespace qnt
