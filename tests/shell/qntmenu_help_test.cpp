// QNTMENU's screen frame and help: the logo and status line on every pass, F1 on the main
// menu, and a start that depends on a usable QNT.HLP (found also on PATH).
#include <gtest/gtest.h>

#include "common/screen_frame.h"
#include "common/suite_def.h"
#include "platform/fake/fake_platform.h"
#include "platform/record_file.h"
#include "shell/shell.h"
#include "support/help_fixture.h"

namespace qnt {
namespace {

// Matches anywhere in the whole screen text, so a title counts as shown whatever row or column it
// lands on.
bool Shows(const Screen& s, const std::string& text) {
  return s.Text().find(text) != std::string::npos;
}

// One Esc ends the program at the first key read, so frame 0 is the only frame and shows the
// screen exactly as first drawn.
TEST(QntMenuHelp, LogoAndStatusLineShowTheCurrentLotto) {
  FakePlatform os;
  PutTestHelpFile(os);
  // The status line prints this value, so setting it makes the expected text exact.
  os.free_memory = 523456;
  HeadlessTerminal term;
  term.Key(kKeyEsc);
  ASSERT_EQ(RunQntMenu(os, term), 0);
  ASSERT_EQ(term.frames.size(), 1u);
  const Screen& s = term.frames[0];
  LottoHeader lotto = LottoHeader::BuiltIn();
  // Three centred fields whose widths 37 + 13 + 30 fill the 80 columns: the lotto's title, "ID# "
  // with its id, and the free memory.
  std::string status = CentreIn(lotto.Title.str(), 37) +
                       CentreIn("ID# " + std::to_string(lotto.LottoId), 13) +
                       CentreIn("Free memory: 523456", 30);
  EXPECT_EQ(s.RowText(1), status);
  // Rows 20 to 23 each hold one logo row plus two trailing blanks, centred across the full 80
  // columns.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s.RowText(20 + i), CentreIn(LogoRows()[i] + "  ", 80)) << i;
  // RowText is indexed from 0, so substr(70) takes columns 71 to 80, exactly the ten characters of
  // the version.
  EXPECT_EQ(s.RowText(24).substr(70), "ver. 3.00b");
  EXPECT_EQ(s.At(20, 40).attr, 30);
}

// The frames are 0 menu, 1 help, 2 menu after Esc, 3 and 4 after each Down, 5 help, 6 menu after
// Esc; the last Esc ends the program. Frames 1 and 5 show the same topic although the highlight
// moved two items down.
TEST(QntMenuHelp, F1OnTheMainMenuShowsTopicOneWhateverTheItem) {
  FakePlatform os;
  PutTestHelpFile(os);
  HeadlessTerminal term;
  term.Keys({kKeyF1, kKeyEsc, kKeyDown, kKeyDown, kKeyF1, kKeyEsc, kKeyEsc});
  ASSERT_EQ(RunQntMenu(os, term), 0);
  ASSERT_GE(term.frames.size(), 7u);
  for (size_t f : {1u, 5u}) {
    const Screen& s = term.frames[f];
    EXPECT_TRUE(Shows(s, " Help topic 1 ")) << f;
    // The topic's text begins at column 3 of row 3.
    EXPECT_EQ(s.RowText(3).substr(2, 16), "Text of topic 1.") << f;
    EXPECT_EQ(s.RowText(24).substr(1, 15), " F1 Help Index ");
  }
  // Leaving the help window gives the menu back as it was.
  EXPECT_FALSE(Shows(term.frames[2], "Help topic 1"));
  EXPECT_TRUE(Shows(term.frames[2], " Main Menu "));
}

// Only the first four bytes of the image change, so any other part of the file is still well
// formed. The Enter only dismisses the message, and the exit code is 1 with no menu ever drawn.
TEST(QntMenuHelp, AHelpFileThatIsNotOph1EndsTheProgram) {
  FakePlatform os;
  std::string image = TestHelpImage();
  image.replace(0, 4, "OPH0");
  os.PutFile("QNT.HLP", image);
  HeadlessTerminal term;
  term.Key(kKeyEnter);  // answers the message
  EXPECT_EQ(RunQntMenu(os, term), 1);
  ASSERT_FALSE(term.frames.empty());
  EXPECT_TRUE(Shows(term.frames.back(), "Help file has invalid format"));
  EXPECT_FALSE(Shows(term.frames.back(), " Main Menu "));
}

// An empty fake directory has no QNT.HLP anywhere, so the start ends with exit code 1 and a "not
// found" message instead.
TEST(QntMenuHelp, MissingHelpFileEndsTheProgram) {
  FakePlatform os;
  HeadlessTerminal term;
  term.Key(kKeyEnter);
  EXPECT_EQ(RunQntMenu(os, term), 1);
  ASSERT_FALSE(term.frames.empty());
  EXPECT_TRUE(Shows(term.frames.back(), "Help file QNT.HLP not found"));
}

// The help file sits only in the second PATH entry; the first entry names a directory that does
// not exist and must be passed over. Frame 1 is the help window opened by F1.
TEST(QntMenuHelp, AHelpFileOnlyOnPathIsUsed) {
  FakePlatform os;
  PutTestHelpFile(os, "tools/share/QNT.HLP");
  os.env["PATH"] = "/nonexistent:" + os.Root() + "/tools/share";
  HeadlessTerminal term;
  term.Keys({kKeyF1, kKeyEsc, kKeyEsc});
  EXPECT_EQ(RunQntMenu(os, term), 0);
  ASSERT_GE(term.frames.size(), 2u);
  EXPECT_TRUE(Shows(term.frames[1], " Help topic 1 "));
}

}  // namespace
}  // namespace qnt
