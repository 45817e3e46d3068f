/*
 * Asks for one line of text in a modal: Refresh redraws the row from prompt_ and text_, and
 * HandleEvent either changes text_ or returns the command that ends Process.
 */
#include "kit/line_prompt.h"

#include <cctype>

namespace qnt {

LinePrompt::LinePrompt(Console& con, Row where, std::string prompt, size_t maxLen)
    : Modal(con), where_(where), prompt_(std::move(prompt)), max_len_(maxLen) {
  // F1 is a key like any other here, and the right button answers even when the owner
  // window has the mouse off.
  SetHelpRule(false);
  SetMouse(true);
}

bool LinePrompt::BeginModal() {
  // Each Process starts from empty text, so a prompt used again keeps nothing of the last answer.
  text_.clear();
  return true;
}

void LinePrompt::Refresh() {
  Screen& s = Events().screen;
  s.Fill(where_.row, where_.col1, where_.row, where_.col2, ' ', where_.attr);
  s.Write(where_.row, where_.col1 + 1, prompt_ + text_, where_.attr);
  s.cursor_row = where_.row;
  // The cursor sits just past the typed text: with col1 1, the prompt "Go to line: " (12 bytes)
  // and text "42", it lands in column 1 + 1 + 14 = 16.
  s.cursor_col = where_.col1 + 1 + static_cast<int>(prompt_.size() + text_.size());
  s.cursor_visible = true;
}

Command LinePrompt::HandleEvent(const Event& e) {
  Command end = kCmdNone;
  if (e.kind == Event::kMouse) {
    if (e.buttons == kMouseRight) end = kCmdQuit;
  } else if (e.kind == Event::kKey) {
    if (e.key == kKeyEsc) {
      end = kCmdQuit;
    } else if (e.key == kKeyEnter) {
      end = text_.empty() ? kCmdQuit : kCmdSelect;
    } else if (e.key == kKeyBackspace) {
      if (!text_.empty()) text_.pop_back();
    } else {
      const unsigned char ch = static_cast<unsigned char>(KeyChar(e.key));
      // Only the key's low byte is looked at: function keys have byte 0 and Del is 127, so neither
      // is typed, and nothing is added once max_len_ is reached.
      const bool typed = ch >= 32 && ch != 127 && text_.size() < max_len_;
      if (typed && (!digits_only_ || std::isdigit(ch))) text_ += static_cast<char>(ch);
    }
  }
  // The cursor is hidden only when the prompt ends, because Refresh shows it again on each redraw.
  if (end != kCmdNone) Events().screen.cursor_visible = false;
  return end;
}

}  // namespace qnt
