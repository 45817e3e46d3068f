// The real qntmenu starting a module program on a terminal emulator: the terminal is
// handed to the module (full-screen mode left, the launcher's messages written), the
// module reads a line from it, and the shell takes the terminal back and redraws its menu
// on the module just run, leaving no swap file behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/suite_fixture.h"
#include "terminal/vterm_session.h"

namespace qnt::testing {
namespace {

namespace fs = std::filesystem;

const std::string kQntMenu = QNT_BIN_DIR "/programs/qntmenu";
const std::string kQntSetup = QNT_BIN_DIR "/tools/qntsetup";

struct QntMenuModuleTerminal : SuiteFixture {};

TEST_F(QntMenuModuleTerminal, ModuleGetsTheTerminalAndTheMenuIsRedrawnAfterIt) {
  if (access(kQntMenu.c_str(), X_OK) != 0 || access(kQntSetup.c_str(), X_OK) != 0)
    GTEST_SKIP() << "qntmenu or qntsetup not built";
  ASSERT_TRUE(MakeSuiteWith(kQntSetup)) << "qntsetup failed";
  PutModule("QNT02.EXE",
            "echo \"Module two is running\"\n"
            "read answer\n"
            "echo \"$answer\" > MARKER");

  VtermSession s;
  VtermOptions o;
  o.dir = Dir();
  ASSERT_TRUE(s.Start(kQntMenu, {}, o)) << s.Error();
  ASSERT_TRUE(s.WaitFor(" Main Menu ")) << s.Text();
  const int plain = s.Background(7, 40);
  s.Key(VTERM_KEY_DOWN);  // Reports, Hot/Cold
  ASSERT_TRUE(s.WaitFor("Hot/Cold, Skipping")) << s.Text();
  s.Key(VTERM_KEY_ENTER);

  // The module runs on the terminal's normal screen while the shell is in the swap file.
  ASSERT_TRUE(s.WaitFor("Module two is running")) << s.Text();
  EXPECT_FALSE(s.AltScreen());
  EXPECT_TRUE(os.HasFile("QNT.SWP"));
  EXPECT_NE(s.Output().find("Swapping out...\r               \r"), std::string::npos);
  s.Type("ok");
  s.Key(VTERM_KEY_ENTER);

  // Back: full-screen again, everything redrawn, the highlight on the module just run.
  ASSERT_TRUE(s.WaitFor(" Main Menu ")) << s.Text();
  EXPECT_TRUE(s.AltScreen());
  EXPECT_NE(s.Output().find("\r\nSwapping in...\r              \r"), std::string::npos);
  EXPECT_EQ(os.GetFile("MARKER"), "ok\n");
  EXPECT_FALSE(os.HasFile("QNT.SWP"));
  EXPECT_EQ(s.RowPart(7, 29, 24), "│ Reports, Hot/Cold    │");
  EXPECT_NE(s.Background(7, 40), plain) << "highlighted";
  EXPECT_EQ(s.Background(6, 40), plain);
  EXPECT_EQ(s.Text().find("Error in a file"), std::string::npos);

  s.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(s.WaitExit()) << s.Text();
  EXPECT_EQ(s.ExitCode(), 0);
  EXPECT_FALSE(os.HasFile("QNT.SWP"));
}

// The suite's own module: the set-up links QNT05.EXE to the qnt05 program built beside
// the tools, and the shell runs it full-screen in the same terminal.
TEST_F(QntMenuModuleTerminal, BetSlipPrintingRunsTheQnt05Program) {
  const std::string qnt05 = QNT_BIN_DIR "/programs/qnt05";
  if (access(kQntMenu.c_str(), X_OK) != 0 || access(kQntSetup.c_str(), X_OK) != 0 ||
      access(qnt05.c_str(), X_OK) != 0)
    GTEST_SKIP() << "qntmenu, qntsetup or qnt05 not built";
  ASSERT_TRUE(MakeSuiteWith(kQntSetup)) << "qntsetup failed";
  ASSERT_TRUE(fs::is_symlink(Dir() + "/QNT05.EXE"));
  EXPECT_EQ(fs::canonical(Dir() + "/QNT05.EXE"), fs::canonical(qnt05));

  VtermSession s;
  VtermOptions o;
  o.dir = Dir();
  ASSERT_TRUE(s.Start(kQntMenu, {}, o)) << s.Error();
  ASSERT_TRUE(s.WaitFor(" Main Menu ")) << s.Text();
  s.Type("B");  // Bet Slip Printing, by its hot letter
  ASSERT_TRUE(s.WaitFor("Transfer Ticket File to Bet Slips")) << s.Text();
  s.Key(VTERM_KEY_ESCAPE);  // ends the module, which may first offer to save its settings
  for (int question = 0; question < 3 && !s.WaitFor(" Main Menu ", 1000); ++question) {
    if (s.Text().find("Save changes") != std::string::npos) s.Type("n");
  }
  ASSERT_NE(s.Text().find(" Main Menu "), std::string::npos) << s.Text();
  EXPECT_EQ(s.Text().find("Transfer Ticket File"), std::string::npos);
  EXPECT_EQ(s.RowPart(10, 29, 24), "│ Bet Slip Printing    │");
  EXPECT_NE(s.Background(10, 40), s.Background(9, 40)) << "highlighted";
  EXPECT_FALSE(os.HasFile("QNT.SWP"));
  s.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(s.WaitExit()) << s.Text();
  EXPECT_EQ(s.ExitCode(), 0);
}

}  // namespace
}  // namespace qnt::testing
