#pragma once
// The preview of a load before it is printed: a window over the whole screen that shows the
// paper as the printer would mark it, drawn from the very bytes the print engine sends for
// the load (load_picture.h), in half-block characters, one character a pair of dot columns
// and two pin rows. The driver's number boxes are shown in a box colour (on a monochrome
// screen with a shaded character instead), each with its number; the number of a box that
// holds a mark stands out. The top row names the load's tickets and bet slips; the bottom
// frame names the keys and tells which bet slip is in view and where.
//
// Keys: the arrows move the view (across by four characters), PgUp / PgDn a screen up or
// down, Home / End to the left and right ends of the line (the left and the right bet
// slip), Ctrl-Home / Ctrl-End to the top and the foot, Ctrl-Left / Ctrl-Right a screen
// across. Esc or the right mouse button ends the preview with kCmdQuit.
//
//   LoadPreview w(con, colors, PictureOfLoad(driver, bytes), "Load 1 of 2: tickets ...");
//   ShowLoadPreview(w);   // runs it and restores the screen under it
#include <string>

#include "kit/modal_window.h"
#include "slips/load_picture.h"

namespace qnt {

inline constexpr Rect kLoadPreviewBox{2, 2, 79, 24};

// How the preview draws (colour attribute, monochrome attribute).
inline constexpr AttrPair kPreviewPaper{0x70, 0x07};
inline constexpr AttrPair kPreviewBox{0x30, 0x07};
inline constexpr AttrPair kPreviewNumberOnPaper{0x78, 0x07};
inline constexpr AttrPair kPreviewNumberInBox{0x38, 0x07};
inline constexpr AttrPair kPreviewMarkedNumber{0x4F, 0x70};
// Code page 437: the half and full blocks of the dots, and the monochrome box.
inline constexpr uint8_t kUpperHalfBlock = 0xDF;
inline constexpr uint8_t kLowerHalfBlock = 0xDC;
inline constexpr uint8_t kFullBlock = 0xDB;
inline constexpr uint8_t kMonoBoxChar = 0xB0;

class LoadPreview : public ModalWindow {
 public:
  LoadPreview(Console& con, const ColorSet& colors, LoadPicture picture, std::string rangeLine);

  Command HandleEvent(const Event& e) override;
  void Refresh() override;

  // The cell of the picture at the view's top left (from 0).
  int Left() const { return left_; }
  int Top() const { return top_; }
  // Rows and columns of the picture the window shows at once.
  static constexpr int kViewRows = kLoadPreviewBox.y2 - kLoadPreviewBox.y1;  // below the range line
  static constexpr int kViewCols = kLoadPreviewBox.x2 - kLoadPreviewBox.x1 + 1;

 protected:
  void DrawContents() override;

 private:
  void ScrollTo(int top, int left);
  std::string PlaceText() const;

  LoadPicture picture_;
  std::string range_line_;
  int left_ = 0;
  int top_ = 0;
};

// Runs the preview until it ends, erases it and returns its last command (kCmdQuit, or
// kCmdStop when the program must stop).
Command ShowLoadPreview(LoadPreview& w);

}  // namespace qnt
