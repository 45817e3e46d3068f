// A print command never writes onto the running screen: qntmenu's Hard Copy of the last
// report through a port whose command talks on its standard output and error leaves the
// very screen that a port to a file leaves, and a command that fails shows the message
// that names its log, and then that screen again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/suite_fixture.h"
#include "terminal/vterm_session.h"

namespace qnt::testing {
namespace {

const std::string kQntMenu = QNT_BIN_DIR "/programs/qntmenu";
const std::string kQntSetup = QNT_BIN_DIR "/tools/qntsetup";

struct PrintCommandTerminal : SuiteFixture {
  // Waits until the file `name` of the suite holds `bytes`; false after 5 seconds.
  bool WaitForFile(const std::string& name, const std::string& bytes) {
    for (int i = 0; i < 500; ++i) {
      if (os.GetFile(name) == bytes) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
};

TEST_F(PrintCommandTerminal, HardCopyLeavesTheScreenWholeWhateverTheCommandSays) {
  for (const std::string& p : {kQntMenu, kQntSetup})
    if (access(p.c_str(), X_OK) != 0) GTEST_SKIP() << p << " not built";
  ASSERT_TRUE(MakeSuiteWith(kQntSetup)) << "qntsetup failed";
  // Lines that end in a lone CR, as some programs write them: printed with CR LF.
  os.PutFile("QUINTRA.REP", "Report line one\rReport line two\r");
  const std::string printed = "Report line one\r\nReport line two\r\n";

  struct Case {
    const char* name;
    std::string target;
    std::string message;  // in the message window; "" = none
  } cases[] = {
      {"a file", Dir() + "/printed.out", ""},
      {"a command that talks", "|cat > printed.out; echo hello there; echo oops here >&2", ""},
      {"a command that fails", "|cat > printed.out; echo oops here >&2; exit 3",
       "Problem with a printer: command failed (exit status 3), see LPT1.LOG"},
  };
  std::string reference;  // the screen's rows after the job to a file
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Dir() + "/printed.out");
    VtermSession s;
    VtermOptions o;
    o.dir = Dir();
    o.env = {{"QNT_LPT1", c.target}};
    ASSERT_TRUE(s.Start(kQntMenu, {}, o)) << s.Error();
    ASSERT_TRUE(s.WaitFor(" Main Menu ")) << s.Text();
    s.Type("L");  // Last Report
    ASSERT_TRUE(s.WaitFor("Hard Copy")) << s.Text();
    s.Type("H");  // Hard Copy
    ASSERT_TRUE(WaitForFile("printed.out", printed)) << os.GetFile("printed.out");
    if (!c.message.empty()) {
      ASSERT_TRUE(s.WaitFor(c.message)) << s.Text();
      EXPECT_NE(s.Row(12).find(c.message), std::string::npos) << s.Text();
      s.Type(" ");
    }
    s.Drain(100);
    const std::string screen = s.Text();
    EXPECT_EQ(screen.find("hello"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("oops"), std::string::npos) << screen;
    // Rows 2..25: row 1 holds the free memory, which changes from run to run.
    std::string rows;
    for (int r = 2; r <= 25; ++r) rows += s.Row(r) + "\n";
    if (reference.empty()) {
      reference = rows;
    } else {
      EXPECT_EQ(rows, reference);
    }
    for (int i = 0; i < 3 && !s.Exited(); ++i) {
      s.Key(VTERM_KEY_ESCAPE);
      s.WaitExit(1000);
    }
    ASSERT_TRUE(s.Exited()) << s.Text();
    EXPECT_EQ(s.ExitCode(), 0);
  }
  EXPECT_NE(os.GetFile("LPT1.LOG").find("\nhello there\noops here\n"), std::string::npos)
      << os.GetFile("LPT1.LOG");
}

}  // namespace
}  // namespace qnt::testing
