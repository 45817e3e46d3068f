/*
 * Draws a framed window on the console's screen. The constructor derives the frame rectangle from
 * the inner one and records why the window cannot be used. Draw saves the area under the frame and
 * shadow once, shades the shadow, fills the inside through the virtual DrawContents, and then
 * paints the frame, headers and scroll bar. Erase restores the saved cells and forgets them, so
 * the next Draw saves afresh. Headers and the scroll bar are drawn even without a frame, on the
 * edges of the frame rectangle.
 */
#include "kit/window.h"

#include <algorithm>

namespace qnt {

Window::Window(Console& con, Rect inner, const ColorSet& colors, unsigned options)
    : con_(con), inner_(inner), colors_(ColorSet::OrDefault(colors)), options_(options) {
  frame_ = Rect{inner.x1 - 1, inner.y1 - 1, inner.x2 + 1, inner.y2 + 1};
  // Without a frame the frame rectangle is the inner one, so the bounds check below tests the
  // inner area itself.
  if (!(options & kWinFrame)) frame_ = inner;
  shadow_ = (options & kWinShadow) != 0;
  vscroll_ = (options & kWinVScroll) != 0;
  // An empty rectangle is reported before leaving the screen. With a frame, an inner x1 of 1 puts
  // the frame at column 0 and gives kErrOffScreen.
  if (inner.x1 > inner.x2 || inner.y1 > inner.y2) {
    init_error_ = kErrNoRoom;
  } else if (frame_.x1 < 1 || frame_.y1 < 1 || frame_.x2 > Screen::kCols ||
             frame_.y2 > Screen::kRows) {
    init_error_ = kErrOffScreen;
  }
}

void Window::AddHeader(std::string text, HeaderPlace place) {
  headers_.push_back(Header{std::move(text), place, std::nullopt});
}

void Window::AddHeader(std::string text, HeaderPlace place, AttrPair attr) {
  headers_.push_back(Header{std::move(text), place, attr});
}

void Window::WriteAt(int row, int col, std::string_view text, AttrPair attr) {
  // Columns left of the inner area are skipped and writing stops at its right edge, so text
  // starting at column -2 loses its first three characters.
  int r = inner_.y1 + row - 1;
  if (r < inner_.y1 || r > inner_.y2) return;
  int c = inner_.x1 + col - 1;
  for (size_t i = 0; i < text.size(); ++i, ++c) {
    if (c < inner_.x1) continue;
    if (c > inner_.x2) break;
    con_.screen.Put(r, c, static_cast<uint8_t>(text[i]), Attr(attr));
  }
}

void Window::DrawFrame() {
  Screen& s = con_.screen;
  uint8_t fa = Attr(frame_attr_ ? *frame_attr_ : colors_.Pair(kRoleFrame));
  const Rect& f = frame_;
  if (options_ & kWinFrame) {
    s.Put(f.y1, f.x1, frame_style_.top_left, fa);
    s.Put(f.y1, f.x2, frame_style_.top_right, fa);
    s.Put(f.y2, f.x1, frame_style_.bottom_left, fa);
    s.Put(f.y2, f.x2, frame_style_.bottom_right, fa);
    for (int c = f.x1 + 1; c < f.x2; ++c) {
      s.Put(f.y1, c, frame_style_.top, fa);
      s.Put(f.y2, c, frame_style_.bottom, fa);
    }
    for (int r = f.y1 + 1; r < f.y2; ++r) {
      s.Put(r, f.x1, frame_style_.left, fa);
      s.Put(r, f.x2, frame_style_.right, fa);
    }
  }
  int width = f.x2 - f.x1 + 1;
  for (const Header& h : headers_) {
    uint8_t ha = h.attr ? Attr(*h.attr) : fa;
    std::string t = h.text;
    // Headers are cut to width - 2 so the corners stay visible: with width 10, a 12-character
    // header keeps 8.
    if (static_cast<int>(t.size()) > width - 2) t.resize(std::max(0, width - 2));
    int len = static_cast<int>(t.size());
    // Only kHeaderTopCenter goes on the top row; every other place uses the bottom row.
    int row = h.place == kHeaderTopCenter ? f.y1 : f.y2;
    int col = f.x1 + 1;
    if (h.place == kHeaderTopCenter || h.place == kHeaderBottomCenter)
      col = f.x1 + (width - len) / 2;
    else if (h.place == kHeaderBottomRight)
      col = f.x2 - len;
    s.Write(row, col, t, ha);
  }
  // The bar needs at least one row between the top and bottom frame rows, and it overwrites the
  // right frame column.
  if (vscroll_ && f.y2 - f.y1 >= 2) {
    uint8_t sa = RoleAttr(kRoleScrollBar);
    int top = f.y1 + 1, bottom = f.y2 - 1;
    for (int r = top; r <= bottom; ++r) s.Put(r, f.x2, 176, sa);
    int span = bottom - top;
    int at = top;
    if (scroll_max_ > 0 && span > 0) {
      long pos = std::clamp(scroll_pos_, 0L, scroll_max_);
      // The slider row scales the clamped position over span. With top 3, bottom 13 and pos 50 of
      // 100 it lands on row 8. With scroll_max_ 0 it stays on the top row.
      at = top + static_cast<int>(static_cast<long long>(pos) * span / scroll_max_);
    }
    s.Put(at, f.x2, 178, sa);
  }
}

void Window::DrawContents() {
  uint8_t ba = Attr(body_attr_ ? *body_attr_ : colors_.Pair(kRoleText));
  con_.screen.Fill(inner_.y1, inner_.x1, inner_.y2, inner_.x2, ' ', ba);
}

void Window::Draw() {
  // Only the first Draw saves, so redrawing a drawn window still keeps the cells from before it.
  if (!saved_) {
    // The shadow covers two columns right of the frame and one row below it, so the saved area
    // grows by that much.
    int extraCols = shadow_ ? 2 : 0, extraRows = shadow_ ? 1 : 0;
    saved_ = con_.screen.Save(frame_.y1, frame_.x1, frame_.y2 + extraRows, frame_.x2 + extraCols);
  }
  Screen& s = con_.screen;
  if (shadow_) {
    // The shadow keeps the characters under it and darkens them.
    uint8_t sh = s.Pick(0x08, 0x07);
    for (int r = frame_.y1 + 1; r <= frame_.y2 + 1; ++r)
      for (int c = frame_.x2 + 1; c <= frame_.x2 + 2; ++c) s.Put(r, c, s.At(r, c).ch, sh);
    for (int c = frame_.x1 + 2; c <= frame_.x2 + 2; ++c)
      s.Put(frame_.y2 + 1, c, s.At(frame_.y2 + 1, c).ch, sh);
  }
  // Frame, headers and scroll bar come last, so they sit over whatever DrawContents put on the
  // same cells, as happens when the frame rectangle is the inner one.
  DrawContents();
  DrawFrame();
}

void Window::Erase() {
  if (saved_) {
    con_.screen.Restore(*saved_);
    saved_.reset();
  }
}

}  // namespace qnt
