// QNTMENU's report items run in-process: "Last Report" (Screen Copy, Hard Copy, Disk Copy)
// and "Lotto Group Form", with scripted keys on a temporary suite directory.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/fake/fake_platform.h"
#include "shell/shell.h"
#include "support/suite_fixture.h"

namespace qnt {
namespace {

// Every test starts with a two-line CRLF report and a group form beside the help file, so a test
// removes a file only when it wants that file missing.
struct QntMenuReportsTest : SuiteFixture {
  std::ostringstream out;

  void SetUp() override {
    PutHelpFile();
    os.PutFile("QUINTRA.REP", "Report of the week\r\nsecond line\r\n");
    os.PutFile("GroupFRM.TXT", "LOTTO GROUP FORM\r\nName ______\r\n");
  }
  // Standard output goes to `out`, and module starts are replaced by a stub that returns 0, so no
  // program is ever launched.
  int Run() {
    ShellOptions options;
    options.out = &out;
    options.run_module = [](const std::string&) { return 0; };
    return RunQntMenu(os, term, options);
  }
  // Frames whose row 2 starts with `text` (the viewer's first text row).
  int ViewerFrames(const std::string& text) const {
    // The count is per frame, so each redraw of the viewer's first page adds one.
    int n = 0;
    for (const Screen& s : term.frames)
      if (s.RowText(2).rfind(text, 0) == 0) ++n;
    return n;
  }
  bool Shown(const std::string& text) const {
    for (const Screen& s : term.frames)
      if (s.Text().find(text) != std::string::npos) return true;
    return false;
  }
};

// L and S are the hot letters for Last Report and Screen Copy. Alt-X in the viewer ends the whole
// program with 0, so the queued F10 is never read and stays pending.
TEST_F(QntMenuReportsTest, ScreenCopyAltXEndsTheProgramWithZero) {
  term.Keys({'L', 'S', kKeyAltX});
  term.Key(kKeyF10);  // never read: the program has ended
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(term.Pending(), 1u);
  EXPECT_EQ(ViewerFrames("Report of the week"), 1);
  // Columns 3 to 13 of row 1 carry the name of the viewed file.
  EXPECT_EQ(term.frames.back().RowText(1).substr(2, 11), "QUINTRA.REP");
  EXPECT_EQ(out.str(), "");
}

// The frames are 0 menu, 1 sub-menu, 2 viewer, and 3 the menu after Esc; F10 and the last Esc are
// then used up, leaving nothing pending.
TEST_F(QntMenuReportsTest, ScreenCopyEscReturnsToTheMenu) {
  term.Keys({'L', 'S', kKeyEsc, kKeyF10, kKeyEsc});
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(term.Pending(), 0u);
  ASSERT_GE(term.frames.size(), 4u);
  // After the viewer the menu is back, without the viewer's status line.
  const Screen& back = term.frames[3];
  EXPECT_NE(back.Text().find("Main Menu"), std::string::npos);
  // "Line" belongs to the viewer's status line, so its absence shows that row 1 was restored.
  EXPECT_EQ(back.RowText(1).find("Line"), std::string::npos);
}

// The fake platform's printer is the file LPT1.PRN, and the report reaches it byte for byte, CRLFs
// included.
TEST_F(QntMenuReportsTest, HardCopyPrintsTheReport) {
  term.Keys({'L', 'H', kKeyEsc});
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(os.GetFile("LPT1.PRN"), "Report of the week\r\nsecond line\r\n");
}

// M and L open Lotto Group Form. Esc leaves its viewer, and then the answer is given to the
// printer question. Only 'y' prints; 'n' and a bare Enter leave the printer file empty.
TEST_F(QntMenuReportsTest, GroupFormIsShownThenPrintedOnlyAfterY) {
  for (uint16_t answer : {uint16_t{'y'}, uint16_t{'n'}, uint16_t{kKeyEnter}}) {
    FakePlatform fp;
    PutTestHelpFile(fp);
    fp.PutFile("GroupFRM.TXT", "LOTTO GROUP FORM\r\n");
    HeadlessTerminal t;
    t.Keys({'M', 'L', kKeyEsc, answer, kKeyEsc});
    ShellOptions options;
    options.run_module = [](const std::string&) { return 0; };
    EXPECT_EQ(RunQntMenu(fp, t, options), 0);
    bool viewed = false, asked = false;
    for (const Screen& s : t.frames) {
      viewed = viewed || s.RowText(2).rfind("LOTTO GROUP FORM", 0) == 0;
      asked = asked || s.Text().find(" Printer is ready   y/N ") != std::string::npos;
    }
    EXPECT_TRUE(viewed);
    EXPECT_TRUE(asked);
    EXPECT_EQ(fp.GetFile("LPT1.PRN"), answer == 'y' ? "LOTTO GROUP FORM\r\n" : "");
  }
}

// Alt-X in the form's viewer ends the program before the question is asked, so nothing is printed.
TEST_F(QntMenuReportsTest, GroupFormAltXEndsWithoutTheQuestion) {
  term.Keys({'M', 'L', kKeyAltX});
  EXPECT_EQ(Run(), 0);
  EXPECT_FALSE(Shown(" Printer is ready   y/N "));
  EXPECT_FALSE(os.HasFile("LPT1.PRN"));
}

// The typed "copy.txt" is accepted with Enter and stored as COPY.TXT. The second dialog is then
// left without copying, and the final Esc ends the program.
TEST_F(QntMenuReportsTest, DiskCopyKeepsTheNameForTheNextDialog) {
  term.Keys({'L', 'D'});
  term.Type("copy.txt");
  term.Keys({kKeyEnter, 'L', 'D', kKeyF10, kKeyEsc, kKeyEsc});
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(os.GetFile("COPY.TXT"), "Report of the week\r\nsecond line\r\n");
  // The second dialog started with the accepted name.
  bool kept = false;
  // The name field starts at column 25 of row 12. The upper-cased name followed by a blank shows
  // it was carried over from the first dialog.
  for (const Screen& s : term.frames) kept = kept || s.RowText(12).substr(24, 9) == "COPY.TXT ";
  EXPECT_TRUE(kept);
}

// Without QUINTRA.REP, Screen Copy shows a message instead of the viewer. Enter answers the
// message and Esc ends the program.
TEST_F(QntMenuReportsTest, MissingReportIsReported) {
  os.Delete("QUINTRA.REP");
  term.Keys({'L', 'S', kKeyEnter, kKeyEsc});
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(Shown("Report File is not present, run some reports"));
}

}  // namespace
}  // namespace qnt
