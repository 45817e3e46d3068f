#pragma once
// The one way a file is written anew: through a temporary file beside it. The bytes go,
// buffered and in as many pieces as the caller likes, to a temporary that the platform
// creates exclusively under a unique name in the file's folder (never through a link, with
// the file's permissions; see Platform::CreateTemporary); only Commit puts them under the
// file's own name, once they have reached the disk, by a rename that replaces the entry
// (a link of that name is replaced, not followed). Until then, and after any failure, the
// file keeps its old bytes; the temporary is removed when a step fails and when the writer
// is dropped uncommitted, and a signal handler can remove it (live_temporaries.h).
// ReplaceFile (record_file.h) is the short form for a record held whole.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace qnt {

class ReplacingFile {
 public:
  ReplacingFile(Platform& p, std::string_view target);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Creates the temporary. A target marked read-only is refused with error 5, as DOS
  // refused to create over it. Returns the DOS error number (0 = done).
  int Create();
  // Writes the buffer out and ends writing; the temporary stays for Reopen or Commit.
  int Close();
  // Takes up writing again at byte `pos` of the temporary (at most its size).
  int Reopen(int64_t pos);
  // Buffered write. The first failure sticks: later writes do nothing and return it.
  int Write(const void* data, size_t n);
  // Writes the buffer out, makes the temporary reach the disk, closes it and renames it
  // over the target. On failure the temporary is removed and the target is untouched.
  int Commit();
  // Closes and removes the temporary; the target is untouched.
  void Abandon();

  int Error() const { return error_; }
  const std::string& TempPath() const { return temp_; }

 private:
  int Fail(int e);
  int FlushBuffer();

  Platform& p_;
  std::string target_;
  std::string temp_;
  int handle_ = -1;       // the temporary, open from Create to Commit or Abandon
  bool writing_ = false;  // between Create or Reopen and Close
  int error_ = 0;
  std::vector<char> buf_;
  size_t used_ = 0;
};

}  // namespace qnt
