/*
 * Shows a LoadPicture in a full-screen modal window, with (top_, left_) as the picture cell at the
 * view's top left. DrawContents writes the headers and the range line, then a kViewRows by
 * kViewCols block of cells below that line. It then overlays each box's number on its label row.
 * HandleEvent changes the view only through ScrollTo, which keeps it inside the picture.
 * ShowLoadPreview runs the window's loop until a command other than kCmdHelp ends it.
 */
#include "slips/load_preview.h"

#include <algorithm>
#include <cstdio>

#include "kit/text/pad.h"
#include "platform/printout/printer_stream.h"

namespace qnt {
namespace {

constexpr int kStepAcross = 4;  // characters an arrow moves the view across
constexpr char kKeysText[] = " \x18\x19\x1B\x1A PgUp PgDn Home End  Esc: back ";

// Inches, one decimal.
std::string Inches(double inches) {
  // "%.1f" gives one decimal, so 2 inches read "2.0".
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", inches);
  return text;
}

}  // namespace

LoadPreview::LoadPreview(Console& con, const ColorSet& colors, LoadPicture picture,
                         std::string rangeLine)
    : ModalWindow(con, kLoadPreviewBox, colors, kWinFrame),
      picture_(std::move(picture)),
      range_line_(std::move(rangeLine)) {
  SetFrameStyle(kFrameDouble);
}

std::string LoadPreview::PlaceText() const {
  // The bet slip under the middle of the view: the left one on the left half of the line.
  const int middle = left_ + kViewCols / 2;
  // Compares the view's middle column with half the picture width. With width 240, left_ 0 and
  // kViewCols 78, middle is 39 and 78 < 240, so the left slip is named.
  const char* slip = 2 * middle < picture_.width ? " left Bet Slip, " : " right Bet Slip, ";
  // Inches from the top left of the load's paper.
  const double across = static_cast<double>(left_ * kDotColumnsPerCell) / kColumnsPerInch;
  const double down = static_cast<double>(top_ * kPinRowsPerCell * kPinPitch) / kUnitsPerInch;
  return slip + Inches(across) + "\" across, " + Inches(down) + "\" down ";
}

void LoadPreview::DrawContents() {
  // The headers are rebuilt on every draw because the place text changes with each scroll.
  ClearHeaders();
  AddHeader(" Preview of the load ", kHeaderTopCenter);
  AddHeader(kKeysText, kHeaderBottomLeft);
  AddHeader(PlaceText(), kHeaderBottomRight);
  ModalWindow::DrawContents();
  // The range line takes the first inner row, which is why the picture rows below start at
  // inner_.y1 + 1.
  WriteAt(1, 1, PadRight(range_line_, kViewCols), colors_.Pair(kRoleHeader));

  Screen& s = Scr();
  const uint8_t paper = s.Pick(kPreviewPaper), box = s.Pick(kPreviewBox);
  for (int r = 0; r < kViewRows; ++r) {
    const int row = top_ + r;
    for (int c = 0; c < kViewCols; ++c) {
      const int col = left_ + c;
      uint8_t ch = ' ';
      // A cell with no dots, or any other value, stays a blank.
      switch (picture_.Halves(row, col)) {
        case kUpperHalf:
          ch = kUpperHalfBlock;
          break;
        case kLowerHalf:
          ch = kLowerHalfBlock;
          break;
        case kUpperHalf | kLowerHalf:
          ch = kFullBlock;
          break;
        default:
          break;
      }
      const bool inBox = picture_.InBox(row, col);
      // The monochrome attributes of paper and box are the same, so an empty box cell needs a
      // shade character to be seen.
      if (ch == ' ' && inBox && s.mono) ch = kMonoBoxChar;
      // Cells past the picture's edge are not written and keep what the window drew.
      if (row < picture_.height && col < picture_.width)
        s.Put(inner_.y1 + 1 + r, inner_.x1 + c, ch, inBox ? box : paper);
    }
  }
  for (const PictureBox& b : picture_.boxes) {
    const int r = b.label_row - top_;
    // A box whose label row or columns lie outside the view is skipped whole.
    if (r < 0 || r >= kViewRows || b.col2 < left_ || b.col1 >= left_ + kViewCols) continue;
    const std::string number = std::to_string(b.number);
    for (size_t i = 0; i < number.size(); ++i) {
      const int col = b.col1 + static_cast<int>(i);
      // Each digit is clipped on its own to the view and to the picture width.
      if (col < left_ || col >= std::min(left_ + kViewCols, picture_.width)) continue;
      // A marked box's number always takes the marked attribute; otherwise the colour follows
      // whether the digit sits on a box cell.
      const AttrPair attr = b.marked                           ? kPreviewMarkedNumber
                            : picture_.InBox(b.label_row, col) ? kPreviewNumberInBox
                                                               : kPreviewNumberOnPaper;
      s.Put(inner_.y1 + 1 + r, inner_.x1 + col - left_, static_cast<uint8_t>(number[i]),
            s.Pick(attr));
    }
  }
}

void LoadPreview::Refresh() {
  Draw();
}

void LoadPreview::ScrollTo(int top, int left) {
  // The max with 0 keeps the clamp's upper bound at or above 0, so a picture smaller than the view
  // stays at 0. It also stops the view scrolling past the last full screen.
  top_ = std::clamp(top, 0, std::max(0, picture_.height - kViewRows));
  left_ = std::clamp(left, 0, std::max(0, picture_.width - kViewCols));
}

Command LoadPreview::HandleEvent(const Event& e) {
  // Only the right button ends the preview; other mouse events do nothing.
  if (e.kind == Event::kMouse) return (e.buttons & kMouseRight) ? kCmdQuit : kCmdNone;
  if (e.kind != Event::kKey) return kCmdNone;
  switch (e.key) {
    case kKeyEsc:
      return kCmdQuit;
    case kKeyUp:
      ScrollTo(top_ - 1, left_);
      break;
    case kKeyDown:
      ScrollTo(top_ + 1, left_);
      break;
    case kKeyLeft:
      ScrollTo(top_, left_ - kStepAcross);
      break;
    case kKeyRight:
      ScrollTo(top_, left_ + kStepAcross);
      break;
    case kKeyCtrlLeft:
      ScrollTo(top_, left_ - kViewCols);
      break;
    case kKeyCtrlRight:
      ScrollTo(top_, left_ + kViewCols);
      break;
    case kKeyPgUp:
      ScrollTo(top_ - kViewRows, left_);
      break;
    case kKeyPgDn:
      ScrollTo(top_ + kViewRows, left_);
      break;
    case kKeyHome:
      ScrollTo(top_, 0);
      break;
    case kKeyEnd:
      // Asking for the full width lands, after clamping, on the last full view of the line.
      ScrollTo(top_, picture_.width);
      break;
    case kKeyCtrlHome:
      ScrollTo(0, left_);
      break;
    case kKeyCtrlEnd:
      ScrollTo(picture_.height, left_);
      break;
    default:
      break;
  }
  return kCmdNone;
}

Command ShowLoadPreview(LoadPreview& w) {
  // F1 without a help procedure ends a loop with kCmdHelp; the preview goes on.
  do {
    w.Process();
  } while (w.LastCommand() == kCmdHelp);
  w.Erase();
  return w.LastCommand();
}

}  // namespace qnt
