/*
 * Runs a modal that draws nothing and ends Process with kCmdSelect on the first key event or mouse
 * event that carries a pressed button.
 */
#include "kit/key_wait.h"

#include "kit/modal.h"

namespace qnt {
namespace {

class KeyWait : public Modal {
 public:
  explicit KeyWait(Console& con) : Modal(con) {
    SetHelpRule(false);
    SetMouse(true);
  }
  Command HandleEvent(const Event& e) override {
    // A mouse event with no buttons held does not end the wait.
    const bool pressed =
        e.kind == Event::kKey || (e.kind == Event::kMouse && e.buttons != kMouseNone);
    return pressed ? kCmdSelect : kCmdNone;
  }
  void Refresh() override {}
};

}  // namespace

void WaitForKeyOrButton(Console& con) {
  KeyWait wait(con);
  wait.Process();
}

}  // namespace qnt
