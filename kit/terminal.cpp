#include "kit/terminal.h"

#include <stdexcept>

namespace qnt {
namespace {
// A program that honours a stop leaves its few open windows at once; one that asks this
// often has a loop that does not.
constexpr int kStopsBeforeGivingUp = 50;
}  // namespace

Event HeadlessTerminal::NextEvent() {
  if (before_event) before_event(last_);
  frames.push_back(last_);
  if (stop_signal_ != 0) {
    if (++stops_given > kStopsBeforeGivingUp)
      throw std::runtime_error("stopped, but the program keeps asking for events");
    return Event::Stop(stop_signal_);
  }
  if (script_.empty()) {
    if (++escapes_given > 200)
      throw std::runtime_error("test script used up: the program did not end");
    return Event::Key(kKeyEsc);
  }
  Event e = script_.front();
  script_.pop_front();
  if (e.kind == Event::kStop) {
    stop_signal_ = e.signal;
    stops_given = 1;
  }
  return e;
}

Event Console::NextEvent() {
  term_->Show(screen);
  Event e = term_->NextEvent();
  if (e.kind == Event::kStop && stop_signal_ == 0) stop_signal_ = e.signal;
  return e;
}

}  // namespace qnt
