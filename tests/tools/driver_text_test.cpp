/*
 * Tests the converter between slip driver text and the binary SlipDriver record, along with its
 * errors, warnings and the host-file wrappers. CompileDriverText turns text into a record plus
 * errors and warnings, and DumpDriverText turns a record back into text. Round trips in both
 * directions compare records through Bytes, so padding and reserved bytes count as well. Error and
 * warning cases edit kSmall and expect the problem to be reported against a specific line of that
 * text.
 */
#include "tools/driver_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/fake/fake_platform.h"
#include "slips/driver_rules.h"

namespace qnt {
namespace {

namespace fs = std::filesystem;

// QNT_SOURCE_DIR is supplied by the build, so the suite test scans the source tree's driver texts,
// not copies next to the test binary.
fs::path DriverSources() {
  return fs::path(QNT_SOURCE_DIR) / "data/drivers";
}

// Binary mode keeps line endings exactly as stored, so the driver file read back in
// CompileAndDumpHostFiles can be compared byte for byte with a compiled record.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Copies the whole object representation of the record, so equality also covers reserved fields
// and unused description characters.
std::string Bytes(const SlipDriver& d) {
  return std::string(reinterpret_cast<const char*>(&d), sizeof d);
}

// Used to build Layout grids longer than the record holds.
std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

const char* kSmall = R"(# a small driver
Description "Small"
NumbersPerTicket 2
HighestNumber 4
TicketRows 2
RowsUsed 2
TicketsAcross 1
LinesPerTicket 2
PositionsPerLine 2
CellWidth 3
MarkLead 1
MarkDots 1
MarkTrail 1
MarkPattern 0b00011000
PrinterGroup 1
Margin 10
LineSpacing 20
TicketSpacing 40
Layout
  1 2
  3 4
ColumnCorr -1 2
)";

TEST(DriverText, CompilesEveryField) {
  DriverCompileResult r = CompileDriverText(kSmall);
  ASSERT_TRUE(r.ok) << FormatProblems("small", r.errors, "error");
  EXPECT_TRUE(r.warnings.empty());
  const SlipDriver& d = r.driver;
  EXPECT_EQ(d.Description.str(), "Small");
  EXPECT_EQ(d.MarkPattern, 0x18);
  EXPECT_EQ(d.Layout[1][0], 3);
  EXPECT_EQ(d.Layout[1][1], 4);
  EXPECT_EQ(d.ColumnCorr[0], -1);
  EXPECT_EQ(d.ColumnCorr[1], 2);
  EXPECT_EQ(d.PrinterGroup, 1);
  EXPECT_EQ(d.TicketSpacing, 40);
  // Everything not given is 0.
  SlipDriver expected = d;
  std::memset(expected.Reserved3, 0, sizeof expected.Reserved3);
  // "Small" fills 5 characters, and the next 25 reach the 30 a Description may hold, so the
  // equality shows the compiler zeroed them.
  std::memset(expected.Description.chars + 5, 0, 25);
  EXPECT_EQ(Bytes(d), Bytes(expected));
}

// Every driver of the suite compiles without errors or warnings, and its text survives
// text -> file -> text -> file unchanged.
TEST(DriverText, SuiteDriversRoundTrip) {
  int count = 0;
  for (const auto& e : fs::directory_iterator(DriverSources())) {
    if (e.path().extension() != ".drv") continue;
    SCOPED_TRACE(e.path().filename().string());
    ++count;
    DriverCompileResult r = CompileDriverText(ReadText(e.path()));
    ASSERT_TRUE(r.ok) << FormatProblems("drv", r.errors, "error");
    EXPECT_TRUE(r.warnings.empty()) << FormatProblems("drv", r.warnings, "warning");
    // Dumping the compiled record and compiling again must give the same record, and a second dump
    // must give the same text, so the dump is a fixed point.
    std::string text = DumpDriverText(r.driver);
    DriverCompileResult again = CompileDriverText(text);
    ASSERT_TRUE(again.ok) << text;
    EXPECT_EQ(Bytes(again.driver), Bytes(r.driver));
    EXPECT_EQ(DumpDriverText(again.driver), text);
  }
  // Requiring at least three files keeps an empty or wrong directory from passing with nothing
  // checked.
  EXPECT_GE(count, 3);
}

// Any valid driver file, with whatever the bytes of no meaning hold, goes file -> text ->
// file byte for byte.
TEST(DriverText, AnyValidDriverFileRoundTrips) {
  // A fixed seed keeps the 300 generated records the same on every run.
  std::mt19937 rng(7);
  auto byte = [&] { return static_cast<uint8_t>(rng() & 0xFF); };
  int checked = 0;
  for (int n = 0; n < 300; ++n) {
    SlipDriver d;
    // Every byte starts random, so any field not overwritten below keeps arbitrary contents that
    // the text must carry back unchanged.
    for (size_t i = 0; i < sizeof d; ++i) BytesOf(d)[i] = byte();
    d.Description.len = static_cast<uint8_t>(rng() % 40);  // sometimes beyond 30
    d.NumbersPerTicket = static_cast<uint8_t>(1 + rng() % 12);
    d.HighestNumber = static_cast<uint8_t>(rng() % 91);
    d.LinesPerTicket = static_cast<uint8_t>(1 + rng() % 15);
    d.PositionsPerLine = static_cast<uint8_t>(1 + rng() % 15);
    d.TicketRows = static_cast<uint8_t>(1 + rng() % 15);
    d.TicketsAcross = static_cast<uint8_t>(1 + rng() % 3);
    // RowsUsed is 2..maxRows. For example, TicketRows 9 and TicketsAcross 2 give maxRows min(9, 7)
    // = 7, and 2 + rng() % 6 falls in 2..7.
    int maxRows = std::min<int>(d.TicketRows, 15 / d.TicketsAcross);
    d.RowsUsed = maxRows >= 2 ? static_cast<uint8_t>(2 + rng() % (maxRows - 1))
                              : (d.TicketRows == 1 ? 1 : 0);
    if (d.RowsUsed == 0) {
      d.TicketRows = 1;
      d.RowsUsed = rng() % 2;
    }
    d.MarkLead = static_cast<uint8_t>(rng() % 3);
    d.MarkDots = static_cast<uint8_t>(1 + rng() % 4);
    d.MarkTrail = static_cast<uint8_t>(rng() % 3);
    // The compiler requires CellWidth to equal this sum, as the "MarkLead + MarkDots + MarkTrail"
    // error case shows.
    d.CellWidth = static_cast<uint8_t>(d.MarkLead + d.MarkDots + d.MarkTrail);
    d.PrinterGroup = static_cast<uint8_t>(rng() % 4);
    for (auto& row : d.Layout)
      for (auto& v : row) v = static_cast<uint8_t>(rng() % 4 == 0 ? 0 : rng() % 91);
    for (int l = 0; l < 15; ++l)
      d.ColumnCorr[l] =
          l < d.PositionsPerLine ? static_cast<int8_t>(static_cast<int>(rng() % 5) - 2) : 0;
    // A correction of -2 on a CellWidth of 1 would remove more than the cell, which the compiler
    // rejects, so it is reset to 0.
    for (int l = 0; l < d.PositionsPerLine; ++l)
      if (-d.ColumnCorr[l] > d.CellWidth) d.ColumnCorr[l] = 0;
    // Checking with Margin 0 first separates records whose layout alone is too wide, which are
    // skipped, from ones where only the random margin breaks a rule; in that case the margin falls
    // back to 0.
    d.Margin = 0;
    std::string broken = BrokenDriverRule(d);
    if (!broken.empty()) continue;  // too wide for the line: not a driver to keep
    d.Margin = static_cast<uint8_t>(rng() % 20);
    if (!BrokenDriverRule(d).empty()) d.Margin = 0;

    std::string text = DumpDriverText(d);
    DriverCompileResult r = CompileDriverText(text);
    ASSERT_TRUE(r.ok) << FormatProblems("dump", r.errors, "error") << text;
    // Includes the random bytes that no field gives meaning to, so the dump must write them into
    // the text.
    ASSERT_EQ(Bytes(r.driver), Bytes(d)) << text;
    ++checked;
  }
  // At least half of the records must survive the width filter, so the round trip is exercised
  // often enough.
  EXPECT_GT(checked, 150) << "most generated drivers must be valid ones";
}

TEST(DriverText, DumpNamesTheRulesABrokenDriverBreaks) {
  DriverCompileResult r = CompileDriverText(kSmall);
  SlipDriver d = r.driver;
  // 9 is outside the 0..3 the compiler accepts, so the dump must flag it while still producing
  // text.
  d.PrinterGroup = 9;
  std::string text = DumpDriverText(d);
  EXPECT_NE(text.find("# REFUSED by the module: PrinterGroup 9 is not 0..3"), std::string::npos)
      << text;
  DriverCompileResult again = CompileDriverText(text);
  // The refusal note is only a comment in the text, so the value stays 9 and compiling again still
  // fails.
  EXPECT_FALSE(again.ok);
}

// A line of kSmall replaced (or added) and the error it must give: the line and the rule.
TEST(DriverText, ErrorsNameTheLineAndTheRule) {
  struct Case {
    std::string from, to;
    int line;
    std::string words;
  } cases[] = {
      {"Margin 10", "Margin 240", 16, "Margin"},
      {"Margin 10", "Margin 240", 16, "480 dot columns"},
      {"Margin 10", "Margin 300", 16, "Margin 300 is not 0..255"},
      {"Margin 10", "Margin ten", 16, "\"ten\" is not a number"},
      {"Margin 10", "Margin 10 12", 16, "Margin takes one number"},
      {"Margin 10", "Margni 10", 16, "unknown field \"Margni\""},
      {"TicketSpacing 40", "TicketSpacing 40\nMargin 5", 19,
       "Margin is given twice (first on line 16)"},
      {"TicketSpacing 40\n", "", 0, "TicketSpacing is missing"},
      {"NumbersPerTicket 2", "NumbersPerTicket 13", 3, "NumbersPerTicket 13 is not 1..12"},
      {"RowsUsed 2", "RowsUsed 1", 6, "RowsUsed 1 is not 0 or 2..TicketRows (2)"},
      {"TicketsAcross 1", "TicketsAcross 8", 6, "more than the 30 tickets"},
      {"CellWidth 3", "CellWidth 4", 10,
       "MarkLead + MarkDots + MarkTrail (3) is not CellWidth (4)"},
      {"PrinterGroup 1", "PrinterGroup 4", 15, "PrinterGroup 4 is not 0..3"},
      {"  3 4", "  3 91", 21, "Layout entry (line 2, position 2) 91 is not 0..90"},
      {"  3 4", "  3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18", 21, "16 positions, at most 15"},
      // A grid longer than the record's 15 lines: the 16th grid line is named, and the
      // lines behind it are read past without writing beyond the grid.
      {"  3 4", "  3 4" + Repeat("\n  1 2", 14), 35, "Layout has more than 15 lines"},
      {"  3 4", "  3 4" + Repeat("\n  1 2", 38), 35, "Layout has more than 15 lines"},
      {"  3 4", "  3 4" + Repeat("\n  1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16", 38), 35,
       "Layout has more than 15 lines"},
      {"ColumnCorr -1 2", "ColumnCorr -1 2 3", 22, "ColumnCorr entry 3 is 3"},
      {"ColumnCorr -1 2", "ColumnCorr -4 2", 22, "removes more than CellWidth"},
      {"ColumnCorr -1 2", "ColumnCorr -1 200", 22, "ColumnCorr 200 is not -128..127"},
      {"Description \"Small\"", "Description \"0123456789012345678901234567890\"", 2,
       "Description has 31 characters, at most 30"},
      {"Description \"Small\"", "Description \"Small", 2, "no closing quotation mark"},
      {"Description \"Small\"", "Description Small", 2, "one quoted text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    std::string text = kSmall;
    size_t at = text.find(c.from);
    // Guards against a from string that no longer occurs, which would otherwise test the unchanged
    // kSmall.
    ASSERT_NE(at, std::string::npos);
    // Only the first occurrence is replaced, which is enough because each from string occurs once
    // in kSmall.
    text.replace(at, c.from.size(), c.to);
    DriverCompileResult r = CompileDriverText(text);
    EXPECT_FALSE(r.ok);
    ASSERT_FALSE(r.errors.empty());
    bool found = false;
    for (const DriverTextProblem& p : r.errors)
      found = found || (p.line == c.line && p.message.find(c.words) != std::string::npos);
    EXPECT_TRUE(found) << FormatProblems("small", r.errors, "error");
  }
}

TEST(DriverText, WarningsForAGridThatMissesNumbers) {
  std::string text = kSmall;
  text.replace(text.find("  3 4"), 5, "  3 3");
  DriverCompileResult r = CompileDriverText(text);
  ASSERT_TRUE(r.ok);
  std::string w = FormatProblems("small", r.warnings, "warning");
  EXPECT_NE(w.find("small:19: warning: number 3 has more than one position"), std::string::npos)
      << w;
  EXPECT_NE(w.find("numbers without a position on the grid: 4"), std::string::npos) << w;
}

TEST(DriverText, CompileAndDumpHostFiles) {
  FakePlatform os;  // a temporary directory
  fs::path dir = os.Root();
  std::ofstream(dir / "small.drv") << kSmall;
  std::string report;
  ASSERT_TRUE(CompileDriverFile((dir / "small.drv").string(), (dir / "SMALL._R_").string(), report))
      << report;
  // 340 bytes is the record size, and the short-file message below states the same figure.
  EXPECT_EQ(fs::file_size(dir / "SMALL._R_"), 340u);
  std::string text;
  ASSERT_TRUE(DumpDriverFile((dir / "SMALL._R_").string(), text));
  // The text dumped from the file compiles back to exactly the bytes on disk.
  EXPECT_EQ(Bytes(CompileDriverText(text).driver), ReadText(dir / "SMALL._R_"));

  // A broken text writes nothing and leaves an old file alone.
  std::ofstream(dir / "bad.drv") << "Margin 5\n";
  EXPECT_FALSE(CompileDriverFile((dir / "bad.drv").string(), (dir / "SMALL._R_").string(), report));
  EXPECT_NE(report.find("bad.drv: error: Description is missing"), std::string::npos) << report;
  // The unchanged size shows that the failed compile left SMALL._R_ as it was.
  EXPECT_EQ(fs::file_size(dir / "SMALL._R_"), 340u);

  std::ofstream(dir / "SHORT._R_") << "abc";
  // The failure message is returned through the text argument.
  EXPECT_FALSE(DumpDriverFile((dir / "SHORT._R_").string(), text));
  EXPECT_NE(text.find("3 bytes, a driver file has 340"), std::string::npos);
}

}  // namespace
}  // namespace qnt
