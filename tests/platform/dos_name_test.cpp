/*
 * Checks the DOS name helpers. They match masks, split a path into folder, file, stem and
 * extension, and tell bare names apart. Case is ignored in mask matching and in name ordering.
 */
#include "platform/dos_name.h"

#include <gtest/gtest.h>

namespace qnt {
namespace {

struct MaskCase {
  const char* name;
  const char* mask;
  bool match;
};

TEST(DosMask, MatchesAsDosDoes) {
  const MaskCase cases[] = {
      {"WEEK12._T_", "*._T_", true}, {"week12._t_", "*._T_", true}, {"WEEK12.TXT", "*._T_", false},
      {"NOTES", "*.*", true},        {"WEEK12.TXT", "*.*", true},   {"NOTES", "*", true},
      {"NOTES.TXT", "*", false},     {"A1._L_", "A?._L_", true},    {"A._L_", "A?._L_", true},
      {"AB1._L_", "A?._L_", false},  {"QNT.DEF", "qnt.def", true},  {"QNT.DEFX", "QNT.DEF", false},
      {"X._R_", "R*._R_", false},    {"R1._R_", "R*._R_", true},
  };
  // "?" matches one character or none ("A._L_" matches "A?._L_"), and "*" with no dot matches only
  // names without an extension. "*.*" matches names with or without a dot. The prefix in "R*._R_"
  // must be present.
  for (const MaskCase& c : cases) {
    EXPECT_EQ(MatchDosMask(c.name, c.mask), c.match) << c.name << " vs " << c.mask;
  }
}

TEST(DosName, PartsAndBareNames) {
  EXPECT_EQ(DosDirPart("L\\WEEK._L_"), "L\\");
  EXPECT_EQ(DosFilePart("L\\WEEK._L_"), "WEEK._L_");
  EXPECT_EQ(DosFilePart("A:REP.TXT"), "REP.TXT");
  EXPECT_EQ(DosExtension("WEEK12._T_"), "_T_");
  EXPECT_EQ(DosExtension("NOTES"), "");
  EXPECT_EQ(DosStem("T\\WEEK12._T_"), "WEEK12");
  EXPECT_TRUE(IsBareDosName("WEEK12._T_"));
  // A bare name is refused when it is empty, is a dot entry, or holds a separator of either kind,
  // a drive prefix or a tab.
  for (const char* bad : {"", ".", "..", "..\\X", "a/b", "C:X", "x\ty"}) {
    EXPECT_FALSE(IsBareDosName(bad)) << bad;
  }
  // The ordering ignores case, so "apple" comes before "BANANA" even though byte order puts
  // capitals first.
  EXPECT_TRUE(DosNameLess("apple", "BANANA"));
  EXPECT_FALSE(DosNameLess("Banana", "apple"));
}

// A ":" parts a path only after a drive letter at its front; anywhere else it belongs to
// the name, which a directory list may well hold.
TEST(DosName, ColonOnlyAfterADriveLetterPartsAPath) {
  struct Case {
    const char* path;
    const char* dir;
    const char* file;
  } cases[] = {
      {"A:REP.TXT", "A:", "REP.TXT"},
      {"a:\\REP.TXT", "a:\\", "REP.TXT"},
      {"T\\x:y._T_", "T\\", "x:y._T_"},
      {"T/x:y._T_", "T/", "x:y._T_"},
      {"T\\a:b:c._T_", "T\\", "a:b:c._T_"},
      {"1:X", "", "1:X"},
      {"NAME:", "", "NAME:"},
      {"WEEK12._T_", "", "WEEK12._T_"},
  };
  // "1:X" keeps its colon in the name because 1 is not a letter, and "NAME:" does so because the
  // colon is not second.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DosDirPart(c.path), c.dir);
    EXPECT_EQ(DosFilePart(c.path), c.file);
  }
  // The stem and the extension are taken from the file part, so a colon inside a name stays in the
  // stem.
  EXPECT_EQ(DosStem("T\\x:y._T_"), "x:y");
  EXPECT_EQ(DosStem("x:y._T_"), "x:y");
  EXPECT_EQ(DosExtension("x:y._T_"), "_T_");
}

}  // namespace
}  // namespace qnt
