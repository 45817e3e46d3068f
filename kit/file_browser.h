#pragma once
// The kit's file browser: a window that shows a text file of any size, a screenful at a
// time, and lets the user move through it. The file stays on disk: lines are found through
// a LineIndex as far as the user goes, so opening a huge file reads one block, and End
// finds the last line with one pass of large reads. Bytes show as they are (code page
// 437); a tab moves to the next multiple of 8 columns; CR LF, LF and a lone CR end lines.
//
// Use:
//   FileBrowser b(con, os, Rect{1, 2, 79, 25}, colors);  // the text area
//   if (b.InitError() != kErrNone) ...
//   b.SetFrameRect(Rect{1, 1, 80, 25});                // row 1 and column 80 outside it
//   b.SetScrollBar(0, 2147483647, 178, 176);           // on the frame's right side
//   b.SetStatusProc([](FileBrowser& fb) { ... });      // draws the status line
//   b.BindKey(kKeyAltX, kCmdUser);                     // keys of the program's own
//   b.SetHelpTopic(52); b.SetHelpProc(proc);
//   b.OpenFile("QUINTRA.REP");                         // ErrorCode(): 0 shown, 1000 empty,
//   if (b.ErrorCode() == 0) b.Process();               //   else the DOS error of opening
//   b.CloseFile(); b.Erase();
//
// Keys: Up/Down one line, PgUp/PgDn one screen, Home (Ctrl-Home, Ctrl-PgUp) the first line,
// End (Ctrl-End, Ctrl-PgDn) the last screen; Left/Right one column, Ctrl-Left/Ctrl-Right
// 20 columns. Ctrl-F or F7 asks for a text and searches for it (case-blind) from the top
// line on; Ctrl-L or F3 searches again after the last match; Ctrl-G or F5 asks for a line
// number and goes there. A match is shown on the top line, highlighted; a search that
// finds nothing sounds the bell. Esc ends with kCmdQuit. Mouse (when enabled): a left
// click on the scroll bar moves to that part of the file, the right button ends with
// kCmdQuit. F1, both buttons and bound keys follow the kit's rules (kit/modal.h); a read
// error ends with kCmdError and the DOS error as ErrorCode().
//
// While a long search, count or jump runs, Busy() is true and the status procedure is
// called (and the screen shown) once before it starts, so the status line can say so. The
// file is checked for growth at every key: lines added while it is shown can be reached.
#include <functional>
#include <memory>
#include <string>

#include "kit/modal_window.h"
#include "kit/text/line_index.h"

namespace qnt {

class FileBrowser : public ModalWindow {
 public:
  static constexpr int kErrEmptyFile = 1000;  // OpenFile: the file has no bytes
  static constexpr int kTabSize = 8;

  using StatusProc = std::function<void(FileBrowser& browser)>;

  // The frame is the window's frame rectangle (SetFrameRect), without frame lines: the
  // status procedure and the scroll bar draw on it.
  FileBrowser(Console& con, Platform& os, Rect inner, const ColorSet& colors,
              unsigned options = kWinDefault);
  ~FileBrowser() override;

  // Opens the file (closing any other) and shows its start. The result is also ErrorCode().
  int OpenFile(std::string_view path);
  void CloseFile();
  bool IsOpen() const { return handle_ >= 0; }
  const std::string& FileName() const { return path_; }

  void SetStatusProc(StatusProc p) { status_ = std::move(p); }
  // A vertical scroll bar on the frame's right side whose slider position runs over
  // `low`..`high` as the top line runs through the file.
  void SetScrollBar(int64_t low, int64_t high, uint8_t slider = 178, uint8_t bar = 176);
  int64_t ScrollValue();

  // The top line on view (from 1) and the first column on view (from 1).
  int64_t TopLine() const { return top_; }
  int64_t LeftColumn() const { return left_; }
  bool Busy() const { return busy_; }
  // The number of lines when it is known (the whole file counted), else -1.
  int64_t KnownLineCount();
  const LineIndex* Index() const { return index_.get(); }

  void GoToLine(int64_t line);
  // Searches from the top line (again: after the last match); true when found.
  bool Search(const std::string& text);
  bool SearchAgain();

  void Draw() override;
  Command HandleEvent(const Event& e) override;
  void Refresh() override { DrawContents(); }

 protected:
  bool BeginModal() override;
  void DrawContents() override;

 private:
  int Rows() const { return inner_.Height(); }
  int Cols() const { return inner_.Width(); }
  // The top line that shows the last screenful: counts the file when needed.
  int64_t LastTop();
  bool LineExists(int64_t n);
  void MoveTo(int64_t top);
  void ScrollDown(int64_t lines);
  void SetBusy(bool on);
  // The display text of line `n` from column `left`, `width` columns (tabs expanded);
  // `more` tells whether the line goes on past them.
  std::string LineText(int64_t n, int64_t left, int width, bool* more);
  // The display column (from 1) of byte `offset` of line `n`.
  int64_t ColumnOf(int64_t n, int64_t offset);
  bool FindFrom(int64_t offset);
  // Asks for a text on the status row (a LinePrompt); false when the user leaves with Esc.
  bool AskText(const std::string& prompt, std::string& text, bool digitsOnly);
  void ClickScrollBar(int row);
  void DrawScrollBar();
  // True (after SetError) when the index met a read error.
  bool Failed();

  void SetTop(int64_t top);

  Platform& os_;
  std::string path_;
  int handle_ = -1;
  std::unique_ptr<LineIndex> index_;
  int64_t top_ = 1;
  int64_t top_offset_ = 0;  // where the top line starts
  int64_t left_ = 1;
  bool more_right_ = false;  // a line on view goes on past the right edge
  bool busy_ = false;
  StatusProc status_;
  bool bar_ = false;
  int64_t bar_low_ = 0, bar_high_ = 0;
  uint8_t bar_slider_ = 178, bar_char_ = 176;
  std::string search_;
  int64_t match_offset_ = -1;  // the last match (byte offset), -1 none
  int64_t match_line_ = 0;
  int64_t match_col_ = 0;
};

}  // namespace qnt
