#pragma once
// Runs a real program in a pseudo-terminal whose output is read by a real terminal
// emulator (libvterm), so that a test sees the screen as a user would and types keys and
// clicks the mouse as a terminal sends them. Every wait has a time limit and the
// destructor kills a program that is still running, so a test never hangs.
//
// How to use it:
//
//   VtermSession s;
//   VtermSession::Options o;
//   o.dir = suite_dir;                       // working directory of the program
//   o.env = {{"NO_COLOR", "1"}};             // added to TERM=xterm-256color, LANG=C.UTF-8,
//                                            // ESCDELAY=25 (an empty value unsets a name)
//   ASSERT_TRUE(s.Start(QNT_BIN_DIR "/programs/qntmenu", {}, o)) << s.Error();
//   ASSERT_TRUE(s.WaitFor("Main Menu")) << s.Text();   // anywhere on the screen
//   EXPECT_EQ(s.RowPart(7, 31, 17), " Winning Numbers ");  // row, column, cells; UTF-8
//   s.Key(VTERM_KEY_DOWN);                   // keys as the emulator sends them
//   s.Type("y");                             // characters
//   s.Click(9, 35, 1);                       // mouse: row, column (from 1), button 1 left, 3 right
//   s.Drain();                               // until the output has been quiet for 20 ms
//   s.Key(VTERM_KEY_ESCAPE);
//   ASSERT_TRUE(s.WaitExit());               // reads until EIO, then reaps the program
//   EXPECT_EQ(s.ExitCode(), 0);
//   EXPECT_EQ(s.RestoreProblem(), "");      // the terminal was given back
//   s.Output();                              // every byte the program wrote
//
// WaitFor and Drain return after the output has been quiet for `quiet_ms`, so the screen
// is complete when the test looks at it. Positions are 1-based like the kit's screen.
#include <sys/types.h>
#include <vterm.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qnt::testing {

// How a session starts its program.
struct VtermOptions {
  std::string dir;  // working directory; empty: the test's own
  int rows = 25, cols = 80;
  // Environment set for the program on top of the defaults; an empty value unsets.
  std::vector<std::pair<std::string, std::string>> env;
};

// VTERM_KEY_FUNCTION(n) as a key.
inline VTermKey FunctionKey(int n) {
  return static_cast<VTermKey>(VTERM_KEY_FUNCTION(n));
}

class VtermSession {
 public:
  using Options = VtermOptions;

  VtermSession();
  ~VtermSession();
  VtermSession(const VtermSession&) = delete;
  VtermSession& operator=(const VtermSession&) = delete;

  // Starts `program` with `args`; false (Error() says why) when it cannot be started.
  bool Start(const std::string& program, const std::vector<std::string>& args = {},
             const Options& options = Options());
  const std::string& Error() const { return error_; }

  // Reads output until `text` shows on the screen (then until quiet); false on time-out or
  // when the program ended without showing it.
  bool WaitFor(std::string_view text, int timeout_ms = 5000, int quiet_ms = 20);
  // Reads output until none has come for `quiet_ms` (at most `max_ms`).
  void Drain(int quiet_ms = 20, int max_ms = 2000);

  // Input, as the emulator encodes it (cursor-key mode, mouse mode ... as the program set).
  void Key(VTermKey key, VTermModifier mod = VTERM_MOD_NONE);
  void Char(uint32_t c, VTermModifier mod = VTERM_MOD_NONE);
  void Type(std::string_view ascii);
  // Raw bytes straight to the program, for sequences the emulator does not make.
  void Send(std::string_view bytes);
  // Mouse button 1 left, 2 middle, 3 right; Click is a press and a release.
  void Press(int row, int col, int button);
  void Release(int row, int col, int button);
  void Click(int row, int col, int button);
  // Changes the window size (the program gets SIGWINCH).
  void Resize(int rows, int cols);
  // Closes the terminal as a closed window or a dropped connection does: the program's
  // reads fail and it gets SIGHUP. Nothing more is read; WaitExit still reaps it.
  void HangUp();

  // The screen: one row as UTF-8 text, exactly `cols` characters; all rows joined by '\n'.
  std::string Row(int row) const;
  std::string Text() const;
  // `count` cells of a row from column `col` as UTF-8 text.
  std::string RowPart(int row, int col, int count) const;
  VTermScreenCell Cell(int row, int col) const;
  // Palette index of a cell's colours, -1 for the default colour, -2 for an RGB colour.
  int Foreground(int row, int col) const;
  int Background(int row, int col) const;
  int CursorRow() const;
  int CursorCol() const;
  bool CursorVisible() const { return cursor_visible_; }
  bool AltScreen() const { return alt_screen_; }
  int Bells() const { return bells_; }
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }

  // Every byte the program wrote so far.
  const std::string& Output() const { return output_; }
  // After the program ended: "" when it left full-screen mode cleanly (normal screen back,
  // cursor shown, mouse reporting switched off after it was last switched on), otherwise
  // what is wrong.
  std::string RestoreProblem() const;

  // Waits for the program to end: reads until EIO, then reaps it. False on time-out.
  bool WaitExit(int timeout_ms = 5000);
  bool Exited() const { return exited_; }
  // Exit code, or -1 when it was ended by a signal (TermSignal() names it).
  int ExitCode() const;
  int TermSignal() const;
  pid_t Pid() const { return pid_; }

 private:
  // Reads what is there within `wait_ms`; false when the terminal is closed (EIO).
  bool ReadOnce(int wait_ms);
  void Feed(const char* bytes, size_t len);
  void WriteToProgram(const char* bytes, size_t len);
  static void OnOutput(const char* s, size_t len, void* user);
  static int OnTermProp(VTermProp prop, VTermValue* val, void* user);
  static int OnBell(void* user);

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  int fd_ = -1;
  pid_t pid_ = -1;
  int rows_ = 25, cols_ = 80;
  bool closed_ = false;  // EIO seen: every slave end is closed
  bool exited_ = false;
  int status_ = 0;
  bool cursor_visible_ = true;
  bool alt_screen_ = false;
  int bells_ = 0;
  std::string output_;
  std::string error_;
};

}  // namespace qnt::testing
