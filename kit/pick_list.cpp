/*
 * Shows count_ items, numbered from 1, in a grid of cols_ columns, each width_ characters wide,
 * filled row by row; choice_ is the highlighted item (0 when there are none) and top_ is the first
 * grid row shown. After construction every change of choice_ goes through Move, which clamps it
 * and scrolls top_ so its row shows; keys, clicks, SetChoice and BeginModal all use it. Draw also
 * sets the scroll position and, when a more prompt is set, tells whether rows lie above or below
 * the view.
 */
#include "kit/pick_list.h"

#include <algorithm>

namespace qnt {

PickList::PickList(Console& con, Rect inner, const ColorSet& colors, int itemWidth, int itemCount,
                   ItemText text, unsigned options)
    : ModalWindow(con, inner, colors, options),
      width_(std::clamp(itemWidth, 1, std::max(1, inner.Width()))),
      count_(std::max(0, itemCount)),
      text_(std::move(text)) {
  // itemWidth was clamped into 1..inner width above, so an item never spills past the box; a width
  // below 1 also records kErrNoRoom when no error came first.
  if (itemWidth < 1 && init_error_ == kErrNone) init_error_ = kErrNoRoom;
  // Inner width 40 and width_ 12 give 3 columns, and the spare 4 columns stay blank.
  cols_ = std::max(1, inner.Width() / width_);
  choice_ = count_ > 0 ? 1 : 0;
}

void PickList::SetChoice(int item) {
  if (count_ == 0) return;
  Move(item);
}

void PickList::Move(int to) {
  if (count_ == 0) return;
  choice_ = std::clamp(to, 1, count_);
  int row = RowOf(choice_);
  if (row < top_) top_ = row;
  if (row >= top_ + Rows()) top_ = row - Rows() + 1;
  // Keeps top_ inside the grid even when Rows() is more than what is left.
  top_ = std::clamp(top_, 0, std::max(0, TotalRows() - 1));
}

int PickList::ItemAt(int row, int col) const {
  if (!inner_.Contains(row, col)) return 0;
  int c = (col - inner_.x1) / width_;
  if (c >= cols_) return 0;
  // Worked example: cols_ 3, width_ 10, top_ 2, and a click one line below inner_.y1 and 25
  // columns right of inner_.x1 give c 2 and item (2+1)*3+2+1 = 12.
  int item = (top_ + row - inner_.y1) * cols_ + c + 1;
  return item <= count_ ? item : 0;
}

void PickList::DrawContents() {
  Window::DrawContents();
  uint8_t normal = RoleAttr(kRoleText);
  uint8_t selected = RoleAttr(kRoleSelected);
  for (int r = 0; r < Rows(); ++r) {
    for (int c = 0; c < cols_; ++c) {
      int item = (top_ + r) * cols_ + c + 1;
      // Items run in order, so the first number past count_ ends the drawing; the remaining cells
      // keep the base fill.
      if (item > count_) return;
      std::string t = text_ ? text_(item) : std::string();
      t.resize(static_cast<size_t>(width_), ' ');
      con_.screen.Write(inner_.y1 + r, inner_.x1 + c * width_, t,
                        item == choice_ ? selected : normal);
    }
  }
}

void PickList::Draw() {
  SetScrollPos(std::max(0, choice_ - 1), std::max(0, count_ - 1));
  Window::Draw();
  if (more_) {
    AttrPair fa = frame_attr_ ? *frame_attr_ : colors_.Pair(kRoleFrame);
    DrawMorePrompt(*this, *more_, top_ > 0, top_ + Rows() < TotalRows(), fa);
  }
}

bool PickList::BeginModal() {
  Move(choice_);
  return ModalWindow::BeginModal();
}

Command PickList::HandleEvent(const Event& e) {
  if (e.kind == Event::kKey) {
    const int page = Rows() * cols_;
    switch (e.key) {
      case kKeyEnter:
        return count_ > 0 ? kCmdSelect : kCmdNone;
      case kKeyEsc:
        return kCmdQuit;
      case kKeyUp:
        // Up and Down jump a whole row of cols_ items and do nothing when that item does not
        // exist.
        if (choice_ > cols_) Move(choice_ - cols_);
        break;
      case kKeyDown:
        if (choice_ + cols_ <= count_) Move(choice_ + cols_);
        break;
      case kKeyLeft:
        Move(choice_ - 1);
        break;
      case kKeyRight:
        Move(choice_ + 1);
        break;
      case kKeyPgUp:
        // Scrolls a page first; Move then pulls top_ back only as far as it must to show the new
        // choice.
        top_ = std::max(0, top_ - Rows());
        Move(choice_ - page);
        break;
      case kKeyPgDn:
        top_ = std::min(std::max(0, TotalRows() - Rows()), top_ + Rows());
        Move(choice_ + page);
        break;
      case kKeyHome:
      case kKeyCtrlPgUp:
        Move(1);
        break;
      case kKeyEnd:
      case kKeyCtrlPgDn:
        Move(count_);
        break;
      default:
        break;
    }
  } else if (e.kind == Event::kMouse) {
    if (e.buttons == kMouseRight) return kCmdQuit;
    if (e.buttons == kMouseLeft) {
      const int item = ItemAt(e.row, e.col);
      // A first click highlights an item; a click on the item already highlighted chooses it.
      if (item != 0 && item == choice_) return kCmdMouseSelect;
      if (item != 0) Move(item);
    }
  }
  return kCmdNone;
}

}  // namespace qnt
