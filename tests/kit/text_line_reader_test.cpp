#include "kit/text/text_line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"

namespace qnt {
namespace {

TEST(TextLineReaderTest, EveryKindOfLineEnd) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const std::string longLine = std::string(255, '1') + "2345";
  const std::vector<Case> cases = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},  // no final line end
      {"a\r\n\r\n\nb\r\r", {"a", "", "", "b", ""}},
      {"\n\r", {"", ""}},  // LF then CR: two line ends
      {"", {}},
      {std::string("x\0y\x1a", 4) + "\r\n", {std::string("x\0y\x1a", 4)}},
      {longLine + "\r\nnext", {std::string(255, '1'), "next"}},
  };
  for (const Case& c : cases) {
    FakePlatform os;
    os.PutFile("t.txt", c.text);
    TextLineReader r(os);
    ASSERT_EQ(r.Open("T.TXT"), 0);
    std::vector<std::string> lines;
    std::string line;
    while (r.Next(line)) lines.push_back(line);
    EXPECT_EQ(r.Error(), 0);
    EXPECT_EQ(lines, c.lines) << ::testing::PrintToString(c.text);
  }
}

// A CR LF split by the reader's buffer is still one line end, and a long line spanning
// buffers keeps its first 255 characters.
TEST(TextLineReaderTest, LinesAcrossBufferBoundaries) {
  FakePlatform os;
  std::string text(64 * 1024 - 1, ' ');
  text += "\r\n";
  text += std::string(70000, '7') + "\r\nend";
  os.PutFile("big.txt", text);
  TextLineReader r(os);
  ASSERT_EQ(r.Open("BIG.TXT"), 0);
  std::string line;
  ASSERT_TRUE(r.Next(line));
  EXPECT_EQ(line.size(), 255u);
  ASSERT_TRUE(r.Next(line));
  EXPECT_EQ(line, std::string(255, '7'));
  ASSERT_TRUE(r.Next(line));
  EXPECT_EQ(line, "end");
  EXPECT_FALSE(r.Next(line));
}

// Reads a whole file as report printing reads it, lines joined with '|'.
std::string ReadAll(FakePlatform& p, const std::string& bytes) {
  p.PutFile("T.TXT", bytes);
  TextLineReader r(p, TextLineReader::kPrintedText);
  EXPECT_EQ(r.Open("t.txt"), 0);
  std::string all, line;
  while (r.Next(line)) all += line + "|";
  EXPECT_EQ(r.Error(), 0);
  return all;
}

TEST(TextLineReaderTest, LinesAsThePrintingReadsThem) {
  FakePlatform p;
  struct Case {
    std::string bytes, lines;
  } cases[] = {
      {"a\r\nb\r\n", "a|b|"},
      {"a\nb", "a|b|"},      // LF alone; last line without its end
      {"\r\n\r\n", "||"},    // empty lines
      {"a\rb\r\n", "a|b|"},  // a lone CR ends a line too
      {"a\rb\r", "a|b|"},
      {"a\r\r\nb\n\rc", "a||b||c|"},
      {"a\r\x1A"
       "\nb",
       "a|"},  // Ctrl-Z after a lone CR
      {std::string(300, 'x') + "\rnext\r", std::string(255, 'x') + "|next|"},
      {"a\r\nb\x1A"
       "c\r\n",
       "a|b|"},  // Ctrl-Z ends the file
      {"\x1A"
       "abc",
       ""},
      {std::string(300, 'x') + "\r\nnext\r\n", std::string(255, 'x') + "|next|"},
      {std::string(254, 'y') + "\r\n", std::string(254, 'y') + "|"},
      {std::string(255, 'y') + "\r\n", std::string(255, 'y') + "|"},
      {std::string("\0\xff\x01", 3) + "\n", std::string("\0\xff\x01", 3) + "|"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAll(p, c.bytes), c.lines);
}

TEST(TextLineReaderTest, PrintedLinesAcrossBlocksAndOneHugeLine) {
  FakePlatform p;
  // A CR LF split by the 64 KB block boundary, and a 10 MB line.
  std::string first(65535, 'a');
  std::string bytes = first + "\r\nshort\r\n" + std::string(10 << 20, 'z') + "\r\nlast";
  EXPECT_EQ(ReadAll(p, bytes),
            std::string(255, 'a') + "|short|" + std::string(255, 'z') + "|last|");
  // A lone CR as the last byte of a block, then a CR LF as the first bytes of the next.
  EXPECT_EQ(ReadAll(p, first + "\r\r\nnext\r"), std::string(255, 'a') + "||next|");
  TextLineReader r(p, TextLineReader::kPrintedText);
  EXPECT_NE(r.Open("missing.txt"), 0);
  std::string line;
  EXPECT_FALSE(r.Next(line));
  EXPECT_NE(r.Error(), 0);
}

}  // namespace
}  // namespace qnt
