/*
 * Tests the help compiler. The compiler turns source with .topic, .index and .end lines, brace
 * markup and backslash escapes into a HelpBook and a binary image. ParseHelpSource yields only the
 * book, while CompileHelpSource also builds the image, which HelpFile reads back. DumpHelpFile
 * turns an image back into source that must compile to the same bytes. The last tests check the
 * suite's own help source and the setup step that installs it as QNT.HLP.
 */
#include "tools/help_compiler.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/fake/fake_platform.h"
#include "tools/help_setup.h"
#include "tools/help_source.h"

namespace qnt {
namespace {

// Builds a string from byte values, so control bytes and values above 127 can be written directly.
std::string B(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s += static_cast<char>(v);
  return s;
}

std::string Topic(std::string_view body) {
  return ".topic 1 T\n" + std::string(body) + "\n.end\n";
}

TEST(HelpCompiler, MarkupBecomesTheFileBytes) {
  struct Case {
    std::string body;
    std::string bytes;
  } cases[] = {
      {"plain", "plain"},
      {"two\nlines", "two\rlines"},
      {"{1:a}{2:b}{3:c}", B({1, 'a', 1, 2, 'b', 2, 3, 'c', 3})},
      {"{1:a{2:b{1:c}}}", B({1, 'a', 2, 'b', 1, 'c', 1, 2, 1})},
      {"{#6:see}", B({4, 6, 0, 5, 's', 'e', 'e', 5})},
      {"{#0:index} {#300:x}",
       B({4, 0, 0, 5, 'i', 'n', 'd', 'e', 'x', 5, ' ', 4, 44, 1, 5, 'x', 5})},
      {"{5:x}", B({5, 'x', 5})},
      {"{1:across\nlines}", B({1, 'a', 'c', 'r', 'o', 's', 's', 13, 'l', 'i', 'n', 'e', 's', 1})},
      {"page one\\f\npage two", B({'p', 'a', 'g', 'e', ' ', 'o', 'n', 'e', 12}) + "page two"},
      {"mid\\fline", B({'m', 'i', 'd', 12, 'l', 'i', 'n', 'e'})},
      {"\\\\ \\{ \\} \\x41\\xdb", "\\ { } A\xDB"},
      {"\\.end\n.dot", ".end\r.dot"},
      {"", ""},
  };
  for (const Case& c : cases) {
    HelpCompileResult r = ParseHelpSource(Topic(c.body));
    ASSERT_TRUE(r.ok) << c.body << ": " << FormatProblems("src", r.errors, "error");
    ASSERT_EQ(r.book.topics.size(), 1u);
    EXPECT_EQ(r.book.topics[0].text, c.bytes) << c.body;
  }
}

TEST(HelpCompiler, TopicsNamesAndIndex) {
  // The comment and the empty line before the first topic are ignored. Topic 5's trailing space
  // gives it an empty name, unlike topic 3, which has none. Topic 2's name goes through escape
  // decoding.
  HelpCompileResult r = ParseHelpSource(
      "# comment\n\n.topic 7 Seven\n.index\nx\n.end\n.topic 3\ny\n.end\n"
      ".topic 5 \n.end\n.topic 2 Two \\x41\\\\\n.index\n.end\n");
  ASSERT_TRUE(r.ok) << FormatProblems("src", r.errors, "error");
  ASSERT_EQ(r.book.topics.size(), 4u);
  EXPECT_EQ(r.book.topics[0].name, "Seven");
  EXPECT_TRUE(r.book.topics[0].searchable);
  EXPECT_FALSE(r.book.topics[1].name.has_value());  // topic 3 has no name
  EXPECT_EQ(r.book.topics[2].name, "");             // topic 5 has an empty one
  EXPECT_EQ(r.book.topics[3].name, "Two A\\");
  // The index lists topics marked with .index, in source order.
  EXPECT_EQ(r.book.index, (std::vector<int>{7, 2}));
}

TEST(HelpCompiler, ErrorsNameTheirLine) {
  struct Case {
    std::string source;
    int line;
    std::string says;
  } cases[] = {
      {"text\n", 1, "outside a topic"},
      {".topic x\n.end\n", 1, "number"},
      {".topic 0\n.end\n", 1, "number"},
      {".topic 70000\n.end\n", 1, "number"},
      {".topic 1\n.end\n.topic 1\n.end\n", 3, "twice"},
      {".topic 1\n.index\n.end\n", 2, "needs a name"},
      {".topic 1 A\n.indx\n.end\n", 2, "unknown line"},
      {".topic 1\nbad \\q escape\n.end\n", 2, "unknown escape"},
      {".topic 1\n}\n.end\n", 2, "closes nothing"},
      {".topic 1\n{1:open\nstill\n.end\n", 2, "not closed"},
      {".topic 1\n{4:x}\n.end\n", 2, "'{' starts"},
      {".topic 1\n{#70000:x}\n.end\n", 2, "'{' starts"},
      {".topic 1\na\tb\n.end\n", 2, "tab"},
      {".topic 1\ntext\n", 2, "not ended"},
      {".topic 1\ntext\n.topic 2\n.end\n", 3, "not ended"},
      {".topic 1 " + std::string(128, 'n') + "\n.end\n", 1, "127"},
      {"# nothing\n", 0, "no topic"},
  };
  for (const Case& c : cases) {
    HelpCompileResult r = CompileHelpSource(c.source);
    EXPECT_FALSE(r.ok) << c.source;
    EXPECT_TRUE(r.image.empty());
    ASSERT_FALSE(r.errors.empty()) << c.source;
    EXPECT_EQ(r.errors[0].line, c.line) << c.source;
    EXPECT_NE(r.errors[0].message.find(c.says), std::string::npos) << r.errors[0].message;
  }
}

TEST(HelpCompiler, WarningsForWhatTheWindowCannotShow) {
  std::string manyPages, manyRefs;
  // 21 pages and 51 references each exceed the window by one.
  for (int p = 0; p < 21; ++p) manyPages += "page\\f\n";
  for (int i = 0; i < 51; ++i) manyRefs += "{#1:r}\n";
  struct Case {
    std::string body;
    std::string says;
  } cases[] = {
      {std::string(77, 'w'), "77 characters"},
      {manyPages, "21 pages"},
      {manyRefs, "first 50 cross-references"},
      {"{1:{2:{3:{5:{1:five}}}}}", "fifth"},
      {"{#9:nowhere}", "topic 9"},
  };
  for (const Case& c : cases) {
    HelpCompileResult r = CompileHelpSource(Topic(c.body));
    EXPECT_TRUE(r.ok) << c.says;
    ASSERT_EQ(r.warnings.size(), 1u) << c.says;
    EXPECT_NE(r.warnings[0].message.find(c.says), std::string::npos) << r.warnings[0].message;
  }
  // A 76-character line gives no warning, while 77 does.
  EXPECT_TRUE(CompileHelpSource(Topic(std::string(76, 'w'))).warnings.empty());
}

TEST(HelpCompiler, RoundTripThroughTheReader) {
  std::string src =
      ".topic 1 Main Menu\n.index\nHello {1:world}.\nSee {#2:more}\\f\nPage two.\n.end\n"
      ".topic 2 More\n.index\n{2:More} text.\n.end\n.topic 4\nNo name.\n.end\n";
  HelpCompileResult r = CompileHelpSource(src);
  ASSERT_TRUE(r.ok);
  HelpFile f;
  ASSERT_EQ(f.OpenBytes(r.image), kHelpOk);
  EXPECT_EQ(f.Header().topics, 4);
  for (const HelpTopic& t : r.book.topics) {
    std::string_view text;
    ASSERT_EQ(f.LoadTopic(t.number, text), kHelpOk);
    // LoadTopic's text carries the topic bytes followed by a NUL, so the comparison takes one byte
    // past the topic length.
    EXPECT_EQ(text.substr(0, t.text.size() + 1), t.text + std::string(1, '\0'));
    std::string name;
    ASSERT_EQ(f.TopicName(t.number, name), kHelpOk);
    EXPECT_EQ(name, t.name.value_or(""));
  }
  std::string_view none;
  EXPECT_EQ(f.LoadTopic(3, none), kHelpNoTopic);
  std::vector<HelpIndexEntry> index;
  ASSERT_EQ(f.ReadIndex(index), kHelpOk);
  ASSERT_EQ(index.size(), 2u);
  EXPECT_EQ(index[0].name, "Main Menu");
  EXPECT_EQ(index[1].topic, 2);
}

// Dumping and compiling again gives the same file, also for texts whose bytes do not nest
// the way braces do.
TEST(HelpCompiler, DumpCompilesBackToTheSameFile) {
  // The topic bytes are built directly, bypassing the markup, so the dump must also express byte
  // sequences that the braces cannot produce.
  HelpBook odd;
  odd.topics.push_back(HelpTopic{1, "Odd \\ name\x01", true,
                                 B({1, 'a', 2, 'b', 1, 'c'}) +          // levels left open
                                     B({2, 3, 5, 1, 'd', 1, 'e', 5}) +  // a fifth opening
                                     B({4, 0, 1, 'x', 5, 'r', 5}) +     // a reference without its 5
                                     ".dot\r.end\r{}\\\t\xDB" + B({12, 13, 12})});
  odd.topics.push_back(HelpTopic{2, "", true, B({4, 1, 0, 5, 'o', 'k', 5, 5})});
  odd.topics.push_back(HelpTopic{300, std::nullopt, false, ""});
  odd.index = {2, 1};
  std::string oddImage, error;
  ASSERT_TRUE(WriteHelpFile(odd, oddImage, error)) << error;
  HelpCompileResult suite = CompileHelpSource(SuiteHelpSource());
  ASSERT_TRUE(suite.ok);
  for (const std::string& image : {oddImage, suite.image}) {
    std::string source;
    ASSERT_TRUE(DumpHelpFile(image, source, error)) << error;
    HelpCompileResult again = CompileHelpSource(source);
    ASSERT_TRUE(again.ok) << FormatProblems("dump", again.errors, "error") << source;
    // The recompiled image must equal the original byte for byte, both for this handmade book and
    // for the suite's help.
    EXPECT_TRUE(again.image == image) << source;
  }
  EXPECT_FALSE(DumpHelpFile("OPH2 and more bytes than a header has.", error, error));
}

// The suite's own help: every topic the programs ask for, an index, working references.
TEST(SuiteHelp, CompilesCleanlyWithEveryTopicTheProgramsUse) {
  HelpCompileResult r = CompileHelpSource(SuiteHelpSource());
  ASSERT_TRUE(r.ok) << FormatProblems("qnt_help.txt", r.errors, "error");
  EXPECT_TRUE(r.warnings.empty()) << FormatProblems("qnt_help.txt", r.warnings, "warning");
  // Returns null when no topic has that number.
  auto find = [&](int n) -> const HelpTopic* {
    for (const HelpTopic& t : r.book.topics)
      if (t.number == n) return &t;
    return nullptr;
  };
  for (int n : {1, 6, 31, 37, 51, 52, 55, 60, 81, 82, 83}) {
    const HelpTopic* t = find(n);
    ASSERT_NE(t, nullptr) << n;
    EXPECT_TRUE(t->name && !t->name->empty()) << n;
    EXPECT_NE(std::find(r.book.index.begin(), r.book.index.end(), n), r.book.index.end()) << n;
    // The byte checked here is the one the failure message calls a cross-reference.
    EXPECT_NE(t->text.find('\x04'), std::string::npos) << n << " has no cross-reference";
  }
  for (const char* key : {"Enter on the last field", "Ctrl-Enter", "PgDn"})
    EXPECT_NE(find(51)->text.find(key), std::string::npos) << key;
  for (const char* key :
       {"Arrow keys", "PgUp PgDn", "Home End", "Ins", "Del", "Backspace", "Enter", "F2", "Esc"})
    EXPECT_NE(find(55)->text.find(key), std::string::npos) << key;
}

TEST(SuiteHelp, TheSetUpPutsQntHlpIntoTheSuite) {
  FakePlatform os;
  SetupContext c{os, false, {}, {}};
  ASSERT_TRUE(WriteSuiteHelp(c)) << c.error;
  EXPECT_EQ(c.written, std::vector<std::string>{"QNT.HLP"});
  HelpFile f(os);
  ASSERT_EQ(f.Open("QNT.HLP"), kHelpOk);
  std::string name;
  ASSERT_EQ(f.TopicName(1, name), kHelpOk);
  EXPECT_EQ(name, "QUINTRA Main Menu");
  std::string_view text;
  EXPECT_EQ(f.LoadTopic(55, text), kHelpOk);
}

}  // namespace
}  // namespace qnt
