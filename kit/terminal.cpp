/*
 * Implements the two event paths: the headless terminal records each frame and replays its script,
 * and the console shows its screen before waiting.
 */
#include "kit/terminal.h"

#include <stdexcept>

namespace qnt {

Event HeadlessTerminal::NextEvent() {
  if (before_event) before_event(last_);
  frames.push_back(last_);
  if (script_.empty()) {
    if (++escapes_given > 200)
      throw std::runtime_error("test script used up: the program did not end");
    return Event::Key(kKeyEsc);
  }
  Event e = script_.front();
  script_.pop_front();
  return e;
}

Event Console::NextEvent() {
  term_->Show(screen);
  return term_->NextEvent();
}

}  // namespace qnt
