#include "kit/curses/curses_terminal.h"

#include <errno.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "kit/cp437.h"
#include "kit/curses/terminal_guard.h"
#include "kit/curses/terminal_type.h"
#include "kit/key_decoder.h"
#include "kit/terminal_style.h"
#include "platform/live_temporaries.h"
#include "platform/stop_request.h"

// ncurses last: its macros (OK, ERR, TRUE ...) must not reach the kit's headers.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <ncurses.h>

namespace qnt {
namespace {

constexpr int kRows = Screen::kRows;
// Stop events a program may ask for before it counts as not stopping (a few nested windows
// each end on one).
constexpr int kStopsBeforeGivingUp = 1000;
constexpr int kCols = Screen::kCols;

// SGR mouse reports of presses and releases. Each mode is set on its own: some terminals
// apply only the first mode of a combined set.
constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1000l";
// xterm's modifyOtherKeys (level 1): keys such as Ctrl-Enter get sequences of their own.
constexpr std::string_view kModKeysOn = "\x1b[>4;1m";
constexpr std::string_view kModKeysOff = "\x1b[>4m";

// A terminfo string capability, "" when the terminal has none; delay marks are dropped.
std::string Cap(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  std::string out;
  for (const char* p = s; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

void WriteRaw(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t r = write(fd, bytes.data(), bytes.size());
    if (r < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes.remove_prefix(static_cast<size_t>(r));
  }
}

// The environment names a UTF-8 locale (LC_ALL, else LC_CTYPE, else LANG).
bool AsksForUtf8() {
  const char* v = nullptr;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    v = std::getenv(name);
    if (v != nullptr && *v != 0) break;
  }
  if (v == nullptr) return false;
  std::string s(v);
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s.find("utf-8") != std::string::npos || s.find("utf8") != std::string::npos;
}

int EnvDelay() {
  const char* s = std::getenv("ESCDELAY");
  if (s == nullptr || *s == 0) return 25;
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (*end != 0 || v < 0) return 25;
  return static_cast<int>(std::min(v, 1000L));
}

// How one code page 437 byte is drawn on this terminal.
struct Glyph {
  enum Kind : uint8_t { kWide, kAcs } kind = kWide;
  wchar_t wide = L' ';
  char acs = 0;
};

}  // namespace

struct CursesTerminal::Impl {
  SCREEN* scr = nullptr;
  FILE* out = nullptr;
  FILE* in = nullptr;
  int out_fd = -1, in_fd = -1;
  struct termios original {};
  bool utf8 = false;
  int colors = 0;  // 0 monochrome, 8, or 16 (and more)
  bool mouse = false;
  bool modkeys = false;
  int escdelay = 25;
  std::array<Glyph, 256> glyphs{};
  KeyDecoder decoder;
  std::array<short, 256> pairs{};  // colour pair of (fg << 4 | bg), 0 = not made yet
  int next_pair = 1;

  Screen last;  // what the program asked to show
  bool have_last = false;
  Screen shown;      // what the terminal shows of the 80x25 area
  bool full = true;  // the terminal's contents are unknown: draw every cell
  bool too_small = false;
  int cursor_state = -1;  // what curs_set was last told
  bool suspended = false;
  int stops_given = 0;

  // False (after one line on standard error) when this terminal cannot be used.
  bool Usable(std::string_view program);
  void Setup(std::string_view program);
  Event Stopped(int sig);
  void AddTerminfoKeys();
  void MakeGlyphs();
  std::string LeaveBytes() const;
  std::string EnterBytes() const;
  void ModesOn() const;
  void ModesOff() const;

  short PairOf(int fg, int bg);
  void PutCell(int row, int col, const Cell& c);
  void Draw();
  void DrawNotice();
  void CheckSize();
  void HandleWake();
  bool ReadInput();
  void Discard();
};

bool CursesTerminal::Impl::Usable(std::string_view program) {
  std::string why;
  if (!isatty(in_fd)) {
    why = "standard input is not a terminal";
  } else if (!isatty(out_fd)) {
    why = "standard output is not a terminal";
  } else if (tcgetattr(in_fd, &original) != 0) {
    why = std::string("the terminal's settings cannot be read (") + std::strerror(errno) + ")";
  } else {
    why = TerminalTypeProblem(std::getenv("TERM"), out_fd);
  }
  if (why.empty()) return true;
  std::fprintf(stderr, "%.*s: needs a terminal to show its screens on, but %s\n",
               static_cast<int>(program.size()), program.data(), why.c_str());
  return false;
}

void CursesTerminal::Impl::Setup(std::string_view program) {
  // ncurses draws wide characters only in the user's locale; the program may not have set it.
  const char* ctype = std::setlocale(LC_CTYPE, nullptr);
  if (ctype == nullptr || std::strcmp(ctype, "C") == 0 || std::strcmp(ctype, "POSIX") == 0) {
    // A UTF-8 locale that is not installed still means UTF-8: C.UTF-8 always is.
    if (std::setlocale(LC_CTYPE, "") == nullptr && AsksForUtf8())
      std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  const std::string_view codeset = nl_langinfo(CODESET);
  utf8 = codeset == "UTF-8" || codeset == "utf8";
  KeyDecoder::Charset cs = KeyDecoder::Charset::kAscii;
  if (utf8) {
    cs = KeyDecoder::Charset::kUtf8;
  } else if (codeset.starts_with("ISO-8859-1")) {
    cs = KeyDecoder::Charset::kLatin1;  // 8859-1 and 8859-15
  }
  decoder = KeyDecoder(cs);
  escdelay = EnvDelay();

  out = stdout;
  in = stdin;
  out_fd = fileno(out);
  in_fd = fileno(in);
  if (!Usable(program)) return;
  TerminalGuard::Prepare();
  scr = newterm(nullptr, out, in);
  if (scr == nullptr) {
    const char* term = std::getenv("TERM");
    std::fprintf(stderr, "%.*s: cannot set up the terminal of type \"%s\"\n",
                 static_cast<int>(program.size()), program.data(), term ? term : "");
    return;
  }
  set_term(scr);

  cbreak();  // keys at once; Ctrl-C still interrupts (and the guard restores the terminal)
  noecho();
  nonl();  // Enter stays CR, Ctrl-J stays LF
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);  // the key decoder reads the sequences itself
  typeahead(-1);          // never cut a screen update short
  set_escdelay(escdelay);
  // No flow control (Ctrl-S, Ctrl-Q) and no literal-next (Ctrl-V): they are keys here.
  struct termios t;
  if (tcgetattr(in_fd, &t) == 0) {
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    t.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
    tcsetattr(in_fd, TCSADRAIN, &t);
  }
  def_prog_mode();

  const char* no_color = std::getenv("NO_COLOR");
  if ((no_color == nullptr || *no_color == 0) && has_colors() && start_color() == OK &&
      COLORS >= 8) {
    colors = COLORS >= 16 ? 16 : 8;
    use_default_colors();  // pair 0 (the notice, the area beyond 80x25) in the user's colours
  }
  const std::string kmous = Cap("kmous");
  mouse = !kmous.empty();
  const char* term = std::getenv("TERM");
  modkeys = term != nullptr && std::string_view(term).starts_with("xterm");
  AddTerminfoKeys();
  MakeGlyphs();
  ModesOn();
  TerminalGuard::Arm(in_fd, out_fd, LeaveBytes(), EnterBytes(), &original);
  CheckSize();
}

void CursesTerminal::Impl::AddTerminfoKeys() {
  static const struct {
    const char* cap;
    uint16_t key;
  } kCaps[] = {
      {"kf1", kKeyF1},          {"kf2", kKeyF2},         {"kf3", kKeyF3},
      {"kf4", kKeyF4},          {"kf5", kKeyF5},         {"kf6", kKeyF6},
      {"kf7", kKeyF7},          {"kf8", kKeyF8},         {"kf9", kKeyF9},
      {"kf10", kKeyF10},        {"kf11", kKeyF11},       {"kf12", kKeyF12},
      {"khome", kKeyHome},      {"kend", kKeyEnd},       {"kpp", kKeyPgUp},
      {"knp", kKeyPgDn},        {"kich1", kKeyIns},      {"kdch1", kKeyDel},
      {"kcuu1", kKeyUp},        {"kcud1", kKeyDown},     {"kcub1", kKeyLeft},
      {"kcuf1", kKeyRight},     {"kcbt", kKeyShiftTab},  {"kLFT5", kKeyCtrlLeft},
      {"kRIT5", kKeyCtrlRight}, {"kPRV5", kKeyCtrlPgUp}, {"kNXT5", kKeyCtrlPgDn},
      {"kHOM5", kKeyCtrlHome},  {"kEND5", kKeyCtrlEnd},  {"kf49", kKeyAltF1},
  };
  for (const auto& c : kCaps) decoder.AddSequence(Cap(c.cap), c.key);
}

void CursesTerminal::Impl::MakeGlyphs() {
  for (int b = 0; b < 256; ++b) {
    Glyph& g = glyphs[b];
    const char32_t u = Cp437ToUnicode(static_cast<uint8_t>(b));
    g.kind = Glyph::kWide;
    if (utf8 || u < 0x80) {
      g.wide = static_cast<wchar_t>(u);
      continue;
    }
    // Not UTF-8: the locale's own character when it has one, else line drawing or ASCII.
    char mb[MB_LEN_MAX];
    std::mbstate_t st{};
    if (std::wcrtomb(mb, static_cast<wchar_t>(u), &st) != static_cast<size_t>(-1)) {
      g.wide = static_cast<wchar_t>(u);
    } else if (char a = Cp437AcsLetter(static_cast<uint8_t>(b))) {
      g.kind = Glyph::kAcs;
      g.acs = a;
    } else {
      g.wide = static_cast<wchar_t>(Cp437Ascii(static_cast<uint8_t>(b)));
    }
  }
}

std::string CursesTerminal::Impl::LeaveBytes() const {
  std::string s;
  if (mouse) s += kMouseOff;
  if (modkeys) s += kModKeysOff;
  s += Cap("sgr0");
  s += Cap("cnorm");
  const std::string rmcup = Cap("rmcup");
  if (!rmcup.empty()) {
    s += rmcup;
  } else {
    s += "\r\n";  // no second screen: at least leave the prompt on a line of its own
  }
  return s;
}

std::string CursesTerminal::Impl::EnterBytes() const {
  std::string s = Cap("smcup");
  if (mouse) s += kMouseOn;
  if (modkeys) s += kModKeysOn;
  return s;
}

void CursesTerminal::Impl::ModesOn() const {
  std::string s;
  if (mouse) s += kMouseOn;
  if (modkeys) s += kModKeysOn;
  WriteRaw(out_fd, s);
}

void CursesTerminal::Impl::ModesOff() const {
  std::string s;
  if (mouse) s += kMouseOff;
  if (modkeys) s += kModKeysOff;
  WriteRaw(out_fd, s);
}

short CursesTerminal::Impl::PairOf(int fg, int bg) {
  const int key = (fg << 4) | bg;
  if (pairs[key] == 0) {
    if (next_pair >= COLOR_PAIRS || init_pair(static_cast<short>(next_pair), static_cast<short>(fg),
                                              static_cast<short>(bg)) != OK)
      return 0;  // out of pairs: the terminal's default colours
    pairs[key] = static_cast<short>(next_pair++);
  }
  return pairs[key];
}

void CursesTerminal::Impl::PutCell(int row, int col, const Cell& c) {
  const TerminalStyle st = StyleOfAttr(c.attr, colors);
  attr_t a = A_NORMAL;
  if (st.bold) a |= A_BOLD;
  if (st.reverse) a |= A_REVERSE;
  if (st.underline) a |= A_UNDERLINE;
  const short pair = colors ? PairOf(st.fg, st.bg) : 0;
  const Glyph& g = glyphs[st.hidden ? ' ' : c.ch];
  if (g.kind == Glyph::kAcs) {
    mvwaddch(stdscr, row - 1, col - 1, NCURSES_ACS(g.acs) | a | COLOR_PAIR(pair));
    return;
  }
  wchar_t text[2] = {g.wide, 0};
  cchar_t cc;
  setcchar(&cc, text, a, pair, nullptr);
  mvwadd_wch(stdscr, row - 1, col - 1, &cc);
}

void CursesTerminal::Impl::Draw() {
  if (scr == nullptr || suspended) return;
  if (too_small) {
    DrawNotice();
    return;
  }
  if (!have_last) return;
  if (full) clearok(curscr, TRUE);
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) {
      const Cell& cell = last.At(r, c);
      if (full || !(cell == shown.At(r, c))) PutCell(r, c, cell);
    }
  shown = last;
  full = false;
  const bool visible = last.cursor_visible && last.cursor_row >= 1 && last.cursor_row <= kRows &&
                       last.cursor_col >= 1 && last.cursor_col <= kCols;
  if (visible) {
    leaveok(stdscr, FALSE);
    wmove(stdscr, last.cursor_row - 1, last.cursor_col - 1);
  } else {
    leaveok(stdscr, TRUE);  // no cursor to put back: save the moves
  }
  if (cursor_state != (visible ? 1 : 0)) {
    curs_set(visible ? 1 : 0);
    cursor_state = visible ? 1 : 0;
  }
  wnoutrefresh(stdscr);
  doupdate();
}

void CursesTerminal::Impl::DrawNotice() {
  if (!full) return;
  full = false;
  werase(stdscr);
  clearok(curscr, TRUE);
  const std::string text =
      "QUINTRA needs a terminal of at least 80 x 25 characters. This one has " +
      std::to_string(COLS) + " x " + std::to_string(LINES) + ": please make it larger.";
  // Words flowed into the width there is.
  int row = 0;
  std::string line;
  size_t i = 0;
  while (i <= text.size() && row < LINES) {
    size_t j = text.find(' ', i);
    if (j == std::string::npos) j = text.size();
    std::string word = text.substr(i, j - i);
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > COLS) {
      mvwaddnstr(stdscr, row++, 0, line.c_str(), COLS);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    i = j + 1;
  }
  if (!line.empty() && row < LINES) mvwaddnstr(stdscr, row, 0, line.c_str(), COLS);
  leaveok(stdscr, TRUE);
  curs_set(0);
  cursor_state = 0;
  wnoutrefresh(stdscr);
  doupdate();
}

void CursesTerminal::Impl::CheckSize() {
  struct winsize ws {};
  if (ioctl(out_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
      (ws.ws_row != LINES || ws.ws_col != COLS)) {
    resize_term(ws.ws_row, ws.ws_col);
  }
  too_small = LINES < kRows || COLS < kCols;
  full = true;
}

void CursesTerminal::Impl::HandleWake() {
  if (TerminalGuard::WakeFd() < 0) return;
  const TerminalGuard::Wake w = TerminalGuard::TakeWake();
  if (!w.resized && !w.redraw) return;
  if (suspended) return;  // Resume looks at the size anyway
  CheckSize();
  if (w.redraw) cursor_state = -1;
  Draw();
}

bool CursesTerminal::Impl::ReadInput() {
  char buf[512];
  const ssize_t r = read(in_fd, buf, sizeof buf);
  if (r > 0) {
    decoder.Feed(std::string_view(buf, static_cast<size_t>(r)));
    return true;
  }
  if (r < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  // The terminal is gone (hung up, or its input ended): the program must stop.
  RequestStop(SIGHUP);
  return false;
}

Event CursesTerminal::Impl::Stopped(int sig) {
  // A program that honours the stop leaves its windows at once; one that keeps asking has a
  // loop that does not, and is ended here rather than left spinning.
  if (++stops_given > kStopsBeforeGivingUp) {
    RemoveLiveTemporaries();
    TerminalGuard::LeaveNow();
    std::_Exit(kExitSignalBase + sig);
  }
  return Event::Stop(sig);
}

void CursesTerminal::Impl::Discard() {
  while (decoder.Next()) {
  }
}

CursesTerminal::CursesTerminal(std::string_view program) : impl_(std::make_unique<Impl>()) {
  impl_->Setup(program);
}

CursesTerminal::~CursesTerminal() {
  Impl& m = *impl_;
  if (m.scr == nullptr) return;
  if (!m.suspended) {
    m.ModesOff();
    endwin();
  }
  TerminalGuard::Disarm();
  delscreen(m.scr);
  m.scr = nullptr;
}

bool CursesTerminal::Ready() const {
  return impl_->scr != nullptr;
}

bool CursesTerminal::HasColors() const {
  return impl_->colors > 0;
}

bool CursesTerminal::HasMouse() const {
  return impl_->mouse;
}

void CursesTerminal::Show(const Screen& s) {
  Impl& m = *impl_;
  m.last = s;
  m.have_last = true;
  if (m.scr == nullptr || m.suspended || StopSignal() != 0) return;
  m.HandleWake();
  m.Draw();
}

Event CursesTerminal::NextEvent() {
  Impl& m = *impl_;
  if (m.scr == nullptr) return m.Stopped(SIGHUP);
  for (;;) {
    // Keys typed before the stop are no answers either.
    if (const int sig = StopSignal(); sig != 0) return m.Stopped(sig);
    if (auto e = m.decoder.Next()) {
      if (m.too_small) continue;  // nothing to act on: the user cannot see the screen
      return *e;
    }
    m.HandleWake();
    int timeout = -1;
    if (m.decoder.Pending()) timeout = m.decoder.PendingLoneEsc() ? 0 : m.escdelay;
    // A descriptor of -1 is left out by poll.
    struct pollfd fds[3] = {
        {m.in_fd, POLLIN, 0}, {TerminalGuard::WakeFd(), POLLIN, 0}, {StopWakeFd(), POLLIN, 0}};
    const int n = poll(fds, 3, timeout);
    if (n < 0) {
      if (errno != EINTR) RequestStop(SIGHUP);
      continue;
    }
    if (n == 0) {
      m.decoder.Flush();  // nothing followed: a lone Esc is Esc
      continue;
    }
    if (fds[0].revents != 0) m.ReadInput();
  }
}

bool CursesTerminal::EventWaiting() {
  Impl& m = *impl_;
  if (m.scr == nullptr || StopSignal() != 0) return true;  // the stop is waiting
  m.HandleWake();
  for (;;) {
    struct pollfd fd = {m.in_fd, POLLIN, 0};
    if (poll(&fd, 1, 0) <= 0 || fd.revents == 0) break;
    if (!m.ReadInput()) break;
  }
  if (m.decoder.PendingLoneEsc()) m.decoder.Flush();
  if (m.too_small) m.Discard();
  return m.decoder.HasEvent();
}

void CursesTerminal::Bell(int /*hz*/, int /*ms*/) {
  if (impl_->scr != nullptr && !impl_->suspended && StopSignal() == 0) beep();
}

void CursesTerminal::Suspend() {
  Impl& m = *impl_;
  if (m.scr == nullptr || m.suspended) return;
  m.ModesOff();
  def_prog_mode();
  endwin();
  TerminalGuard::SetActive(false);
  m.suspended = true;
}

void CursesTerminal::Resume() {
  Impl& m = *impl_;
  if (m.scr == nullptr || !m.suspended) return;
  m.suspended = false;
  reset_prog_mode();
  TerminalGuard::SetActive(true);
  m.ModesOn();
  TerminalGuard::TakeWake();  // a resize while away is looked at below
  m.CheckSize();
  m.cursor_state = -1;
  if (StopSignal() == 0) m.Draw();
}

}  // namespace qnt
