#include "kit/text/line_index.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <limits>

namespace qnt {
namespace {

constexpr int64_t kNoLimit = std::numeric_limits<int64_t>::max();
// The counting reads: one block at a time, so that the bytes are still in the processor's
// cache when they are counted (larger reads measured slower).
constexpr int64_t kScanBlocks = 1;
constexpr size_t kCacheBlocks = 4;

int64_t CountLf(const char* p, size_t n) {
  int64_t count = 0;
  const char* end = p + n;
  while (p < end) {
    const void* q = std::memchr(p, '\n', static_cast<size_t>(end - p));
    if (!q) break;
    ++count;
    p = static_cast<const char*>(q) + 1;
  }
  return count;
}

}  // namespace

LineIndex::LineIndex(Platform& os, int handle) : os_(os), handle_(handle) {
  cache_.resize(kCacheBlocks);
  Refresh();
}

void LineIndex::Reset() {
  lf_before_.assign(1, 0);
  counted_all_ = false;
  tail_lf_ = 0;
  for (CachedBlock& c : cache_) c.block = -1;
}

int LineIndex::Refresh() {
  int64_t s = 0;
  int e = os_.FileSize(handle_, s);
  if (e != 0) {
    if (error_ == 0) error_ = e;
    return e;
  }
  if (s < size_) {
    Reset();
  } else if (s > size_) {
    // Whole blocks counted so far stay right; the partial last one is counted again.
    counted_all_ = false;
    tail_lf_ = 0;
    for (CachedBlock& c : cache_)
      if (static_cast<int64_t>(c.bytes.size()) < kBlock) c.block = -1;
  }
  size_ = s;
  return 0;
}

int64_t LineIndex::CountedBytes() const {
  if (counted_all_) return size_;
  return static_cast<int64_t>(lf_before_.size() - 1) * kBlock;
}

size_t LineIndex::RawRead(int64_t offset, char* out, size_t n) {
  if (error_ != 0 || n == 0) return 0;
  int e = os_.Seek(handle_, offset);
  size_t got = 0;
  if (e == 0) e = os_.Read(handle_, out, n, got);
  if (e != 0) {
    error_ = e;
    return 0;
  }
  return got;
}

const LineIndex::CachedBlock* LineIndex::Block(int64_t b) {
  for (CachedBlock& c : cache_) {
    if (c.block == b) {
      c.used = ++clock_;
      return &c;
    }
  }
  CachedBlock* victim = &cache_[0];
  for (CachedBlock& c : cache_)
    if (c.used < victim->used) victim = &c;
  int64_t start = b * kBlock;
  int64_t want = std::clamp<int64_t>(size_ - start, 0, kBlock);
  victim->bytes.resize(static_cast<size_t>(want));
  size_t got = RawRead(start, victim->bytes.data(), victim->bytes.size());
  victim->bytes.resize(got);
  victim->block = b;
  victim->used = ++clock_;
  return victim;
}

size_t LineIndex::ReadAt(int64_t offset, char* out, size_t n) {
  size_t done = 0;
  while (done < n && offset < size_) {
    const CachedBlock* c = Block(offset / kBlock);
    size_t in = static_cast<size_t>(offset % kBlock);
    if (in >= c->bytes.size()) break;
    size_t take = std::min(n - done, c->bytes.size() - in);
    std::memcpy(out + done, c->bytes.data() + in, take);
    done += take;
    offset += static_cast<int64_t>(take);
  }
  return done;
}

int LineIndex::ByteAt(int64_t offset) {
  char c;
  if (offset < 0 || ReadAt(offset, &c, 1) != 1) return -1;
  return static_cast<unsigned char>(c);
}

void LineIndex::CountUntil(int64_t lfs, int64_t offset) {
  while (!counted_all_ && error_ == 0) {
    const int64_t full = static_cast<int64_t>(lf_before_.size()) - 1;
    if (lf_before_.back() >= lfs) return;
    if (offset < full * kBlock) return;
    const int64_t start = full * kBlock;
    const int64_t remain = size_ - start;
    if (remain < kBlock) {
      // The partial block at the end.
      const CachedBlock* c = Block(full);
      if (error_ != 0) return;
      tail_lf_ = CountLf(c->bytes.data(), c->bytes.size());
      counted_all_ = true;
      return;
    }
    const int64_t blocks = std::min(kScanBlocks, remain / kBlock);
    scan_.resize(static_cast<size_t>(kScanBlocks * kBlock));
    size_t got = RawRead(start, scan_.data(), static_cast<size_t>(blocks * kBlock));
    if (error_ != 0) return;
    for (int64_t i = 0; i < blocks; ++i) {
      if (static_cast<int64_t>(got) < (i + 1) * kBlock) {
        // The file shrank under us: what is there is all there is.
        size_ = start + static_cast<int64_t>(got);
        break;
      }
      lf_before_.push_back(lf_before_.back() + CountLf(scan_.data() + i * kBlock, kBlock));
    }
  }
}

bool LineIndex::LineStart(int64_t n, int64_t& offset) {
  if (n < 1 || size_ <= 0) return false;
  if (n == 1) {
    offset = 0;
    return true;
  }
  const int64_t m = n - 1;  // line feeds before line n
  CountUntil(m, kNoLimit);
  if (LfTotalCounted() < m) return false;
  auto it = std::lower_bound(lf_before_.begin(), lf_before_.end(), m);
  const int64_t b = (it - lf_before_.begin()) - 1;
  int64_t k = m - lf_before_[static_cast<size_t>(b)];  // the k-th line feed of block b
  const CachedBlock* c = Block(b);
  const char* p = c->bytes.data();
  const char* end = p + c->bytes.size();
  while (p < end) {
    const char* q = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    if (!q) break;
    if (--k == 0) {
      offset = b * kBlock + (q - c->bytes.data()) + 1;
      return offset < size_;
    }
    p = q + 1;
  }
  return false;  // the file changed under us
}

int64_t LineIndex::LineAt(int64_t offset) {
  if (size_ <= 0) return 1;
  offset = std::clamp<int64_t>(offset, 0, size_ - 1);
  CountUntil(kNoLimit, offset);
  const int64_t b = std::min<int64_t>(offset / kBlock, static_cast<int64_t>(lf_before_.size()) - 1);
  const CachedBlock* c = Block(b);
  size_t in = std::min<size_t>(static_cast<size_t>(offset - b * kBlock), c->bytes.size());
  return lf_before_[static_cast<size_t>(b)] + CountLf(c->bytes.data(), in) + 1;
}

int64_t LineIndex::LineCount() {
  CountUntil(kNoLimit, kNoLimit);
  if (size_ <= 0) return 0;
  int64_t lines = LfTotalCounted();
  if (ByteAt(size_ - 1) != '\n') ++lines;
  return lines;
}

int64_t LineIndex::Find(const std::string& needle, int64_t from, bool caseBlind) {
  if (needle.empty()) return -1;
  std::string pat = needle;
  // ASCII letters to lower case, without branches, so that the loop over a chunk is fast.
  auto fold = [](char ch) {
    const auto u = static_cast<unsigned char>(ch);
    return static_cast<char>(u | (static_cast<unsigned char>(u - 'A') < 26 ? 0x20 : 0));
  };
  // A needle without letters is the same in any case.
  bool letters = false;
  for (char ch : pat) letters = letters || std::isalpha(static_cast<unsigned char>(ch));
  caseBlind = caseBlind && letters;
  if (caseBlind)
    for (char& ch : pat) ch = fold(ch);
  const std::boyer_moore_horspool_searcher search(pat.begin(), pat.end());
  const size_t chunk = 1 << 20;
  std::vector<char> buf(chunk + pat.size());
  int64_t pos = std::max<int64_t>(from, 0);
  while (pos < size_ && error_ == 0) {
    size_t want =
        static_cast<size_t>(std::min<int64_t>(size_ - pos, static_cast<int64_t>(buf.size())));
    size_t got = RawRead(pos, buf.data(), want);
    if (got < pat.size()) return -1;
    if (caseBlind)
      for (size_t i = 0; i < got; ++i) buf[i] = fold(buf[i]);
    auto [hit, hitEnd] = search(buf.begin(), buf.begin() + static_cast<long>(got));
    (void)hitEnd;
    if (hit != buf.begin() + static_cast<long>(got)) return pos + (hit - buf.begin());
    if (got < want) return -1;
    // The next chunk overlaps this one by the needle's length less one.
    pos += static_cast<int64_t>(got - pat.size() + 1);
  }
  return -1;
}

}  // namespace qnt
