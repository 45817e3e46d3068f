/*
 * Implements record I/O on a platform file handle. Every operation first stops if the platform's
 * I/O result already holds an error (Blocked), and it leaves its own error there through Fail. The
 * byte position pos_ is tracked beside the handle so that AtEnd can compare it with the file size.
 */
#include "platform/record_file.h"

#include "platform/dos_error.h"
#include "platform/replacing_file.h"

namespace qnt {

RecordFile::~RecordFile() {
  if (handle_ >= 0) p_.Close(handle_);
}

bool RecordFile::Fail(int e) {
  // Success never clears an earlier error, and the return is true only for zero.
  if (e != 0) p_.SetIoResult(e);
  return e == 0;
}

bool RecordFile::Blocked() {
  return p_.PeekIoResult() != 0;
}

bool RecordFile::OpenWith(std::string_view path, OpenMode mode) {
  if (Blocked()) return false;
  if (handle_ >= 0) {
    p_.Close(handle_);
    handle_ = -1;
  }
  pos_ = 0;
  int h = -1;
  int e = path.empty() ? kDosFileNotFound : p_.Open(path, mode, h);
  if (e == 0) handle_ = h;
  return Fail(e);
}

bool RecordFile::OpenRead(std::string_view path) {
  return OpenWith(path, OpenMode::kRead);
}
bool RecordFile::OpenReadWrite(std::string_view path) {
  return OpenWith(path, OpenMode::kReadWrite);
}
bool RecordFile::Create(std::string_view path) {
  return OpenWith(path, OpenMode::kCreate);
}

bool RecordFile::Read(void* record) {
  if (Blocked()) return false;
  if (handle_ < 0) return Fail(kDosFileNotOpen);
  size_t got = 0;
  int e = p_.Read(handle_, record, rec_, got);
  // pos_ advances by what was actually read, even when the read comes up short or fails.
  pos_ += static_cast<int64_t>(got);
  if (e != 0) return Fail(e);
  if (got < rec_) return Fail(kDosReadPastEnd);
  return true;
}

bool RecordFile::Write(const void* record) {
  if (Blocked()) return false;
  if (handle_ < 0) return Fail(kDosFileNotOpen);
  size_t put = 0;
  int e = p_.Write(handle_, record, rec_, put);
  pos_ += static_cast<int64_t>(put);
  if (e != 0) return Fail(e);
  if (put < rec_) return Fail(kDosDiskWrite);
  return true;
}

bool RecordFile::Seek(int64_t recordNo) {
  if (Blocked()) return false;
  if (handle_ < 0) return Fail(kDosFileNotOpen);
  int64_t size = 0;
  int e = p_.FileSize(handle_, size);
  if (e != 0) return Fail(e);
  // DOS lets a typed file be positioned at most just behind its last record.
  if (recordNo < 0 || recordNo * static_cast<int64_t>(rec_) > size) return Fail(kDosReadPastEnd);
  // With 10-byte records and a 35-byte file, record 3 (byte 30) gets here, while record 4 (byte
  // 40) has already failed.
  e = p_.Seek(handle_, recordNo * static_cast<int64_t>(rec_));
  if (e == 0) pos_ = recordNo * static_cast<int64_t>(rec_);
  return Fail(e);
}

bool RecordFile::Size(int64_t& records) {
  records = 0;
  if (Blocked()) return false;
  if (handle_ < 0) return Fail(kDosFileNotOpen);
  int64_t size = 0;
  int e = p_.FileSize(handle_, size);
  if (e == 0) records = size / static_cast<int64_t>(rec_);
  return Fail(e);
}

bool RecordFile::AtEnd() {
  if (handle_ < 0) return true;
  int64_t size = 0;
  if (p_.FileSize(handle_, size) != 0) return true;
  // At pos_ 30 in a 35-byte file of 10-byte records, 30 + 10 > 35, so no whole record is left and
  // this counts as the end.
  return pos_ + static_cast<int64_t>(rec_) > size;
}

bool RecordFile::Close() {
  if (handle_ < 0) return Blocked() ? false : Fail(kDosFileNotOpen);
  int e = p_.Close(handle_);
  handle_ = -1;
  // The handle is dropped even when the close fails, so the destructor never closes it a second
  // time.
  if (Blocked()) return false;
  return Fail(e);
}

bool ReadFirstRecord(Platform& p, std::string_view path, void* record, size_t size) {
  RecordFile f(p, size);
  // Each step does nothing once an earlier one failed, so the result is the first failure without
  // checks in between.
  f.OpenRead(path);
  f.Read(record);
  f.Close();
  return p.PeekIoResult() == 0;
}

int ReplaceFile(Platform& p, std::string_view path, const void* data, size_t size) {
  ReplacingFile f(p, path);
  f.Create();
  f.Write(data, size);
  return f.Commit();
}

}  // namespace qnt
