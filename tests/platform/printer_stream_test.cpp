#include "platform/printout/printer_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace qnt {
namespace {

using namespace std::string_literals;

// A 480-column graphics line (ESC K) with `dots` at columns `at` (all pins of 0xFF...).
std::string Line(int at, uint8_t pins) {
  std::string cols(480, '\0');
  cols[static_cast<size_t>(at)] = static_cast<char>(pins);
  return "\x1bK\xe0\x01"s + cols;
}

using Dot = std::tuple<int, int, int>;  // page, column, y

std::vector<Dot> Dots(const PrintedPaper& p) {
  std::vector<Dot> out;
  for (const PaperDot& d : p.dots) out.emplace_back(d.page, d.column, d.y);
  return out;
}

// Pages: a form feed starts the next page, a line feed after which a line would not fit
// above the foot of the page goes on at the top of the next one, and the page count ends at
// the last page that holds anything, so the form feed and reset that end a load add no
// empty page.
TEST(PrinterStream, PagesFromFormFeedsAndLongLoads) {
  struct Case {
    const char* name;
    std::string bytes;
    int pageLength;
    std::vector<Dot> dots;
    int pages;
  } cases[] = {
      {"one line", Line(7, 0x80), kFormLength, {{0, 7, 0}}, 1},
      {"trailing form feed and reset",
       Line(7, 0x01) + "\r\n\f\x1b@"s,
       kFormLength,
       {{0, 7, 21}},
       1},
      {"form feed, then a line",
       Line(1, 0x80) + "\f"s + Line(2, 0x80),
       kFormLength,
       {{0, 1, 0}, {1, 2, 0}},
       2},
      {"an empty page between two form feeds",
       Line(1, 0x80) + "\f\f"s + Line(2, 0x80),
       kFormLength,
       {{0, 1, 0}, {2, 2, 0}},
       3},
      // 1/6 inch advances on a page of 100/216 inch: after two a line of 24/216 inch still
      // fits (72 + 24 = 96), after the third it does not.
      {"a line that fits above the foot",
       Line(1, 0x80) + "\r\n\r\n"s + Line(2, 0x80),
       100,
       {{0, 1, 0}, {0, 2, 72}},
       1},
      {"a line that does not",
       Line(1, 0x80) + "\r\n\r\n\r\n"s + Line(2, 0x80),
       100,
       {{0, 1, 0}, {1, 2, 0}},
       2},
      {"nothing but a form feed", "\f"s, kFormLength, {}, 1},
      {"no bytes", "", kFormLength, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintedPaper p = ReadPrinterStream(c.bytes, {.pageLength = c.pageLength});
    EXPECT_EQ(Dots(p), c.dots);
    EXPECT_EQ(p.pages, c.pages);
    EXPECT_TRUE(p.problems.empty()) << p.problems[0];
  }
}

// Text (a report printed to the port): characters 1/10 inch wide from the head's place, CR,
// LF at the current advance, HT to the next stop of eight, a line that reaches the end of the
// 480 columns wraps; spaces take room but put nothing on the paper.
TEST(PrinterStream, TextCharactersAtTheirPlaces) {
  const std::string bytes = "AB C\r\n\x1b"s + "3\x18" + "\tx\r\n" + std::string(79, '-') + "yz";
  PrintedPaper p = ReadPrinterStream(bytes);
  ASSERT_EQ(p.text.size(), 3u + 1 + 79 + 2);
  auto at = [&](size_t i) {
    return std::make_tuple(p.text[i].column, p.text[i].y, static_cast<char>(p.text[i].code));
  };
  EXPECT_EQ(at(0), std::make_tuple(0, 0, 'A'));
  EXPECT_EQ(at(1), std::make_tuple(6, 0, 'B'));
  EXPECT_EQ(at(2), std::make_tuple(18, 0, 'C'));
  EXPECT_EQ(at(3), std::make_tuple(48, 36, 'x')) << "a tab stop after 8 characters";
  EXPECT_EQ(at(4), std::make_tuple(0, 36 + 24, '-')) << "the advance set by ESC 3";
  EXPECT_EQ(at(83), std::make_tuple(474, 60, 'y')) << "the 80th character ends the line";
  EXPECT_EQ(at(84), std::make_tuple(0, 60 + 24, 'z')) << "the 81st wraps";
  EXPECT_TRUE(p.dots.empty());
  EXPECT_TRUE(p.problems.empty()) << p.problems[0];

  const PrintedPaper cp437 = ReadPrinterStream("\xdb\x82"s);
  ASSERT_EQ(cp437.text.size(), 2u);
  EXPECT_EQ(cp437.text[0].code, 0xDB);
  EXPECT_EQ(cp437.text[1].code, 0x82);
}

// What the reader cannot follow is reported, and it goes on with the next bytes.
TEST(PrinterStream, ProblemsAreReported) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string problem;
    size_t dots;
  } cases[] = {
      {"cut graphics", "\x1bK\xe0\x01\xff\xff"s, "graphics of 480 columns end after 2", 16},
      {"graphics beyond the line", "\x1bK\x04\x00\x80\x80\x80\x80"s + Line(0, 0x80),
       "graphics reach column 484, beyond the 480 of a line", 5},
      {"unknown escape", "\x1bZ"s + Line(0, 0x80), "unknown sequence ESC 90 at byte 0", 1},
      {"another density", "\x1b*\x01\x01\x00\x80"s, "ESC * mode 1 drawn at 60 dots an inch", 1},
      {"a lone ESC", Line(0, 0x80) + "\x1b"s, "a lone ESC at the end", 1},
      {"ESC 3 without its count", "\x1b"s + "3", "ESC 3 without its count at the end", 0},
      {"a control byte", "\x07\x07"s, "control byte 7 ignored", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintedPaper p = ReadPrinterStream(c.bytes);
    ASSERT_EQ(p.problems.size(), 1u) << (p.problems.empty() ? "" : p.problems[0]);
    EXPECT_EQ(p.problems[0], c.problem);
    EXPECT_EQ(p.dots.size(), c.dots);
  }
}

// A reset ends a load; graphics columns that hold the bytes of a reset end nothing.
TEST(PrinterStream, LoadsEndWithTheReset) {
  const std::string group0 = Line(3, 0x80) + "\x1b"s + "3\x18\r\n\f\x1b@";
  const std::string group2 = "\x1bS"s + std::string(480, '\0') + "\r\n\x1b" + "c1";
  const std::string group1 = Line(5, 0x80) + "\r\n";
  std::string resetInData = "\x1bK\x02\x00\x1b@"s + "\r\n\x1b@";  // columns 27 and 64
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> loads;
  } cases[] = {
      {"two loads of group 0", group0 + group0, {group0, group0}},
      {"group 2 then group 0", group2 + group0, {group2, group0}},
      {"group 1 has no end: one load", group1 + group1, {group1 + group1}},
      {"bytes after the last reset", group0 + group1, {group0, group1}},
      {"a reset inside graphics data", resetInData + group0, {resetInData, group0}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> loads;
    for (std::string_view l : SplitLoads(c.bytes)) loads.emplace_back(l);
    EXPECT_EQ(loads, c.loads);
  }
}

}  // namespace
}  // namespace qnt
