/*
 * Shows a text file through a LineIndex. The top line is kept both as a line number and as its
 * byte offset, so drawing, the scroll bar and search work without counting lines. OpenFile builds
 * the index, and CloseFile drops it before closing the handle. Each event first refreshes the
 * index to catch growth, then moves the view, and Failed turns an index read error into kCmdError.
 * Work that may count or search the whole file is bracketed by SetBusy so the status procedure can
 * say so.
 */
#include "kit/file_browser.h"

#include <algorithm>
#include <cctype>

#include "kit/line_prompt.h"
#include "platform/dos_error.h"

namespace qnt {
namespace {

// Columns per Ctrl-Left or Ctrl-Right step, and the longest text a prompt takes.
constexpr int kSideStep = 20;
constexpr size_t kMaxAsked = 60;

}  // namespace

// The frame and vertical scroll bar options are masked off because the browser draws its own bar
// on the frame rectangle.
FileBrowser::FileBrowser(Console& con, Platform& os, Rect inner, const ColorSet& colors,
                         unsigned options)
    : ModalWindow(con, inner, colors, options & ~(kWinFrame | kWinVScroll)), os_(os) {}

FileBrowser::~FileBrowser() {
  CloseFile();
}

int FileBrowser::OpenFile(std::string_view path) {
  // View, match and last command are reset before opening, so a failed open also leaves a fresh
  // state.
  CloseFile();
  path_ = std::string(path);
  top_ = left_ = 1;
  top_offset_ = 0;
  match_offset_ = -1;
  SetLastCommand(kCmdNone);
  int h = -1;
  int e = os_.Open(path, OpenMode::kRead, h);
  if (e == 0) {
    handle_ = h;
    index_ = std::make_unique<LineIndex>(os_, h);
    // Building the index may read the file; its error becomes the open's error.
    e = index_->Error();
    // A file of zero bytes opens but is reported as kErrEmptyFile and closed again.
    if (e == 0 && index_->Size() == 0) e = kErrEmptyFile;
    if (e != 0) CloseFile();
  }
  // BeginModal reports this code when it refuses to run without an open file.
  error_code_ = e;
  return e;
}

void FileBrowser::CloseFile() {
  // With no file open this does nothing; the index is dropped before the handle it reads from is
  // closed.
  if (handle_ < 0) return;
  index_.reset();
  os_.Close(handle_);
  handle_ = -1;
}

void FileBrowser::SetScrollBar(int64_t low, int64_t high, uint8_t slider, uint8_t bar) {
  bar_ = true;
  bar_low_ = low;
  // A high below low is raised to low, so the range is never negative.
  bar_high_ = std::max(high, low);
  bar_slider_ = slider;
  bar_char_ = bar;
}

int64_t FileBrowser::KnownLineCount() {
  // Asking an uncounted index for its line count would count the file, so -1 is returned instead.
  if (!index_ || !index_->Counted()) return -1;
  return index_->LineCount();
}

int64_t FileBrowser::ScrollValue() {
  // The first line on view puts the slider at the top, also when the whole file fits.
  if (!index_ || index_->Size() <= 0 || top_ <= 1) return bar_low_;
  // Only a counted file makes LastTop cheap; then the last screenful pins the slider to the
  // bottom.
  if (index_->Counted() && top_ >= LastTop()) return bar_high_;
  // The top line's place in the file, by bytes: known without counting the lines.
  long double f = static_cast<long double>(top_offset_) / static_cast<long double>(index_->Size());
  // For example, a top line at byte 500 of 1000 with a range of 0..200 gives 100.
  return bar_low_ + static_cast<int64_t>(f * static_cast<long double>(bar_high_ - bar_low_));
}

bool FileBrowser::Failed() {
  if (index_ && index_->Error() != 0) {
    SetError(index_->Error());
    return true;
  }
  return false;
}

void FileBrowser::SetBusy(bool on) {
  busy_ = on;
  if (status_) status_(*this);
  // The flush happens only when turning on, so the busy status is on screen during the work.
  if (on) con_.Flush();
}

void FileBrowser::SetTop(int64_t top) {
  int64_t off = 0;
  if (top < 1 || !index_ || !index_->LineStart(top, off)) {
    top = 1;
    off = 0;
  }
  top_ = top;
  top_offset_ = off;
}

bool FileBrowser::LineExists(int64_t n) {
  int64_t off = 0;
  return index_ && index_->LineStart(n, off);
}

int64_t FileBrowser::LastTop() {
  if (!index_) return 1;
  bool slow = !index_->Counted();
  if (slow) SetBusy(true);
  int64_t lines = index_->LineCount();
  if (slow) SetBusy(false);
  // With 100 lines and 24 rows this gives 77; a file shorter than the view gives 1.
  return std::max<int64_t>(1, lines - Rows() + 1);
}

void FileBrowser::MoveTo(int64_t top) {
  top = std::max<int64_t>(top, 1);
  // Never past the last screenful (a failed look-up has counted the whole file).
  if (!LineExists(top + Rows() - 1)) top = std::min(top, LastTop());
  SetTop(top);
}

void FileBrowser::ScrollDown(int64_t lines) {
  if (lines < 0) {
    SetTop(std::max<int64_t>(1, top_ + lines));
    return;
  }
  int64_t want = top_ + lines;
  if (LineExists(want + Rows() - 1)) {
    SetTop(want);
  } else {
    // The max with top_ stops a Down near the end from moving the view up.
    SetTop(std::max(top_, std::min(want, LastTop())));
  }
}

void FileBrowser::GoToLine(int64_t line) {
  if (!index_) return;
  // Busy is shown only while the index still has to count, since MoveTo may call LastTop.
  bool slow = !index_->Counted();
  if (slow) SetBusy(true);
  MoveTo(std::max<int64_t>(line, 1));
  if (slow) SetBusy(false);
}

std::string FileBrowser::LineText(int64_t n, int64_t left, int width, bool* more) {
  *more = false;
  // The line starts as blanks, so short lines, tab gaps and a nonexistent line need no writing.
  std::string out(static_cast<size_t>(width), ' ');
  int64_t off = 0;
  if (!index_ || !index_->LineStart(n, off)) return out;
  const int64_t right = left + width - 1;
  int64_t col = 1;
  char piece[512];
  for (;;) {
    size_t got = index_->ReadAt(off, piece, sizeof piece);
    if (got == 0) return out;
    for (size_t i = 0; i < got; ++i) {
      char ch = piece[i];
      if (ch == '\n' || ch == '\r') return out;  // CR LF, LF or a lone CR
      // Only a character past the last column sets more; a line ending exactly at the edge leaves
      // it false.
      if (col > right) {
        *more = true;
        return out;
      }
      if (ch == '\t') {
        // From column 3 the next column is 9; from column 9 it is 17.
        int64_t next = ((col - 1) / kTabSize + 1) * kTabSize + 1;
        col = next;  // the blanks are already there
        continue;
      }
      // Characters left of the view advance col but are not stored.
      if (col >= left) out[static_cast<size_t>(col - left)] = ch;
      ++col;
    }
    off += static_cast<int64_t>(got);
  }
}

// Applies the same tab rule as LineText, so match_col_ lines up with what is drawn.
int64_t FileBrowser::ColumnOf(int64_t n, int64_t offset) {
  int64_t off = 0;
  if (!index_ || !index_->LineStart(n, off)) return 1;
  int64_t col = 1;
  char piece[4096];
  while (off < offset) {
    // Reads at most the bytes left before offset, so the match's own bytes are not counted.
    size_t want = static_cast<size_t>(std::min<int64_t>(offset - off, sizeof piece));
    size_t got = index_->ReadAt(off, piece, want);
    if (got == 0) break;
    for (size_t i = 0; i < got; ++i)
      col = piece[i] == '\t' ? ((col - 1) / kTabSize + 1) * kTabSize + 1 : col + 1;
    off += static_cast<int64_t>(got);
  }
  return col;
}

bool FileBrowser::FindFrom(int64_t offset) {
  if (!index_ || search_.empty()) return false;
  SetBusy(true);
  int64_t at = index_->Find(search_, offset, true);
  if (at >= 0) {
    match_offset_ = at;
    match_line_ = index_->LineAt(at);
    match_col_ = ColumnOf(match_line_, at);
    // The match line becomes the top line unless that would pass the last screenful.
    MoveTo(match_line_);
    const int64_t len = static_cast<int64_t>(search_.size());
    // The view moves sideways only when the match is not wholly visible, then centres it: a match
    // at column 100 with 80 columns gives left 60.
    if (match_col_ < left_ || match_col_ + len - 1 > left_ + Cols() - 1)
      left_ = std::max<int64_t>(1, match_col_ - Cols() / 2);
  }
  SetBusy(false);
  // The tone sounds after SetBusy(false), so the status line is already back.
  if (at < 0) con_.Sound(kToneNotFound);
  return at >= 0;
}

bool FileBrowser::Search(const std::string& text) {
  search_ = text;
  // If nothing is found the match stays cleared, so SearchAgain restarts from the top line.
  match_offset_ = -1;
  return FindFrom(top_offset_);
}

bool FileBrowser::SearchAgain() {
  if (search_.empty()) return false;
  // Starting one byte past the last match keeps the same match from being found again.
  return FindFrom(match_offset_ >= 0 ? match_offset_ + 1 : top_offset_);
}

bool FileBrowser::AskText(const std::string& prompt, std::string& text, bool digitsOnly) {
  // The prompt uses the upper of the frame and text top rows, the status row above the text.
  const int row = frame_.y1 < inner_.y1 ? frame_.y1 : inner_.y1;
  LinePrompt ask(con_,
                 {.row = row, .col1 = frame_.x1, .col2 = frame_.x2, .attr = RoleAttr(kRoleStatus)},
                 prompt, kMaxAsked);
  ask.SetDigitsOnly(digitsOnly);
  ask.Process();
  text = ask.Text();
  // Only kCmdSelect counts as an answer; any other ending leaves the view unchanged.
  return ask.LastCommand() == kCmdSelect;
}

void FileBrowser::ClickScrollBar(int row) {
  // The bar spans the rows strictly inside the frame, as DrawScrollBar draws it.
  const int top = frame_.y1 + 1, bottom = frame_.y2 - 1;
  if (row < top || row > bottom || !index_) return;
  if (row == top) {
    SetTop(1);
  } else if (row == bottom) {
    GoToLine(INT64_MAX / 2);
  } else {
    // A row maps to a byte offset: with 1,000,000 bytes and rows 2..24, row 13 gives byte 500000,
    // which LineAt turns into a line.
    int64_t at = index_->Size() * (row - top) / std::max(1, bottom - top);
    // Busy only when the index has not yet counted that far.
    bool slow = index_->CountedBytes() < at;
    if (slow) SetBusy(true);
    MoveTo(index_->LineAt(at));
    if (slow) SetBusy(false);
  }
}

void FileBrowser::DrawScrollBar() {
  // Nothing is drawn without a bar, without a column right of the text, or with under three frame
  // rows.
  if (!bar_ || frame_.x2 <= inner_.x2 || frame_.y2 - frame_.y1 < 2) return;
  Screen& s = con_.screen;
  const uint8_t attr = RoleAttr(kRoleScrollBar);
  const int top = frame_.y1 + 1, bottom = frame_.y2 - 1;
  for (int r = top; r <= bottom; ++r) s.Put(r, frame_.x2, bar_char_, attr);
  int at = top;
  if (bar_high_ > bar_low_) {
    long double f = static_cast<long double>(ScrollValue() - bar_low_) /
                    static_cast<long double>(bar_high_ - bar_low_);
    // Rounded to the nearest row, so bar_low_ is the top row and bar_high_ the bottom.
    at = top + static_cast<int>(f * (bottom - top) + 0.5L);
  }
  s.Put(std::clamp(at, top, bottom), frame_.x2, bar_slider_, attr);
}

void FileBrowser::DrawContents() {
  Screen& s = con_.screen;
  const uint8_t text = Attr(body_attr_ ? *body_attr_ : colors_.Pair(kRoleText));
  // The whole frame is blanked first, so the status row and bar column start clear.
  s.Fill(frame_.y1, frame_.x1, frame_.y2, frame_.x2, ' ', text);
  more_right_ = false;
  const int64_t matchLen = static_cast<int64_t>(search_.size());
  for (int i = 0; i < Rows(); ++i) {
    const int64_t n = top_ + i;
    bool more = false;
    std::string line = LineText(n, left_, Cols(), &more);
    // Gathered over every shown line; Right and Ctrl-Right stop once no line goes past the edge.
    more_right_ = more_right_ || more;
    s.Write(inner_.y1 + i, inner_.x1, line, text);
    if (match_offset_ >= 0 && n == match_line_) {
      // Clipped to the visible columns; a match wholly outside the view gives from >= to and is
      // not drawn.
      int64_t from = std::max(match_col_, left_),
              to = std::min(match_col_ + matchLen, left_ + Cols());
      if (from < to)
        s.SetAttr(inner_.y1 + i, inner_.x1 + static_cast<int>(from - left_), inner_.y1 + i,
                  inner_.x1 + static_cast<int>(to - left_) - 1, RoleAttr(kRoleSelected));
    }
  }
  DrawScrollBar();
  if (status_) status_(*this);
}

void FileBrowser::Draw() {
  con_.screen.cursor_visible = false;
  Window::Draw();
}

bool FileBrowser::BeginModal() {
  if (!IsOpen()) {
    // An earlier OpenFile error is reported as it was; with none, no file was ever opened.
    SetError(error_code_ != 0 ? error_code_ : kDosFileNotOpen);
    return false;
  }
  return ModalWindow::BeginModal();
}

Command FileBrowser::HandleEvent(const Event& e) {
  if (!index_) return kCmdNone;
  const int64_t before = index_->Size();
  // Refreshed at each event so that growth can be reached; if the file shrank, MoveTo pulls the
  // top line back inside it.
  index_->Refresh();
  if (Failed()) return kCmdError;
  if (index_->Size() < before) MoveTo(top_);  // the file shrank
  if (e.kind == Event::kMouse) {
    if (e.buttons == kMouseRight) return kCmdQuit;
    if (e.buttons == kMouseLeft && e.col == frame_.x2 && bar_) ClickScrollBar(e.row);
    return Failed() ? kCmdError : kCmdNone;
  }
  if (e.kind != Event::kKey) return kCmdNone;
  std::string asked;
  switch (e.key) {
    case kKeyEsc:
      return kCmdQuit;
    case kKeyUp:
      ScrollDown(-1);
      break;
    case kKeyDown:
      ScrollDown(1);
      break;
    case kKeyPgUp:
      ScrollDown(-Rows());
      break;
    case kKeyPgDn:
      ScrollDown(Rows());
      break;
    case kKeyHome:
    case kKeyCtrlHome:
    case kKeyCtrlPgUp:
      SetTop(1);
      break;
    case kKeyEnd:
    case kKeyCtrlEnd:
    case kKeyCtrlPgDn:
      // Half of INT64_MAX, so adding Rows stays in range; the failed look-up counts the file and
      // settles on the last screenful.
      GoToLine(INT64_MAX / 2);
      break;
    case kKeyLeft:
      left_ = std::max<int64_t>(1, left_ - 1);
      break;
    case kKeyCtrlLeft:
      left_ = std::max<int64_t>(1, left_ - kSideStep);
      break;
    case kKeyRight:
      if (more_right_) ++left_;
      break;
    case kKeyCtrlRight:
      if (more_right_) left_ += kSideStep;
      break;
    case kKeyCtrlF:
    case kKeyF7:
      if (AskText("Search for: ", asked, false)) Search(asked);
      break;
    case kKeyCtrlL:
    case kKeyF3:
      // With no earlier search text, these keys ask just like Ctrl-F.
      if (search_.empty()) {
        if (AskText("Search for: ", asked, false)) Search(asked);
      } else {
        SearchAgain();
      }
      break;
    case kKeyCtrlG:
    case kKeyF5:
      if (AskText("Go to line: ", asked, true))
        GoToLine(asked.size() > 15 ? INT64_MAX / 2 : std::stoll(asked));
      break;
    default:
      break;
  }
  return Failed() ? kCmdError : kCmdNone;
}

}  // namespace qnt
