// The real qntmenu program on a terminal emulator, in a suite made by qntsetup: the main
// menu shows, the highlight moves with little output, Esc ends it with exit code 0 and
// the terminal is given back.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "terminal/vterm_session.h"

namespace qnt::testing {
namespace {

const std::string kQntMenu = QNT_BIN_DIR "/programs/qntmenu";
const std::string kQntSetup = QNT_BIN_DIR "/tools/qntsetup";

// A suite directory made by the set-up tool, removed afterwards.
struct TempSuite {
  std::string dir;
  TempSuite() {
    char tmpl[] = "/tmp/qnt_terminal_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return;
    dir = tmpl;
    const std::string cmd = kQntSetup + " " + dir + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) dir.clear();
  }
  ~TempSuite() {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
};

std::string Centred(const std::string& text) {
  const size_t left = (80 - text.size()) / 2;
  return std::string(left, ' ') + text + std::string(80 - left - text.size(), ' ');
}

TEST(QntMenuTerminal, MainMenuThenEscEndsWithTheTerminalRestored) {
  if (access(kQntMenu.c_str(), X_OK) != 0 || access(kQntSetup.c_str(), X_OK) != 0)
    GTEST_SKIP() << "qntmenu or qntsetup not built";
  TempSuite suite;
  ASSERT_FALSE(suite.dir.empty()) << "qntsetup failed";

  VtermSession s;
  VtermOptions o;
  o.dir = suite.dir;
  ASSERT_TRUE(s.Start(kQntMenu, {}, o)) << s.Error();
  ASSERT_TRUE(s.WaitFor(" Main Menu ")) << s.Text();
  // The box: inner columns 30..51, rows 6..13, double top and bottom lines, single sides.
  const std::string top = s.RowPart(5, 29, 24);
  EXPECT_EQ(top.substr(0, 3), "╒") << top;
  EXPECT_NE(top.find(" Main Menu "), std::string::npos) << top;
  EXPECT_EQ(s.RowPart(6, 29, 24), "│ Winning Numbers      │");
  EXPECT_EQ(s.RowPart(13, 29, 24), "│ Quit to DOS          │");
  EXPECT_EQ(s.Row(25), Centred("Enter Winning Numbers, Load Another Lotto, Repeating, Defaults"));
  EXPECT_EQ(s.Foreground(25, 10), 11);  // help line: yellow on grey
  EXPECT_EQ(s.Background(25, 10), 7);

  const size_t before = s.Output().size();
  s.Key(VTERM_KEY_DOWN);
  ASSERT_TRUE(s.WaitFor("Hot/Cold, Skipping")) << s.Text();
  EXPECT_EQ(s.Row(25), Centred("Hot/Cold, Skipping, Wait-For-Hit, Popularity, Position Drawn"));
  EXPECT_LE(s.Output().size() - before, 250u) << "bytes sent to move the highlight";

  s.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(s.WaitExit()) << s.Text();
  EXPECT_EQ(s.ExitCode(), 0);
  EXPECT_EQ(s.RestoreProblem(), "");
}

}  // namespace
}  // namespace qnt::testing
