#pragma once
// Waiting for the user without a prompt: the next key press (F1 included) or mouse button
// ends the wait; nothing is drawn.
#include "kit/terminal.h"

namespace qnt {

void WaitForKeyOrButton(Console& con);

}  // namespace qnt
