#pragma once
// The kit's window: an inner rectangle on the screen with a frame one cell outside it,
// frame headers, an optional shadow and scroll bars. Draw saves what lies under the window
// and draws it; Erase puts that back. A window only draws: the windows that the user works
// in are also Modal (kit/modal.h), through ModalWindow (kit/modal_window.h).
#include <optional>
#include <string>
#include <vector>

#include "kit/colors.h"
#include "kit/commands.h"
#include "kit/terminal.h"

namespace qnt {

// Inner rectangle, rows and columns from 1, inclusive.
struct Rect {
  int x1 = 1, y1 = 1, x2 = 80, y2 = 25;
  int Width() const { return x2 - x1 + 1; }
  int Height() const { return y2 - y1 + 1; }
  bool Contains(int row, int col) const { return row >= y1 && row <= y2 && col >= x1 && col <= x2; }
};

// One cell's place, row and column from 1 (inside a window: of its inner rectangle).
struct Place {
  int row = 1;
  int col = 1;
};

struct FrameStyle {
  uint8_t top_left, top_right, bottom_left, bottom_right, top, bottom, left, right;
};
// Double horizontal, single vertical lines (the suite's menus): 213 184 212 190 205 179.
inline constexpr FrameStyle kFrameMenu{213, 184, 212, 190, 205, 205, 179, 179};
inline constexpr FrameStyle kFrameDouble{201, 187, 200, 188, 205, 205, 186, 186};
inline constexpr FrameStyle kFrameSingle{218, 191, 192, 217, 196, 196, 179, 179};

enum HeaderPlace : int {
  kHeaderTopCenter = 3,
  kHeaderBottomLeft = 5,
  kHeaderBottomCenter = 6,
  kHeaderBottomRight = 7,
};

enum WindowOption : unsigned {
  kWinFrame = 1u << 0,
  kWinShadow = 1u << 1,
  kWinVScroll = 1u << 2,
  kWinDefault = kWinFrame,
};

class Window {
 public:
  Window(Console& con, Rect inner, const ColorSet& colors, unsigned options = kWinDefault);
  virtual ~Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Why construction failed: kErrNoRoom for an empty rectangle, kErrOffScreen for a frame
  // that leaves the screen; kErrNone when the window can be used.
  KitError InitError() const { return init_error_; }

  void SetFrameStyle(const FrameStyle& f) { frame_style_ = f; }
  void SetFrameAttr(AttrPair a) { frame_attr_ = a; }
  void SetBodyAttr(AttrPair a) { body_attr_ = a; }
  void AddHeader(std::string text, HeaderPlace place);
  void AddHeader(std::string text, HeaderPlace place, AttrPair attr);
  void ClearHeaders() { headers_.clear(); }
  void SetShadow(bool on) { shadow_ = on; }
  void SetVScrollBar(bool on) { vscroll_ = on; }
  // Slider position of the vertical scroll bar: `pos` of `max` (0..max).
  void SetScrollPos(long pos, long max) {
    scroll_pos_ = pos;
    scroll_max_ = max;
  }
  // Replaces the frame rectangle (the frame is normally one cell outside the inner one).
  void SetFrameRect(Rect frame) { frame_ = frame; }

  virtual void Draw();
  virtual void Erase();

  const Rect& Inner() const { return inner_; }
  const Rect& Frame() const { return frame_; }
  const ColorSet& Colors() const { return colors_; }
  Console& Con() { return con_; }
  Screen& Scr() { return con_.screen; }
  bool Drawn() const { return saved_.has_value(); }

  // Writes text at a row and column inside the window (from 1), clipped to the inner area.
  void WriteAt(int row, int col, std::string_view text, AttrPair attr);
  uint8_t Attr(AttrPair p) const { return con_.screen.Pick(p); }
  uint8_t RoleAttr(int role) const { return con_.screen.Pick(colors_.Pair(role)); }

 protected:
  // Draws the inside; the base fills it with the body attribute.
  virtual void DrawContents();
  void DrawFrame();

  Console& con_;
  Rect inner_;
  Rect frame_;
  ColorSet colors_;
  unsigned options_;
  KitError init_error_ = kErrNone;
  FrameStyle frame_style_ = kFrameSingle;
  std::optional<AttrPair> frame_attr_;
  std::optional<AttrPair> body_attr_;
  struct Header {
    std::string text;
    HeaderPlace place;
    std::optional<AttrPair> attr;
  };
  std::vector<Header> headers_;
  bool shadow_ = false;
  bool vscroll_ = false;
  long scroll_pos_ = 0, scroll_max_ = 0;
  std::optional<Screen::Saved> saved_;
};

}  // namespace qnt
