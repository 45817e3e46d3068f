// A small full-screen program over the ncurses backend for the terminal tests: a menu-like
// box whose highlight moves with Up and Down, the last event on row 25, code page 437
// characters on row 22, and keys that exercise the backend's other duties.
//
//   Esc ends (exit code 0); a stop (Ctrl-C, SIGTERM, SIGHUP, a lost terminal) ends it with
//   128 + the signal's number
//   b rings the bell      c shows the cursor at row 20, col 10
//   w shows whether another event is waiting ("waiting 0" or "waiting 1"), without waiting
//   s runs a child through Suspend/Resume ("echo child ran")
//   a aborts, t calls std::terminate, x calls exit(3), k raises SIGTERM: the terminal
//   must be given back every time.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "kit/curses/curses_terminal.h"

namespace {

constexpr int kItems = 8;

void Draw(qnt::Screen& s, int current, const std::string& status, bool colors) {
  s.Clear(0x1E);
  s.Write(1, 1, colors ? "colors" : "mono", 0x1E);
  // A double frame around rows 6..13, columns 31..50.
  s.Put(5, 30, 0xC9, 0x1F);
  s.Put(5, 51, 0xBB, 0x1F);
  s.Put(14, 30, 0xC8, 0x1F);
  s.Put(14, 51, 0xBC, 0x1F);
  s.Fill(5, 31, 5, 50, 0xCD, 0x1F);
  s.Fill(14, 31, 14, 50, 0xCD, 0x1F);
  s.Fill(6, 30, 13, 30, 0xBA, 0x1F);
  s.Fill(6, 51, 13, 51, 0xBA, 0x1F);
  s.Write(5, 37, " Probe ", 0x1F);
  for (int i = 0; i < kItems; ++i) {
    const uint8_t attr = i == current ? (colors ? 0x4F : 0x70) : (colors ? 0x1E : 0x07);
    std::string text = " Item number " + std::to_string(i + 1);
    text.resize(20, ' ');
    s.Write(6 + i, 31, text, attr);
  }
  s.Write(22, 1, "CP437: ", 0x1E);
  for (int b = 0xB0; b <= 0xDF; ++b) s.Put(22, 8 + (b - 0xB0), static_cast<uint8_t>(b), 0x1E);
  s.Write(23, 1, "\x82\x84\xe1\xf8\x01", 0x1E);
  s.Write(25, 1, status, 0x70);
  s.Put(25, 80, '*', 0x1E);  // the last cell, which a terminal cannot write without care
}

std::string Describe(const qnt::Event& e) {
  char buf[64];
  if (e.kind == qnt::Event::kMouse)
    std::snprintf(buf, sizeof buf, "mouse %d at %d,%d", e.buttons, e.row, e.col);
  else
    std::snprintf(buf, sizeof buf, "key %04X", e.key);
  return buf;
}

}  // namespace

int main() {
  qnt::CursesTerminal term;
  if (!term.Ready()) {
    std::fprintf(stderr, "curses_probe: no terminal\n");
    return 2;
  }
  qnt::Console con(term);
  int current = 0;
  std::string status = "ready";
  bool cursor = false;
  for (;;) {
    Draw(con.screen, current, status, term.HasColors());
    if (cursor) {
      con.screen.cursor_visible = true;
      con.screen.cursor_row = 20;
      con.screen.cursor_col = 10;
    }
    qnt::Event e = con.NextEvent();
    if (e.kind == qnt::Event::kStop) return qnt::StopExitCode(con);
    status = Describe(e);
    if (e.kind != qnt::Event::kKey) continue;
    switch (e.key) {
      case qnt::kKeyEsc:
        return 0;
      case qnt::kKeyDown:
        current = (current + 1) % kItems;
        break;
      case qnt::kKeyUp:
        current = (current + kItems - 1) % kItems;
        break;
      case 'w':
        status = term.EventWaiting() ? "waiting 1" : "waiting 0";
        break;
      case 'b':
        term.Bell(440, 100);
        break;
      case 'c':
        cursor = true;
        break;
      case 's': {
        term.Suspend();
        int rc = std::system("echo child ran");
        term.Resume();
        status = "child " + std::to_string(rc);
        break;
      }
      case 'a':
        std::abort();
      case 't':
        std::terminate();
      case 'x':
        std::exit(3);
      case 'k':
        std::raise(SIGTERM);
        break;
      default:
        break;
    }
  }
}
