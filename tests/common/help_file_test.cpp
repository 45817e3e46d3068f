#include "common/help_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "common/help_file_writer.h"
#include "platform/fake/fake_platform.h"

namespace qnt {
namespace {

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s += static_cast<char>(v);
  return s;
}

// The packing example: table bytes 0, 1, 2 hold "e", a blank and the end byte.
TEST(HelpUnpack, TheTwoBytes16And32AreTextEBlankE) {
  uint8_t table[16] = {'e', ' ', 0};
  uint8_t buf[8] = {};
  buf[6] = 16;
  buf[7] = 32;
  size_t n = 0;
  ASSERT_EQ(UnpackTopic(buf, sizeof buf, 2, table, n), kHelpOk);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), n), std::string("e e\0", 4));

  PackedTopic p = PackTopic(std::string("e e\0", 4), table);
  EXPECT_EQ(p.bytes, Bytes({16, 32}));
}

TEST(HelpUnpack, ALiteralIsCode15AndTwoHalves) {
  uint8_t table[16] = {'e', ' ', 0};
  // "Z" and the end byte: codes 15, 10, 5, 2.
  PackedTopic p = PackTopic(std::string("Z\0", 2), table);
  EXPECT_EQ(p.bytes, Bytes({15 | 10 << 4, 5 | 2 << 4}));
  // "Z" alone is codes 15, 10, 5: odd, so one padding code follows.
  PackedTopic odd = PackTopic("Z", table);
  EXPECT_EQ(odd.bytes, Bytes({15 | 10 << 4, 5 | 0 << 4}));
  EXPECT_EQ(odd.unpacked, 2u);

  std::vector<uint8_t> buf(p.buffer_needed);
  std::copy(p.bytes.begin(), p.bytes.end(), buf.end() - p.bytes.size());
  size_t n = 0;
  ASSERT_EQ(UnpackTopic(buf.data(), buf.size(), p.bytes.size(), table, n), kHelpOk);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf.data()), n), std::string("Z\0", 2));
}

TEST(HelpUnpack, InPlaceNeedsTheComputedBufferAndNoLess) {
  uint8_t table[16] = {'e', ' ', 0};
  // Literals unpack to fewer bytes than they take: text that starts with table bytes and
  // ends in literals needs room ahead of the packed bytes.
  std::string text = std::string(40, 'e') + "XYZXYZ" + std::string(1, '\0');
  PackedTopic p = PackTopic(text, table);
  ASSERT_GT(p.buffer_needed, text.size());
  for (size_t size : {p.buffer_needed, p.buffer_needed - 1}) {
    std::vector<uint8_t> buf(size);
    std::copy(p.bytes.begin(), p.bytes.end(), buf.end() - p.bytes.size());
    size_t n = 0;
    int e = UnpackTopic(buf.data(), buf.size(), p.bytes.size(), table, n);
    if (size == p.buffer_needed) {
      ASSERT_EQ(e, kHelpOk);
      ASSERT_EQ(n, p.unpacked);  // the text and maybe one padding byte
      EXPECT_EQ(std::string(reinterpret_cast<char*>(buf.data()), text.size()), text);
    } else {
      EXPECT_EQ(e, kHelpBadFormat);  // it would overwrite packed bytes not yet read
    }
  }
  // A literal cut off by the end of the packed bytes.
  uint8_t cut[1] = {0xAF};  // codes 15, 10 and nothing more
  size_t n = 0;
  EXPECT_EQ(UnpackTopic(cut, 1, 1, table, n), kHelpBadFormat);
  EXPECT_EQ(UnpackTopic(cut, 1, 2, table, n), kHelpBadFormat);  // longer than the buffer
}

HelpBook SampleBook() {
  HelpBook b;
  b.topics.push_back(HelpTopic{1, "Main Menu", true, "Choose an item.\r\x01Enter\x01 runs it."});
  b.topics.push_back(
      HelpTopic{6, "Bet Slips", true, std::string("See \x04\x01\x00\x05Main Menu\x05.", 17)});
  b.topics.push_back(HelpTopic{3, std::nullopt, false, "No name here."});
  b.topics.push_back(HelpTopic{4, "", false, ""});
  b.index = {6, 1};
  return b;
}

std::string SampleImage() {
  std::string image, error;
  EXPECT_TRUE(WriteHelpFile(SampleBook(), image, error)) << error;
  return image;
}

TEST(HelpFile, RoundTripFromWriterToReader) {
  HelpBook book = SampleBook();
  HelpFile f;
  ASSERT_EQ(f.OpenBytes(SampleImage()), kHelpOk);
  EXPECT_EQ(f.Header().topics, 6);
  EXPECT_EQ(f.Header().index_count, 2);
  EXPECT_EQ(f.Header().longest_name, 9);
  for (const HelpTopic& t : book.topics) {
    std::string_view text;
    ASSERT_EQ(f.LoadTopic(t.number, text), kHelpOk) << t.number;
    // The end byte follows the text (and maybe one padding byte).
    ASSERT_GE(text.size(), t.text.size() + 1);
    EXPECT_EQ(text.substr(0, t.text.size() + 1), t.text + std::string(1, '\0'));
    EXPECT_LE(text.size(), t.text.size() + 2);
    std::string name;
    ASSERT_EQ(f.TopicName(t.number, name), kHelpOk);
    EXPECT_EQ(name, t.name.value_or(""));
  }
  std::string_view text;
  EXPECT_EQ(f.LoadTopic(2, text), kHelpNoTopic);  // absent from the directory
  EXPECT_EQ(f.LoadTopic(7, text), kHelpNoTopic);  // above N
  EXPECT_EQ(f.LoadTopic(0, text), kHelpNoTopic);
  std::vector<HelpIndexEntry> index;
  ASSERT_EQ(f.ReadIndex(index), kHelpOk);
  ASSERT_EQ(index.size(), 2u);
  EXPECT_EQ(index[0].topic, 6);
  EXPECT_EQ(index[0].name, "Bet Slips");
  EXPECT_EQ(index[1].name, "Main Menu");
}

TEST(HelpFile, NamesAreStoredInvertedWithTheSearchBit) {
  std::string image = SampleImage();
  HelpHeader h;
  ASSERT_TRUE(HelpHeader::Parse(reinterpret_cast<const uint8_t*>(image.data()), h));
  // Topic 1 has the first name: length 9 inverted, bit 7 set (it is in the index).
  size_t at = h.NameBlockAt();
  EXPECT_EQ(static_cast<uint8_t>(image[at]), (~9 & 127) | 128);
  EXPECT_EQ(static_cast<uint8_t>(image[at + 1]), static_cast<uint8_t>(~'M'));
  // The packing table holds the 15 most frequent bytes, most frequent first.
  std::array<int, 256> freq{};
  for (const HelpTopic& t : SampleBook().topics) {
    for (char c : t.text) ++freq[static_cast<uint8_t>(c)];
    ++freq[0];
  }
  for (int i = 0; i < 14; ++i) EXPECT_GE(freq[h.pack[i]], freq[h.pack[i + 1]]);
  for (int b = 0; b < 256; ++b)
    if (std::find(h.pack, h.pack + 15, b) == h.pack + 15) {
      EXPECT_LE(freq[b], freq[h.pack[14]]);
    }
}

// Every kind of damage gives an error code; none reads outside the file or the buffer
// (the fuzz target checks the same under the address sanitizer).
TEST(HelpFile, DamagedFilesGiveErrorCodes) {
  const std::string good = SampleImage();
  HelpHeader h;
  HelpHeader::Parse(reinterpret_cast<const uint8_t*>(good.data()), h);
  auto with = [&](size_t at, std::initializer_list<int> bytes) {
    std::string s = good;
    for (int b : bytes) s[at++] = static_cast<char>(b);
    return s;
  };
  size_t dir1 = h.DirectoryAt();     // record of topic 1
  size_t name1 = h.NameOffsetsAt();  // name offset of topic 1
  struct Case {
    const char* what;
    std::string image;
    int open;   // Open's result
    int topic;  // LoadTopic(1)'s result
    int name;   // TopicName(1)'s result
    int index;  // ReadIndex's result
  } cases[] = {
      {"not OPH1", with(0, {'O', 'P', 'H', '2'}), kHelpBadFormat, 0, 0, 0},
      {"shorter than the header", good.substr(0, 20), kHelpBadFormat, 0, 0, 0},
      {"tables cut off", good.substr(0, h.DirectoryAt() + 3), kHelpBadFormat, 0, 0, 0},
      {"texts cut off", good.substr(0, h.TablesEnd() + 2), kHelpOk, HelpIoError(100), kHelpOk,
       kHelpOk},
      {"text offset beyond the end", with(dir1, {0xF0, 0xFF, 0xFF, 0x7F}), kHelpOk,
       HelpIoError(100), kHelpOk, kHelpOk},
      {"packed length beyond the buffer", with(dir1 + 4, {0xFF, 0xFF}), kHelpOk, kHelpBadFormat,
       kHelpOk, kHelpOk},
      {"absent topic", with(dir1, {0xFF, 0xFF, 0xFF, 0xFF}), kHelpOk, kHelpNoTopic, kHelpOk,
       kHelpOk},
      {"buffer too small to unpack", with(6, {4, 0}), kHelpOk, kHelpBadFormat, kHelpOk, kHelpOk},
      {"name offset beyond the block", with(name1, {0xF0, 0x00}), kHelpOk, kHelpOk, kHelpBadFormat,
       kHelpBadFormat},
      {"name longer than its block", with(h.NameBlockAt() + 11, {0x80}), kHelpOk, kHelpOk, kHelpOk,
       kHelpBadFormat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HelpFile f;
    ASSERT_EQ(f.OpenBytes(c.image), c.open);
    if (c.open != kHelpOk) continue;
    std::string_view text;
    EXPECT_EQ(f.LoadTopic(1, text), c.topic);
    std::string name;
    EXPECT_EQ(f.TopicName(1, name), c.name);
    std::vector<HelpIndexEntry> index;
    EXPECT_EQ(f.ReadIndex(index), c.index);
  }
}

TEST(HelpFile, SearchesCurrentThenProgramThenDataThenPathDirectories) {
  const std::string image = SampleImage();
  struct Case {
    const char* where;
    int want;
  } cases[] = {{"", kHelpOk},
               {"bin/", kHelpOk},
               {"share/quintra/", kHelpOk},  // the data folder of a program in bin/
               {"b/", kHelpOk},
               {"c/", kHelpOk},
               {"elsewhere/", kHelpNotFound}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    FakePlatform os;
    os.program_dir = os.Root() + "/bin";
    os.MakeDirs("bin");
    os.env["PATH"] = os.Root() + "/a:" + os.Root() + "/b;" + os.Root() + "/c";
    os.PutFile(std::string(c.where) + "qnt.hlp", image);
    HelpFile f(os);
    EXPECT_EQ(f.Open("QNT.HLP"), c.want);
    if (c.want == kHelpOk) {
      EXPECT_NE(f.Path().find(c.where), std::string::npos);
      std::string_view text;
      EXPECT_EQ(f.LoadTopic(3, text), kHelpOk);
      EXPECT_EQ(text.substr(0, 13), "No name here.");
    }
  }
  // The current directory comes first, the program's data folder before PATH.
  FakePlatform os;
  os.program_dir = os.Root() + "/bin";
  os.MakeDirs("bin");
  os.env["PATH"] = os.Root() + "/p";
  os.PutFile("p/QNT.HLP", "OPH2");
  os.PutFile("share/quintra/QNT.HLP", image);
  HelpFile f(os);
  EXPECT_EQ(f.Open("QNT.HLP"), kHelpOk);
  EXPECT_NE(f.Path().find("share/quintra"), std::string::npos) << f.Path();
  os.PutFile("share/quintra/QNT.HLP", "OPH2");
  os.PutFile("QNT.HLP", image);
  EXPECT_EQ(f.Open("QNT.HLP"), kHelpOk);
  EXPECT_EQ(f.Path(), "QNT.HLP");
}

TEST(HelpFileWriter, RefusesWhatCannotBeStored) {
  struct Case {
    const char* what;
    HelpBook book;
  } cases[] = {
      {"twice", HelpBook{{HelpTopic{1, "A", false, ""}, HelpTopic{1, "B", false, ""}}, {}}},
      {"number 0", HelpBook{{HelpTopic{0, "A", false, ""}}, {}}},
      {"long name", HelpBook{{HelpTopic{1, std::string(128, 'n'), false, ""}}, {}}},
      {"index of a nameless topic", HelpBook{{HelpTopic{1, std::nullopt, false, ""}}, {1}}},
      {"index of a missing topic", HelpBook{{HelpTopic{1, "A", false, ""}}, {2}}},
      {"end byte inside", HelpBook{{HelpTopic{1, "A", false, std::string("a\0b", 3)}}, {}}},
      {"reference cut off", HelpBook{{HelpTopic{1, "A", false, "a\x04\x07"}}, {}}},
  };
  for (const Case& c : cases) {
    std::string image, error;
    EXPECT_FALSE(WriteHelpFile(c.book, image, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace
}  // namespace qnt
