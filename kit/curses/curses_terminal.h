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
// - A lost terminal (its input ends or fails) and SIGINT (Ctrl-C), SIGTERM and SIGHUP are a
//   stop: NextEvent answers Event::kStop from then on, keys typed before it are dropped,
//   and nothing more is drawn or rung. The program unwinds to its end (kit/modal.h).
// - The terminal is given back as it was on destruction, on exit(), on SIGQUIT, on a crash
//   (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) and from std::terminate; Ctrl-Z hands it
//   back and takes it again on fg.
//
// One instance at a time: a program main makes it (`qnt::CursesTerminal term("qnt05");`) and
// passes it to the console. Ready() is false when there is no terminal to use: standard
// input or output is not one, TERM is unset or names a type the terminfo database lacks, or
// the type cannot move the cursor (TERM=dumb). The constructor has then written one line
// saying so to standard error, nothing has been drawn, and the program ends (exit code 1).
#include <memory>
#include <string_view>

#include "kit/terminal.h"

namespace qnt {

class CursesTerminal : public Terminal {
 public:
  // `program` names the program in the message about a terminal that cannot be used.
  explicit CursesTerminal(std::string_view program = "QUINTRA");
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
