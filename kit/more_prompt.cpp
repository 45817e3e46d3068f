/*
 * Blanks the parts of a "more" prompt that do not apply and writes the rest onto a window's bottom
 * frame line.
 */
#include "kit/more_prompt.h"

namespace qnt {
namespace {

void Blank(std::string& s, int pos, int len) {
  for (int i = 0; i < len; ++i) {
    size_t at = static_cast<size_t>(pos - 1 + i);
    // Positions count from 1; any character of a part that falls outside the text is skipped.
    if (pos >= 1 && at < s.size()) s[at] = ' ';
  }
}

}  // namespace

std::string MorePrompt::Render(bool before, bool after) const {
  if (!before && !after) return "";
  std::string s = text;
  if (!before) Blank(s, up_pos, up_len);
  if (!after) Blank(s, down_pos, down_len);
  // The separator shows only when both directions do: with before only, the down part and the
  // separator become blanks.
  if (!(before && after)) Blank(s, sep_pos, sep_len);
  return s;
}

void DrawMorePrompt(Window& w, const MorePrompt& p, bool before, bool after, AttrPair attr) {
  std::string s = p.Render(before, after);
  if (s.empty()) return;
  const Rect& f = w.Frame();
  int width = f.x2 - f.x1 + 1;
  // Cut to width - 2 and ending at column x2 - 1, the prompt leaves the frame's corners uncovered.
  if (static_cast<int>(s.size()) > width - 2) s.resize(width > 2 ? width - 2 : 0);
  w.Scr().Write(f.y2, f.x2 - static_cast<int>(s.size()), s, w.Attr(attr));
}

}  // namespace qnt
