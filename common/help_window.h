#pragma once
// The help window: shows the topics of a help file in pages of the window's inner
// rectangle (78 x 21), with emphasis, selectable cross-references, a topic index (a pick
// list over the same rectangle) and a history of the places left, which lasts as long as
// the window. A topic's text is laid out once when it is shown: at most 20 pages, lines of
// at most 76 characters from the window's column 2, at most 50 selectable
// cross-references; what lies beyond cannot be reached.
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "common/help_file.h"
#include "kit/modal_window.h"
#include "kit/more_prompt.h"

namespace qnt {

// A topic's text laid out in pages.
struct HelpLayout {
  static constexpr int kRows = 21;
  static constexpr int kCols = 76;
  static constexpr int kMaxPages = 20;
  static constexpr int kMaxXrefs = 50;
  static constexpr int kMaxLevels = 4;

  struct Cell {
    uint8_t ch = ' ';
    uint8_t level = 0;  // the innermost open emphasis byte (1, 2, 3, 5), 0 for plain text
    int8_t xref = -1;   // the selectable cross-reference the cell shows, -1 for none
  };
  using Page = std::array<std::array<Cell, kCols>, kRows>;
  struct Xref {
    int target = 0;
    int page = 0, row = 0, col = 0;  // its first visible cell (from 0)
    int cells = 0;                   // visible cells; 0 = not selectable
  };

  std::vector<Page> pages;  // at least one
  std::vector<Xref> xrefs;  // selectable ones, in text order

  static HelpLayout Of(std::string_view text);
  // Selectable cross-references of a page, in text order.
  std::vector<int> XrefsOn(int page) const;
};

// Keys on a topic: PgUp/PgDn, Home/End (Ctrl-PgUp/Ctrl-PgDn) turn the pages; Tab,
// Shift-Tab and the arrows select a cross-reference, Enter follows it; F1 (or both mouse
// buttons) shows the topic index, Alt-F1 (or a click on the top left corner) goes back to
// the place left last, Esc (or the right button) leaves the help. A left click selects a
// cross-reference, a second one follows it. The index is a pick list over the same place.
class HelpWindow : public ModalWindow {
 public:
  // A place in the help: topic (0 = the index), page or index entry, selected
  // cross-reference (-1 = none).
  struct Place {
    int topic = 0;
    int page = 0;
    int xref = -1;
  };
  static constexpr size_t kHistory = 20;

  // The window over columns 2..79, rows 3..23 (frame around it), reading `file`.
  HelpWindow(Console& con, const ColorSet& colors, HelpFile& file, bool mouse);

  // Shows topic t (0 = the topic index) and runs the window until the user leaves it;
  // then erases it, restoring the screen beneath.
  void ShowTopic(int topic);

  const std::deque<Place>& History() const { return history_; }
  // The last error the window reported while showing a topic (0 = none).
  int LastError() const { return last_error_; }
  const Place& Current() const { return cur_; }

  // A topic's page on the screen and its answer to one event (kit/modal.h): no help
  // procedure is installed, so F1 ends the topic's loop with kCmdHelp (the index).
  Command HandleEvent(const Event& e) override;
  void Refresh() override { DrawTopic(); }

 protected:
  void DrawContents() override;

 private:
  enum class Next { kLeave, kFollow, kIndex, kBack, kChoose };
  Next RunTopic(int& target);
  Next RunIndex(int& target);
  void LoadTopic();
  void DrawTopic();
  void Push(const Place& p);
  void SelectXref(int key);

  HelpFile& file_;
  bool mouse_on_;
  HelpLayout layout_;
  std::string title_;
  Place cur_;
  int index_choice_ = 1;
  std::deque<Place> history_;
  int last_error_ = 0;
  MorePrompt more_;
  int follow_ = 0;  // the cross-reference's topic when a topic's loop ends with kCmdSelect
};

}  // namespace qnt
