#pragma once
// A one-line question on a row of the screen ("Search for: "): the prompt and the typed
// text, the cursor after it. Printable characters are typed (up to `max_len`, digits only
// when asked), Backspace takes the last one back; Enter ends with kCmdSelect when something
// was typed (kCmdQuit otherwise), Esc and the right mouse button with kCmdQuit. F1 and the
// other keys do nothing here. It draws over the row and leaves it to its owner to draw
// again; the cursor is hidden when it ends.
//
//   LinePrompt ask(con, {.row = 1, .col1 = 1, .col2 = 80, .attr = 0x70}, "Go to line: ");
//   ask.SetDigitsOnly(true);
//   ask.Process();
//   if (ask.LastCommand() == kCmdSelect) GoToLine(std::stoll(ask.Text()));
#include <cstdint>
#include <string>

#include "kit/modal.h"

namespace qnt {

class LinePrompt : public Modal {
 public:
  // The row it draws over: columns col1..col2 in attribute `attr`; the prompt from col1 + 1.
  struct Row {
    int row = 1;
    int col1 = 1, col2 = 80;
    uint8_t attr = 0x07;
  };

  LinePrompt(Console& con, Row where, std::string prompt, size_t maxLen = 60);

  void SetDigitsOnly(bool on) { digits_only_ = on; }
  const std::string& Text() const { return text_; }

  Command HandleEvent(const Event& e) override;
  void Refresh() override;

 protected:
  bool BeginModal() override;

 private:
  Row where_;
  std::string prompt_;
  size_t max_len_;
  bool digits_only_ = false;
  std::string text_;
};

}  // namespace qnt
