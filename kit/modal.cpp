/*
 * Runs a window's event loop and filters each event through the rules every Modal shares before
 * the window's own HandleEvent sees it.
 */
#include "kit/modal.h"

namespace qnt {

void Modal::Process() {
  RunModal(*this);
}

Command Modal::Dispatch(const Event& e) {
  const bool mouse = e.kind == Event::kMouse;
  // Both buttons count as help only while MouseOn(), so with the mouse off they fall to the drop
  // rule below.
  const bool helpAsked =
      (e.kind == Event::kKey && e.key == kKeyF1) || (mouse && e.buttons == kMouseBoth && MouseOn());
  if (help_rule_ && helpAsked) {
    if (!help_) return kCmdHelp;
    if (help_topic_ != 0) help_(help_topic_);
    return kCmdNone;
  }
  if (e.kind == Event::kKey) {
    auto it = bindings_.find(e.key);
    if (it != bindings_.end()) return AcceptBound(it->second);
  }
  if (mouse && !MouseOn()) return kCmdNone;
  return HandleEvent(e);
}

Command RunModal(Modal& m) {
  // A failing BeginModal has called SetError already, so this returns kCmdError.
  if (!m.BeginModal()) return m.last_command_;
  for (;;) {
    m.Refresh();
    const Command c = m.Dispatch(m.events_.NextEvent());
    if (c != kCmdNone) {
      m.last_command_ = c;
      return c;
    }
  }
}

}  // namespace qnt
