#pragma once
// A typed file of N-byte records, as the suite's binary files are read and written.
// Every operation leaves its failure as the platform's last I/O result and does nothing
// while an earlier failure is still pending; a read that gets less than one whole
// record fails with error 100, a write that cannot be completed with error 101.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace qnt {

class RecordFile {
 public:
  RecordFile(Platform& p, size_t recordSize) : p_(p), rec_(recordSize) {}
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  bool OpenRead(std::string_view path);       // existing file, read only
  bool OpenReadWrite(std::string_view path);  // existing file
  bool Create(std::string_view path);         // create or truncate
  bool Read(void* record);                    // the next record
  bool Write(const void* record);             // at the current record
  bool Seek(int64_t recordNo);
  // Whole records in the file (a partial record at the end is not counted).
  bool Size(int64_t& records);
  bool AtEnd();
  bool Close();
  bool IsOpen() const { return handle_ >= 0; }
  size_t RecordSize() const { return rec_; }

 private:
  bool Fail(int e);
  bool Blocked();
  bool OpenWith(std::string_view path, OpenMode mode);

  Platform& p_;
  size_t rec_;
  int handle_ = -1;
  int64_t pos_ = 0;  // byte position
};

// Reads the first `size` bytes of a file into `record` (open, read, close), leaving any
// failure as the last I/O result. True when all three steps succeeded.
bool ReadFirstRecord(Platform& p, std::string_view path, void* record, size_t size);

// Writes `data` to a temporary file beside `path`, makes it reach the disk and renames it
// over `path` (a ReplacingFile written in one piece): a failure at any step leaves the old
// file whole and removes the temporary. Returns the DOS error number (0 = replaced).
int ReplaceFile(Platform& p, std::string_view path, const void* data, size_t size);

}  // namespace qnt
