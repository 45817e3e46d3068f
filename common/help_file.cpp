/*
 * Reads the help file, from disk or from an in-memory image, and every read goes through the
 * bounds-checked ReadAt. Open searches several places for the file, then OpenFound checks the
 * 34-byte header against the file size and sizes the topic buffer. LoadTopic, TopicName and
 * ReadIndex are only meaningful after that, and they find their tables at offsets derived from the
 * header. Topic texts are unpacked in place inside the one buffer, so each LoadTopic overwrites
 * the text before it. Close resets all state, and it runs before each open and after any failed
 * one.
 */
#include "common/help_file.h"

#include <cstring>
#include <new>

#include "platform/build_info.h"
#include "platform/dos_error.h"

namespace qnt {
namespace {

uint16_t Word(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
void PutWord(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// The directories of a PATH value, in order; ":" (the host's separator) and ";" both
// separate entries, empty entries are skipped.
std::vector<std::string> PathEntries(std::string_view path) {
  std::vector<std::string> dirs;
  std::string cur;
  for (char c : path) {
    if (c == ':' || c == ';') {
      if (!cur.empty()) dirs.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) dirs.push_back(cur);
  return dirs;
}

std::string InDir(std::string dir, std::string_view name) {
  // A directory that already ends in either slash gets no extra separator.
  if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
  return dir + std::string(name);
}

}  // namespace

bool HelpHeader::Parse(const uint8_t* p, HelpHeader& h) {
  // The fields sit at fixed offsets, with words stored low byte first: the signature at 0, four
  // words at 4..11, single bytes at 12..14, three reserved bytes, then the 16-byte table at 18,
  // making 34 bytes in all.
  if (std::memcmp(p, "OPH1", 4) != 0) return false;
  h.topics = Word(p + 4);
  h.buffer_size = Word(p + 6);
  h.index_count = Word(p + 8);
  h.name_block_size = Word(p + 10);
  h.byte12 = p[12];
  h.longest_name = p[13];
  h.widest_line = p[14];
  std::memcpy(h.reserved15, p + 15, 3);
  std::memcpy(h.pack, p + 18, 16);
  return true;
}

void HelpHeader::Store(uint8_t* p) const {
  std::memcpy(p, "OPH1", 4);
  PutWord(p + 4, topics);
  PutWord(p + 6, buffer_size);
  PutWord(p + 8, index_count);
  PutWord(p + 10, name_block_size);
  p[12] = byte12;
  p[13] = longest_name;
  p[14] = widest_line;
  std::memcpy(p + 15, reserved15, 3);
  std::memcpy(p + 18, pack, 16);
}

int UnpackTopic(uint8_t* buf, size_t size, size_t packedLen, const uint8_t table[16],
                size_t& unpackedLen) {
  unpackedLen = 0;
  if (packedLen > size) return kHelpBadFormat;
  // Output grows from buf[0] while input is taken from the tail; each packed byte yields two 4-bit
  // codes, low half first.
  size_t next = size - packedLen;  // the next packed byte not yet read
  int high = -1;                   // the high half of the byte read last, not yet used
  auto code = [&](int& c) {
    if (high >= 0) {
      c = high;
      high = -1;
      return true;
    }
    if (next >= size) return false;
    uint8_t b = buf[next++];
    c = b & 15;
    high = b >> 4;
    return true;
  };
  // Example: with size 10 and 4 packed bytes, next starts at 6 and becomes 7 after the first read,
  // so at most 7 bytes can be written before the second packed byte is taken.
  size_t w = 0;
  int c;
  // The loop ends when the packed bytes are used up and no high half is pending; a high half left
  // from the last byte is still decoded.
  while (code(c)) {
    uint8_t v;
    if (c < 15) {
      v = table[c];
    } else {
      int lo, hi;
      if (!code(lo) || !code(hi)) return kHelpBadFormat;
      v = static_cast<uint8_t>(lo | hi << 4);
    }
    // Bytes from `next` on are still packed; the byte before it has been taken whole.
    if (w >= next) return kHelpBadFormat;
    buf[w++] = v;
  }
  unpackedLen = w;
  return kHelpOk;
}

int HelpFile::Open(std::string_view name) {
  // Closing first drops any earlier file or image, so the same object can be opened again.
  Close();
  if (!os_) return kHelpNotFound;
  std::vector<std::string> places{std::string(name)};
  places.push_back(InDir(os_->ProgramDir(), name));
  // An installed program's own copy, in its data folder.
  places.push_back(InDir(InstalledDataDir(*os_), name));
  if (auto path = os_->GetEnv("PATH"))
    for (const std::string& dir : PathEntries(*path)) places.push_back(InDir(dir, name));
  // The first place that exists is used; if opening it or reading its size fails, the search ends
  // with that error and no later place is tried.
  for (const std::string& p : places) {
    if (!PlatformFileExists(*os_, p)) continue;
    int h = -1;
    int e = os_->Open(p, OpenMode::kRead, h);
    if (e != 0) return e;
    int64_t size = 0;
    e = os_->FileSize(h, size);
    if (e != 0) {
      os_->Close(h);
      return e;
    }
    handle_ = h;
    size_ = static_cast<uint64_t>(size);
    path_ = p;
    open_ = true;
    int r = OpenFound();
    if (r != 0) Close();
    return r;
  }
  return kHelpNotFound;
}

int HelpFile::OpenBytes(std::string bytes) {
  Close();
  bytes_ = std::move(bytes);
  size_ = bytes_.size();
  in_memory_ = true;
  open_ = true;
  path_.clear();
  int r = OpenFound();
  if (r != 0) Close();
  return r;
}

int HelpFile::OpenFound() {
  uint8_t raw[HelpHeader::kSize];
  // A file too short for the header cannot be a help file.
  if (size_ < HelpHeader::kSize) return kHelpBadFormat;
  int e = ReadAt(0, raw, sizeof raw);
  // ReadAt reports 10000 plus a DOS number, which is turned back into the bare DOS number here;
  // other codes pass through unchanged.
  if (e != 0) return e >= kHelpIoBase && e < kHelpBadFormat ? e - kHelpIoBase : e;
  if (!HelpHeader::Parse(raw, header_)) return kHelpBadFormat;
  // All tables must fit inside the file. The texts behind them are checked one topic at a time
  // when read.
  if (header_.TablesEnd() > size_) return kHelpBadFormat;
  try {
    buffer_.assign(header_.buffer_size, 0);
  } catch (const std::bad_alloc&) {
    return kHelpNoMemory;
  }
  return kHelpOk;
}

void HelpFile::Close() {
  if (handle_ >= 0 && os_) os_->Close(handle_);
  handle_ = -1;
  open_ = false;
  in_memory_ = false;
  bytes_.clear();
  buffer_.clear();
  size_ = 0;
}

int HelpFile::ReadAt(uint64_t pos, void* dst, size_t n) {
  if (!open_) return HelpIoError(kDosFileNotOpen);
  // The check is written as a subtraction so that pos plus n cannot overflow; a read must lie
  // wholly inside the file.
  if (pos > size_ || n > size_ - pos) return HelpIoError(kDosReadPastEnd);
  if (n == 0) return kHelpOk;
  if (in_memory_) {
    std::memcpy(dst, bytes_.data() + pos, n);
    return kHelpOk;
  }
  int e = os_->Seek(handle_, static_cast<int64_t>(pos));
  if (e != 0) return HelpIoError(e);
  size_t got = 0;
  e = os_->Read(handle_, dst, n, got);
  if (e != 0) return HelpIoError(e);
  if (got != n) return HelpIoError(kDosReadPastEnd);
  return kHelpOk;
}

int HelpFile::LoadTopic(int t, std::string_view& text) {
  text = {};
  if (!open_) return HelpIoError(kDosFileNotOpen);
  if (t < 1 || t > header_.topics) return kHelpNoTopic;
  uint8_t rec[6];
  // Each directory record is six bytes: a four-byte offset and a two-byte packed length, both
  // stored low byte first.
  int e = ReadAt(header_.DirectoryAt() + 6ull * (t - 1), rec, sizeof rec);
  if (e != 0) return e;
  uint32_t offset = static_cast<uint32_t>(rec[0] | rec[1] << 8 | rec[2] << 16) |
                    static_cast<uint32_t>(rec[3]) << 24;
  size_t len = Word(rec + 4);
  if (offset == HelpHeader::kAbsent) return kHelpNoTopic;
  if (len > buffer_.size()) return kHelpBadFormat;
  // The packed bytes go to the tail of the buffer, where UnpackTopic expects them; ReadAt checks
  // their range in the file.
  e = ReadAt(offset, buffer_.data() + buffer_.size() - len, len);
  if (e != 0) return e;
  size_t out = 0;
  e = UnpackTopic(buffer_.data(), buffer_.size(), len, header_.pack, out);
  if (e != 0) return e;
  // The view points into buffer_, so the next LoadTopic overwrites it and Close frees it.
  text = std::string_view(reinterpret_cast<const char*>(buffer_.data()), out);
  return kHelpOk;
}

int HelpFile::NameAt(const uint8_t* block, size_t blockSize, uint16_t offset,
                     std::string& name) const {
  name.clear();
  if (offset == HelpHeader::kNoName) return kHelpOk;
  if (offset >= blockSize) return kHelpBadFormat;
  // The first byte holds the length, inverted, in its low seven bits, and its high bit is ignored.
  // A length of 2 is stored as 0x7D, and ~0x7D & 127 gives 2 back.
  size_t len = static_cast<uint8_t>(~block[offset]) & 127;
  if (len > blockSize - offset - 1) return kHelpBadFormat;
  name.resize(len);
  for (size_t i = 0; i < len; ++i) name[i] = static_cast<char>(~block[offset + 1 + i]);
  return kHelpOk;
}

int HelpFile::TopicName(int t, std::string& name) {
  name.clear();
  if (!open_) return HelpIoError(kDosFileNotOpen);
  if (t < 1 || t > header_.topics) return kHelpNoTopic;
  uint8_t w[2];
  int e = ReadAt(header_.NameOffsetsAt() + 2ull * (t - 1), w, 2);
  if (e != 0) return e;
  uint16_t offset = Word(w);
  if (offset == HelpHeader::kNoName) return kHelpOk;
  size_t blockSize = header_.name_block_size;
  if (offset >= blockSize) return kHelpBadFormat;
  // Only the part of the block this name can use is read.
  size_t avail = std::min<size_t>(blockSize - offset, 128);
  std::vector<uint8_t> part(avail);
  e = ReadAt(header_.NameBlockAt() + offset, part.data(), avail);
  if (e != 0) return e;
  return NameAt(part.data(), avail, 0, name);
}

int HelpFile::ReadIndex(std::vector<HelpIndexEntry>& entries) {
  entries.clear();
  if (!open_) return HelpIoError(kDosFileNotOpen);
  const HelpHeader& h = header_;
  std::vector<uint8_t> offsets(2u * h.topics), block(h.name_block_size), order(2u * h.index_count);
  int e = ReadAt(h.NameOffsetsAt(), offsets.data(), offsets.size());
  if (e == 0) e = ReadAt(h.NameBlockAt(), block.data(), block.size());
  if (e == 0) e = ReadAt(h.IndexAt(), order.data(), order.size());
  if (e != 0) return e;
  entries.reserve(h.index_count);
  for (size_t i = 0; i < h.index_count; ++i) {
    HelpIndexEntry entry;
    entry.topic = Word(order.data() + 2 * i);
    // An entry naming no topic of the file keeps an empty name; choosing it reports the
    // missing topic.
    if (entry.topic >= 1 && entry.topic <= h.topics) {
      e = NameAt(block.data(), block.size(), Word(offsets.data() + 2 * (entry.topic - 1)),
                 entry.name);
      if (e != 0) {
        // A bad name throws away every entry gathered so far.
        entries.clear();
        return e;
      }
    }
    entries.push_back(std::move(entry));
  }
  return kHelpOk;
}

}  // namespace qnt
