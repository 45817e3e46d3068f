#include "common/message_window.h"

#include <algorithm>
#include <cctype>

namespace qnt {

char MessageWindow::Ask(std::string_view text) {
  const AttrPair kAttr{78, 112};
  int right = std::min(static_cast<int>(text.size()) + 3, 75);
  Window w(con_, Rect{3, 12, right, 12}, ColorSet::FromBytes(def_.Colors), kWinFrame | kWinShadow);
  w.SetFrameStyle(kFrameDouble);
  w.SetFrameAttr(kAttr);
  w.SetBodyAttr(kAttr);
  w.AddHeader(" press a key ", kHeaderBottomRight, kAttr);
  w.Draw();
  std::string line = " " + std::string(text);
  w.WriteAt(1, 1, line, kAttr);
  char answer = 0;
  for (;;) {
    Event e = con_.NextEvent();
    if (e.kind == Event::kKey) {
      answer = KeyChar(e.key);
      break;
    }
    if (e.kind == Event::kMouse) {
      if (e.buttons & kMouseLeft) {
        answer = 'Y';
        break;
      }
      if (e.buttons & kMouseRight) {
        answer = 'N';
        break;
      }
    }
  }
  w.Erase();
  return static_cast<char>(std::toupper(static_cast<unsigned char>(answer)));
}

}  // namespace qnt
