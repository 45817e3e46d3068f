// The real qntmenu program on a terminal emulator, in a suite made by qntsetup: the main
// menu shows, the highlight moves with little output, Esc ends it with exit code 0 and
// the terminal is given back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "kit/text/pad.h"
#include "support/suite_fixture.h"
#include "terminal/vterm_session.h"

namespace qnt::testing {
namespace {

const std::string kQntMenu = QNT_BIN_DIR "/programs/qntmenu";
const std::string kQntSetup = QNT_BIN_DIR "/tools/qntsetup";

struct QntMenuTerminal : SuiteFixture {};

TEST_F(QntMenuTerminal, MainMenuThenEscEndsWithTheTerminalRestored) {
  if (access(kQntMenu.c_str(), X_OK) != 0 || access(kQntSetup.c_str(), X_OK) != 0)
    GTEST_SKIP() << "qntmenu or qntsetup not built";
  ASSERT_TRUE(MakeSuiteWith(kQntSetup)) << "qntsetup failed";

  VtermSession s;
  VtermOptions o;
  o.dir = Dir();
  ASSERT_TRUE(s.Start(kQntMenu, {}, o)) << s.Error();
  ASSERT_TRUE(s.WaitFor(" Main Menu ")) << s.Text();
  // The box: inner columns 30..51, rows 6..13, double top and bottom lines, single sides.
  const std::string top = s.RowPart(5, 29, 24);
  EXPECT_EQ(top.substr(0, 3), "╒") << top;
  EXPECT_NE(top.find(" Main Menu "), std::string::npos) << top;
  EXPECT_EQ(s.RowPart(6, 29, 24), "│ Winning Numbers      │");
  EXPECT_EQ(s.RowPart(13, 29, 24), "│ Quit to DOS          │");
  EXPECT_EQ(s.Row(25),
            CentreIn("Enter Winning Numbers, Load Another Lotto, Repeating, Defaults", 80));
  EXPECT_EQ(s.Foreground(25, 10), 11);  // help line: yellow on grey
  EXPECT_EQ(s.Background(25, 10), 7);

  const size_t before = s.Output().size();
  s.Key(VTERM_KEY_DOWN);
  ASSERT_TRUE(s.WaitFor("Hot/Cold, Skipping")) << s.Text();
  EXPECT_EQ(s.Row(25),
            CentreIn("Hot/Cold, Skipping, Wait-For-Hit, Popularity, Position Drawn", 80));
  EXPECT_LE(s.Output().size() - before, 250u) << "bytes sent to move the highlight";

  s.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(s.WaitExit()) << s.Text();
  EXPECT_EQ(s.ExitCode(), 0);
  EXPECT_EQ(s.RestoreProblem(), "");
}

}  // namespace
}  // namespace qnt::testing
