#pragma once
// What shows the screen and delivers keys and mouse buttons: the ncurses backend for
// people, the headless one for tests. Console ties a Screen to a Terminal: every modal
// loop of the kit asks the console for its next event, which first shows the screen.
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "kit/keys.h"
#include "kit/screen.h"
#include "kit/sounds.h"

namespace qnt {

class Terminal {
 public:
  virtual ~Terminal() = default;
  virtual void Show(const Screen& s) = 0;
  virtual Event NextEvent() = 0;  // waits for one
  virtual bool EventWaiting() { return false; }
  virtual bool HasColors() const { return true; }
  virtual bool HasMouse() const { return false; }
  virtual void Bell(int /*hz*/, int /*ms*/) {}
  // Hands the terminal to a child program and takes it back.
  virtual void Suspend() {}
  virtual void Resume() {}
};

// A terminal for tests: events come from a script; when it is used up the terminal
// answers Esc (and gives up with an exception after many), so a test never hangs.
// Every NextEvent keeps a snapshot of the screen it was asked to show.
class HeadlessTerminal : public Terminal {
 public:
  HeadlessTerminal() = default;
  void Show(const Screen& s) override { last_ = s; }
  Event NextEvent() override;
  bool EventWaiting() override { return !script_.empty(); }
  bool HasColors() const override { return colors; }
  bool HasMouse() const override { return mouse; }
  void Bell(int hz, int ms) override { bells.push_back(hz * 10000 + ms); }
  void Suspend() override { ++suspends; }
  void Resume() override { ++resumes; }

  void Key(uint16_t k) { script_.push_back(Event::Key(k)); }
  void Keys(std::initializer_list<uint16_t> ks) {
    for (uint16_t k : ks) Key(k);
  }
  void Type(std::string_view chars) {
    for (char c : chars) Key(KeyOfChar(c));
  }
  void Click(uint8_t buttons, int row = 0, int col = 0) {
    script_.push_back(Event::Mouse(buttons, row, col));
  }
  size_t Pending() const { return script_.size(); }

  // The screen as it was shown when each event was asked for, in order.
  std::vector<Screen> frames;
  // Called with that screen just before each event is taken (a test may change files
  // behind the program's back there).
  std::function<void(const Screen&)> before_event;
  const Screen& Last() const { return last_; }
  bool colors = true;
  bool mouse = true;
  std::vector<int> bells;
  int suspends = 0, resumes = 0;
  int escapes_given = 0;

 private:
  std::deque<Event> script_;
  Screen last_;
};

class Console {
 public:
  explicit Console(Terminal& t) : term_(&t) { screen.mono = !t.HasColors(); }
  Screen screen;
  Terminal& term() { return *term_; }
  // Shows the screen, then waits for the next event.
  Event NextEvent();
  bool EventWaiting() { return term_->EventWaiting(); }
  void Flush() { term_->Show(screen); }
  bool HasMouse() const { return term_->HasMouse(); }
  void Sound(Tone t) { term_->Bell(t.hz, t.ms); }

 private:
  Terminal* term_;
};

}  // namespace qnt
