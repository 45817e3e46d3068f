#pragma once
// A text file read line by line, as the report printing reads it: a line ends with LF (a
// CR just before it is dropped), a Ctrl-Z ends the file, and a line longer than 255
// characters is cut to its first 255, the rest of it skipped. The file is read in 64 KB
// blocks and never held whole.
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace qnt {

class TextReader {
 public:
  static constexpr size_t kMaxLine = 255;

  explicit TextReader(Platform& os) : os_(os) {}
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  int Open(std::string_view path);  // DOS error, 0 = opened
  // True at the end of the file or at a Ctrl-Z (a failed read also counts as the end;
  // ReadLine reports it).
  bool Eof();
  // The next line into `line`; a DOS error when reading fails.
  int ReadLine(std::string& line);
  int Close();
  bool IsOpen() const { return handle_ >= 0; }

 private:
  // Makes at least one unread byte available; false at the end of the file or on error.
  bool Fill();

  Platform& os_;
  int handle_ = -1;
  std::vector<char> buf_;
  size_t pos_ = 0, len_ = 0;
  bool end_ = false;
  int error_ = 0;
};

}  // namespace qnt
