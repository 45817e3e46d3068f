/*
 * Checks SameFile and CopyFile against a FakePlatform that keeps its files in memory. SameFile
 * must match one file spelled with another case, other separators, . and .. parts or a root
 * prefix, and must report a missing first name. CopyFile must carry over the bytes, the packed
 * date-time stamp and the read-only attribute. On each failure it must leave either no target or
 * the old target whole, with no other new names in the directory.
 */
#include "kit/text/file_copy.h"

#include <gtest/gtest.h>

#include "platform/dos_error.h"
#include "platform/fake/fake_platform.h"

namespace qnt {
namespace {

TEST(SameFile, SeesThroughCaseAndPathSpelling) {
  FakePlatform p;
  p.PutFile("QUINTRA.REP", "report");
  p.PutFile("sub/OTHER.TXT", "x");
  struct Case {
    std::string b;
    bool same;
  } cases[] = {
      {"QUINTRA.REP", true},
      {"quintra.rep", true},
      {".\\Quintra.Rep", true},
      {"SUB\\..\\QUINTRA.REP", true},
      {p.Root() + "/QUINTRA.REP", true},
      {"SUB\\OTHER.TXT", false},
      {"NOTTHERE.TXT", false},
  };
  for (const Case& c : cases) {
    // The flag starts at the opposite answer, so the second check fails unless SameFile actually
    // writes it.
    bool same = !c.same;
    EXPECT_EQ(SameFile(p, "QUINTRA.rep", c.b, same), 0) << c.b;
    EXPECT_EQ(same, c.same) << c.b;
  }
  // A missing first file gives the DOS not-found code and must still clear the flag.
  bool same = true;
  EXPECT_EQ(SameFile(p, "GONE.REP", "QUINTRA.REP", same), kDosFileNotFound);
  EXPECT_FALSE(same);
}

TEST(CopyFile, KeepsContentsStampAndAttributes) {
  FakePlatform p;
  std::string body;
  for (int i = 0; i < 3000; ++i) body += "line " + std::to_string(i) + "\r\n";  // > 4096
  p.PutFile("QUINTRA.REP", body);
  // DOS packing: the high word holds years since 1980 from bit 9, then the month from bit 5 and
  // the day; the low word holds hours from bit 11 and minutes from bit 5, with seconds zero.
  const uint32_t stamp = (uint32_t{(1992 - 1980) << 9 | 3 << 5 | 15} << 16) | (10 << 11 | 30 << 5);
  ASSERT_EQ(p.SetStamp("QUINTRA.REP", stamp), 0);
  ASSERT_EQ(p.SetAttr("QUINTRA.REP", kAttrReadOnly), 0);
  p.PutFile("OUT.TXT", "");
  ASSERT_EQ(CopyFile(p, "QUINTRA.REP", "OUT.TXT", true), 0);
  EXPECT_EQ(p.GetFile("OUT.TXT"), body);
  uint32_t got = 0;
  ASSERT_EQ(p.GetStamp("OUT.TXT", got), 0);
  EXPECT_EQ(got, stamp);
  uint8_t attr = 0;
  ASSERT_EQ(p.GetAttr("OUT.TXT", attr), 0);
  EXPECT_TRUE(attr & kAttrReadOnly);
  EXPECT_EQ(p.Entries(), (std::vector<std::string>{"OUT.TXT", "QUINTRA.REP"}));
}

TEST(CopyFile, FailuresLeaveNoPartialTarget) {
  struct Case {
    int64_t disk_space;
    bool fail_rename;
    bool remove_target;
    bool target_left;
  } cases[] = {
      {100, false, true, false},  // disk full: the placeholder goes
      {100, false, false, true},  // an old file chosen for overwriting stays whole
      {-1, true, true, false},    // the final rename fails
  };
  for (const Case& c : cases) {
    FakePlatform p;
    p.PutFile("QUINTRA.REP", std::string(10000, 'r'));
    p.PutFile("OUT.TXT", c.remove_target ? "" : "old contents");
    // 100 bytes of room cannot hold the 10000-byte source.
    p.disk_space = c.disk_space;
    p.fail_rename = c.fail_rename;
    EXPECT_NE(CopyFile(p, "QUINTRA.REP", "OUT.TXT", c.remove_target), 0);
    EXPECT_EQ(p.HasFile("OUT.TXT"), c.target_left);
    if (c.target_left) {
      EXPECT_EQ(p.GetFile("OUT.TXT"), "old contents");
    }
    EXPECT_EQ(p.Entries(), c.target_left ? (std::vector<std::string>{"OUT.TXT", "QUINTRA.REP"})
                                         : std::vector<std::string>{"QUINTRA.REP"});
  }
  // A source that cannot be opened changes nothing.
  FakePlatform p;
  p.PutFile("OUT.TXT", "");
  // The empty target stays even though removing it was allowed.
  EXPECT_EQ(CopyFile(p, "NONE.REP", "OUT.TXT", true), kDosFileNotFound);
  EXPECT_TRUE(p.HasFile("OUT.TXT"));
  // A target in a directory that does not exist.
  p.PutFile("QUINTRA.REP", "r");
  EXPECT_EQ(CopyFile(p, "QUINTRA.REP", "NODIR\\OUT.TXT", true), kDosPathNotFound);
}

}  // namespace
}  // namespace qnt
