#pragma once
// The kit's memo editor: a framed window in which the user edits a text file. The text is
// held as a list of lines (no line ends), so opening, typing and scrolling stay quick in
// texts of megabytes: a key changes one line (or inserts or removes one entry of the list)
// and only the window's rows are drawn again.
//
// Use:
//   MemoEditor memo(con, Rect{2, 2, 77, 23}, colors, bufferSize, platform);
//   if (memo.InitError() != 0) ...          // the window does not fit, or no memory for it
//   memo.SetPositionProc([](int64_t line, int col) { ... });   // after every change of place
//   memo.BindKey(kKeyF2, kCmdMemoF2);
//   if (int e = memo.Load("T\\WEEK12.TXT"); e != 0) ...        // DOS error number
//   memo.Process();
//   if (memo.LastCommand() == kCmdMemoF2) e = memo.Save();     // keeps T\WEEK12.BAK
//   memo.Erase();
//
// The buffer size is the memory the editor asks for: construction fails with
// kErrNoMemory when the platform has less free memory. The text may grow to the buffer
// size (lines counted with their CR LF); a file larger than the buffer is still loaded
// whole, and the buffer then grows to the file's size plus kMemoGrowRoom.
//
// Files are DOS text: lines end with CR LF (a lone LF or CR is taken as a line end too; a
// Ctrl-Z at the end is dropped). Saving writes every line with CR LF between them, so a
// file that ended with a line end ends with one again. Save first copies the file as it is
// on the disk to the backup (the name with the extension "BAK"), then writes the text to a
// temporary file and renames it over the file: a failed save leaves the file as it was.
// A file marked read-only is not saved (DOS error 5).
//
// Keys: characters are typed at the cursor (insert mode; Ins toggles overwrite); a line
// that grows past the wrap column is broken at its last blank before it (or at the column
// when it has none) and the rest goes on a new line below. Tab moves to the next tab stop
// (inserting blanks in insert mode). Enter splits the line at the cursor; Backspace deletes
// left of the cursor and, at the start of a line, joins the line to the one above; Del
// deletes at the cursor and, at the end of a line, joins the next line to it; Ctrl-Y
// deletes the line. Arrows, Home/End (line), Ctrl-Left/Ctrl-Right (word), PgUp/PgDn (a
// window's height), Ctrl-Home/Ctrl-End and Ctrl-PgUp/Ctrl-PgDn (start and end of the text)
// move. Esc ends with kCmdQuit; F1, both mouse buttons and keys bound with BindKey follow
// the kit's rules (kit/modal.h). Mouse: a left click places the cursor; the right button
// ends with kCmdQuit. A change the buffer has no room for sounds the bell and is not made.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/modal_window.h"
#include "platform/platform.h"

namespace qnt {

inline constexpr int64_t kMemoGrowRoom = 16384;

class MemoEditor : public ModalWindow {
 public:
  using PositionProc = std::function<void(int64_t line, int column)>;

  MemoEditor(Console& con, Rect inner, const ColorSet& colors, int64_t bufferSize, Platform& os,
             unsigned options = kWinFrame);

  // Reads the file into the editor (replacing its text). DOS error number, 0 when loaded; on
  // failure the editor holds an empty text and still names the file for Save.
  int Load(std::string_view path);
  // Writes the text to the loaded file, keeping the previous file as the backup. DOS error
  // number, 0 when saved.
  int Save();
  const std::string& Path() const { return path_; }
  // The backup's name: `path` with its extension replaced by (or completed with) "BAK".
  static std::string BackupName(std::string_view path);

  void SetPositionProc(PositionProc p) { position_ = std::move(p); }
  void SetWrapColumn(int col) { wrap_ = std::max(col, 2); }
  void SetTabSize(int n) { tab_ = std::max(n, 1); }

  int64_t BufferSize() const { return capacity_; }
  // Bytes the text takes as a file (lines with CR LF between them).
  int64_t Size() const { return size_; }
  bool Modified() const { return modified_; }
  int64_t LineCount() const { return static_cast<int64_t>(lines_.size()); }
  const std::string& Line(int64_t n) const { return lines_[static_cast<size_t>(n - 1)]; }  // from 1
  std::string Text() const;  // the text as Save writes it
  // The cursor's line and column, from 1.
  int64_t CursorLine() const { return row_ + 1; }
  int CursorColumn() const { return static_cast<int>(col_) + 1; }
  void SetCursor(int64_t line, int column);
  bool InsertMode() const { return insert_; }

  void Draw() override;
  Command HandleEvent(const Event& e) override;
  // Draws the window the first time, then the rows on view, the scroll bar and the
  // position (the frame stays); the position procedure hears of it each time.
  void Refresh() override;

 protected:
  // A window that could not be built ends at once; the first Refresh draws it.
  bool BeginModal() override;
  void DrawContents() override;

 private:
  bool Room(int64_t bytes);
  void TypeChar(char c);
  void Wrap();
  void SplitLine();
  void JoinNext();  // joins the line below to the cursor's line
  void DeleteLine();
  void Tab();
  void MoveWordLeft();
  void MoveWordRight();
  void MoveVertical(int64_t by);
  void KeepCursorOnView();
  void Announce();
  std::string& Cur() { return lines_[static_cast<size_t>(row_)]; }

  Platform& os_;
  std::string path_;
  std::vector<std::string> lines_{std::string()};
  int64_t capacity_;
  int64_t size_ = 0;
  int64_t row_ = 0;      // cursor line, from 0
  size_t col_ = 0;       // cursor column, from 0 (0..line length)
  size_t want_col_ = 0;  // the column Up and Down try to keep
  int64_t top_ = 0;      // first line on view
  size_t left_ = 0;      // first column on view
  int wrap_ = 80;
  int tab_ = 3;
  bool insert_ = true;
  bool modified_ = false;
  PositionProc position_;
};

}  // namespace qnt
