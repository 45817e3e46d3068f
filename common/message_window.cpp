#include "common/message_window.h"

#include <algorithm>
#include <cctype>

#include "kit/modal_window.h"

namespace qnt {
namespace {

constexpr AttrPair kMessageAttr{78, 112};  // yellow on red; black on grey

// The one-line window itself: shows the text and ends at the first key (its character) or
// mouse button (left "Y", right "N"). F1 is a key like any other here.
class MessageBox : public ModalWindow {
 public:
  MessageBox(Console& con, const ColorSet& colors, std::string_view text)
      : ModalWindow(con, Rect{3, 12, std::min(static_cast<int>(text.size()) + 3, 75), 12}, colors,
                    kWinFrame | kWinShadow),
        line_(" " + std::string(text)) {
    SetFrameStyle(kFrameDouble);
    SetFrameAttr(kMessageAttr);
    SetBodyAttr(kMessageAttr);
    AddHeader(" press a key ", kHeaderBottomRight, kMessageAttr);
    SetHelpRule(false);
    SetMouse(true);
  }

  char Answer() const { return answer_; }
  uint16_t Key() const { return key_; }

  Command HandleEvent(const Event& e) override {
    if (e.kind == Event::kKey) {
      answer_ = KeyChar(e.key);
      key_ = e.key;
      return kCmdSelect;
    }
    if (e.kind == Event::kMouse && (e.buttons & (kMouseLeft | kMouseRight))) {
      answer_ = (e.buttons & kMouseLeft) ? 'Y' : 'N';
      return kCmdSelect;
    }
    return kCmdNone;
  }
  void Refresh() override {}

 protected:
  void DrawContents() override {
    ModalWindow::DrawContents();
    WriteAt(1, 1, line_, kMessageAttr);
  }

 private:
  std::string line_;
  char answer_ = 0;
  uint16_t key_ = 0;
};

}  // namespace

char MessageWindow::Ask(std::string_view text) {
  last_key_ = 0;
  if (con_.Stopping()) return kStopAnswer;
  MessageBox box(con_, ColorSet::FromBytes(def_.Colors), text);
  box.Process();
  box.Erase();
  last_key_ = box.Key();
  if (box.LastCommand() == kCmdStop) return kStopAnswer;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(box.Answer())));
}

}  // namespace qnt
