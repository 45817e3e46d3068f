#pragma once
// Reads a DOS text file line by line through the platform, in 64 KB blocks, never holding
// the file whole. A line keeps at most kMaxLine characters; the rest of a longer one is
// skipped. A last line without a line end is still a line, and nothing after the last
// line end is an extra empty line. A line ends at CR LF, at a CR alone or at an LF alone.
// Two ways of reading:
// - kAnyLineEnd (the ticket text form): every other byte is text.
// - kPrintedText (report printing, as DOS text files were read): a Ctrl-Z ends the text.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace qnt {

class TextLineReader {
 public:
  static constexpr size_t kMaxLine = 255;
  enum Mode { kAnyLineEnd, kPrintedText };

  explicit TextLineReader(Platform& p, Mode mode = kAnyLineEnd) : p_(p), mode_(mode) {}
  ~TextLineReader() { Close(); }
  TextLineReader(const TextLineReader&) = delete;
  TextLineReader& operator=(const TextLineReader&) = delete;

  // Opens the file for reading; the DOS error number (0 = done).
  int Open(std::string_view path);
  // The next line without its line end. False at the end of the text and after a read
  // failure (then Error() tells it).
  bool Next(std::string& line);
  int Error() const { return error_; }
  void Close();

 private:
  bool Fill();  // false at the end of the file or on a failure
  static bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

  Platform& p_;
  Mode mode_;
  int handle_ = -1;
  int error_ = 0;
  bool end_ = false;
  bool skip_lf_ = false;  // the last line ended with CR: an LF right after it belongs to it
  std::vector<char> buf_;
  size_t pos_ = 0;
  size_t len_ = 0;
};

}  // namespace qnt
