/*
 * Splits a file into lines through a 64 KB buffer that Fill reloads whenever Next has used it up;
 * pos_ and len_ mark the unread part. skip_lf_ carries a CR at the end of a block over to the next
 * block, so a CR LF split across two reads still counts as one line end. Open resets all this
 * state.
 */
#include "kit/text/text_line_reader.h"

#include <algorithm>

#include "platform/dos_error.h"

namespace qnt {
namespace {
constexpr size_t kBufferSize = 64 * 1024;
}

int TextLineReader::Open(std::string_view path) {
  Close();
  error_ = 0;
  end_ = false;
  skip_lf_ = false;
  pos_ = len_ = 0;
  int h = -1;
  int e = p_.Open(path, OpenMode::kRead, h);
  if (e != 0) return error_ = e;
  handle_ = h;
  buf_.resize(kBufferSize);
  return 0;
}

void TextLineReader::Close() {
  if (handle_ >= 0) p_.Close(handle_);
  handle_ = -1;
}

bool TextLineReader::Fill() {
  if (end_ || error_ != 0) return false;
  if (handle_ < 0) {
    error_ = kDosFileNotOpen;
    return false;
  }
  size_t got = 0;
  int e = p_.Read(handle_, buf_.data(), buf_.size(), got);
  if (e != 0) {
    error_ = e;
    return false;
  }
  pos_ = 0;
  len_ = got;
  // An empty read sets end_, so later Fill calls stop without reading again.
  if (got == 0) end_ = true;
  return got > 0;
}

bool TextLineReader::Next(std::string& line) {
  line.clear();
  bool any = false;  // a character or a line end of this line was seen
  for (;;) {
    if (pos_ == len_ && !Fill()) break;
    const char* data = buf_.data();
    if (skip_lf_) {
      skip_lf_ = false;
      if (data[pos_] == '\n') {
        ++pos_;
        continue;
      }
    }
    size_t i = pos_;
    bool eofMark = false;
    while (i < len_ && !IsLineEnd(data[i])) {
      if (mode_ == kPrintedText && data[i] == 26) {
        eofMark = true;
        break;
      }
      ++i;
    }
    if (i > pos_) {
      any = true;
      // Once the line holds kMaxLine characters the count is 0, so the rest of the line is scanned
      // but dropped.
      line.append(data + pos_, std::min(i - pos_, kMaxLine - line.size()));
    }
    if (eofMark) {
      end_ = true;
      // Emptying the buffer with end_ set leaves nothing for later Next calls after the Ctrl-Z.
      pos_ = len_ = 0;
      break;
    }
    if (i == len_) {
      pos_ = i;
      continue;
    }
    skip_lf_ = data[i] == '\r';
    pos_ = i + 1;
    any = true;
    break;
  }
  // any stays false when only the end was reached, so a final line end yields no extra empty line.
  return any && error_ == 0;
}

}  // namespace qnt
