#pragma once
// A window the user works in: drawn as a Window, run as a Modal (kit/modal.h). The kit's
// pick list, directory list, dialog box, entry screen, memo editor, file browser and the
// programs' help and message windows are ModalWindows; a new one overrides HandleEvent and
// Refresh (and BeginModal for what must happen before the first event).
//
//   class Viewer : public ModalWindow {
//    public:
//     Viewer(Console& con, Rect inner, const ColorSet& colors)
//         : ModalWindow(con, inner, colors, kWinFrame) {}
//     Command HandleEvent(const Event& e) override;   // kCmdNone, or how it ends
//     void Refresh() override { DrawContents(); }     // the window's state on the screen
//   };
#include "kit/modal.h"
#include "kit/window.h"

namespace qnt {

class ModalWindow : public Window, public Modal {
 public:
  ModalWindow(Console& con, Rect inner, const ColorSet& colors, unsigned options)
      : Window(con, inner, colors, options), Modal(con) {}

 protected:
  // A window that could not be built ends at once with kCmdError (its KitError's number as
  // ErrorCode()); any other is drawn, unless it is on the screen already.
  bool BeginModal() override;
};

}  // namespace qnt
