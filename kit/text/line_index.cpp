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

// The line ends whose last byte lies in p[0..n): every LF, and every CR that no LF follows
// (`next` is the byte after p[n - 1], -1 at the end of the file). The bytes go in runs of a
// fixed length counted in one byte, which the compiler turns into vector compares: one pass,
// as fast as looking for the LFs alone with memchr.
int64_t CountLineEnds(const char* p, size_t n, int next) {
  constexpr size_t kRun = 128;  // a run's count fits in its byte
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  int64_t count = 0;
  size_t i = 0;
  for (; i + kRun < n; i += kRun) {  // the byte after the run is still inside
    const unsigned char* q = u + i;
    unsigned char run = 0;
    for (size_t j = 0; j < kRun; ++j)
      run += static_cast<unsigned char>((q[j] == '\n') | ((q[j] == '\r') & (q[j + 1] != '\n')));
    count += run;
  }
  for (; i < n; ++i) {
    const int after = i + 1 < n ? u[i + 1] : next;
    count += u[i] == '\n' || (u[i] == '\r' && after != '\n');
  }
  return count;
}

// The last byte of the first line end in [p, end): an LF, or a CR that no LF follows
// (`next` as for CountLineEnds); nullptr when the range holds none.
const char* NextLineEnd(const char* p, const char* end, int next) {
  const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
  const char* stop = lf ? lf : end;
  const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(stop - p)));
  if (!cr) return lf;
  if (cr + 1 < end) return cr[1] == '\n' ? cr + 1 : cr;
  return next == '\n' ? nullptr : cr;  // the LF of this CR LF lies beyond the range
}

}  // namespace

LineIndex::LineIndex(Platform& os, int handle) : os_(os), handle_(handle) {
  cache_.resize(kCacheBlocks);
  Refresh();
}

void LineIndex::Reset() {
  ends_before_.assign(1, 0);
  counted_all_ = false;
  tail_ends_ = 0;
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
    // Whole blocks counted so far stay right, but for a last one that ended the file: a CR
    // at its end may now be the first half of a CR LF. The partial last one is counted again.
    const int64_t full = static_cast<int64_t>(ends_before_.size()) - 1;
    if (full > 0 && full * kBlock == size_) ends_before_.pop_back();
    counted_all_ = false;
    tail_ends_ = 0;
    for (CachedBlock& c : cache_)
      if (static_cast<int64_t>(c.bytes.size()) < kBlock) c.block = -1;
  }
  size_ = s;
  return 0;
}

int64_t LineIndex::CountedBytes() const {
  if (counted_all_) return size_;
  return static_cast<int64_t>(ends_before_.size() - 1) * kBlock;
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

void LineIndex::CountUntil(int64_t ends, int64_t offset) {
  while (!counted_all_ && error_ == 0) {
    const int64_t full = static_cast<int64_t>(ends_before_.size()) - 1;
    if (ends_before_.back() >= ends) return;
    if (offset < full * kBlock) return;
    const int64_t start = full * kBlock;
    const int64_t remain = size_ - start;
    if (remain < kBlock) {
      // The partial block at the end.
      const CachedBlock* c = Block(full);
      if (error_ != 0) return;
      tail_ends_ = CountLineEnds(c->bytes.data(), c->bytes.size(), -1);
      counted_all_ = true;
      return;
    }
    const int64_t blocks = std::min(kScanBlocks, remain / kBlock);
    // One byte more, when the file has it: whether an LF follows a CR at the blocks' end.
    const int64_t want = blocks * kBlock + (remain > blocks * kBlock ? 1 : 0);
    scan_.resize(static_cast<size_t>(kScanBlocks * kBlock + 1));
    const auto got = static_cast<int64_t>(RawRead(start, scan_.data(), static_cast<size_t>(want)));
    if (error_ != 0) return;
    for (int64_t i = 0; i < blocks; ++i) {
      if (got < (i + 1) * kBlock) {
        // The file shrank under us: what is there is all there is.
        size_ = start + got;
        break;
      }
      const int next =
          got > (i + 1) * kBlock ? static_cast<unsigned char>(scan_[(i + 1) * kBlock]) : -1;
      ends_before_.push_back(ends_before_.back() +
                             CountLineEnds(scan_.data() + i * kBlock, kBlock, next));
    }
  }
}

bool LineIndex::LineStart(int64_t n, int64_t& offset) {
  if (n < 1 || size_ <= 0) return false;
  if (n == 1) {
    offset = 0;
    return true;
  }
  const int64_t m = n - 1;  // line ends before line n
  CountUntil(m, kNoLimit);
  if (EndsCounted() < m) return false;
  auto it = std::lower_bound(ends_before_.begin(), ends_before_.end(), m);
  const int64_t b = (it - ends_before_.begin()) - 1;
  int64_t k = m - ends_before_[static_cast<size_t>(b)];  // the k-th line end of block b
  const CachedBlock* c = Block(b);
  int next = -1;  // the byte after the block, wanted only after a CR
  if (!c->bytes.empty() && c->bytes.back() == '\r') {
    next = ByteAt((b + 1) * kBlock);
    c = Block(b);
  }
  const char* p = c->bytes.data();
  const char* end = p + c->bytes.size();
  while (const char* q = NextLineEnd(p, end, next)) {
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
  const int64_t b =
      std::min<int64_t>(offset / kBlock, static_cast<int64_t>(ends_before_.size()) - 1);
  const CachedBlock* c = Block(b);
  const size_t in = std::min<size_t>(static_cast<size_t>(offset - b * kBlock), c->bytes.size());
  // Whether the byte before `offset` ends a line, when it is a CR, is told by the byte at it.
  int next = -1;
  if (in < c->bytes.size()) {
    next = static_cast<unsigned char>(c->bytes[in]);
  } else if (in > 0 && c->bytes[in - 1] == '\r') {
    next = ByteAt(b * kBlock + static_cast<int64_t>(in));
    c = Block(b);
  }
  return ends_before_[static_cast<size_t>(b)] + CountLineEnds(c->bytes.data(), in, next) + 1;
}

int64_t LineIndex::LineCount() {
  CountUntil(kNoLimit, kNoLimit);
  if (size_ <= 0) return 0;
  int64_t lines = EndsCounted();
  const int last = ByteAt(size_ - 1);
  if (last != '\n' && last != '\r') ++lines;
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
