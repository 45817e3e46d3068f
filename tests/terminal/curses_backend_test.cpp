// The ncurses backend on a real terminal emulator, driven through the small probe program
// (tests/terminal/probe/curses_probe.cpp): drawing, colours, characters, keys, mouse, size
// changes, handing the terminal to a child, and giving the terminal back however the
// program ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "terminal/vterm_session.h"

namespace qnt::testing {
namespace {

const std::string kProbe = QNT_BIN_DIR "/tests/curses_probe";

// The program left full-screen mode: normal screen, mouse reporting off, cursor shown; and
// it did switch them on.
void ExpectRestored(const VtermSession& s) {
  EXPECT_EQ(s.RestoreProblem(), "");
  for (const char* on : {"\x1b[?1049h", "\x1b[?1000h", "\x1b[?1006h"})
    EXPECT_NE(s.Output().find(on), std::string::npos) << on + 1;
}

struct CursesBackendTest : ::testing::Test {
  VtermSession s;

  void Start(VtermSession::Options o = {}) {
    ASSERT_TRUE(s.Start(kProbe, {}, o)) << s.Error();
    ASSERT_TRUE(s.WaitFor(" Probe ")) << s.Text();
  }
  // Waits for the probe's report of the last event on row 25.
  bool Saw(const std::string& what) { return s.WaitFor(what + " ", 3000); }
};

TEST_F(CursesBackendTest, DrawsTheScreenAndEndsOnEsc) {
  Start();
  EXPECT_EQ(s.Row(1).substr(0, 6), "colors");
  EXPECT_EQ(s.RowPart(5, 1, 29), std::string(29, ' '));
  EXPECT_EQ(s.RowPart(5, 30, 51), "╔══════ Probe ═══════╗" + std::string(29, ' '));
  EXPECT_EQ(s.RowPart(6, 30, 22), "║ Item number 1      ║");
  EXPECT_EQ(s.RowPart(22, 1, 7 + 48), "CP437: ░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀");
  EXPECT_EQ(s.RowPart(23, 1, 5), "éäß°☺");
  // DOS colours: yellow on blue text, bright white on red highlight.
  EXPECT_EQ(s.Foreground(1, 1), 11);
  EXPECT_EQ(s.Background(1, 1), 4);
  EXPECT_EQ(s.Foreground(6, 32), 15);
  EXPECT_EQ(s.Background(6, 32), 1);
  EXPECT_EQ(s.RowPart(25, 80, 1), "*");
  EXPECT_EQ(s.Background(25, 80), 4);
  EXPECT_EQ(s.Cell(1, 1).attrs.bold, 0u);
  EXPECT_EQ(s.Cell(1, 1).attrs.underline, 0u);
  EXPECT_FALSE(s.CursorVisible());
  EXPECT_TRUE(s.AltScreen());

  s.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(s.WaitExit());
  EXPECT_EQ(s.ExitCode(), 0);
  ExpectRestored(s);
}

TEST_F(CursesBackendTest, KeysArriveAsDosCodes) {
  Start();
  struct Case {
    const char* name;
    VTermKey key;  // VTERM_KEY_NONE: the character below
    uint32_t ch;
    VTermModifier mod;
    const char* shows;
  } cases[] = {
      {"F1", FunctionKey(1), 0, VTERM_MOD_NONE, "key 3B00"},
      {"F2", FunctionKey(2), 0, VTERM_MOD_NONE, "key 3C00"},
      {"Alt-F1", FunctionKey(1), 0, VTERM_MOD_ALT, "key 6800"},
      {"F10", FunctionKey(10), 0, VTERM_MOD_NONE, "key 4400"},
      {"Alt-X", VTERM_KEY_NONE, 'x', VTERM_MOD_ALT, "key 2D00"},
      {"Enter", VTERM_KEY_ENTER, 0, VTERM_MOD_NONE, "key 1C0D"},
      {"Ctrl-Enter", VTERM_KEY_ENTER, 0, VTERM_MOD_CTRL, "key 1C0A"},
      {"Tab", VTERM_KEY_TAB, 0, VTERM_MOD_NONE, "key 0F09"},
      {"Shift-Tab", VTERM_KEY_TAB, 0, VTERM_MOD_SHIFT, "key 0F00"},
      {"PgUp", VTERM_KEY_PAGEUP, 0, VTERM_MOD_NONE, "key 4900"},
      {"Ctrl-PgUp", VTERM_KEY_PAGEUP, 0, VTERM_MOD_CTRL, "key 8400"},
      {"Ctrl-PgDn", VTERM_KEY_PAGEDOWN, 0, VTERM_MOD_CTRL, "key 7600"},
      {"Ctrl-Left", VTERM_KEY_LEFT, 0, VTERM_MOD_CTRL, "key 7300"},
      {"Ctrl-Right", VTERM_KEY_RIGHT, 0, VTERM_MOD_CTRL, "key 7400"},
      {"Home", VTERM_KEY_HOME, 0, VTERM_MOD_NONE, "key 4700"},
      {"End", VTERM_KEY_END, 0, VTERM_MOD_NONE, "key 4F00"},
      {"Ins", VTERM_KEY_INS, 0, VTERM_MOD_NONE, "key 5200"},
      {"Del", VTERM_KEY_DEL, 0, VTERM_MOD_NONE, "key 5300"},
      {"Backspace", VTERM_KEY_BACKSPACE, 0, VTERM_MOD_NONE, "key 0E08"},
      {"Up", VTERM_KEY_UP, 0, VTERM_MOD_NONE, "key 4800"},
      {"letter", VTERM_KEY_NONE, 'q', VTERM_MOD_NONE, "key 0071"},
      {"e acute", VTERM_KEY_NONE, 0xE9, VTERM_MOD_NONE, "key 0082"},
  };
  for (const Case& c : cases) {
    if (c.key != VTERM_KEY_NONE)
      s.Key(c.key, c.mod);
    else
      s.Char(c.ch, c.mod);
    EXPECT_TRUE(Saw(c.shows)) << c.name << "\n" << s.Row(25);
  }
  // Unknown sequences are ignored and the next key still arrives.
  s.Send("\x1b[99~\x1b[1;9Y\x1b[?5W\x1b[<0;5M");
  s.Type("z");
  EXPECT_TRUE(Saw("key 007A")) << s.Row(25);
}

TEST_F(CursesBackendTest, MouseButtonsAndBoth) {
  Start();
  s.Click(8, 35, 1);
  EXPECT_TRUE(Saw("mouse 1 at 8,35")) << s.Row(25);
  s.Press(10, 40, 1);
  EXPECT_TRUE(Saw("mouse 1 at 10,40")) << s.Row(25);
  s.Press(10, 40, 3);  // right while left is held: both
  EXPECT_TRUE(Saw("mouse 3 at 10,40")) << s.Row(25);
  s.Release(10, 40, 1);
  s.Release(10, 40, 3);
  s.Click(3, 3, 3);
  EXPECT_TRUE(Saw("mouse 2 at 3,3")) << s.Row(25);
}

TEST_F(CursesBackendTest, MovingTheHighlightSendsOnlyTheChange) {
  Start();
  const size_t before = s.Output().size();
  s.Key(VTERM_KEY_DOWN);
  ASSERT_TRUE(Saw("key 5000"));
  EXPECT_EQ(s.Background(7, 32), 1);  // item 2 highlighted
  EXPECT_EQ(s.Background(6, 32), 4);
  EXPECT_LE(s.Output().size() - before, 250u);
}

TEST_F(CursesBackendTest, EightColourTerminalDrawsBrightColoursBold) {
  VtermSession::Options o;
  o.env = {{"TERM", "xterm"}};
  Start(o);
  EXPECT_EQ(s.Foreground(1, 1), 3);  // yellow (DOS 14) is bold brown
  EXPECT_EQ(s.Cell(1, 1).attrs.bold, 1u);
  EXPECT_EQ(s.Background(1, 1), 4);
  EXPECT_EQ(s.Foreground(6, 32), 7);
  EXPECT_EQ(s.Background(6, 32), 1);
}

TEST_F(CursesBackendTest, MonochromeWithNoColor) {
  VtermSession::Options o;
  o.env = {{"NO_COLOR", "1"}};
  Start(o);
  EXPECT_EQ(s.Row(1).substr(0, 4), "mono");
  // The highlight's monochrome attribute 70h is reverse video in default colours.
  EXPECT_EQ(s.Cell(6, 32).attrs.reverse, 1u);
  EXPECT_EQ(s.Cell(7, 32).attrs.reverse, 0u);
  EXPECT_EQ(s.Foreground(6, 32), -1);
  EXPECT_EQ(s.Background(1, 1), -1);
}

TEST_F(CursesBackendTest, TerminalWithoutColoursOrMouse) {
  VtermSession::Options o;
  o.env = {{"TERM", "vt100"}};
  Start(o);
  EXPECT_EQ(s.Row(1).substr(0, 4), "mono");
  EXPECT_EQ(s.Cell(6, 32).attrs.reverse, 1u);
  EXPECT_EQ(s.Output().find("\x1b[?1000h"), std::string::npos);  // no mouse reporting
  s.Click(8, 35, 1);                                             // so clicks never arrive
  s.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(s.WaitExit());
  EXPECT_EQ(s.ExitCode(), 0);
  EXPECT_EQ(s.RestoreProblem(), "");
}

TEST_F(CursesBackendTest, EventWaitingDoesNotBlock) {
  Start();
  s.Type("w");
  EXPECT_TRUE(Saw("waiting 0")) << s.Row(25);
  s.Send("w\x1b[B");  // the Down is there when the program asks
  EXPECT_TRUE(Saw("key 5000")) << s.Row(25);
  s.Send("w");
  EXPECT_TRUE(Saw("waiting 0")) << s.Row(25);
  s.Send("w\x1b");  // a lone Esc counts at once
  ASSERT_TRUE(s.WaitExit());
  EXPECT_EQ(s.ExitCode(), 0);
}

TEST_F(CursesBackendTest, LocaleWithoutUtf8UsesLineDrawingAndAscii) {
  VtermSession::Options o;
  o.env = {{"LANG", "C"}};
  Start(o);
  EXPECT_EQ(s.RowPart(5, 30, 22), "┌────── Probe ───────┐");
  EXPECT_EQ(s.RowPart(23, 1, 5), "eaB°o");
}

TEST_F(CursesBackendTest, SmallTerminalShowsANoticeUntilEnlarged) {
  VtermSession::Options o;
  o.rows = 20;
  o.cols = 60;
  ASSERT_TRUE(s.Start(kProbe, {}, o)) << s.Error();
  ASSERT_TRUE(s.WaitFor("at least 80 x 25")) << s.Text();
  EXPECT_NE(s.Text().find("60 x 20"), std::string::npos) << s.Text();
  s.Key(VTERM_KEY_DOWN);  // not acted on: the user cannot see the screen
  s.Drain();
  s.Resize(30, 100);
  ASSERT_TRUE(s.WaitFor(" Probe ")) << s.Text();
  EXPECT_EQ(s.RowPart(5, 30, 71), "╔══════ Probe ═══════╗" + std::string(29 + 20, ' '));
  EXPECT_EQ(s.Background(6, 32), 1);  // still item 1
  EXPECT_EQ(s.Row(25).substr(0, 5), "ready");
  EXPECT_EQ(s.Row(27), std::string(100, ' '));

  // Shrunk while running, then back.
  s.Resize(24, 80);
  ASSERT_TRUE(s.WaitFor("at least 80 x 25")) << s.Text();
  s.Resize(25, 80);
  ASSERT_TRUE(s.WaitFor(" Probe ")) << s.Text();
  s.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(s.WaitExit());
  EXPECT_EQ(s.ExitCode(), 0);
}

TEST_F(CursesBackendTest, ChildProgramGetsTheTerminalAndTheScreenComesBack) {
  Start();
  s.Type("s");
  ASSERT_TRUE(s.WaitFor("child 0")) << s.Text();
  EXPECT_NE(s.Output().find("child ran"), std::string::npos);
  EXPECT_TRUE(s.AltScreen());
  EXPECT_EQ(s.RowPart(5, 30, 22), "╔══════ Probe ═══════╗");
  s.Key(VTERM_KEY_DOWN);  // mouse and keys still work
  EXPECT_TRUE(Saw("key 5000"));
  s.Click(4, 4, 1);
  EXPECT_TRUE(Saw("mouse 1 at 4,4"));
}

TEST_F(CursesBackendTest, CursorAndBell) {
  Start();
  s.Type("c");
  ASSERT_TRUE(Saw("key 0063"));
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_EQ(s.CursorRow(), 20);
  EXPECT_EQ(s.CursorCol(), 10);
  s.Type("b");
  ASSERT_TRUE(Saw("key 0062"));
  EXPECT_EQ(s.Bells(), 1);
}

TEST_F(CursesBackendTest, CtrlZGivesTheTerminalBackAndTakesItAgain) {
  Start();
  s.Send("\x1a");  // the probe's process group is orphaned here, so it does not stop
  s.Drain(50);
  s.Key(VTERM_KEY_DOWN);
  ASSERT_TRUE(Saw("key 5000")) << s.Text();
  const std::string& out = s.Output();
  const size_t off = out.rfind("\x1b[?1000l");
  ASSERT_NE(off, std::string::npos);
  EXPECT_GT(out.rfind("\x1b[?1000h"), off);  // mouse on again
  EXPECT_TRUE(s.AltScreen());
  EXPECT_EQ(s.RowPart(5, 30, 22), "╔══════ Probe ═══════╗");
}

// Ctrl-C, SIGTERM and SIGHUP are stops: the program ends by itself with 128 + the signal.
TEST_F(CursesBackendTest, TerminalIsGivenBackHoweverTheProgramEnds) {
  struct Case {
    const char* name;
    std::string input;  // "" : SIGHUP from outside
    int exit_code;      // -1: ended by `signal`
    int signal;
  } cases[] = {
      {"Ctrl-C", "\x03", 128 + SIGINT, 0},  {"abort", "a", -1, SIGABRT},
      {"std::terminate", "t", -1, SIGABRT}, {"exit()", "x", 3, 0},
      {"SIGTERM", "k", 128 + SIGTERM, 0},   {"SIGHUP", "", 128 + SIGHUP, 0},
      {"Ctrl-\\", "\x1c", -1, SIGQUIT},
  };
  for (const Case& c : cases) {
    VtermSession run;
    ASSERT_TRUE(run.Start(kProbe)) << run.Error();
    ASSERT_TRUE(run.WaitFor(" Probe ")) << c.name;
    if (c.input.empty())
      kill(run.Pid(), SIGHUP);
    else
      run.Send(c.input);
    ASSERT_TRUE(run.WaitExit()) << c.name;
    EXPECT_EQ(run.ExitCode(), c.exit_code) << c.name;
    EXPECT_EQ(run.TermSignal(), c.signal) << c.name;
    SCOPED_TRACE(c.name);
    ExpectRestored(run);
  }
}

}  // namespace
}  // namespace qnt::testing
