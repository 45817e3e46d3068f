/*
 * Runs a program on a pseudo-terminal and replays everything it writes into a libvterm screen, so
 * tests can read rows, colours, the cursor and screen modes. Start builds the vterm and forks the
 * child; keys go through vterm's keyboard functions, whose encoded bytes come back through
 * OnOutput to WriteToProgram and the pty master. ReadOnce is the only reader: it appends to
 * output_, feeds the vterm and sets closed_ once the slave side is gone, and Drain, WaitFor and
 * WaitExit are loops around it. Queries take 1-based rows and columns and show only what has been
 * read so far.
 */
#include "terminal/vterm_session.h"

#include <errno.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "kit/cp437.h"

namespace qnt::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 because a negative timeout would make poll wait forever.
int MsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Gives -1 for the default colour, the palette index for an indexed one and -2 for any other kind;
// a cell on the grey help line gives 7.
int ColorIndex(const VTermColor& c, bool fg) {
  if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
  return -2;
}

}  // namespace

VtermSession::VtermSession() = default;

// A child not yet reaped is killed and waited for, retrying on EINTR, so no zombie outlives the
// session.
VtermSession::~VtermSession() {
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    int st = 0;
    while (waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
    }
  }
  if (fd_ >= 0) close(fd_);
  if (vt_) vterm_free(vt_);
}

// Checking the program before forkpty reports a missing or non-executable file here, through
// Error(), instead of as a child that ends with 127.
bool VtermSession::Start(const std::string& program, const std::vector<std::string>& args,
                         const Options& options) {
  if (pid_ > 0) {
    error_ = "already started";
    return false;
  }
  if (access(program.c_str(), X_OK) != 0) {
    error_ = program + ": " + std::strerror(errno);
    return false;
  }
  rows_ = options.rows;
  cols_ = options.cols;
  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &VtermSession::OnOutput, this);
  screen_ = vterm_obtain_screen(vt_);
  // With the alternate screen enabled, vterm reports switches to it through OnTermProp, which
  // keeps AltScreen() current.
  vterm_screen_enable_altscreen(screen_, 1);
  callbacks_.settermprop = &VtermSession::OnTermProp;
  callbacks_.bell = &VtermSession::OnBell;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_reset(screen_, 1);

  // The pointers refer to the strings in argv_s, which stays unchanged and alive until execv.
  std::vector<std::string> argv_s{program};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);

  // Passing the size to forkpty lets the child see rows_ by cols_ from its first query.
  struct winsize ws {};
  ws.ws_row = static_cast<unsigned short>(rows_);
  ws.ws_col = static_cast<unsigned short>(cols_);
  pid_ = forkpty(&fd_, nullptr, nullptr, &ws);
  if (pid_ < 0) {
    error_ = std::string("forkpty: ") + std::strerror(errno);
    return false;
  }
  if (pid_ == 0) {
    // Exit code 126 means the directory change failed and 127 means execv failed, so ExitCode()
    // can tell them apart.
    if (!options.dir.empty() && chdir(options.dir.c_str()) != 0) _exit(126);
    // ESCDELAY shortens the time ncurses waits after a lone Esc. The runner's locale and size
    // variables are removed, and options.env is applied last so it can override TERM; an empty
    // value unsets the variable.
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("ESCDELAY", "25", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    unsetenv("NO_COLOR");
    unsetenv("COLUMNS");
    unsetenv("LINES");
    for (const auto& [name, value] : options.env) {
      if (value.empty())
        unsetenv(name.c_str());
      else
        setenv(name.c_str(), value.c_str(), 1);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  return true;
}

void VtermSession::OnOutput(const char* s, size_t len, void* user) {
  static_cast<VtermSession*>(user)->WriteToProgram(s, len);
}

int VtermSession::OnTermProp(VTermProp prop, VTermValue* val, void* user) {
  auto* self = static_cast<VtermSession*>(user);
  // Returning 1 marks the property as handled.
  if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = val->boolean != 0;
  if (prop == VTERM_PROP_ALTSCREEN) self->alt_screen_ = val->boolean != 0;
  return 1;
}

int VtermSession::OnBell(void* user) {
  ++static_cast<VtermSession*>(user)->bells_;
  return 1;
}

// A write to the pty may be partial, so this loops until every byte is sent; any error other than
// EINTR or EAGAIN drops the rest.
void VtermSession::WriteToProgram(const char* bytes, size_t len) {
  while (len > 0 && fd_ >= 0 && !closed_) {
    ssize_t w = write(fd_, bytes, len);
    if (w < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return;
    }
    bytes += w;
    len -= static_cast<size_t>(w);
  }
}

// The raw bytes are kept so tests can search for escape sequences that the screen does not show.
void VtermSession::Feed(const char* bytes, size_t len) {
  output_.append(bytes, len);
  vterm_input_write(vt_, bytes, len);
}

// Returns false only when the pty is closed or was never opened; a timeout or an interrupted poll
// still returns true.
bool VtermSession::ReadOnce(int wait_ms) {
  if (closed_ || fd_ < 0) return false;
  struct pollfd p = {fd_, POLLIN, 0};
  const int n = poll(&p, 1, wait_ms);
  if (n < 0 && errno == EINTR) return true;
  if (n <= 0) return true;
  char buf[65536];
  const ssize_t r = read(fd_, buf, sizeof buf);
  if (r > 0) {
    Feed(buf, static_cast<size_t>(r));
    return true;
  }
  if (r < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  closed_ = true;  // EIO (or end of file): every slave end is closed
  return false;
}

// Stops after the first poll of quiet_ms that brings nothing, after max_ms in all, or on close.
// Drain(100) right after a redraw returns about 100 ms after the last byte.
void VtermSession::Drain(int quiet_ms, int max_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(max_ms);
  while (!closed_ && MsLeft(deadline) > 0) {
    const size_t before = output_.size();
    if (!ReadOnce(std::min(quiet_ms, MsLeft(deadline)))) break;
    if (output_.size() == before) break;  // quiet for quiet_ms
  }
}

// The screen is checked before each read, so text already shown returns at once. The drain
// afterwards lets the rest of a redraw arrive before the caller inspects it. Rows are joined with
// '\n', so a match cannot span two rows.
bool VtermSession::WaitFor(std::string_view text, int timeout_ms, int quiet_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (Text().find(text) != std::string::npos) {
      Drain(quiet_ms);
      return true;
    }
    if (closed_ || MsLeft(deadline) == 0) return false;
    ReadOnce(std::min(50, MsLeft(deadline)));
  }
}

// vterm encodes the key for the modes the program has set, and the bytes reach the program through
// OnOutput.
void VtermSession::Key(VTermKey key, VTermModifier mod) {
  vterm_keyboard_key(vt_, key, mod);
}

void VtermSession::Char(uint32_t c, VTermModifier mod) {
  vterm_keyboard_unichar(vt_, c, mod);
}

// Each byte is sent as one code point, so only ASCII text types what it says.
void VtermSession::Type(std::string_view ascii) {
  for (char c : ascii) Char(static_cast<unsigned char>(c));
}

// Bypasses vterm's encoding: the bytes go to the program unchanged.
void VtermSession::Send(std::string_view bytes) {
  WriteToProgram(bytes.data(), bytes.size());
}

void VtermSession::Press(int row, int col, int button) {
  vterm_mouse_move(vt_, row - 1, col - 1, VTERM_MOD_NONE);
  vterm_mouse_button(vt_, button, true, VTERM_MOD_NONE);
}

void VtermSession::Release(int row, int col, int button) {
  vterm_mouse_move(vt_, row - 1, col - 1, VTERM_MOD_NONE);
  vterm_mouse_button(vt_, button, false, VTERM_MOD_NONE);
}

void VtermSession::Click(int row, int col, int button) {
  Press(row, col, button);
  Release(row, col, button);
}

void VtermSession::Resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
  struct winsize ws {};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  ioctl(fd_, TIOCSWINSZ, &ws);  // the kernel sends SIGWINCH to the program
}

VTermScreenCell VtermSession::Cell(int row, int col) const {
  VTermScreenCell cell{};
  VTermPos pos{row - 1, col - 1};
  vterm_screen_get_cell(screen_, pos, &cell);
  return cell;
}

std::string VtermSession::Row(int row) const {
  return RowPart(row, 1, cols_);
}

// Stops at the last column. The right half of a wide character is skipped, an empty cell reads as
// a blank and combining characters follow their base, so RowPart(7, 29, 24) gives the glyphs of
// columns 29 to 52.
std::string VtermSession::RowPart(int row, int col, int count) const {
  std::string out;
  for (int c = col; c < col + count && c <= cols_; ++c) {
    const VTermScreenCell cell = Cell(row, c);
    if (cell.chars[0] == static_cast<uint32_t>(-1)) continue;  // right half of a wide one
    if (cell.chars[0] == 0) {
      out += ' ';
      continue;
    }
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
      AppendUtf8(out, cell.chars[i]);
  }
  return out;
}

std::string VtermSession::Text() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) {
    if (r > 1) out += '\n';
    out += Row(r);
  }
  return out;
}

int VtermSession::Foreground(int row, int col) const {
  return ColorIndex(Cell(row, col).fg, true);
}

int VtermSession::Background(int row, int col) const {
  return ColorIndex(Cell(row, col).bg, false);
}

int VtermSession::CursorRow() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

int VtermSession::CursorCol() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

// Reads until the pty closes, so the screen holds all the output, then polls waitpid every
// millisecond until the deadline. Once the child is reaped, later calls return true at once.
bool VtermSession::WaitExit(int timeout_ms) {
  if (pid_ <= 0) return false;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!closed_ && MsLeft(deadline) > 0) ReadOnce(std::min(50, MsLeft(deadline)));
  while (!exited_) {
    const pid_t r = waitpid(pid_, &status_, WNOHANG);
    if (r == pid_) {
      exited_ = true;
      break;
    }
    if (r < 0 && errno != EINTR) break;
    if (MsLeft(deadline) == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return exited_;
}

// Empty when the terminal was restored. For each mouse mode, the last enable sequence is compared
// with the last disable: output ending in ESC[?1000h with no later ESC[?1000l gives "mouse mode
// 1000 left on; ".
std::string VtermSession::RestoreProblem() const {
  std::string why;
  if (alt_screen_) why += "still on the alternate screen; ";
  if (!cursor_visible_) why += "cursor hidden; ";
  for (const char* mode : {"1000", "1002", "1003", "1006"}) {
    const size_t on = output_.rfind(std::string("\x1b[?") + mode + "h");
    const size_t off = output_.rfind(std::string("\x1b[?") + mode + "l");
    if (on != std::string::npos && (off == std::string::npos || off < on))
      why += std::string("mouse mode ") + mode + " left on; ";
  }
  return why;
}

// -1 until the child is reaped or when a signal ended it, so an expected 143 means a normal exit
// with that status, not death by SIGTERM.
int VtermSession::ExitCode() const {
  return exited_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

int VtermSession::TermSignal() const {
  return exited_ && WIFSIGNALED(status_) ? WTERMSIG(status_) : 0;
}

}  // namespace qnt::testing
