// The module launcher on the simulated DOS machine: medium choice, floppy test, swap file,
// progress messages, failures at every step of the swap run, and the end-of-program release.
#include "shell/launcher.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/fake/fake_dos_machine.h"

namespace qnt {
namespace {

using Op = FakeDosMachine::Op;

const std::string kMessages =
    "Swapping out...\r               \r\r\nSwapping in...\r              \r";

// Members are built in declaration order, so the machine and the terminal exist before the
// launcher that is given them, and the launcher is destroyed first; a launcher declared above them
// would start on members not yet built.
class LauncherTest : public ::testing::Test {
 protected:
  // Every fixture run starts module QNT05; only the swap file name varies, and it defaults to
  // QNT.SWP in the current directory.
  int Run(std::string_view swapName = "QNT.SWP") { return launcher.RunWithSwap("QNT05", swapName); }
  // Nothing of the run is left: no swap file, no EMS pages, break keys back, image back.
  void ExpectCleanAfterRun() {
    EXPECT_FALSE(m.HasFile("QNT.SWP"));
    EXPECT_EQ(m.EmsPagesHeld(), 0);
    EXPECT_EQ(m.OpenHandles(), 0);
    EXPECT_EQ(m.break_vector, FakeDosMachine::kBreakProgram);
    EXPECT_TRUE(m.ImageIntact());
    EXPECT_FALSE(launcher.EmsInUse() || launcher.FileInUse());
  }

  FakeDosMachine m;
  HeadlessTerminal term;
  Launcher launcher{m, &term};
};

// The fake image is 250000 bytes, so 250000 / 16384 = 15.26 rounds up to 16 pages, the one
// allocation expected below.
TEST_F(LauncherTest, EmsTakesARoundedUpNumberOfPagesAndIsQuiet) {
  m.InstallEms(64);  // 1 MB
  ASSERT_EQ(m.memory.size(), 250000u);
  bool swapFileSeen = true;
  // Recorded while the child runs, so it shows whether a swap file existed at that moment; an EMS
  // run must never make one.
  m.on_exec = [&] { swapFileSeen = m.HasFile("QNT.SWP"); };

  EXPECT_EQ(Run(), 0);

  EXPECT_EQ(m.allocations, std::vector<int>{16});
  EXPECT_FALSE(swapFileSeen);
  // An EMS run prints no progress messages at all and leaves the messages switched off.
  EXPECT_EQ(m.stderr_text, "");
  EXPECT_FALSE(launcher.MessagesOn());
  ASSERT_EQ(m.execs.size(), 1u);
  // The child is COMSPEC given "/C" and the module name, started with the shell's memory shrunk
  // and the break keys ignored.
  EXPECT_EQ(m.execs[0].program, "C:\\COMMAND.COM");
  EXPECT_EQ(m.execs[0].tail, "/C QNT05");
  EXPECT_TRUE(m.execs[0].memory_shrunk);
  EXPECT_TRUE(m.execs[0].break_ignored);
  // Every one of the 64 pages is free again once the run is over.
  EXPECT_EQ(m.ems_free_pages, 64);
  ExpectCleanAfterRun();
}

TEST_F(LauncherTest, ImageSizesRoundUpToWholePages) {
  m.InstallEms(64);
  // Each pair is image bytes and expected pages: 16384 bytes fit one page exactly, one byte more
  // needs a second, and 49152 is exactly three pages.
  for (auto [bytes, pages] : {std::pair{1u, 1}, {16384u, 1}, {16385u, 2}, {49152u, 3}}) {
    m.allocations.clear();
    m.SetImageSize(bytes);
    EXPECT_EQ(Run(), 0) << bytes;
    EXPECT_EQ(m.allocations, std::vector<int>{pages}) << bytes;
    EXPECT_TRUE(m.ImageIntact()) << bytes;
  }
}

TEST_F(LauncherTest, DiskRunWritesTheFourMessagesAndPutsTheCursorBack) {
  uint8_t attrDuringRun = 0;
  bool imageInFile = false;
  m.on_exec = [&] {
    FakeDosMachine::File* f = m.FindFile("QNT.SWP");
    if (!f) return;
    attrDuringRun = f->attr;
    // A machine that was never swapped holds the same image pattern, so it is the reference for
    // the bytes the swap file must contain during the run.
    FakeDosMachine fresh;  // its image is the same pattern, untouched
    imageInFile = f->data.size() == fresh.memory.size() &&
                  std::equal(f->data.begin(), f->data.end(), fresh.memory.begin(),
                             [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
  };

  EXPECT_EQ(Run(), 0);

  EXPECT_EQ(attrDuringRun, 0x06);  // hidden, system
  EXPECT_TRUE(imageInFile);
  EXPECT_EQ(m.stderr_text, kMessages);
  // Back where the child left it, before "Swapping in..." moved it down a line.
  EXPECT_EQ(m.cursor, m.child_cursor);
  EXPECT_TRUE(launcher.MessagesOn());
  // The terminal is suspended once before the child starts and resumed once after it.
  EXPECT_EQ(term.suspends, 1);
  EXPECT_EQ(term.resumes, 1);
  ExpectCleanAfterRun();
}

TEST_F(LauncherTest, DiskNeedsStrictlyMoreFreeSpaceThanTheImage) {
  // The image is 250000 bytes: free space equal to it or below is refused, and only one byte more
  // lets the child start.
  for (auto [free, expected] :
       {std::pair<int64_t, int>{249999, kSwapNoMedium}, {250000, kSwapNoMedium}, {250001, 0}}) {
    m.free_space[2] = free;
    m.execs.clear();
    EXPECT_EQ(Run(), expected) << free;
    EXPECT_EQ(m.execs.size(), expected == 0 ? 1u : 0u) << free;
    ExpectCleanAfterRun();
  }
}

TEST_F(LauncherTest, RefusedMediumStartsNothingAndTouchesNoTerminal) {
  // Free space equal to the image size is refused before anything else happens, so there is no
  // message, no terminal suspend and no child.
  m.free_space[2] = 250000;
  EXPECT_EQ(Run(), kSwapNoMedium);
  EXPECT_EQ(m.stderr_text, "");
  EXPECT_EQ(term.suspends, 0);
  EXPECT_TRUE(m.execs.empty());
}

TEST_F(LauncherTest, SwapFileNamesAndTheirDrives) {
  m.SetDrive('D', 0xF8, 2, 20001, 20, 5'000'000);  // a second hard disk
  m.SetSubstitute('E', 'A');                       // SUBST E: for the floppy
  m.SetSubstitute('F', 'D');                       // ... and F: for the hard disk
  struct Case {
    std::string name;
    int expected;
  } cases[] = {
      {"A:QNT.SWP", kSwapNoMedium},                  // 1.44 MB floppy
      {"a:QNT.SWP", kSwapNoMedium},                  // the letter is upper-cased
      {"E:QNT.SWP", kSwapNoMedium},                  // followed to the floppy
      {"D:QNT.SWP", 0},                              // another hard disk
      {"F:QNT.SWP", 0},                              // followed to a hard disk
      {"G:QNT.SWP", kSwapNoMedium},                  // no such drive
      {"", kSwapNoMedium},                           // no name, no file
      {"C:" + std::string(78, 'X'), kSwapNoMedium},  // longer than the name's capacity
  };
  // Only the D: and F: cases may start a child, which gives the two execs counted after the loop;
  // a refused name must not leave a file behind either.
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.name), c.expected) << c.name;
    if (!c.name.empty()) {
      EXPECT_FALSE(m.HasFile(c.name)) << c.name;
    }
  }
  EXPECT_EQ(m.execs.size(), 2u);
}

TEST_F(LauncherTest, HiddenLeftoverSwapFileIsReplaced) {
  m.PutFile("QNT.SWP", "stale image of a run that never ended", 0x06);
  size_t sizeDuringRun = 0;
  // Read during the run, so it is the new file's size and not the leftover's.
  m.on_exec = [&] { sizeDuringRun = m.FindFile("QNT.SWP")->data.size(); };

  EXPECT_EQ(Run(), 0);

  // The stale contents are gone, and the file holds the whole 250000-byte image.
  EXPECT_EQ(sizeDuringRun, 250000u);
  ExpectCleanAfterRun();
}

TEST_F(LauncherTest, SwapFileThatCannotBeMadeIsNoMedium) {
  // The first open is the EMS presence test's; the second reopens the new file.
  for (auto [op, nth] : {std::pair{Op::kCreate, 1}, {Op::kOpen, 2}}) {
    m.FailCall(op, nth);
    EXPECT_EQ(Run(), kSwapNoMedium);
    // A swap file that cannot be made or reopened starts no child.
    EXPECT_TRUE(m.execs.empty());
    ExpectCleanAfterRun();
  }
}

TEST_F(LauncherTest, DosBefore3KeepsTheCreatedHandle) {
  m.dos_version = 0x0210;
  m.SetDrive('C', 0xF8, 2, 40001, 40, 10'000'000);
  m.FailCall(Op::kOpen, 2);  // would fail a reopen; DOS 2 does not reopen
  EXPECT_EQ(Run(), 0);
  ExpectCleanAfterRun();
}

TEST_F(LauncherTest, StartFailuresGiveTheDosError) {
  m.env.erase("COMSPEC");
  // With no COMSPEC the launcher still tries an empty program name and returns DOS error 2.
  EXPECT_EQ(Run(), 2);
  ASSERT_EQ(m.execs.size(), 1u);
  EXPECT_EQ(m.execs[0].program, "");
  ExpectCleanAfterRun();

  m.env["COMSPEC"] = "C:\\DOS\\COMMAND.COM";  // wrong path
  EXPECT_EQ(Run(), 2);
  m.env["COMSPEC"] = "C:\\COMMAND.COM";
  m.exec_error = 8;  // not enough memory
  EXPECT_EQ(Run(), 8);
  ExpectCleanAfterRun();
  // Every one of the three failed starts still swapped out and back in, so each wrote all four
  // messages.
  EXPECT_EQ(m.stderr_text, kMessages + kMessages + kMessages);
}

TEST_F(LauncherTest, AfterAnEmsRunDiskRunsAreSilent) {
  m.InstallEms(16);
  EXPECT_EQ(Run(), 0);
  // 300000 / 16384 = 18.3 rounds up to 19 pages, more than the 16 the driver has, so this run goes
  // to disk.
  m.SetImageSize(300000);  // 19 pages: too many for the driver now
  EXPECT_EQ(Run(), 0);
  // The second run made no EMS allocation, and even as a disk run it printed nothing.
  EXPECT_EQ(m.allocations, std::vector<int>{16});
  ASSERT_EQ(m.execs.size(), 2u);
  EXPECT_EQ(m.stderr_text, "");
  ExpectCleanAfterRun();
}

TEST_F(LauncherTest, MoveOutFailuresStartNoChild) {
  struct Case {
    const char* what;
    bool ems;
    Op op;
    int nth;
  } cases[] = {
      {"EMS save map", true, Op::kEmsSaveMap, 1},
      {"EMS first page", true, Op::kEmsMap, 1},
      {"EMS last page", true, Op::kEmsMap, 16},
      {"EMS restore map", true, Op::kEmsRestoreMap, 1},
      {"seek", false, Op::kSeek, 1},
      {"first chunk", false, Op::kWrite, 1},
      {"last chunk", false, Op::kWrite, 8},  // 250 000 bytes = 7 chunks of 32 KB + 1
      {"short chunk", false, Op::kShortWrite, 3},
      {"duplicate", false, Op::kDuplicate, 1},
      {"close of the duplicate", false, Op::kClose, 2},  // after the reopen's close
  };
  for (const Case& c : cases) {
    FakeDosMachine fm;
    if (c.ems) fm.InstallEms(64);
    HeadlessTerminal t;
    Launcher l(fm, &t);
    fm.FailCall(c.op, c.nth);
    // Any failure while the image moves out starts no child and gives kSwapMoveOutFailed; the
    // medium, the image, the break vector and the terminal must all be restored.
    EXPECT_EQ(l.RunWithSwap("QNT01", "QNT.SWP"), kSwapMoveOutFailed) << c.what;
    EXPECT_TRUE(fm.execs.empty()) << c.what;
    EXPECT_FALSE(fm.HasFile("QNT.SWP")) << c.what;
    EXPECT_EQ(fm.EmsPagesHeld(), 0) << c.what;
    EXPECT_TRUE(fm.ImageIntact()) << c.what;
    EXPECT_EQ(fm.break_vector, FakeDosMachine::kBreakProgram) << c.what;
    EXPECT_EQ(t.resumes, t.suspends) << c.what;
    if (!c.ems) {
      // A disk failure shows only the first message and its erasure; nothing is moved back in, so
      // "Swapping in..." never appears.
      EXPECT_EQ(fm.stderr_text, "Swapping out...\r              \r") << c.what;
    }
  }
}

TEST_F(LauncherTest, ChunkCountsMatchThePageAndTransferSizes) {
  // One call more than the run needs never fires: 16 EMS pages out and 16 back, 8 disk
  // writes and 8 reads.
  m.InstallEms(64);
  // 16 maps out and 16 back make 32 calls, so a failure set on the 33rd proves no extra map call
  // is made.
  m.FailCall(Op::kEmsMap, 33);
  EXPECT_EQ(Run(), 0);
  FakeDosMachine disk;
  Launcher l(disk);
  // A disk machine with no EMS runs 8 writes out and 8 reads back; failures on the 9th of each
  // must never fire.
  disk.FailCall(Op::kWrite, 9);
  disk.FailCall(Op::kRead, 9);
  EXPECT_EQ(l.RunWithSwap("QNT05", "QNT.SWP"), 0);
  EXPECT_TRUE(disk.ImageIntact());
}

TEST_F(LauncherTest, RefusedShrinkMovesTheImageBack) {
  // The shrink comes after the image is out, so refusing it means moving the image back in, which
  // is why all four messages appear.
  m.FailCall(Op::kShrink);
  EXPECT_EQ(Run(), kSwapMoveOutFailed);
  EXPECT_TRUE(m.execs.empty());
  EXPECT_EQ(m.stderr_text, kMessages);
  ExpectCleanAfterRun();
}

TEST_F(LauncherTest, ImageThatCannotComeBackIsFatal) {
  struct Case {
    const char* what;
    bool ems;
    Op op;
    int nth;
  } cases[] = {
      {"memory block not grown", false, Op::kGrow, 1}, {"seek back", false, Op::kSeek, 2},
      {"last chunk read", false, Op::kRead, 8},        {"EMS page back", true, Op::kEmsMap, 17},
      {"EMS save map back", true, Op::kEmsSaveMap, 2},
  };
  for (const Case& c : cases) {
    FakeDosMachine fm;
    if (c.ems) fm.InstallEms(64);
    HeadlessTerminal t;
    Launcher l(fm, &t);
    fm.FailCall(c.op, c.nth);
    // Once the child has run, an image that cannot be read back gives kSwapFatal.
    EXPECT_EQ(l.RunWithSwap("QNT01", "QNT.SWP"), kSwapFatal) << c.what;
    // The failure comes after the child, so exactly one exec happened.
    EXPECT_EQ(fm.execs.size(), 1u) << c.what;
    // Even then the medium is given back before the program ends.
    EXPECT_FALSE(fm.HasFile("QNT.SWP")) << c.what;
    EXPECT_EQ(fm.EmsPagesHeld(), 0) << c.what;
    EXPECT_EQ(t.resumes, 1) << c.what;
  }
}

TEST_F(LauncherTest, EmsPresenceTest) {
  struct Case {
    const char* what;
    std::function<void(FakeDosMachine&)> set;
    bool ems;
  } cases[] = {
      {"local driver", [](FakeDosMachine&) {}, true},
      {"no device", [](FakeDosMachine& f) { f.ems_installed = false; }, false},
      {"not ready", [](FakeDosMachine& f) { f.ems_output_status = 0; }, false},
      {"remote", [](FakeDosMachine& f) { f.ems_remote = true; }, false},
      {"remote before DOS 3.10",
       [](FakeDosMachine& f) {
         f.ems_remote = true;
         f.dos_version = 0x0300;
       },
       true},
      {"no page frame", [](FakeDosMachine& f) { f.ems_frame_segment = 0; }, false},
      {"too few pages", [](FakeDosMachine& f) { f.ems_free_pages = 15; }, false},
      {"allocation refused", [](FakeDosMachine& f) { f.FailCall(Op::kEmsAllocate); }, false},
  };
  for (const Case& c : cases) {
    FakeDosMachine fm;
    fm.InstallEms(64);
    c.set(fm);
    Launcher l(fm);
    bool fileDuringRun = false;
    fm.on_exec = [&] { fileDuringRun = fm.HasFile("QNT.SWP"); };
    // Each case succeeds, because without EMS the launcher falls back to the disk swap file, as
    // the checks on the file and the messages show.
    EXPECT_EQ(l.RunWithSwap("QNT05", "QNT.SWP"), 0) << c.what;
    EXPECT_EQ(fm.allocations.size(), c.ems ? 1u : 0u) << c.what;
    EXPECT_EQ(fileDuringRun, !c.ems) << c.what;
    EXPECT_EQ(fm.stderr_text.empty(), c.ems) << c.what;
    EXPECT_EQ(fm.OpenHandles(), 0) << c.what;  // the device handle is closed in every case
  }
}

TEST_F(LauncherTest, PrepareTwiceFailsAndTheEndReleasesWhatIsHeld) {
  {
    FakeDosMachine fm;
    auto l = std::make_unique<Launcher>(fm);
    // With the heap top as its end the image is 250000 bytes, and the swap file already exists,
    // hidden and system, once preparing succeeds.
    ASSERT_TRUE(l->PrepareSwap(fm.HeapTop(), "QNT.SWP"));
    EXPECT_EQ(l->SwapBytes(), 250000u);
    // A second prepare while the first is still held is refused.
    EXPECT_FALSE(l->PrepareSwap(fm.HeapTop(), "QNT.SWP"));
    EXPECT_TRUE(fm.HasFile("QNT.SWP"));
    EXPECT_EQ(fm.FindFile("QNT.SWP")->attr, 0x06);
    l.reset();  // the program's end
    EXPECT_FALSE(fm.HasFile("QNT.SWP"));
    EXPECT_EQ(fm.OpenHandles(), 0);
  }
  FakeDosMachine fm;
  fm.InstallEms(64);
  {
    Launcher l(fm);
    ASSERT_TRUE(l.PrepareSwap(fm.HeapTop(), "QNT.SWP"));
    // Preparing on an EMS machine holds the 16 pages until the launcher is destroyed.
    EXPECT_EQ(fm.EmsPagesHeld(), 16);
  }
  EXPECT_EQ(fm.EmsPagesHeld(), 0);
  Launcher l(fm);
  EXPECT_FALSE(l.PrepareSwap(fm.SwapRegionStart(), "QNT.SWP"));  // an empty image
}

// The drive table, with each block laid out as DOS 3.30 and as DOS 5.0 lay it out: the
// media byte and the sectors per FAT must be read from the right places.
TEST(DriveKindTest, TableOfRulesForBothBlockLayouts) {
  struct Case {
    uint8_t media, fats;
    uint16_t clusters, perFat;
    int kind;
  } cases[] = {
      {0xF8, 2, 40001, 40, kDriveFixed},    {0xF8, 1, 40001, 40, kDriveRamDisk},
      {0xFD, 2, 355, 2, kDrive360K},        {0xFF, 2, 355, 1, kDriveSingleSided},
      {0xF9, 2, 714, 3, kDrive720KOr1200K}, {0xF9, 2, 1423, 3, kDrive720KOr1200K},
      {0xF9, 2, 2372, 7, kDrive1200K},      {0xF9, 2, 1000, 3, kDriveOtherFloppy},
      {0xF0, 2, 2848, 9, kDrive1440K},      {0xF0, 2, 5696, 9, kDriveUnknown},
      {0xFA, 2, 300, 1, kDriveOtherFloppy},
  };
  // Both version codes are run, 3.30 and 5.0, so each case is read from both block layouts.
  for (uint16_t version : {uint16_t{0x031E}, uint16_t{0x0500}}) {
    for (const Case& c : cases) {
      FakeDosMachine m;
      m.dos_version = version;
      m.SetDrive('B', c.media, c.fats, c.clusters, c.perFat, 1000);
      char real = 0;
      EXPECT_EQ(DriveKind(m, 'B', real), c.kind) << std::hex << version << " " << int(c.media);
      // Every kind up to kDriveOtherFloppy in the ordering counts as a floppy, and the rest do
      // not.
      EXPECT_EQ(IsFloppyDrive(m, 'B'), c.kind <= kDriveOtherFloppy);
    }
  }
}

TEST(DriveKindTest, MissingBlocksSubstitutionsAndNetworkDrives) {
  FakeDosMachine m;
  std::array<uint8_t, 26> flags{};
  // Network flag 0x02 makes N a network drive, while 0x04 on O makes it no drive at all.
  flags['N' - 'A'] = 0x02;
  flags['O' - 'A'] = 0x04;
  m.network_flags = flags;
  m.SetSubstitute('S', 'A');
  m.SetSubstitute('T', 'S');  // a chain
  m.SetSubstitute('U', 'V');
  m.SetSubstitute('V', 'U');  // a loop
  char real = 0;
  // A character that is not a drive letter is no drive.
  EXPECT_EQ(DriveKind(m, '1', real), kDriveNone);
  EXPECT_EQ(DriveKind(m, 'N', real), kDriveNetwork);
  EXPECT_EQ(DriveKind(m, 'O', real), kDriveNone);
  EXPECT_EQ(DriveKind(m, 'S', real), kDriveSubstituted);
  // A substituted drive reports the drive it stands for through real.
  EXPECT_EQ(real, 'A');
  // The chain T to S to A is followed to its end, the 1.44 MB floppy.
  EXPECT_EQ(FinalDriveKind(m, 'T'), kDrive1440K);
  // The loop between U and V still yields an answer, and that answer is not a floppy.
  EXPECT_FALSE(IsFloppyDrive(m, 'U'));
  m.network_flags.reset();
  // Without the network flags, N has no drive behind it.
  EXPECT_EQ(DriveKind(m, 'N', real), kDriveNone);
}

}  // namespace
}  // namespace qnt
