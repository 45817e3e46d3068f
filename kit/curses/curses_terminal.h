#pragma once
// The terminal backend for people: shows the kit's 80x25 screen on a real terminal through
// ncurses and reads keys and mouse presses from it (decoded by KeyDecoder).
//
// What it keeps true:
// - The screen sits at the top left of the terminal; only changed cells are sent. A terminal
//   smaller than 80x25 shows a notice instead (keys are not acted on) until it is enlarged.
// - Code page 437 is drawn as Unicode in a UTF-8 locale; otherwise characters the locale
//   lacks become VT100 line drawing or ASCII stand-ins.
// - DOS colours are mapped to the terminal's (DOS 1 blue, 4 red ...); with 16 colours or
//   more the blink bit gives bright backgrounds, with 8 the bright foregrounds are bold. With
//   no colours, or NO_COLOR set, HasColors() is false and monochrome attributes are drawn as
//   reverse, bold and underline.
// - Esc answers at once; the mouse (SGR reports) is on for every terminal that has one.
// - The terminal is given back as it was on destruction, on exit(), on SIGINT, SIGTERM,
//   SIGHUP, SIGQUIT, on a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) and from
//   std::terminate; Ctrl-Z hands it back and takes it again on fg.
//
// One instance at a time: a program main makes it (`qnt::CursesTerminal term;`) and passes it
// to the console. Ready() is false when there is no terminal to use (standard output is not
// one, or its type is unknown); then nothing is drawn and every event is Esc.
#include <memory>

#include "kit/terminal.h"

namespace qnt {

class CursesTerminal : public Terminal {
 public:
  CursesTerminal();
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  bool Ready() const;

  void Show(const Screen& s) override;
  Event NextEvent() override;
  bool EventWaiting() override;
  bool HasColors() const override;
  bool HasMouse() const override;
  void Bell(int hz, int ms) override;
  void Suspend() override;
  void Resume() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qnt
