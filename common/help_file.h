#pragma once
// The help file QNT.HLP as the programs read it: the 34-byte header, the topic names
// (stored inverted), the topic index order, the topic directory and the packed topic texts.
// The file stays open for the whole run; only the header and one topic buffer are kept in
// memory, the name and index tables are read when needed. Every read is checked against
// the file's size and the buffer's: a damaged file gives an error code, never a read
// outside the file or the buffer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace qnt {

// Error codes of the help file (and of the help window that reads it).
enum HelpError : int {
  kHelpOk = 0,
  kHelpNotFound = 2,       // the file is in none of the places searched
  kHelpNoMemory = 8,       // the topic buffer cannot be had
  kHelpIoBase = 10000,     // + the DOS error number of a failed read
  kHelpBadFormat = 18220,  // not "OPH1", or tables and texts that do not fit the file
  kHelpNoTopic = 18221,    // topic number above N, or a topic absent from the directory
};

// The help error of a failed read: 10000 + the DOS error number.
inline int HelpIoError(int dosError) {
  return static_cast<int>(kHelpIoBase) + dosError;
}

// The bytes of a topic text.
enum HelpByte : uint8_t {
  kHelpEnd = 0,
  kHelpEmph1 = 1,
  kHelpEmph2 = 2,
  kHelpEmph3 = 3,
  kHelpXref = 4,      // followed by the target topic (2 bytes, low first) and kHelpXrefText
  kHelpXrefText = 5,  // bounds the visible text of a cross-reference
  kHelpPage = 12,
  kHelpLine = 13,
};

struct HelpHeader {
  static constexpr size_t kSize = 34;
  static constexpr uint32_t kAbsent = 0xFFFFFFFFu;  // directory offset of an absent topic
  static constexpr uint16_t kNoName = 0xFFFF;       // name offset of a topic without name

  uint16_t topics = 0;           // N, topics 1..N
  uint16_t buffer_size = 0;      // bytes of the topic buffer
  uint16_t index_count = 0;      // M, entries of the topic index
  uint16_t name_block_size = 0;  // 0 = no names
  uint8_t byte12 = 0;            // not read
  uint8_t longest_name = 0;
  uint8_t widest_line = 0;
  uint8_t reserved15[3] = {};  // not read
  uint8_t pack[16] = {};       // packed codes 0..14 stand for these bytes

  // False when the first four bytes are not "OPH1".
  static bool Parse(const uint8_t* p, HelpHeader& h);
  void Store(uint8_t* p) const;

  // File offsets of the sections behind the header.
  uint64_t NameOffsetsAt() const { return kSize; }
  uint64_t NameBlockAt() const { return kSize + 2ull * topics; }
  uint64_t IndexAt() const { return NameBlockAt() + name_block_size; }
  uint64_t DirectoryAt() const { return IndexAt() + 2ull * index_count; }
  uint64_t TablesEnd() const { return DirectoryAt() + 6ull * topics; }
};

// Unpacks a packed topic text in place. The `packedLen` packed bytes lie at the end of
// buf[0..size); the text is written from buf[0] on. Codes are taken low half first; 0..14
// stand for table[code], 15 is followed by two codes (low, high) of a literal byte. A byte
// that would land on packed bytes not yet read, or past the buffer, and a literal cut off
// by the end, give kHelpBadFormat. On success `unpackedLen` holds the text's length.
int UnpackTopic(uint8_t* buf, size_t size, size_t packedLen, const uint8_t table[16],
                size_t& unpackedLen);

// One entry of the topic index: the topic it shows and that topic's name.
struct HelpIndexEntry {
  int topic = 0;
  std::string name;
};

class HelpFile {
 public:
  explicit HelpFile(Platform& os) : os_(&os) {}
  HelpFile() = default;  // for OpenBytes only
  ~HelpFile() { Close(); }
  HelpFile(const HelpFile&) = delete;
  HelpFile& operator=(const HelpFile&) = delete;

  // Finds `name` in the current directory, then in the running program's directory, then
  // in each directory of PATH (entries separated by ":" or ";"), opens it read only,
  // checks the header and reserves the topic buffer. 0 or a HelpError / DOS error number.
  int Open(std::string_view name);
  // The same over a file image held in memory (tests, fuzzing).
  int OpenBytes(std::string bytes);
  void Close();
  bool IsOpen() const { return open_; }
  // Where Open found the file (a DOS path or a host path).
  const std::string& Path() const { return path_; }
  const HelpHeader& Header() const { return header_; }

  // Reads topic t (1..N) into the topic buffer and unpacks it; `text` then views the
  // unpacked bytes (valid until the next LoadTopic).
  int LoadTopic(int t, std::string_view& text);
  // The name of topic t ("" when it has none).
  int TopicName(int t, std::string& name);
  // The topic index in its order, with names.
  int ReadIndex(std::vector<HelpIndexEntry>& entries);

 private:
  int OpenFound();
  int ReadAt(uint64_t pos, void* dst, size_t n);  // 0 or a HelpError
  int NameAt(const uint8_t* block, size_t blockSize, uint16_t offset, std::string& name) const;

  Platform* os_ = nullptr;
  int handle_ = -1;
  bool open_ = false;
  bool in_memory_ = false;
  std::string bytes_;  // the file image of OpenBytes
  uint64_t size_ = 0;
  std::string path_;
  HelpHeader header_;
  std::vector<uint8_t> buffer_;
};

}  // namespace qnt
