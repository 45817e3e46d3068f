#pragma once
// Where the lines of an open text file start, learned only as far as a question needs.
// The file is counted in blocks of 64 KB: for each block the index keeps the number of
// line ends before it, and nothing else, so it stays small (16 bytes per MB) whatever the
// file's size. The first screen of a huge file reads one block; its last line is found by
// one pass of large reads. Lines end with CR LF, with LF or with a lone CR, as DOS text
// files were written; a line end is counted where its last byte lies (the LF of a CR LF),
// and the last line may lack its end. A file that grows is followed (Refresh); one that
// shrinks is counted again from the start.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace qnt {

class LineIndex {
 public:
  static constexpr int64_t kBlock = 64 * 1024;

  // Reads through `handle` (open for reading); the caller closes it.
  LineIndex(Platform& os, int handle);

  // Takes the file's size again. DOS error, 0 = done.
  int Refresh();
  int64_t Size() const { return size_; }
  // The first read error met (0 = none); reads stop once one is met.
  int Error() const { return error_; }

  // Byte offset where line n (from 1) starts; false when the file has fewer lines.
  bool LineStart(int64_t n, int64_t& offset);
  // Line number (from 1) of the line that holds byte `offset` (clamped to the file).
  int64_t LineAt(int64_t offset);
  // Number of lines: counts the rest of the file when it is not counted yet.
  int64_t LineCount();
  // True when the whole file has been counted (LineCount is then at once).
  bool Counted() const { return counted_all_; }
  // Bytes counted so far (for progress and tests).
  int64_t CountedBytes() const;

  // Up to `n` bytes at `offset` (fewer at the end of the file); through a small cache of
  // blocks, so reading the lines of one screen costs a block or two.
  size_t ReadAt(int64_t offset, char* out, size_t n);
  // The byte at `offset`, or -1 past the end or on a read error.
  int ByteAt(int64_t offset);

  // Finds `needle` (case-blind for ASCII letters when `caseBlind`) from byte `from` on,
  // reading in large blocks; the match's offset, or -1. A match never spans a line end
  // (needles hold no CR or LF).
  int64_t Find(const std::string& needle, int64_t from, bool caseBlind);

 private:
  struct CachedBlock {
    int64_t block = -1;
    std::vector<char> bytes;
    uint64_t used = 0;
  };
  // Reads `n` bytes at `offset` straight from the file.
  size_t RawRead(int64_t offset, char* out, size_t n);
  const CachedBlock* Block(int64_t b);
  // Counts whole blocks until `ends` line ends are counted, `offset` is passed, or the
  // file ends (the last, partial block is then counted too).
  void CountUntil(int64_t ends, int64_t offset);
  int64_t EndsCounted() const { return ends_before_.back() + (counted_all_ ? tail_ends_ : 0); }
  void Reset();

  Platform& os_;
  int handle_;
  int64_t size_ = 0;
  int error_ = 0;
  std::vector<int64_t> ends_before_{0};  // line ends before block b, for b = 0..full blocks
  bool counted_all_ = false;             // the partial block at the end is counted too
  int64_t tail_ends_ = 0;                // line ends in that partial block
  std::vector<CachedBlock> cache_;
  uint64_t clock_ = 0;
  std::vector<char> scan_;  // buffer of the large reads
};

}  // namespace qnt
