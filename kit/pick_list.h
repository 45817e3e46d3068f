#pragma once
// The kit's pick list: a window that shows `count` items of a fixed width and lets the
// user choose one. Items are laid out row by row in as many columns of `itemWidth` as the
// inner rectangle holds (one column when the width fills it) and scroll by rows; the
// highlighted item is always on view.
//
// Use:
//   PickList list(con, Rect{12, 5, 67, 22}, colors, 56, n,
//                 [&](int i) { return lines[i - 1]; });   // text of item i, from 1
//   if (list.InitError() != kErrNone) ...                  // cannot be used
//   list.AddHeader(" SELECT TICKETS ", kHeaderTopCenter);  // Window's frame headers
//   list.SetVScrollBar(true);                              // scroll bar on the right
//   list.SetHelpTopic(31); list.SetHelpProc(proc);         // F1 / both buttons
//   list.SetMouse(con.HasMouse());
//   list.Process();                                        // runs it (kit/modal.h)
//   if (list.Chosen()) use(list.Choice());                 // item number 1..n
//   list.Erase();                                          // restores the screen beneath
//
// Keys: Up/Down (one row), Left/Right (one item), PgUp/PgDn (one page), Home/End or
// Ctrl-PgUp/Ctrl-PgDn (first/last item). Enter ends with kCmdSelect, Esc with kCmdQuit.
// Mouse: a left click highlights an item, a left click on the highlighted item ends with
// kCmdMouseSelect, the right button with kCmdQuit. F1, both buttons and bound keys follow
// the kit's rules (kit/modal.h). An empty list runs too: Enter does nothing there and
// Choice() is 0. Text longer than the item width is cut.
#include <functional>
#include <optional>
#include <string>

#include "kit/modal_window.h"
#include "kit/more_prompt.h"

namespace qnt {

class PickList : public ModalWindow {
 public:
  using ItemText = std::function<std::string(int item)>;

  PickList(Console& con, Rect inner, const ColorSet& colors, int itemWidth, int itemCount,
           ItemText text, unsigned options = kWinDefault);

  int ItemCount() const { return count_; }
  int ItemWidth() const { return width_; }
  int Columns() const { return cols_; }
  // The highlighted item, 1..count (0 for an empty list); after Process the chosen one.
  int Choice() const { return choice_; }
  void SetChoice(int item);
  // True when Process ended with a choice (Enter or a left click on the highlighted item).
  bool Chosen() const { return LastCommand() == kCmdSelect || LastCommand() == kCmdMouseSelect; }
  // A "more" prompt on the bottom right that shows whether rows lie above or below the view.
  void SetMorePrompt(MorePrompt p) { more_ = std::move(p); }

  void Draw() override;
  Command HandleEvent(const Event& e) override;
  void Refresh() override { Draw(); }

 protected:
  bool BeginModal() override;
  void DrawContents() override;

 private:
  int RowOf(int item) const { return (item - 1) / cols_; }
  int TotalRows() const { return (count_ + cols_ - 1) / cols_; }
  int Rows() const { return inner_.Height(); }
  void Move(int to);
  int ItemAt(int row, int col) const;  // item under a screen cell, 0 for none

  int width_;
  int count_;
  int cols_ = 1;
  ItemText text_;
  int choice_ = 0;
  int top_ = 0;  // first list row on view
  std::optional<MorePrompt> more_;
};

}  // namespace qnt
