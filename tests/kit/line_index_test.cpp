#include "kit/text/line_index.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/fake/fake_platform.h"

namespace qnt {
namespace {

// Line starts as a plain reading of the bytes finds them: a line ends at CR LF, at an LF
// alone or at a CR alone.
std::vector<int64_t> NaiveStarts(const std::string& s) {
  std::vector<int64_t> starts;
  if (s.empty()) return starts;
  starts.push_back(0);
  for (size_t i = 0; i < s.size(); ++i) {
    const bool crLf = s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n';
    const bool end = s[i] == '\n' || (s[i] == '\r' && !crLf);
    if (end && i + 1 < s.size()) starts.push_back(static_cast<int64_t>(i) + 1);
  }
  return starts;
}

struct Opened {
  FakePlatform p;
  int h = -1;
  std::unique_ptr<LineIndex> index;
  explicit Opened(const std::string& bytes) {
    p.PutFile("R.TXT", bytes);
    EXPECT_EQ(p.Open("R.TXT", OpenMode::kRead, h), 0);
    index = std::make_unique<LineIndex>(p, h);
  }
  ~Opened() { p.Close(h); }
};

// Lines of random length ending in CR LF or LF, and in a lone CR when `loneCr`.
std::string RandomText(unsigned seed, size_t size, bool loneCr = false) {
  std::mt19937 rng(seed);
  std::string s;
  const char* const ends[] = {"\r\n", "\n", "\r"};
  while (s.size() < size) {
    int kind = static_cast<int>(rng() % 10);
    size_t len = kind == 0 ? 70000 + rng() % 70000 : rng() % 120;  // some span blocks
    s += std::string(len, static_cast<char>('a' + rng() % 26));
    s += ends[rng() % (loneCr ? 3 : 2)];
  }
  return s;
}

// `text` with its last byte at the end of the first block, followed by `after`.
std::string AtBlockEnd(const std::string& text, const std::string& after) {
  return std::string(LineIndex::kBlock - text.size(), 'x') + text + after;
}

TEST(LineIndex, AgreesWithAPlainReading) {
  const std::string cases[] = {
      "one line without end",
      "a\nb\nc\n",
      "\n\n\n",
      std::string(LineIndex::kBlock - 1, 'x') + "\n" + "y\n",  // LF at the last byte of a block
      std::string(LineIndex::kBlock, 'x') + "\nz",             // LF at the first of the next
      std::string(3 * LineIndex::kBlock, '\n'),                // exactly three blocks
      RandomText(1, 900000),
      RandomText(2, 400000) + "tail without end",
      "a\rb\rc\r",      // lone CRs
      "a\r\r\nb\n\rc",  // a lone CR, a CR LF, an LF, a lone CR
      "\r\r\r",
      AtBlockEnd("\r", "\nnext\n"),  // a CR LF split by the block's end
      AtBlockEnd("\r", "next\r"),    // a lone CR at the block's end
      AtBlockEnd("\r", "\rnext"),    // and a second one after it
      AtBlockEnd("\r", ""),          // a CR that ends the file at the block's end
      AtBlockEnd("\r", std::string(LineIndex::kBlock - 1, 'y') + "\r\n"),
      RandomText(4, 900000, true),
      RandomText(5, 400000, true) + "tail without end",
  };
  for (const std::string& text : cases) {
    Opened o(text);
    LineIndex& ix = *o.index;
    std::vector<int64_t> want = NaiveStarts(text);
    EXPECT_EQ(ix.LineCount(), static_cast<int64_t>(want.size()));
    for (size_t n = 1; n <= want.size(); n += 1 + n / 7) {
      int64_t off = -1;
      ASSERT_TRUE(ix.LineStart(static_cast<int64_t>(n), off)) << n;
      EXPECT_EQ(off, want[n - 1]) << n;
      EXPECT_EQ(ix.LineAt(off), static_cast<int64_t>(n));
      if (off > 0) {
        EXPECT_EQ(ix.LineAt(off - 1), static_cast<int64_t>(n) - 1);
      }
    }
    int64_t off = 0;
    EXPECT_FALSE(ix.LineStart(static_cast<int64_t>(want.size()) + 1, off));
    EXPECT_FALSE(ix.LineStart(0, off));
  }
}

TEST(LineIndex, CountsOnlyAsFarAsAsked) {
  std::string text = RandomText(3, 8 << 20);
  Opened o(text);
  LineIndex& ix = *o.index;
  int64_t off = 0;
  ASSERT_TRUE(ix.LineStart(25, off));
  EXPECT_LE(ix.CountedBytes(), 4 * LineIndex::kBlock);  // one large read at most
  EXPECT_FALSE(ix.Counted());
  int64_t lines = ix.LineCount();
  EXPECT_TRUE(ix.Counted());
  EXPECT_EQ(lines, static_cast<int64_t>(NaiveStarts(text).size()));
}

TEST(LineIndex, FollowsAFileThatGrowsOrShrinks) {
  FakePlatform p;
  p.PutFile("G.TXT", "a\nb");
  int h = -1;
  ASSERT_EQ(p.Open("G.TXT", OpenMode::kRead, h), 0);
  LineIndex ix(p, h);
  EXPECT_EQ(ix.LineCount(), 2);
  std::string more = "a\nbc\n" + std::string(LineIndex::kBlock * 2, 'q') + "\nlast\n";
  p.PutFile("G.TXT", more);
  EXPECT_EQ(ix.LineCount(), 2);  // not seen before Refresh
  ASSERT_EQ(ix.Refresh(), 0);
  EXPECT_EQ(ix.LineCount(), 4);
  int64_t off = 0;
  ASSERT_TRUE(ix.LineStart(4, off));
  EXPECT_EQ(off, static_cast<int64_t>(more.size()) - 5);
  char buf[8] = {};
  EXPECT_EQ(ix.ReadAt(off, buf, sizeof buf), 5u);
  EXPECT_EQ(std::string(buf, 5), "last\n");
  p.PutFile("G.TXT", "x\n");
  ASSERT_EQ(ix.Refresh(), 0);
  EXPECT_EQ(ix.LineCount(), 1);
  EXPECT_FALSE(ix.LineStart(2, off));
  p.Close(h);
}

// A file that ends in a CR at a block's end, counted, then grows: an LF that comes next
// makes the CR the first half of one CR LF, and anything else leaves it a line end.
TEST(LineIndex, AFileThatGrowsAfterACrAtABlocksEnd) {
  const std::string counted = AtBlockEnd("\r", "");
  for (const std::string& added : {std::string("\nsecond\n"), std::string("second\r")}) {
    FakePlatform p;
    p.PutFile("G.TXT", counted);
    int h = -1;
    ASSERT_EQ(p.Open("G.TXT", OpenMode::kRead, h), 0);
    LineIndex ix(p, h);
    EXPECT_EQ(ix.LineCount(), 1);
    const std::string grown = counted + added;
    p.PutFile("G.TXT", grown);
    ASSERT_EQ(ix.Refresh(), 0);
    const std::vector<int64_t> want = NaiveStarts(grown);
    EXPECT_EQ(ix.LineCount(), static_cast<int64_t>(want.size()));
    int64_t off = 0;
    ASSERT_TRUE(ix.LineStart(2, off));
    EXPECT_EQ(off, want[1]);
    EXPECT_EQ(ix.LineAt(LineIndex::kBlock), added[0] == '\n' ? 1 : 2);
    p.Close(h);
  }
}

TEST(LineIndex, FindsTextCaseBlindAcrossReads) {
  // The first read takes 1 MB and the needle's length: this match straddles its end.
  std::string text = std::string(2 << 20, '.');
  text.replace((1 << 20) + 3, 6, "NeEdLe");
  text += "\nx needle y\n";
  Opened o(text);
  LineIndex& ix = *o.index;
  int64_t first = ix.Find("needle", 0, true);
  EXPECT_EQ(first, (1 << 20) + 3);
  EXPECT_EQ(ix.Find("needle", 0, false), static_cast<int64_t>(text.size()) - 9);
  EXPECT_EQ(ix.Find("needle", first + 1, true), static_cast<int64_t>(text.size()) - 9);
  EXPECT_EQ(ix.Find("absent", 0, true), -1);
  EXPECT_EQ(ix.Find("", 0, true), -1);
}

}  // namespace
}  // namespace qnt
