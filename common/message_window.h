#pragma once
// The screen's message window behind MessagePrompt: one line on row 12 from column 3,
// as wide as the text (at most to column 75), framed in yellow on red (black on grey on
// monochrome screens) with " press a key " at the bottom right and a shadow. It waits for
// one key or mouse button and restores the screen under it.
#include "common/suite.h"
#include "kit/window.h"

namespace qnt {

class MessageWindow : public Prompter {
 public:
  MessageWindow(Console& con, const SuiteDef& def) : con_(con), def_(def) {}
  // The key's character; kStopAnswer when the program must stop.
  char Ask(std::string_view text) override;
  uint16_t LastKey() const override { return last_key_; }
  bool Stopping() const override { return con_.Stopping(); }

 private:
  Console& con_;
  const SuiteDef& def_;
  uint16_t last_key_ = 0;
};

}  // namespace qnt
