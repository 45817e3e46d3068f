/*
 * Reads report text line by line from a 64 KB buffer. Fill reloads it only once pos_ reaches len_.
 * ReadLine scans each block with memchr for the LF and the Ctrl-Z. Eof looks at the next unread
 * byte without using it. A Ctrl-Z is left unread, so later ReadLine calls give empty lines and Eof
 * stays true.
 */
#include "kit/text_reader.h"

#include <cstring>

#include "platform/dos_error.h"

namespace qnt {

TextReader::~TextReader() {
  Close();
}

int TextReader::Open(std::string_view path) {
  Close();
  int h = -1;
  int e = os_.Open(path, OpenMode::kRead, h);
  if (e != 0) return e;
  handle_ = h;
  buf_.resize(64 * 1024);
  pos_ = len_ = 0;
  end_ = false;
  error_ = 0;
  return kDosOk;
}

bool TextReader::Fill() {
  if (pos_ < len_) return true;
  if (handle_ < 0 || end_ || error_ != 0) return false;
  size_t got = 0;
  error_ = os_.Read(handle_, buf_.data(), buf_.size(), got);
  pos_ = 0;
  // A failed read empties the buffer and counts as the end, while error_ is kept for ReadLine to
  // return.
  len_ = error_ == 0 ? got : 0;
  if (len_ == 0) end_ = true;
  return len_ > 0;
}

bool TextReader::Eof() {
  if (!Fill()) return true;
  return buf_[pos_] == 26;
}

int TextReader::ReadLine(std::string& line) {
  line.clear();
  if (handle_ < 0) return kDosFileNotOpen;
  bool cut = false;
  while (Fill()) {
    const char* start = buf_.data() + pos_;
    size_t avail = len_ - pos_;
    const void* lf = std::memchr(start, '\n', avail);
    const void* eofMark = std::memchr(start, 26, avail);
    size_t n = lf ? static_cast<size_t>(static_cast<const char*>(lf) - start) : avail;
    bool atEof = false;
    // The Ctrl-Z ends the line only when it comes before the LF, or before the end of a block that
    // has no LF.
    if (eofMark && static_cast<const char*>(eofMark) - start < static_cast<long>(n)) {
      n = static_cast<size_t>(static_cast<const char*>(eofMark) - start);
      atEof = true;
    }
    if (!cut) {
      // Parts of one line from several blocks add up to at most 255 characters.
      size_t take = std::min(n, kMaxLine - line.size());
      line.append(start, take);
      // cut stays set for the rest of the line, so its later blocks are skipped but still searched
      // for its LF.
      if (take < n) cut = true;
    }
    pos_ += n;
    if (atEof) break;  // the Ctrl-Z stays unread: Eof() is true from now on
    if (lf) {
      ++pos_;
      break;
    }
  }
  // The CR of a CR LF pair (cut lines keep their first 255 characters whole).
  if (!cut && !line.empty() && line.back() == '\r') line.pop_back();
  return error_;
}

int TextReader::Close() {
  if (handle_ < 0) return kDosOk;
  int e = os_.Close(handle_);
  handle_ = -1;
  return e;
}

}  // namespace qnt
