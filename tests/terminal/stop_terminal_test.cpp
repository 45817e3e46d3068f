// The real qntmenu and qnt05 ended from outside, as people end programs: SIGTERM to the shell
// while its module runs, a terminal that closes under both, and no usable terminal at all.
// Nothing the user did not confirm is written, no module and no temporary outlives the
// shell, typed text is kept, and the exit codes tell what happened.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "support/run_program.h"
#include "support/suite_fixture.h"
#include "terminal/vterm_session.h"

namespace qnt::testing {
namespace {

namespace fs = std::filesystem;

const std::string kQntMenu = QNT_BIN_DIR "/programs/qntmenu";
const std::string kQnt05 = QNT_BIN_DIR "/programs/qnt05";
const std::string kQntSetup = QNT_BIN_DIR "/tools/qntsetup";

// The processes whose parent is `parent`.
std::vector<pid_t> Children(pid_t parent) {
  std::vector<pid_t> out;
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(e.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (comm) state ppid ...: the command may hold blanks and parentheses.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int ppid = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent)
      out.push_back(static_cast<pid_t>(std::stoi(name)));
  }
  return out;
}

struct StopTerminal : SuiteFixture {
  void SetUp() override {
    for (const std::string& p : {kQntMenu, kQnt05, kQntSetup})
      if (access(p.c_str(), X_OK) != 0) GTEST_SKIP() << p << " not built";
    ASSERT_TRUE(MakeSuiteWith(kQntSetup));
  }
  // Every file of the suite with its bytes (links as where they point).
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(Dir())) {
      const std::string rel = fs::relative(e.path(), Dir()).string();
      if (e.is_symlink()) {
        out[rel] = "-> " + fs::read_symlink(e.path()).string();
      } else if (e.is_regular_file()) {
        std::ifstream f(e.path(), std::ios::binary);
        out[rel] = std::string(std::istreambuf_iterator<char>(f), {});
      }
    }
    return out;
  }
  // The shell's module program, once it runs (2 s at most).
  static pid_t ModuleOf(pid_t shell) {
    for (int i = 0; i < 200; ++i) {
      const std::vector<pid_t> kids = Children(shell);
      if (!kids.empty()) return kids.front();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }
  // qntmenu started, with qnt05 running as its module 5.
  void StartShellAndModule(VtermSession& s) {
    VtermOptions o;
    o.dir = Dir();
    ASSERT_TRUE(s.Start(kQntMenu, {}, o)) << s.Error();
    ASSERT_TRUE(s.WaitFor(" Main Menu ")) << s.Text();
    s.Type("B");
    ASSERT_TRUE(s.WaitFor("Transfer Ticket File to Bet Slips")) << s.Text();
  }
  // In qnt05's setup box: item `letter` changed after " Change the setting  y/N ".
  static void ChangeSetting(VtermSession& s, const char* letter) {
    s.Type(letter);
    ASSERT_TRUE(s.WaitFor("Change the setting  y/N")) << s.Text();
    s.Type("y");
    s.Drain(50);
    ASSERT_EQ(s.Text().find("Change the setting"), std::string::npos) << s.Text();
  }
};

TEST_F(StopTerminal, SigtermToTheShellEndsItsModuleWhichSavesNothing) {
  const auto before = Files();
  VtermSession s;
  StartShellAndModule(s);
  const pid_t module = ModuleOf(s.Pid());
  ASSERT_GT(module, 0);
  s.Type("b");
  ASSERT_TRUE(s.WaitFor(" Setup ")) << s.Text();
  ChangeSetting(s, "p");  // the printer port, in memory only

  ASSERT_EQ(kill(s.Pid(), SIGTERM), 0);
  ASSERT_TRUE(s.WaitExit()) << s.Text();
  EXPECT_EQ(s.ExitCode(), 143);
  EXPECT_EQ(s.RestoreProblem(), "");
  EXPECT_TRUE(kill(module, 0) != 0 && errno == ESRCH) << "qnt05 (" << module << ") still there";
  EXPECT_EQ(Files(), before) << "QNT.DEF as it was, no QNT.SWP, no temporary";
}

// Closing the terminal (its master side) with unsaved work in qnt05 under qntmenu.
TEST_F(StopTerminal, HangUpSavesNothingAndKeepsTypedText) {
  struct Case {
    const char* what;
    bool memo;  // text typed in the ticket editor; else setup changes
  } cases[] = {{"setup changes", false}, {"text typed in the ticket editor", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = Files();
    VtermSession s;
    StartShellAndModule(s);
    const pid_t module = ModuleOf(s.Pid());
    ASSERT_GT(module, 0);
    if (c.memo) {
      s.Type("m");  // Modify Ticket File: the first file of the list, its form, its text
      ASSERT_TRUE(s.WaitFor("SELECT TICKETS")) << s.Text();
      s.Key(VTERM_KEY_ENTER);
      ASSERT_TRUE(s.WaitFor(" Edit File with tickets ")) << s.Text();
      s.Key(VTERM_KEY_TAB, VTERM_MOD_SHIFT);
      s.Key(VTERM_KEY_ENTER);
      ASSERT_TRUE(s.WaitFor("ESC=Leave")) << s.Text();
      s.Type("typed words ");
      ASSERT_TRUE(s.WaitFor("typed words")) << s.Text();
    } else {
      s.Type("b");
      ASSERT_TRUE(s.WaitFor(" Setup ")) << s.Text();
      ChangeSetting(s, "p");  // the printer port: QNT.DEF
      ChangeSetting(s, "m");  // the margin: the driver
    }

    s.HangUp();
    ASSERT_TRUE(s.WaitExit());
    EXPECT_EQ(s.ExitCode(), 129);
    EXPECT_TRUE(kill(module, 0) != 0 && errno == ESRCH) << "qnt05 (" << module << ") still there";

    auto after = Files();
    if (c.memo) {
      // The ticket file's text form is gone; the typed text is in its side file.
      std::string kept;
      for (auto it = after.begin(); it != after.end(); ++it) {
        if (it->first.starts_with("T/") && it->first.ends_with(".SAV")) {
          kept = it->second;
          after.erase(it);
          break;
        }
      }
      EXPECT_TRUE(kept.starts_with("typed words ")) << kept;
    }
    EXPECT_EQ(after, before) << "QNT.DEF, drivers and ticket files as they were";
  }
}

TEST_F(StopTerminal, NoUsableTerminalIsOneLineAndExitCodeOne) {
  const auto before = Files();
  // Standard input that is no terminal.
  ProgramOptions po;
  po.dir = Dir();
  const ProgramRun r = RunProgram(kQntMenu, {}, po);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "qntmenu: needs a terminal to show its screens on, but standard input is not "
            "a terminal\n");

  // Terminals whose type cannot be used: nothing but the line reaches them.
  struct Case {
    std::string program, term, why;
  } cases[] = {
      {kQnt05, "dumb", "TERM=dumb cannot move the cursor"},
      {kQntMenu, "nonexistent",
       "TERM=nonexistent is a terminal type this system does not know (no terminfo entry)"},
  };
  for (const Case& c : cases) {
    VtermSession s;
    VtermOptions o;
    o.dir = Dir();
    o.env = {{"TERM", c.term}};
    ASSERT_TRUE(s.Start(c.program, {}, o)) << s.Error();
    ASSERT_TRUE(s.WaitExit());
    EXPECT_EQ(s.ExitCode(), 1) << c.term;
    const std::string name = fs::path(c.program).filename().string();
    EXPECT_EQ(s.Output(),
              name + ": needs a terminal to show its screens on, but " + c.why + "\r\n");
  }
  EXPECT_EQ(Files(), before);
}

}  // namespace
}  // namespace qnt::testing
