// Fuzz target: any bytes as a report the viewer shows, through the line index. The first
// three bytes choose how often the rest is repeated (so that files span several 64 KB
// blocks), a search needle's length and its case; the needle is taken from the text. Every
// answer of the index is checked against a plain count over the bytes: the number of lines,
// where each line starts, the line of an offset, reads at any offset and searches.
#include <algorithm>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "kit/text/line_index.h"

namespace {

char Fold(char ch) {
  return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch + 32) : ch;
}

int64_t PlainFind(const std::string& text, const std::string& needle, int64_t from, bool blind) {
  if (needle.empty() || from >= static_cast<int64_t>(text.size())) return -1;
  auto eq = [blind](char a, char b) { return blind ? Fold(a) == Fold(b) : a == b; };
  auto it = std::search(text.begin() + std::max<int64_t>(from, 0), text.end(), needle.begin(),
                        needle.end(), eq);
  return it == text.end() ? -1 : it - text.begin();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qnt;
  using fuzz::Require;
  std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::string front = fuzz::TakeFront(in, 3);
  const int repeat = 1 << (static_cast<uint8_t>(front[0]) % 7);
  std::string text;
  for (int i = 0; i < repeat && in.size() * repeat <= 300000; ++i) text += in;

  // Where each line starts: lines end with LF, CR LF or a lone CR, the end counted at its
  // last byte.
  std::vector<int64_t> starts;
  if (!text.empty()) starts.push_back(0);
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    const bool end = text[i] == '\n' || (text[i] == '\r' && text[i + 1] != '\n');
    if (end) starts.push_back(static_cast<int64_t>(i + 1));
  }
  const int64_t lines = static_cast<int64_t>(starts.size());
  const int64_t size_ = static_cast<int64_t>(text.size());

  fuzz::FuzzSuite f;
  f.os.PutFile("REPORT.TXT", text);
  int handle = -1;
  Require(f.os.Open("REPORT.TXT", OpenMode::kRead, handle) == 0, "the report opens");
  LineIndex index(f.os, handle);
  Require(index.Size() == size_, "the size");

  // Lines from the end first, then the count, as the viewer's End key asks.
  int64_t offset = -1;
  const bool last = index.LineStart(lines, offset);
  Require(last == (lines > 0) && (!last || offset == starts.back()), "the last line's start");
  Require(index.LineCount() == lines, "the line count");
  for (int64_t n = 0; n <= lines + 1; n += 1 + lines / 64) {
    const bool found = index.LineStart(n, offset);
    Require(found == (n >= 1 && n <= lines), "which lines exist");
    if (found) Require(offset == starts[static_cast<size_t>(n - 1)], "a line's start");
  }
  for (int64_t at = -1; at <= size_ + 1; at += 1 + size_ / 97) {
    const int64_t clamped = std::clamp<int64_t>(at, 0, std::max<int64_t>(size_ - 1, 0));
    const int64_t want = std::upper_bound(starts.begin(), starts.end(), clamped) - starts.begin();
    Require(index.LineAt(at) == std::max<int64_t>(want, 1), "the line of an offset");
    char buf[80];
    const size_t got = at < 0 ? 0 : index.ReadAt(at, buf, sizeof buf);
    if (at >= 0) {
      const size_t expect =
          at >= size_ ? 0 : std::min<size_t>(sizeof buf, static_cast<size_t>(size_ - at));
      Require(got == expect && std::memcmp(buf, text.data() + at, got) == 0, "a read");
    }
  }

  const size_t len = 1 + static_cast<uint8_t>(front[1]) % 6;
  const bool blind = front[2] & 1;
  std::string needle(in.substr(in.size() / 2, len));
  std::erase_if(needle, [](char ch) { return ch == '\n' || ch == '\r'; });
  for (int64_t from : {int64_t{0}, size_ / 3, size_ - 1}) {
    Require(index.Find(needle, from, blind) == PlainFind(text, needle, from, blind), "a search");
  }
  f.os.Close(handle);
  return 0;
}
