/*
 * Exercises the host platform through FakePlatform, which works under its own temporary root, and
 * the file helpers built on it. The tests cover case-blind lookup and its tie-breaking, Inspect
 * and FolderWithin through links, drive letters mapped by variables, listings, and opening a name
 * exactly as spelled inside an open folder. They also cover DOS error numbers, RecordFile's
 * pending I/O result, ReplaceFile and ReplacingFile, and day numbers. Files are planted with
 * PutFile and read back with GetFile using "/" paths, while the code under test receives DOS paths
 * with "\\".
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/day_number.h"
#include "platform/dos_error.h"
#include "platform/fake/fake_platform.h"
#include "platform/record_file.h"
#include "platform/replacing_file.h"

namespace qnt {
namespace {

TEST(HostPlatform, NamesAreCaseBlind) {
  FakePlatform p;
  p.PutFile("QNT.DEF", std::string(240, 'x'));
  p.PutFile("l/Week1._l_", "abc");
  EXPECT_TRUE(PlatformFileExists(p, "QNT.def"));
  EXPECT_TRUE(PlatformFileExists(p, "qnt.DEF"));
  // Both the folder "l" and the file "Week1._l_" are found although they are spelled differently.
  EXPECT_TRUE(PlatformFileExists(p, "L\\WEEK1._L_"));
  EXPECT_FALSE(PlatformFileExists(p, "L"));  // a directory is no file
  EXPECT_FALSE(PlatformFileExists(p, ""));
  // A new file gets the name as spelled, inside the existing directory.
  RecordFile f(p, 3);
  ASSERT_TRUE(f.Create("L\\NEW._L_"));
  ASSERT_TRUE(f.Write("xyz"));
  ASSERT_TRUE(f.Close());
  // The file goes into the existing folder "l" instead of a new "L", and keeps the spelling
  // "NEW._L_".
  EXPECT_EQ(p.GetFile("l/NEW._L_"), "xyz");
}

// Look-alike names, equal but for case: a name spelled as an entry is that entry; any other
// spelling finds the entry closest to it (fewest letters in another case, then byte order),
// the same one however the folder orders its entries.
TEST(HostPlatform, CaseBlindNamesFindTheClosestSpelling) {
  FakePlatform p;
  p.PutFile("T/WEEK12._T_", "upper");
  p.PutFile("T/week12._t_", "lower");
  p.PutFile("T/Week12._t_", "mixed");
  p.PutFile("T/Ab.x", "Ab");
  p.PutFile("T/aB.x", "aB");
  struct Case {
    const char* path;
    const char* bytes;
  } cases[] = {
      {"T\\WEEK12._T_", "upper"}, {"T\\week12._t_", "lower"}, {"T\\Week12._t_", "mixed"},
      {"T\\week12._T_", "lower"}, {"T\\WEEK12._t_", "upper"}, {"t\\WEEk12._T_", "upper"},
      {"t\\wEEK12._T_", "upper"}, {"T\\WEek12._t_", "mixed"}, {"T\\ab.x", "Ab"},
      {"T\\AB.X", "Ab"},          {"T\\aB.X", "aB"},
  };
  // Worked choices. "week12._T_" differs from "week12._t_" in one letter, from "Week12._t_" in two
  // and from "WEEK12._T_" in four, so it reads "lower". "ab.x" differs from both "Ab.x" and "aB.x"
  // in one letter, and byte order breaks the tie: 'A' (0x41) sorts before 'a', so it reads "Ab".
  // "AB.X" ties at two letters and also reads "Ab".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    int h = -1;
    ASSERT_EQ(p.Open(c.path, OpenMode::kRead, h), 0);
    char buf[16] = {};
    size_t got = 0;
    EXPECT_EQ(p.Read(h, buf, sizeof buf, got), 0);
    p.Close(h);
    EXPECT_EQ(std::string(buf, got), c.bytes);
  }
}

// What an entry is and where it really lies, and which folders lie within a root: judged
// by real paths, so a link out of the root is outside whatever its name.
TEST(HostPlatform, InspectAndFolderWithinSeeThroughLinks) {
  FakePlatform p;
  p.PutFile("T/FILE._T_", "f");
  p.MakeDirs("T/SUB");
  p.MakeDirs("ELSEWHERE");
  const std::string t = p.Root() + "/T/";
  ASSERT_EQ(symlink((p.Root() + "/ELSEWHERE").c_str(), (t + "LINK").c_str()), 0);
  ASSERT_EQ(symlink("..", (t + "UP").c_str()), 0);
  ASSERT_EQ(symlink(".", (t + "SELF").c_str()), 0);
  ASSERT_EQ(symlink("SUB", (t + "IN").c_str()), 0);
  ASSERT_EQ(symlink("..", (t + "SUB/BACK").c_str()), 0);
  ASSERT_EQ(symlink("../..", (t + "SUB/OUT").c_str()), 0);
  ASSERT_EQ(symlink("FILE._T_", (t + "TOFILE").c_str()), 0);
  ASSERT_EQ(symlink("NOWHERE", (t + "DANGLING").c_str()), 0);
  ASSERT_EQ(mkfifo((t + "PIPE").c_str(), 0644), 0);
  // realpath allocates with malloc, hence free. The expected real paths are built on the resolved
  // root so that they compare equal to the resolved paths that Inspect reports.
  char* rootReal = realpath(p.Root().c_str(), nullptr);
  ASSERT_NE(rootReal, nullptr);
  const std::string root = rootReal;
  free(rootReal);
  struct Case {
    const char* path;
    int error;
    bool link;
    EntryKind kind;
    std::string real;
    bool within;  // FolderWithin(path, "T\\")
  } cases[] = {
      {"T\\", 0, false, EntryKind::kFolder, root + "/T", true},
      {"T\\SUB", 0, false, EntryKind::kFolder, root + "/T/SUB", true},
      {"t\\sub\\", 0, false, EntryKind::kFolder, root + "/T/SUB", true},
      {"T\\IN", 0, true, EntryKind::kFolder, root + "/T/SUB", true},
      {"T\\SELF", 0, true, EntryKind::kFolder, root + "/T", true},
      {"T\\SUB\\BACK", 0, true, EntryKind::kFolder, root + "/T", true},
      {"T\\LINK", 0, true, EntryKind::kFolder, root + "/ELSEWHERE", false},
      {"T\\UP", 0, true, EntryKind::kFolder, root, false},
      {"T\\SUB\\OUT", 0, true, EntryKind::kFolder, root, false},
      {"T\\..", 0, false, EntryKind::kFolder, root, false},
      {"ELSEWHERE", 0, false, EntryKind::kFolder, root + "/ELSEWHERE", false},
      {"T\\FILE._T_", 0, false, EntryKind::kFile, root + "/T/FILE._T_", false},
      {"T\\TOFILE", 0, true, EntryKind::kFile, root + "/T/FILE._T_", false},
      {"T\\DANGLING", 0, true, EntryKind::kNone, "", false},
      {"T\\PIPE", 0, false, EntryKind::kPipe, root + "/T/PIPE", false},
      {"T\\MISSING", kDosFileNotFound, false, EntryKind::kNone, "", false},
  };
  // link says whether the entry itself is a link, while kind and real describe what it leads to. A
  // dangling link is no error but has kind kNone and an empty real path, and only a missing entry
  // is kDosFileNotFound. FolderWithin is true only for a folder whose real path is T or below it.
  // So "T\\SUB\\BACK", which leads back to T, is within, "T\\LINK" and "T\\.." are not, and a file
  // never is.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EntryFacts facts;
    EXPECT_EQ(p.Inspect(c.path, facts), c.error);
    EXPECT_EQ(facts.link, c.link);
    EXPECT_EQ(facts.kind, c.kind);
    EXPECT_EQ(facts.real, c.real);
    EXPECT_EQ(FolderWithin(p, c.path, "T\\"), c.within);
  }
  EntryFacts dev;
  // A host absolute path passes straight through to the device.
  ASSERT_EQ(p.Inspect("/dev/null", dev), 0);
  EXPECT_EQ(dev.kind, EntryKind::kDevice);
  // When the root folder does not exist, nothing is within it.
  EXPECT_FALSE(FolderWithin(p, "T\\SUB", "T\\MISSING"));
}

TEST(HostPlatform, ExactNamesFindOnlyWhatIsSpelt) {
  FakePlatform fixture;
  fixture.PutFile("out/MINE.csv", "old");
  // With Names::kExact nothing is folded, so a spelling that differs in case names another file,
  // even in a folder name.
  HostPlatform p(fixture.Root(), HostPlatform::Names::kExact);
  EXPECT_TRUE(PlatformFileExists(p, "out/MINE.csv"));
  EXPECT_FALSE(PlatformFileExists(p, "out/mine.csv"));
  EXPECT_FALSE(PlatformFileExists(p, "OUT/MINE.csv"));
  // Given a host absolute path, ReplaceFile writes a new file named as spelled and leaves its
  // look-alike alone.
  EXPECT_EQ(ReplaceFile(p, fixture.Root() + "/out/mine.csv", "new", 3), 0);
  EXPECT_EQ(fixture.GetFile("out/MINE.csv"), "old") << "a look-alike name is another file";
  EXPECT_EQ(fixture.GetFile("out/mine.csv"), "new");
}

TEST(HostPlatform, DriveLettersAreTheFoldersOfTheirVariables) {
  FakePlatform p;
  p.env["QNT_DRIVE_A"] = "/media/stick/";
  // An empty variable counts as unmapped, the same as an unset one (QNT_DRIVE_C below).
  p.env["QNT_DRIVE_B"] = "";
  HostPlatform exact(p.Root(), HostPlatform::Names::kExact);
  struct Case {
    std::string path;
    std::string host;  // "": leads nowhere
    std::string unmapped;
  } cases[] = {
      {"A:\\REPORT1.TXT", "/media/stick/REPORT1.TXT", ""},
      {"a:REPORT1.TXT", "/media/stick/REPORT1.TXT", ""},
      {"A:\\..\\X", "/media/stick/../X", ""},
      {"B:\\REPORT1.TXT", "", "QNT_DRIVE_B"},
      {"c:x", "", "QNT_DRIVE_C"},
      {"\\REPORT1.TXT", "/REPORT1.TXT", ""},
      {"REPORT1.TXT", p.Root() + "/REPORT1.TXT", ""},
      {"1:X", p.Root() + "/1:X", ""},
  };
  // An unmapped drive leads nowhere (an empty host path), and UnmappedDriveVariable names the
  // variable to set. A leading backslash is the host's root, ".." after a drive letter is kept as
  // written, and "1:X" stays a name under the root because 1 is not a letter.
  for (const Case& c : cases) {
    EXPECT_EQ(p.HostPath(c.path), c.host) << c.path;
    EXPECT_EQ(UnmappedDriveVariable(p, c.path), c.unmapped) << c.path;
  }
  // A path named on a command line is taken as spelt: "a:b.csv" is a file of that name.
  EXPECT_EQ(exact.HostPath("a:b.csv"), p.Root() + "/a:b.csv");
  int h = -1;
  // Because C is unmapped, even creating a file on it fails.
  EXPECT_NE(p.Open("C:\\QNT.DEF", OpenMode::kCreate, h), 0);
}

TEST(HostPlatform, FindAllListsInNameOrderWithAttributes) {
  FakePlatform p;
  p.PutFile("T/b._T_", "1");
  p.PutFile("T/A._T_", "1");
  p.PutFile("T/c.txt", "1");
  p.PutFile("T/.hid._T_", "1");
  p.MakeDirs("T/D._T_");
  std::vector<DirEntry> out;
  // With no attribute bits asked for, the hidden entry (leading dot) and the folder are left out.
  ASSERT_EQ(p.FindAll("T\\*._T_", 0, out), 0);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].name, "A._T_");
  EXPECT_EQ(out[1].name, "b._T_");
  // With kAttrAny, and a folder spelled "t", the listing holds four entries in case-blind name
  // order: ".hid._T_", "A._T_", "b._T_", and the folder "D._T_" last.
  ASSERT_EQ(p.FindAll("t\\*._T_", kAttrAny, out), 0);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].name, ".hid._T_");
  EXPECT_TRUE(out[0].attr & kAttrHidden);
  EXPECT_TRUE(out[3].attr & kAttrDirectory);
  // A missing match in an existing folder is kDosNoMoreFiles, and a missing folder is
  // kDosPathNotFound.
  EXPECT_EQ(p.FindAll("T\\*.zzz", kAttrAny, out), kDosNoMoreFiles);
  EXPECT_EQ(p.FindAll("NOPE\\*.*", kAttrAny, out), kDosPathNotFound);
}

TEST(HostPlatform, ListDirNamesEntriesAsFoundOnDisk) {
  FakePlatform p;
  p.PutFile("t/b._T_", "1");
  p.PutFile("t/A._T_", "1");
  p.PutFile("t/a._t_", "1");
  p.PutFile("t/c.txt", "1");
  p.PutFile("t/x:y._T_", "1");
  p.MakeDirs("t/D._T_");
  int d = -1;
  ASSERT_EQ(p.OpenDir("T\\", d), 0) << "the folder itself is found case-blind";
  std::vector<std::string> names;
  ASSERT_EQ(p.ListDir(d, "*._T_", names), 0);
  // Names come back as spelled on disk: both "A._T_" and "a._t_" appear, the mask ignores case,
  // the folder is included and the colon stays in "x:y._T_".
  EXPECT_EQ(names, (std::vector<std::string>{"A._T_", "a._t_", "b._T_", "D._T_", "x:y._T_"}));
  ASSERT_EQ(p.ListDir(d, "*.zzz", names), 0) << "no match is no error";
  EXPECT_TRUE(names.empty());
  ASSERT_EQ(p.ListDir(d, "*.TXT", names), 0) << "a second listing reads from the top";
  EXPECT_EQ(names, std::vector<std::string>{"c.txt"});
  EXPECT_EQ(p.Close(d), 0);
  EXPECT_EQ(p.OpenDir("NOPE", d), kDosPathNotFound);
  // A file is not a folder, so it gets the same error as a missing one.
  EXPECT_EQ(p.OpenDir("t\\c.txt", d), kDosPathNotFound);
}

TEST(HostPlatform, OpenInDirOpensTheNameExactlyAsSpelled) {
  FakePlatform p;
  p.PutFile("T/WEEK12._T_", "upper");
  p.PutFile("T/week12._t_", "lower");
  p.PutFile("T/y._T_", "plain y");
  p.PutFile("T/x:y._T_", "colon");
  p.PutFile("T/a\\b._T_", "backslash");
  p.PutFile("T/a/b._T_", "in a folder");
  p.PutFile("OUTSIDE.DAT", "outside");
  p.MakeDirs("T/FOLDER._T_");
  ASSERT_EQ(mkfifo((p.Root() + "/T/PIPE._T_").c_str(), 0644), 0);
  ASSERT_EQ(symlink("WEEK12._T_", (p.Root() + "/T/LINK._T_").c_str()), 0);
  ASSERT_EQ(symlink("FOLDER._T_", (p.Root() + "/T/DIRLINK._T_").c_str()), 0);
  struct Case {
    const char* name;
    int error;
    const char* bytes;
  } cases[] = {
      {"WEEK12._T_", 0, "upper"},
      {"week12._t_", 0, "lower"},
      {"Week12._T_", kDosFileNotFound, ""},  // no case folding
      {"x:y._T_", 0, "colon"},               // no drive letter
      {"a\\b._T_", 0, "backslash"},          // no separator
      {"LINK._T_", 0, "upper"},              // a link to a file is that file
      {"a/b._T_", kDosFileNotFound, ""},
      {"..", kDosFileNotFound, ""},
      {".", kDosFileNotFound, ""},
      {"", kDosFileNotFound, ""},
      {"FOLDER._T_", kDosAccessDenied, ""},
      {"DIRLINK._T_", kDosAccessDenied, ""},
      {"PIPE._T_", kDosAccessDenied, ""},  // refused, not waited on
  };
  // The open handles are counted before and after so that any handle an open leaves behind shows
  // up.
  const int openBefore = p.OpenFileCount();
  int d = -1;
  ASSERT_EQ(p.OpenDir("T", d), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int h = -1;
    // The name is one entry, taken as spelled. It gets no case folding and no drive letter, a
    // backslash is part of the name and a slash does not descend, so "a/b._T_" is not found though
    // T/a/b._T_ exists. Dot entries and the empty name are not found, and folders, links to
    // folders and pipes are refused.
    ASSERT_EQ(p.OpenInDir(d, c.name, OpenMode::kRead, h), c.error);
    if (c.error != 0) continue;
    char buf[32] = {};
    size_t got = 0;
    EXPECT_EQ(p.Read(h, buf, sizeof buf, got), 0);
    EXPECT_EQ(std::string(buf, got), c.bytes);
    EXPECT_EQ(p.Close(h), 0);
  }
  // Every file opened in the loop was closed, and the only handle still open is d.
  EXPECT_EQ(p.OpenFileCount(), openBefore + 1) << "only the folder is still open";
  p.Close(d);

  // The same through OpenEntry, and writing: a new file gets the name as spelled.
  int h = -1;
  // The folder "t" is found case-blind as "T", and the new entry keeps the spelling "New._T_".
  ASSERT_EQ(OpenEntry(p, "t", "New._T_", OpenMode::kCreate, h), 0);
  size_t put = 0;
  EXPECT_EQ(p.Write(h, "new", 3, put), 0);
  p.Close(h);
  EXPECT_EQ(p.GetFile("T/New._T_"), "new");
  // ".." is refused as a name even for creating, which is why OUTSIDE.DAT in the root stays
  // untouched.
  EXPECT_EQ(OpenEntry(p, "T", "..", OpenMode::kCreate, h), kDosFileNotFound);
  EXPECT_EQ(OpenEntry(p, "NOPE", "WEEK12._T_", OpenMode::kRead, h), kDosPathNotFound);
  EXPECT_EQ(p.GetFile("OUTSIDE.DAT"), "outside");
  // OpenEntry closes the folder it opened, whether or not the open succeeded.
  EXPECT_EQ(p.OpenFileCount(), openBefore);
}

TEST(HostPlatform, ErrorNumbers) {
  FakePlatform p;
  int h = -1;
  EXPECT_EQ(p.Open("MISSING.DAT", OpenMode::kRead, h), kDosFileNotFound);
  EXPECT_EQ(p.Open("NODIR\\X.DAT", OpenMode::kRead, h), kDosPathNotFound);
  EXPECT_EQ(p.Open("NODIR\\X.DAT", OpenMode::kCreate, h), kDosPathNotFound);
  p.MakeDirs("R");
  // A folder opened as a file is access denied, not "not found".
  EXPECT_EQ(p.Open("R", OpenMode::kRead, h), kDosAccessDenied);
  // Host errno values map to DOS numbers: ENOSPC to a disk write error and EMFILE to too many open
  // files.
  EXPECT_EQ(DosErrorFromErrno(ENOSPC), kDosDiskWrite);
  EXPECT_EQ(DosErrorFromErrno(EMFILE), kDosTooManyOpenFiles);
}

// A file opened to be read is a regular file (or a link to one): a pipe, which would make
// the open or the first read wait for a writer forever, and a device are error 5 at once.
// Creating a file is left as it was.
TEST(HostPlatform, OnlyARegularFileOpensToBeRead) {
  FakePlatform p;
  p.PutFile("REPORT.TXT", "text");
  ASSERT_EQ(symlink((p.Root() + "/REPORT.TXT").c_str(), (p.Root() + "/LINKED.TXT").c_str()), 0);
  ASSERT_EQ(mkfifo((p.Root() + "/PIPE.REP").c_str(), 0600), 0);
  struct Case {
    std::string path;
    OpenMode mode;
    int result;
  } cases[] = {
      {"REPORT.TXT", OpenMode::kRead, kDosOk},
      {"LINKED.TXT", OpenMode::kRead, kDosOk},
      {"REPORT.TXT", OpenMode::kReadWrite, kDosOk},
      {"PIPE.REP", OpenMode::kRead, kDosAccessDenied},
      {"PIPE.REP", OpenMode::kReadWrite, kDosAccessDenied},
      {"/dev/null", OpenMode::kRead, kDosAccessDenied},
      {"/dev/zero", OpenMode::kReadWrite, kDosAccessDenied},
      {"/dev/null", OpenMode::kCreate, kDosOk},
  };
  // Every open that succeeds below is read once and closed, so the handle count must come back to
  // openBefore.
  const int openBefore = p.OpenFileCount();
  for (const Case& c : cases) {
    int h = -1;
    EXPECT_EQ(p.Open(c.path, c.mode, h), c.result) << c.path << " " << static_cast<int>(c.mode);
    if (c.result == kDosOk) {
      char buf[8];
      size_t got = 0;
      EXPECT_EQ(p.Read(h, buf, sizeof buf, got), kDosOk) << c.path;
      EXPECT_EQ(p.Close(h), kDosOk);
    }
  }
  EXPECT_EQ(p.OpenFileCount(), openBefore);
  // Opening REPORT.TXT for read-write and only reading it leaves its content unchanged.
  EXPECT_EQ(p.GetFile("REPORT.TXT"), "text");
}

TEST(RecordFile, ShortReadIs100AndLaterOperationsWait) {
  FakePlatform p;
  p.PutFile("SHORT.DAT", std::string(239, 'a'));
  RecordFile f(p, 240);
  uint8_t buf[240];
  EXPECT_TRUE(f.OpenRead("SHORT.DAT"));
  // The file holds 239 bytes, one short of a 240-byte record, so Read fails and kDosReadPastEnd
  // becomes the pending result.
  EXPECT_FALSE(f.Read(buf));
  EXPECT_FALSE(f.Close());  // skipped while the failure is pending, but the handle is freed
  // TakeIoResult returns the pending result and clears it, so the second call answers 0.
  EXPECT_EQ(p.TakeIoResult(), kDosReadPastEnd);
  EXPECT_EQ(p.TakeIoResult(), 0);
  RecordFile g(p, 4);
  // Reading a RecordFile that was never opened is kDosFileNotOpen.
  EXPECT_FALSE(g.Read(buf));
  EXPECT_EQ(p.TakeIoResult(), kDosFileNotOpen);
}

TEST(RecordFile, SeekSizeAndRecords) {
  FakePlatform p;
  p.PutFile("T.DAT", std::string("aaaabbbbccccdd"));
  RecordFile f(p, 4);
  ASSERT_TRUE(f.OpenRead("T.DAT"));
  int64_t n = 0;
  // Size counts whole records: 14 bytes divided by 4 gives 3, and the trailing "dd" does not
  // count.
  ASSERT_TRUE(f.Size(n));
  EXPECT_EQ(n, 3);
  ASSERT_TRUE(f.Seek(2));
  char rec[4];
  ASSERT_TRUE(f.Read(rec));
  EXPECT_EQ(std::string(rec, 4), "cccc");
  // After record 2 only "dd" is left, which is a short read.
  EXPECT_FALSE(f.Read(rec));
  EXPECT_EQ(p.TakeIoResult(), kDosReadPastEnd);
  // Seeking to record 9, beyond the three records, is also a read past the end.
  EXPECT_FALSE(f.Seek(9));
  EXPECT_EQ(p.TakeIoResult(), kDosReadPastEnd);
}

TEST(ReplaceFile, FailedWriteKeepsTheOldFile) {
  FakePlatform p;
  p.PutFile("QNT.DEF", std::string(240, 'o'));
  std::string fresh(240, 'n');
  // The 240-byte replacement cannot fit in 100 bytes, so the write fails part-way.
  p.disk_space = 100;  // the disk fills up part-way
  EXPECT_EQ(ReplaceFile(p, "QNT.DEF", fresh.data(), fresh.size()), kDosDiskWrite);
  EXPECT_EQ(p.GetFile("QNT.DEF"), std::string(240, 'o'));
  std::vector<DirEntry> left;
  EXPECT_EQ(p.FindAll("*.*", kAttrAny, left), 0);
  // The failed replacement leaves only the original file beside the dot entries.
  EXPECT_EQ(left.size(), 3u) << "only ., .. and QNT.DEF; no temporary left behind";
  // disk_space -1 lifts the limit, and fail_rename makes the final rename fail, which must also
  // keep the old file.
  p.disk_space = -1;
  p.fail_rename = true;
  EXPECT_NE(ReplaceFile(p, "qnt.def", fresh.data(), fresh.size()), 0);
  EXPECT_EQ(p.GetFile("QNT.DEF"), std::string(240, 'o'));
  p.fail_rename = false;
  EXPECT_EQ(ReplaceFile(p, "qnt.def", fresh.data(), fresh.size()), 0);
  // The lower-case name replaces the existing QNT.DEF and keeps its upper-case spelling.
  EXPECT_EQ(p.GetFile("QNT.DEF"), fresh) << "the existing name is kept";
}

// ReplacingFile collects the pieces apart from the target. Close followed by Reopen(0) goes back
// to offset 0, so a header can be written over the first four bytes, and only Commit puts the
// result in the target's place.
TEST(ReplacingFile, PiecesAndAHeaderWrittenLast) {
  FakePlatform p;
  p.PutFile("T/A._T_", "old");
  {
    ReplacingFile f(p, "T\\A._T_");
    ASSERT_EQ(f.Create(), 0);
    ASSERT_EQ(f.Write("....", 4), 0);
    const std::string big(200000, 'b');  // more than the buffer holds, after a small piece
    ASSERT_EQ(f.Write(big.data(), big.size()), 0);
    ASSERT_EQ(f.Write("c", 1), 0);
    EXPECT_EQ(p.GetFile("T/A._T_"), "old") << "nothing reaches the file before Commit";
    ASSERT_EQ(f.Close(), 0);
    ASSERT_EQ(f.Reopen(0), 0);
    ASSERT_EQ(f.Write("HEAD", 4), 0);
    ASSERT_EQ(f.Commit(), 0);
  }
  EXPECT_EQ(p.GetFile("T/A._T_"), "HEAD" + std::string(200000, 'b') + "c");
  EXPECT_EQ(p.Entries("T"), std::vector<std::string>{"A._T_"});
}

TEST(ReplacingFile, AnUnfinishedOrFailedWriteLeavesTheOldFileAndNoTemporary) {
  struct Case {
    const char* what;
    size_t piece;
    int64_t disk_space;
    bool commit;
  };
  // Case 1 drops the file unfinished, and its destructor must discard the work. Case 2 allows
  // 70000 bytes for four pieces of 50000, so a flush of the buffer runs out. Case 3 writes pieces
  // larger than the buffer with 10 bytes free.
  const Case cases[] = {
      {"dropped without Commit", 50000, -1, false},
      {"the disk fills up in a flush of the buffer", 50000, 70000, true},
      {"the disk fills up in a piece larger than the buffer", 200000, 10, true},
  };
  for (const Case& c : cases) {
    FakePlatform p;
    p.PutFile("T/A._T_", "old");
    {
      ReplacingFile f(p, "T\\A._T_");
      ASSERT_EQ(f.Create(), 0) << c.what;
      p.disk_space = c.disk_space;
      const std::string piece(c.piece, 'x');
      // The results of Write are ignored on purpose, because the disk failure must still surface
      // at Commit.
      for (int i = 0; i < 4; ++i) f.Write(piece.data(), piece.size());
      if (c.commit) {
        EXPECT_EQ(f.Commit(), kDosDiskWrite) << c.what;
      }
    }
    EXPECT_EQ(p.GetFile("T/A._T_"), "old") << c.what;
    // Neither a commit that failed nor a dropped file may leave a temporary behind in the folder.
    EXPECT_EQ(p.Entries("T"), std::vector<std::string>{"A._T_"}) << c.what;
  }
}

TEST(ReplacingFile, AReadOnlyTargetIsRefusedAsDosDid) {
  FakePlatform p;
  p.PutFile("QNT.DEF", "old");
  ASSERT_EQ(p.SetAttr("QNT.DEF", kAttrReadOnly), 0);
  // A read-only target is refused with access denied before anything is written.
  EXPECT_EQ(ReplaceFile(p, "QNT.DEF", "new", 3), kDosAccessDenied);
  EXPECT_EQ(p.GetFile("QNT.DEF"), "old");
}

TEST(DayNumber, EpochAndKnownDates) {
  // Day 0 is 1 January 1900, and 15 March 1992 is day 33676.
  EXPECT_EQ(DayNumber(1900, 1, 1), 0);
  EXPECT_EQ(DayNumber(1992, 3, 15), 33676);
  EXPECT_EQ(DayNumber(2078, 12, 31), 65378);
  // A date beyond the range, and a date that does not exist such as 30 February, are kNoDate.
  EXPECT_EQ(DayNumber(2080, 1, 1), kNoDate);
  EXPECT_EQ(DayNumber(1992, 2, 30), kNoDate);
  // DateOfDay turns the day number back into the same date.
  auto d = DateOfDay(33676);
  EXPECT_EQ(static_cast<int>(d.year()), 1992);
  EXPECT_EQ(static_cast<unsigned>(d.month()), 3u);
  EXPECT_EQ(static_cast<unsigned>(d.day()), 15u);
  EXPECT_EQ(Weekday(33676), 0);  // 15 March 1992 was a Sunday
}

}  // namespace
}  // namespace qnt
