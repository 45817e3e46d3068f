/*
 * Starts a ModalWindow: a build error ends it with kCmdError, otherwise it is drawn once.
 */
#include "kit/modal_window.h"

namespace qnt {

bool ModalWindow::BeginModal() {
  if (InitError() != kErrNone) {
    SetError(NumberOf(InitError()));
    return false;
  }
  if (!Drawn()) Draw();
  return true;
}

}  // namespace qnt
