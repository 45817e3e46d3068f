/*
 * Writes a file's new bytes into a temporary and puts them under the target's name only in Commit.
 * Create makes the temporary and the 64 KiB buffer, Write fills the buffer, and FlushBuffer
 * empties it into the temporary. Close and Reopen end and resume writing on the same handle.
 * Commit flushes, closes and renames. error_ keeps the first failure, and each public step returns
 * it at once, so callers may check only the last result.
 */
#include "platform/replacing_file.h"

#include <cstring>

#include "platform/dos_error.h"
#include "platform/dos_name.h"

namespace qnt {
namespace {
constexpr size_t kBufferSize = 64 * 1024;
}

ReplacingFile::ReplacingFile(Platform& p, std::string_view target) : p_(p), target_(target) {}

ReplacingFile::~ReplacingFile() {
  Abandon();
}

int ReplacingFile::Fail(int e) {
  // Only the first nonzero error is kept; later ones are dropped, and the first one is returned.
  if (e != 0 && error_ == 0) error_ = e;
  return error_;
}

int ReplacingFile::Create() {
  if (error_ != 0) return error_;
  if (handle_ >= 0) return Fail(kDosAccessDenied);
  uint8_t attr = 0;
  // When the attribute query itself fails, the target is not treated as read-only.
  if (p_.GetAttr(target_, attr) == 0 && (attr & kAttrReadOnly)) return Fail(kDosAccessDenied);
  if (DosFilePart(target_).empty()) return Fail(kDosFileNotFound);
  int h = -1;
  int e = p_.CreateTemporary(target_, temp_, h);
  if (e != 0) return Fail(e);
  handle_ = h;
  writing_ = true;
  buf_.resize(kBufferSize);
  used_ = 0;
  return 0;
}

int ReplacingFile::FlushBuffer() {
  if (error_ != 0) return error_;
  if (used_ == 0) return 0;
  if (handle_ < 0) return Fail(kDosFileNotOpen);
  size_t put = 0;
  int e = p_.Write(handle_, buf_.data(), used_, put);
  if (e == 0 && put < used_) e = kDosDiskWrite;
  // The buffer counts as empty even after a failed write, and the error then set stops any further
  // use.
  used_ = 0;
  return Fail(e);
}

int ReplacingFile::Write(const void* data, size_t n) {
  if (error_ != 0) return error_;
  if (!writing_) return Fail(kDosFileNotOpen);
  const char* p = static_cast<const char*>(data);
  // A large piece bypasses the buffer only when the buffer is empty, so bytes already buffered are
  // never overtaken.
  if (used_ == 0 && n >= buf_.size()) {
    // A piece larger than the buffer goes to the disk as it is.
    size_t put = 0;
    int e = p_.Write(handle_, p, n, put);
    if (e == 0 && put < n) e = kDosDiskWrite;
    return Fail(e);
  }
  while (n > 0) {
    size_t room = buf_.size() - used_;
    size_t take = n < room ? n : room;
    std::memcpy(buf_.data() + used_, p, take);
    used_ += take;
    p += take;
    n -= take;
    if (used_ == buf_.size() && FlushBuffer() != 0) return error_;
  }
  return 0;
}

int ReplacingFile::Close() {
  if (error_ != 0) return error_;
  if (!writing_) return Fail(kDosFileNotOpen);
  writing_ = false;
  return FlushBuffer();
}

int ReplacingFile::Reopen(int64_t pos) {
  if (error_ != 0) return error_;
  // The temporary stays open by its handle, so what is taken up again is the very file
  // written before, whatever its name has become meanwhile.
  if (writing_ || handle_ < 0) return Fail(kDosFileNotOpen);
  int64_t size = 0;
  int e = p_.FileSize(handle_, size);
  // As a typed file: positioned at most just behind its last byte.
  if (e == 0 && (pos < 0 || pos > size)) e = kDosReadPastEnd;
  if (e == 0) e = p_.Seek(handle_, pos);
  if (e == 0) writing_ = true;
  return Fail(e);
}

int ReplacingFile::Commit() {
  // Each step below runs only while no error is set, but the handle is closed whatever happened.
  if (error_ == 0 && handle_ < 0) Fail(kDosFileNotOpen);
  if (error_ == 0) FlushBuffer();
  if (error_ == 0) Fail(p_.Flush(handle_));
  if (handle_ >= 0) {
    int e = p_.Close(handle_);
    handle_ = -1;
    Fail(e);
  }
  writing_ = false;
  if (error_ == 0 && Fail(p_.Rename(temp_, target_)) == 0) {
    temp_.clear();
    return 0;
  }
  // After any failure, including a failed rename, Abandon deletes the temporary.
  Abandon();
  return error_;
}

void ReplacingFile::Abandon() {
  if (handle_ >= 0) {
    p_.Close(handle_);
    handle_ = -1;
  }
  if (!temp_.empty()) {
    p_.Delete(temp_);
    temp_.clear();
  }
  writing_ = false;
  used_ = 0;
}

}  // namespace qnt
