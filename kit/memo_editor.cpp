/*
 * Keeps the memo's text as a vector of lines, plus size_, the bytes the text takes as a file with
 * CR LF between lines. Each edit changes size_ by what it adds or removes, after asking Room
 * whether capacity_ allows it. HandleEvent maps keys and clicks onto the editing and moving
 * helpers, resets want_col_ unless the move was vertical, and scrolls with KeepCursorOnView. Load
 * splits the file into lines; Save copies the disk file to the backup and then writes Text, which
 * joins the lines again.
 */
#include "kit/memo_editor.h"

#include <algorithm>
#include <cstring>

#include "platform/record_file.h"

namespace qnt {
namespace {

// Only the space separates words for Ctrl-Left and Ctrl-Right; a tab byte from a loaded file
// counts as part of a word.
bool IsBlank(char c) {
  return c == ' ';
}

// The whole file through the platform; a DOS error number.
int ReadWhole(Platform& os, std::string_view path, std::string& out) {
  out.clear();
  int h = -1;
  if (int e = os.Open(path, OpenMode::kRead, h); e != 0) return e;
  int64_t size = 0;
  int e = os.FileSize(h, size);
  if (e == 0) {
    // A negative size from the platform is read as an empty file.
    out.resize(static_cast<size_t>(std::max<int64_t>(size, 0)));
    size_t done = 0;
    while (e == 0 && done < out.size()) {
      size_t got = 0;
      e = os.Read(h, out.data() + done, out.size() - done, got);
      // A read that returns no bytes ends the loop even without an error; the resize below keeps
      // only what was read.
      if (got == 0) break;
      done += got;
    }
    out.resize(done);
  }
  // The file is closed even after a read error, and that read error is returned ahead of any close
  // error.
  int ce = os.Close(h);
  return e != 0 ? e : ce;
}

}  // namespace

MemoEditor::MemoEditor(Console& con, Rect inner, const ColorSet& colors, int64_t bufferSize,
                       Platform& os, unsigned options)
    : ModalWindow(con, inner, colors, options),
      os_(os),
      capacity_(std::max<int64_t>(bufferSize, 0)) {
  // An error already set by ModalWindow is kept; otherwise the buffer size is only compared with
  // the free memory.
  if (init_error_ == kErrNone && capacity_ > os_.FreeMemory()) init_error_ = kErrNoMemory;
}

std::string MemoEditor::BackupName(std::string_view path) {
  size_t slash = path.find_last_of("\\/");
  size_t dot = path.rfind('.');
  std::string stem(path);
  // A dot counts only after the last slash or backslash: "T.DIR\WEEK" becomes "T.DIR\WEEK.BAK",
  // not "T.BAK".
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
    stem.resize(dot);
  return stem + ".BAK";
}

int MemoEditor::Load(std::string_view path) {
  path_ = std::string(path);
  // Everything is reset before the read, so a failed read leaves one empty line with path_ still
  // set for Save.
  lines_.assign(1, std::string());
  size_ = 0;
  row_ = top_ = 0;
  col_ = want_col_ = left_ = 0;
  modified_ = false;

  std::string data;
  if (int e = ReadWhole(os_, path, data); e != 0) return e;
  // Only a single Ctrl-Z at the very end is dropped.
  if (!data.empty() && data.back() == '\x1A') data.pop_back();

  lines_.clear();
  lines_.reserve(data.size() / 60 + 1);
  const char* p = data.data();
  const char* end = p + data.size();
  // Each pass takes the bytes up to the next CR or LF as one line, and CR LF counts as one end:
  // "a\r\n\nb" gives "a", "" and "b", and data ending in a line end gives a last empty line.
  for (;;) {
    const char* q = p;
    while (q < end && *q != '\r' && *q != '\n') ++q;
    lines_.emplace_back(p, q);
    if (q == end) break;
    if (*q == '\r' && q + 1 < end && q[1] == '\n') ++q;
    p = q + 1;
  }
  size_ = 0;
  for (const std::string& l : lines_) size_ += static_cast<int64_t>(l.size());
  // Each boundary between lines adds two bytes for CR LF: lines "ab" and "c" make a size of 5.
  size_ += 2 * (static_cast<int64_t>(lines_.size()) - 1);
  // A file larger than the buffer is still kept whole; the buffer then grows to leave
  // kMemoGrowRoom free.
  if (size_ > capacity_) capacity_ = size_ + kMemoGrowRoom;
  return 0;
}

std::string MemoEditor::Text() const {
  std::string out;
  out.reserve(static_cast<size_t>(size_));
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) out += "\r\n";
    out += lines_[i];
  }
  return out;
}

int MemoEditor::Save() {
  // DOS error 2 (file not found) with no path; DOS error 5 (access denied) for a read-only file.
  if (path_.empty()) return 2;
  uint8_t attr = 0;
  if (os_.GetAttr(path_, attr) == 0 && (attr & kAttrReadOnly)) return 5;
  // The file as it is on the disk now becomes the backup; a file that has gone missing has
  // none to keep.
  std::string old;
  // A failed backup write ends the save before the file itself is touched.
  if (ReadWhole(os_, path_, old) == 0) {
    if (int e = ReplaceFile(os_, BackupName(path_), old.data(), old.size()); e != 0) return e;
  }
  std::string text = Text();
  int e = ReplaceFile(os_, path_, text.data(), text.size());
  if (e == 0) modified_ = false;
  return e;
}

void MemoEditor::SetCursor(int64_t line, int column) {
  // Line and column count from 1 and are clamped; a column past the line's end puts the cursor at
  // that end.
  row_ = std::clamp<int64_t>(line - 1, 0, LineCount() - 1);
  col_ = std::min(static_cast<size_t>(std::max(column - 1, 0)), Cur().size());
  want_col_ = col_;
  KeepCursorOnView();
}

bool MemoEditor::Room(int64_t bytes) {
  // Room sounds the bell itself, so a caller that is refused just returns.
  if (size_ + bytes <= capacity_) return true;
  con_.Sound(kToneRefused);
  return false;
}

void MemoEditor::TypeChar(char c) {
  std::string& line = Cur();
  // Overwrite at or past the line's end still appends, so the line grows.
  const bool adds = insert_ || col_ >= line.size();
  const int64_t grown = static_cast<int64_t>(line.size()) + (adds ? 1 : 0);
  // Each break the wrap makes costs a line end.
  const int64_t breaks = grown > wrap_ ? (grown - 1) / wrap_ : 0;
  if (!Room((adds ? 1 : 0) + 2 * breaks)) return;
  if (adds)
    line.insert(col_, 1, c);
  else
    line[col_] = c;
  ++col_;
  if (adds) ++size_;
  modified_ = true;
  Wrap();
}

void MemoEditor::Wrap() {
  const size_t wrap = static_cast<size_t>(wrap_);
  // Goes down from the cursor's line while the current line is over the wrap column, so a
  // split-off rest that is still too long is broken again.
  for (int64_t r = row_; r < LineCount() && lines_[static_cast<size_t>(r)].size() > wrap; ++r) {
    std::string& s = lines_[static_cast<size_t>(r)];
    // Breaks at the last space at or before the wrap column and drops that space. With wrap 10,
    // "hello world again" keeps "hello", then "world", then "again". With no space, or only one at
    // the start, the line is cut at the column and nothing is dropped.
    size_t cut = s.rfind(' ', wrap);
    size_t restStart = cut + 1;
    if (cut == std::string::npos || cut == 0) cut = restStart = wrap;
    std::string rest = s.substr(restStart);
    s.resize(cut);
    lines_.insert(lines_.begin() + r + 1, std::move(rest));
    // Adds two bytes for the new CR LF and subtracts the dropped space, if there is one.
    size_ += 2 - static_cast<int64_t>(restStart - cut);
    // A cursor after the cut follows its text onto the new line; a cursor at the cut stays at the
    // end of the first part.
    if (r == row_ && col_ > cut && col_ >= restStart) {
      col_ -= restStart;
      ++row_;
    }
  }
  want_col_ = col_;
}

void MemoEditor::SplitLine() {
  // A split adds one line end, which is two bytes.
  if (!Room(2)) return;
  std::string rest = Cur().substr(col_);
  Cur().resize(col_);
  lines_.insert(lines_.begin() + row_ + 1, std::move(rest));
  ++row_;
  col_ = 0;
  size_ += 2;
  modified_ = true;
}

void MemoEditor::JoinNext() {
  // On the last line there is nothing to join.
  if (row_ + 1 >= LineCount()) return;
  Cur() += lines_[static_cast<size_t>(row_ + 1)];
  lines_.erase(lines_.begin() + row_ + 1);
  size_ -= 2;
  modified_ = true;
}

void MemoEditor::DeleteLine() {
  // The line's bytes are always taken off; its CR LF is taken off only when a line is removed,
  // because the only line left is emptied instead.
  size_ -= static_cast<int64_t>(Cur().size());
  if (LineCount() == 1) {
    Cur().clear();
  } else {
    lines_.erase(lines_.begin() + row_);
    size_ -= 2;
    row_ = std::min(row_, LineCount() - 1);
  }
  col_ = 0;
  modified_ = true;
}

void MemoEditor::Tab() {
  const size_t tab = static_cast<size_t>(tab_);
  // Goes to the next stop strictly after the cursor: with tab_ 3, column 4 goes to 6 and column 6
  // goes to 9 (from 0).
  const size_t next = (col_ / tab + 1) * tab;
  std::string& line = Cur();
  if (insert_) {
    const size_t n = next - col_;
    const int64_t grown = static_cast<int64_t>(line.size() + n);
    if (!Room(static_cast<int64_t>(n) + (grown > wrap_ ? 2 * ((grown - 1) / wrap_) : 0))) return;
    line.insert(col_, n, ' ');
    size_ += static_cast<int64_t>(n);
    modified_ = true;
  } else if (next > line.size()) {
    const size_t n = next - line.size();
    if (!Room(static_cast<int64_t>(n))) return;
    line.append(n, ' ');
    size_ += static_cast<int64_t>(n);
    modified_ = true;
  }
  col_ = next;
  Wrap();
}

void MemoEditor::MoveWordLeft() {
  // At the start of a line the cursor goes to the end of the line above without skipping a word.
  if (col_ == 0) {
    if (row_ == 0) return;
    --row_;
    col_ = Cur().size();
    return;
  }
  const std::string& s = Cur();
  while (col_ > 0 && IsBlank(s[col_ - 1])) --col_;
  while (col_ > 0 && !IsBlank(s[col_ - 1])) --col_;
}

void MemoEditor::MoveWordRight() {
  const std::string& s = Cur();
  if (col_ >= s.size()) {
    if (row_ + 1 >= LineCount()) return;
    ++row_;
    col_ = 0;
    return;
  }
  while (col_ < s.size() && !IsBlank(s[col_])) ++col_;
  while (col_ < s.size() && IsBlank(s[col_])) ++col_;
}

void MemoEditor::MoveVertical(int64_t by) {
  row_ = std::clamp<int64_t>(row_ + by, 0, LineCount() - 1);
  // Up and Down aim for want_col_, so passing through a short line does not lose the column.
  col_ = std::min(want_col_, Cur().size());
}

void MemoEditor::KeepCursorOnView() {
  const int64_t h = inner_.Height();
  const size_t w = static_cast<size_t>(inner_.Width());
  // top_ is pulled back first, so a text shortened by deletes cannot leave the view past its end.
  top_ = std::clamp<int64_t>(top_, 0, std::max<int64_t>(0, LineCount() - 1));
  if (row_ < top_) top_ = row_;
  if (row_ >= top_ + h) top_ = row_ - h + 1;
  if (col_ < left_) left_ = col_;
  if (col_ >= left_ + w) left_ = col_ - w + 1;
}

void MemoEditor::Announce() {
  if (position_) position_(CursorLine(), CursorColumn());
}

void MemoEditor::DrawContents() {
  const uint8_t a = Attr(body_attr_ ? *body_attr_ : colors_.Pair(kRoleText));
  Screen& s = con_.screen;
  const size_t w = static_cast<size_t>(inner_.Width());
  std::string row;
  for (int r = 0; r < inner_.Height(); ++r) {
    const int64_t n = top_ + r;
    row.assign(w, ' ');
    if (n < LineCount()) {
      const std::string& line = lines_[static_cast<size_t>(n)];
      // Only the part of each line from left_ on is copied, cut to the window's width; rows past
      // the text stay blank.
      if (left_ < line.size()) line.copy(row.data(), std::min(w, line.size() - left_), left_);
    }
    s.Write(inner_.y1 + r, inner_.x1, row, a);
  }
  s.cursor_row = inner_.y1 + static_cast<int>(row_ - top_);
  s.cursor_col = inner_.x1 + static_cast<int>(col_ - left_);
  s.cursor_visible = true;
}

void MemoEditor::Draw() {
  KeepCursorOnView();
  SetScrollPos(row_, LineCount() - 1);
  Window::Draw();
  Announce();
}

Command MemoEditor::HandleEvent(const Event& e) {
  Command cmd = kCmdNone;
  const int64_t page = inner_.Height();
  bool vertical = false;
  if (e.kind == Event::kMouse) {
    if (e.buttons == kMouseRight) {
      cmd = kCmdQuit;
    } else if (e.buttons == kMouseLeft && inner_.Contains(e.row, e.col)) {
      // A click below the last line goes to the last line, and a click past a line's end goes to
      // that end.
      row_ = std::min(top_ + (e.row - inner_.y1), LineCount() - 1);
      col_ = std::min(left_ + static_cast<size_t>(e.col - inner_.x1), Cur().size());
    }
  } else if (e.kind == Event::kKey) {
    switch (e.key) {
      case kKeyEsc:
        cmd = kCmdQuit;
        break;
      case kKeyEnter:
        SplitLine();
        break;
      case kKeyTab:
        Tab();
        break;
      case kKeyBackspace:
        if (col_ > 0) {
          Cur().erase(--col_, 1);
          --size_;
          modified_ = true;
        } else if (row_ > 0) {
          // At the start of a line, the cursor moves to the end of the line above, and the line it
          // left is joined on there.
          --row_;
          col_ = Cur().size();
          JoinNext();
        }
        break;
      case kKeyDel:
        if (col_ < Cur().size()) {
          Cur().erase(col_, 1);
          --size_;
          modified_ = true;
        } else {
          JoinNext();
        }
        break;
      case kKeyCtrlY:
        DeleteLine();
        break;
      case kKeyIns:
        insert_ = !insert_;
        break;
      case kKeyLeft:
        if (col_ > 0) {
          --col_;
        } else if (row_ > 0) {
          --row_;
          col_ = Cur().size();
        }
        break;
      case kKeyRight:
        if (col_ < Cur().size()) {
          ++col_;
        } else if (row_ + 1 < LineCount()) {
          ++row_;
          col_ = 0;
        }
        break;
      case kKeyCtrlLeft:
        MoveWordLeft();
        break;
      case kKeyCtrlRight:
        MoveWordRight();
        break;
      case kKeyUp:
        MoveVertical(-1);
        vertical = true;
        break;
      case kKeyDown:
        MoveVertical(1);
        vertical = true;
        break;
      case kKeyPgUp:
        // PgUp and PgDn move the view by a page together with the cursor, so the cursor keeps its
        // place on the screen; PgDn stops the view where the last page still fills the window.
        top_ = std::max<int64_t>(0, top_ - page);
        MoveVertical(-page);
        vertical = true;
        break;
      case kKeyPgDn:
        top_ = std::min(top_ + page, std::max<int64_t>(0, LineCount() - page));
        MoveVertical(page);
        vertical = true;
        break;
      case kKeyHome:
        col_ = 0;
        break;
      case kKeyEnd:
        col_ = Cur().size();
        break;
      case kKeyCtrlHome:
      case kKeyCtrlPgUp:
        row_ = 0;
        col_ = 0;
        break;
      case kKeyCtrlEnd:
      case kKeyCtrlPgDn:
        row_ = LineCount() - 1;
        col_ = Cur().size();
        break;
      default: {
        // Any other key whose character byte is printable is typed; function and Alt keys have
        // byte 0 and do nothing.
        const unsigned char c = static_cast<unsigned char>(KeyChar(e.key));
        if (c >= 32 && c != 127) TypeChar(static_cast<char>(c));
        break;
      }
    }
  }
  // Every move except Up, Down, PgUp and PgDn sets the column that those keys try to keep.
  if (!vertical) want_col_ = col_;
  KeepCursorOnView();
  return cmd;
}

bool MemoEditor::BeginModal() {
  // A window whose construction failed reports the error number and ends Process at once.
  if (InitError() == kErrNone) return true;
  SetError(NumberOf(InitError()));
  return false;
}

void MemoEditor::Refresh() {
  // The first Refresh does a full Draw; after that the contents, scroll bar and frame are drawn
  // again without it.
  if (!Drawn()) {
    Draw();
    return;
  }
  SetScrollPos(row_, LineCount() - 1);
  DrawContents();
  DrawFrame();
  Announce();
}

}  // namespace qnt
