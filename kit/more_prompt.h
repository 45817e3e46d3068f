#pragma once
// A "more" prompt on the bottom right of a window's frame, such as " PgUp/PgDn for more ".
// It has an up part, a down part and a separator at fixed places of its text; only the
// parts that apply are shown (the others become blanks), and nothing at all is shown when
// there is nothing before and nothing after.
#include <string>

#include "kit/window.h"

namespace qnt {

struct MorePrompt {
  std::string text;  // the whole prompt, every part shown
  // Places within the text, from 1; length 0 = the prompt has no such part.
  int up_pos = 0, up_len = 0;
  int down_pos = 0, down_len = 0;
  int sep_pos = 0, sep_len = 0;

  // The prompt as shown: "" when neither `before` nor `after`.
  std::string Render(bool before, bool after) const;
};

// Writes the rendered prompt right-aligned on the bottom border of the window's frame, in
// the frame's attribute (the place of a bottom-right header).
void DrawMorePrompt(Window& w, const MorePrompt& p, bool before, bool after, AttrPair attr);

}  // namespace qnt
