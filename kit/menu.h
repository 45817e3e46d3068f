#pragma once
// The kit's menu system: a tree of framed boxes whose items are listed one per row. The
// top box is always shown; an item may open a sub-menu box in place. The menu keeps its
// highlighted place (in every open box) from one run to the next.
//
// How to use it:
//
//   Menu m(con, Rect{30, 6, 51, 13}, colors);            // the top box's inner rectangle
//   m.Top().AddItem("Winning Numbers", 1, 1, "Enter Winning Numbers ...");
//   m.Top().AddItem("Miscellaneous", 6, 7, "Utilities ...");   // text, row, code, help
//   MenuBox& misc = m.AddSubMenu(7, Rect{47, 13, 67, 13}); // item 7 opens this box
//   misc.AddItem("Lotto Group Form  ", 1, 8, "Print on the printer ...");
//   misc.AddHeader(" Hard Copy of: ", kHeaderTopCenter);   // Window's headers and options
//   m.Top().AddHeader(" Main Menu ", kHeaderTopCenter);
//   if (m.InitError() != kErrNone) { ... }                 // the menu cannot be used
//   m.SetHelpLineProc([](const std::string& line) { ... });   // highlighted item changed
//   m.SetItemTextProc([](std::string& text, int code) { ... }); // live values in items
//   m.SetHelpTopic(1);
//   m.SetHelpProc([](int topic) { ... });                  // F1, both mouse buttons
//   m.SetMouse(true);
//   for (;;) {
//     m.Process();                                          // draws the menu and runs it
//     if (m.LastCommand() != kCmdSelect) break;             // Esc or right button
//     Dispatch(m.ChosenCode());                             // never a sub-menu's opener
//   }
//   m.Erase();                                              // the screen under it is back
//
// Items: the hot letter is the character at position `hotPos` of the text (1 = the first).
// A row shows one blank and then the item's text padded to the box's inner width, so the
// box should be two columns wider than its longest text. The item-text procedure gets
// that padded text (exactly Width() characters) and the item's code before it is drawn
// and may overwrite characters in place; position p of the text shows at inner column
// p + 1 (the last character of the padded text never shows).
//
// Keys in a box: Up/Down move to the previous/next enabled item (wrapping), Home/End to
// the first/last; Enter chooses the item or, when it opens a box, opens it (so does
// Right); Left and Esc close an open sub-menu; Esc in the top box ends with kCmdQuit. A
// letter chooses the enabled item whose hot letter it is (case-blind); when several share
// it, the letter only moves the highlight to the next of them. Mouse (when enabled): a
// left click on an enabled item of any open box chooses it (closing the boxes opened
// below that one), the right button ends with kCmdQuit. F1 and both buttons ask for help
// as in every window (kit/modal.h). Disabled items are drawn in the disabled colour and are
// never highlighted or chosen.
//
// Commands after Process: kCmdSelect an item was chosen (ChosenCode), kCmdQuit, kCmdError
// the menu could not be built (ErrorCode), kCmdHelp help asked while no help procedure is
// installed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/modal.h"
#include "kit/window.h"

namespace qnt {

class Menu;
class MenuBox;

// Frame and shadow: the window options every menu box gets unless told otherwise.
inline constexpr unsigned kMenuBoxOptions = kWinFrame | kWinShadow;

// One item of a box.
struct MenuItem {
  std::string text;
  int row = 1;       // row within the box, from 1
  int code = 0;      // what ChosenCode() answers, and the key of enable/disable
  std::string help;  // the help line ("" = none)
  int hot_pos = 1;   // position of the hot letter in text (from 1; 0 = none)
  bool enabled = true;
  MenuBox* submenu = nullptr;  // the box this item opens, if any

  // The hot letter upper-cased, 0 when the item has none.
  char HotLetter() const;
};

// The item-text procedure: (padded item text, item code); may overwrite characters.
using ItemTextProc = std::function<void(std::string& text, int code)>;
// The help-line procedure: the highlighted item's help line ("" when it has none).
using HelpLineProc = std::function<void(const std::string& line)>;

// One box of a menu: a framed window that lists its items, one per row, and highlights
// its current item. The Menu runs the keys; the box only keeps its items and place.
class MenuBox : public Window {
 public:
  MenuBox(Menu& owner, Console& con, Rect inner, const ColorSet& colors, unsigned options);

  // Adds an item; items are kept in row order. Returns the box, for chaining.
  MenuBox& AddItem(std::string text, int row, int code, std::string help = "", int hotPos = 1);

  const std::vector<MenuItem>& Items() const { return items_; }
  // Index into Items() of the highlighted item, -1 when none is.
  int CurrentIndex() const { return current_; }
  const MenuItem* CurrentItem() const {
    return current_ >= 0 ? &items_[static_cast<size_t>(current_)] : nullptr;
  }

 protected:
  void DrawContents() override;

 private:
  friend class Menu;
  Menu& menu_;
  std::vector<MenuItem> items_;
  int current_ = -1;
  KitError item_error_ = kErrNone;
};

// The whole menu: the top box, its sub-menu boxes, the procedures the program installs,
// the open path (top box first) and the last run's result. It runs as every window does
// (kit/modal.h); its boxes are drawn as they change, so Refresh has nothing to do.
class Menu : public Modal {
 public:
  Menu(Console& con, Rect topInner, const ColorSet& colors, unsigned options = kMenuBoxOptions);
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  MenuBox& Top() { return *boxes_.front(); }
  // A box opened by the (already added) item `openerCode`; that item is never chosen.
  MenuBox& AddSubMenu(int openerCode, Rect inner, unsigned options = kMenuBoxOptions);
  // Why the menu cannot be used: a box does not fit the screen (the window's error),
  // an item's row lies outside its box (kErrPartOutside), two items share a code
  // (kErrDuplicateCode), a sub-menu has no opening item (kErrNoOpener). Such a menu's
  // Process ends at once with kCmdError.
  KitError InitError() const;

  // The frame of every box, present and future (the suite's frame by default).
  void SetFrameStyle(const FrameStyle& f);
  void SetItemTextProc(ItemTextProc p) { item_text_ = std::move(p); }
  void SetHelpLineProc(HelpLineProc p) { help_line_ = std::move(p); }

  void EnableItem(int code, bool on = true);
  void DisableItem(int code) { EnableItem(code, false); }
  bool ItemEnabled(int code) const;
  const MenuItem* FindItem(int code) const;

  // Draws the top box and the open sub-menus (saving the screen under them the first
  // time); redraws them in place when they are shown already.
  void Draw();
  // Removes every shown box, restoring the screen under it. The place is kept.
  void Erase();
  bool Drawn() const { return boxes_.front()->Drawn(); }

  Command HandleEvent(const Event& e) override;
  void Refresh() override {}

  // The code of the item chosen by the last Process (0 when none was).
  int ChosenCode() const { return chosen_; }
  // The highlighted item of the innermost open box (0 when none).
  int CurrentCode() const;
  // Highlights the item `code`, opening the boxes that lead to it (and closing others).
  bool SetCurrent(int code);
  // The open boxes, top box first.
  int OpenDepth() const { return static_cast<int>(path_.size()); }

 protected:
  // Draws the menu and announces the highlighted item; a menu that could not be built ends
  // at once with kCmdError.
  bool BeginModal() override;

 private:
  friend class MenuBox;
  // Where an item is: its box and its index there.
  struct ItemPlace {
    MenuBox* box = nullptr;
    int index = -1;
  };
  ItemPlace Find(int code) const;
  MenuBox* ParentOf(const MenuBox* box, int* index) const;
  void SettlePath();
  void CloseTo(size_t depth);
  void Open(MenuBox* box);
  void Highlight(MenuBox& box, int index);
  void Announce(bool always);
  // Moves from the current item by `step` (±1) to the next enabled one, wrapping.
  int NextEnabled(const MenuBox& box, int from, int step) const;
  int FirstEnabled(const MenuBox& box) const;
  int LastEnabled(const MenuBox& box) const;
  // Chooses item `index` of the innermost box: true when the loop ends (an item chosen).
  bool Activate(int index);
  bool HotLetter(char c);
  bool Click(int row, int col);

  Console& con_;
  ColorSet colors_;
  FrameStyle frame_style_ = kFrameMenu;
  std::vector<std::unique_ptr<MenuBox>> boxes_;
  std::vector<MenuBox*> path_;
  ItemTextProc item_text_;
  HelpLineProc help_line_;
  int chosen_ = 0;
  KitError box_error_ = kErrNone;
  const MenuBox* announced_box_ = nullptr;
  int announced_index_ = -2;
};

}  // namespace qnt
