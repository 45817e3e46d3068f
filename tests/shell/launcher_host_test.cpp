// The module launcher on the Linux machine: real child processes through the built-in
// interpreter or COMSPEC, the real swap file in the suite directory, the floppy test from
// the host's block devices, and the shell's image coming back from the swap file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/dos_error.h"
#include "platform/fake/fake_platform.h"
#include "platform/host_dos_machine.h"
#include "platform/live_temporaries.h"
#include "platform/stop_request.h"
#include "shell/launcher.h"

namespace qnt {
namespace {

namespace fs = std::filesystem;

// Standard error of this process goes to a file while the object lives.
class StdErrCapture {
 public:
  StdErrCapture() : path_(fs::temp_directory_path() / ("qnt_stderr_" + std::to_string(getpid()))) {
    fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
  ~StdErrCapture() { Stop(); }
  std::string Stop() {
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
      saved_ = -1;
    }
    std::ifstream f(path_);
    std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    fs::remove(path_);
    return s;
  }

 private:
  fs::path path_;
  int saved_ = -1;
};

class HostLauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 13 + 5);
    m.SetImage(image);
  }
  // A shell script in the suite directory (relative path), executable unless told.
  void Script(const std::string& rel, const std::string& body, bool executable = true) {
    p.PutFile(rel, "#!/bin/sh\n" + body + "\n");
    fs::permissions(p.Root() + "/" + rel, executable
                                              ? fs::perms::owner_all
                                              : fs::perms::owner_read | fs::perms::owner_write);
  }
  std::string Out() {
    std::string s = p.GetFile("OUT");
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }

  FakePlatform p;
  HostDosMachine m{p};
  std::vector<uint8_t> image = std::vector<uint8_t>(70000);  // three 32 KB chunks
};

TEST_F(HostLauncherTest, BatModuleRunsWithTheImageInTheSwapFile) {
  // The module reports the size of the swap file it finds beside it.
  Script("qnt01.bat", "if [ -f QNT.SWP ]; then wc -c < QNT.SWP > OUT; else echo none > OUT; fi",
         false);
  Launcher launcher(m);
  StdErrCapture err;
  int r = launcher.RunWithSwap("QNT01", "QNT.SWP");
  std::string messages = err.Stop();

  EXPECT_EQ(r, 0);
  EXPECT_EQ(Out(), "70000");
  EXPECT_EQ(m.Image(), image);
  EXPECT_FALSE(p.HasFile("QNT.SWP"));
  EXPECT_EQ(messages, "Swapping out...\r               \r\r\nSwapping in...\r              \r");
}

TEST_F(HostLauncherTest, ImageComesBackFromTheSwapFileOnly) {
  // While the child runs the shell's copy is dropped; a child that cuts the swap file
  // short leaves nothing to come back, and the program must end.
  Script("QNT02.BAT", ": > QNT.SWP", false);
  Launcher launcher(m);
  StdErrCapture err;
  EXPECT_EQ(launcher.RunWithSwap("QNT02", "QNT.SWP"), kSwapFatal);
  EXPECT_FALSE(p.HasFile("QNT.SWP"));
}

TEST_F(HostLauncherTest, BuiltInInterpreterSearch) {
  p.MakeDirs("bin");
  p.env["PATH"] = p.Root() + "/nowhere::" + p.Root() + "/bin";
  Script("Qnt02.Com", "echo com > OUT");
  Script("QNT02.EXE", "echo exe > OUT");
  Script("bin/qnt03.exe", "echo path > OUT");
  Script("QNT03.BAT", "echo cwd-bat > OUT", false);
  Script("QNT04.EXE", "echo never > OUT", false);  // not executable
  Script("tool", "echo bare > OUT");
  Script("tool.exe", "echo tool-exe > OUT");
  Script("bin/args.bat", "echo \"$# $1 $2\" > OUT", false);
  Script("real05", "echo linked > OUT");
  fs::create_symlink(p.Root() + "/real05", p.Root() + "/QNT05.EXE");
  Script("my programs/qnt05", "echo \"blank $1\" > OUT");
  const std::string blank = p.Root() + "/my programs/qnt05";
  struct Case {
    std::string tail;
    int result;
    const char* out;
  } cases[] = {
      {"/C QNT02", 0, "com"},        // .COM before .EXE, names case-blind
      {"/C QNT03", 0, "cwd-bat"},    // the current directory before PATH
      {"/C bin\\qnt03", 0, "path"},  // a directory given: looked for there only
      {"/c qnt04", kDosAccessDenied, ""},
      {"/C QNT09", kDosFileNotFound, ""},
      {"/C TOOL", 0, "bare"},                    // the name itself first
      {"/C ARGS x y", 0, "2 x y"},               // found on PATH, arguments passed
      {"/C QNT05", 0, "linked"},                 // the suite's link to a module program
      {"/C \"" + blank + "\" x", 0, "blank x"},  // a quoted path holds blanks
      {"/C " + blank, kDosFileNotFound, ""},     // unquoted it is two words
      {"/C", kDosFileNotFound, ""},
      {"QNT02", kDosInvalidFunction, ""},
  };
  for (const Case& c : cases) {
    p.PutFile("OUT", "");
    EXPECT_EQ(m.Execute("", c.tail), c.result) << c.tail;
    EXPECT_EQ(Out(), c.out) << c.tail;
  }
}

TEST_F(HostLauncherTest, ComSpecIsRunAsTheUserSetIt) {
  Script("shell.sh", "echo \"$@\" > OUT");
  p.env["COMSPEC"] = p.Root() + "/shell.sh";
  Launcher launcher(m);
  StdErrCapture err;
  EXPECT_EQ(launcher.RunWithSwap("QNT05", "QNT.SWP"), 0);
  EXPECT_EQ(Out(), "/C QNT05");

  p.env["COMSPEC"] = p.Root() + "/missing.sh";
  EXPECT_EQ(launcher.RunWithSwap("QNT05", "QNT.SWP"), kDosFileNotFound);
  p.env["COMSPEC"] = p.Root();
  EXPECT_EQ(launcher.RunWithSwap("QNT05", "QNT.SWP"), kDosAccessDenied);
  EXPECT_EQ(m.Image(), image);
  EXPECT_FALSE(p.HasFile("QNT.SWP"));
}

TEST_F(HostLauncherTest, ChildThatFailsCrashesOrIsKilledStillCountsAsRun) {
  Script("QNT01.EXE", "exit 3");
  Script("QNT02.EXE", "kill -SEGV $$");
  Script("QNT03.EXE", "kill -KILL $$");
  Launcher launcher(m);
  StdErrCapture err;
  for (const char* module : {"QNT01", "QNT02", "QNT03"}) {
    EXPECT_EQ(launcher.RunWithSwap(module, "QNT.SWP"), 0) << module;
    EXPECT_EQ(m.Image(), image) << module;
    EXPECT_FALSE(p.HasFile("QNT.SWP")) << module;
  }
}

int g_interrupts = 0;

TEST_F(HostLauncherTest, BreakKeysReachTheChildButNotTheShell) {
  struct sigaction count {
  }, old{};
  count.sa_handler = [](int) { ++g_interrupts; };
  sigemptyset(&count.sa_mask);
  sigaction(SIGINT, &count, &old);
  g_interrupts = 0;
  // The child interrupts the shell (ignored meanwhile), then itself: with the default
  // action restored it dies before writing.
  Script("QNT01.EXE", "kill -INT $PPID; kill -INT $$; echo survived > OUT");
  Launcher launcher(m);
  {
    StdErrCapture err;
    EXPECT_EQ(launcher.RunWithSwap("QNT01", "QNT.SWP"), 0);
  }
  EXPECT_EQ(g_interrupts, 0);
  EXPECT_EQ(Out(), "");
  raise(SIGINT);  // the shell's own handler is back
  EXPECT_EQ(g_interrupts, 1);
  sigaction(SIGINT, &old, nullptr);
}

// SIGTERM or SIGHUP reaching the shell while a module runs is passed on to the module, and
// the shell waits for it; a module that does not end on it is killed after the grace time;
// a shell that is stopping starts no module. A stop is for good, so each case runs in a
// process of its own.
TEST_F(HostLauncherTest, AStopIsPassedOnToTheModuleWhichNeverOutlivesTheShell) {
  const std::string kWait = "i=0; while [ $i -lt 100 ]; do sleep 0.05; i=$((i+1)); done";
  struct Case {
    const char* what;
    std::string module;  // QNT01.EXE; it stops the shell itself ($PPID), then waits (5 s at most)
    bool stopped_before = false;
    std::string out;  // what the module wrote to OUT
  } cases[] = {
      {"the module ends on the signal it was passed",
       "trap 'echo passed on > OUT; exit 0' TERM; kill -TERM $PPID; " + kWait, false, "passed on"},
      {"a module that ignores it is killed",
       "trap '' TERM; kill -TERM $PPID; " + kWait + "; echo survived > OUT", false, ""},
      {"a stopping shell starts nothing", "echo started > OUT", true, ""},
  };
  for (const Case& c : cases) {
    Script("QNT01.EXE", c.module);
    p.Delete("OUT");
    auto run = [&] {
      PrepareStopRequests();
      struct sigaction stop {};
      stop.sa_handler = [](int sig) { RequestStop(sig); };
      sigemptyset(&stop.sa_mask);
      stop.sa_flags = SA_RESTART;
      sigaction(SIGTERM, &stop, nullptr);
      if (c.stopped_before) RequestStop(SIGTERM);
      m.stop_grace_ms = 300;
      Launcher launcher(m);
      StdErrCapture err;
      const int result = launcher.RunWithSwap("QNT01", "QNT.SWP");
      err.Stop();
      const bool ok = (result == 0) != c.stopped_before && StopSignal() == SIGTERM &&
                      Out() == c.out && !p.HasFile("QNT.SWP") && m.Image() == image;
      if (!ok) std::fprintf(stderr, "result %d, OUT \"%s\"\n", result, Out().c_str());
      std::fflush(stderr);
      _exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "") << c.what;
  }
}

TEST_F(HostLauncherTest, NoEmsDriverAndTheSuiteDiskIsTheCurrentDrive) {
  p.PutFile("EMMXXXX0", "not a device");
  EXPECT_FALSE(EmsPresent(m));
  EXPECT_EQ(FinalDriveKind(m, 'C'), kDriveFixed);
  EXPECT_EQ(FinalDriveKind(m, 'D'), kDriveNone);
  int64_t free = 0;
  EXPECT_EQ(m.FreeSpace(HostDosMachine::kSuiteDrive, free), 0);
  EXPECT_GT(free, 0);
  Launcher launcher(m);
  EXPECT_EQ(launcher.RunWithSwap("QNT01", "D:QNT.SWP"), kSwapNoMedium);
}

// Only a floppy disk is refused for the swap file: a drive of the kernel's floppy driver or
// a removable disk of a floppy's size; a USB stick or a memory card is a hard disk.
TEST_F(HostLauncherTest, OnlyAFloppyDiskIsRefused) {
  struct stat st;
  ASSERT_EQ(stat(p.Root().c_str(), &st), 0);
  std::string devName = std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
  struct Case {
    const char* what;
    bool partition;
    const char* removable;  // nullptr: no such entry
    const char* sectors;
    const char* devname;
    bool refused;
  } cases[] = {
      {"USB stick", false, "1", "30310400", "sdb", false},
      {"partition of a USB stick", true, "1", "30310400", "sdb", false},
      {"memory card", false, "1", "62333952", "mmcblk0", false},
      {"drive of the floppy driver", false, "1", "2880", "fd0", true},
      {"floppy driver, size unknown", false, "1", nullptr, "fd1", true},
      {"USB floppy drive with a 1.44 MB disk", false, "1", "2880", "sdc", true},
      {"USB floppy drive with a 2.88 MB disk", false, "1", "5760", "sdc", true},
      {"fixed disk", false, "0", "500118192", "sda", false},
      {"small fixed disk", false, "0", "2880", "sda", false},
      {"device unknown to sysfs", false, nullptr, nullptr, nullptr, false},
  };
  Script("QNT01.BAT", "true", false);
  for (const Case& c : cases) {
    fs::path sys = fs::path(p.Root()) / "sys";
    fs::remove_all(sys);
    fs::create_directories(sys / "dev/block");
    fs::path disk = sys / "devices/disk";
    fs::create_directories(disk / "part1");
    if (c.removable) std::ofstream(disk / "removable") << c.removable << "\n";
    if (c.sectors) std::ofstream(disk / "size") << c.sectors << "\n";
    if (c.devname)
      std::ofstream(disk / "uevent")
          << "MAJOR=8\nMINOR=0\nDEVNAME=" << c.devname << "\nDEVTYPE=disk\n";
    std::ofstream(disk / "part1/uevent") << "DEVNAME=part1\nDEVTYPE=partition\n";
    std::ofstream(disk / "part1/size") << "2048\n";
    fs::create_directory_symlink(c.partition ? disk / "part1" : disk, sys / "dev/block" / devName);
    m.sys_dir = sys.string();
    EXPECT_EQ(IsFloppyDrive(m, 'C'), c.refused) << c.what;
    EXPECT_EQ(FinalDriveKind(m, 'C'), c.refused ? kDrive1440K : kDriveFixed) << c.what;
    Launcher launcher(m);
    StdErrCapture err;
    EXPECT_EQ(launcher.RunWithSwap("QNT01", "QNT.SWP"), c.refused ? kSwapNoMedium : 0) << c.what;
    EXPECT_FALSE(p.HasFile("QNT.SWP")) << c.what;
  }
}

// The swap file is made anew, mode 0600, and never through a link: what lies under its
// name is replaced only when it is a regular file (a leftover of a run that did not end);
// a link, a folder or a FIFO is refused and nothing outside the swap file is touched.
TEST_F(HostLauncherTest, TheSwapFileIsNeverWrittenThroughALink) {
  FakePlatform outside;
  outside.PutFile("precious.dat", "outside bytes");
  const fs::path precious = fs::path(outside.Root()) / "precious.dat";
  const fs::path swap = fs::path(p.Root()) / "QNT.SWP";
  const std::string def(240, 'd');
  struct Case {
    const char* what;
    std::function<void()> plant;
    bool runs;
  };
  const Case cases[] = {
      {"nothing there", [] {}, true},
      {"a leftover regular file, read-only",
       [&] {
         p.PutFile("QNT.SWP", std::string(100, 'x'));
         fs::permissions(swap, fs::perms::owner_read);
       },
       true},
      {"a second name of QNT.DEF (hard link)",
       [&] { fs::create_hard_link(fs::path(p.Root()) / "QNT.DEF", swap); }, true},
      {"a link to QNT.DEF", [&] { fs::create_symlink("QNT.DEF", swap); }, false},
      {"a link to a file outside", [&] { fs::create_symlink(precious, swap); }, false},
      {"a link named in small letters",
       [&] { fs::create_symlink(precious, fs::path(p.Root()) / "qnt.swp"); }, false},
      {"a link to nowhere outside",
       [&] { fs::create_symlink(fs::path(outside.Root()) / "new.dat", swap); }, false},
      {"a folder", [&] { fs::create_directory(swap); }, false},
      {"a FIFO", [&] { mkfifo(swap.c_str(), 0600); }, false},
  };
  // The module tells the swap file's mode and size while it runs.
  Script("QNT01.BAT", "stat -c '%a %s' QNT.SWP > OUT", false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : p.Entries())
      if (name != "QNT01.BAT") fs::remove_all(fs::path(p.Root()) / name);
    p.PutFile("QNT.DEF", def);
    c.plant();
    const std::vector<std::string> before = p.Entries();
    Launcher launcher(m);
    StdErrCapture err;
    EXPECT_EQ(launcher.RunWithSwap("QNT01", "QNT.SWP"), c.runs ? 0 : kSwapNoMedium);
    EXPECT_EQ(Out(), c.runs ? "600 70000" : "");
    EXPECT_TRUE(p.GetFile("QNT.DEF") == def) << "QNT.DEF keeps its bytes";
    EXPECT_EQ(outside.Entries(), std::vector<std::string>{"precious.dat"});
    EXPECT_EQ(outside.GetFile("precious.dat"), "outside bytes");
    std::vector<std::string> after = p.Entries();
    if (c.runs) {
      std::erase(after, "OUT");
      EXPECT_EQ(after, (std::vector<std::string>{"QNT.DEF", "QNT01.BAT"})) << "no swap file left";
    } else {
      EXPECT_EQ(after, before) << "what was there stays";
    }
    EXPECT_EQ(m.Image(), image);
  }
}

// A POSIX shell as COMSPEC gets "-c" and the module as the built-in interpreter finds it;
// when the interpreter cannot run the module (exit status 126 or 127) the launcher says so.
TEST_F(HostLauncherTest, APosixShellAsComSpecRunsTheModule) {
  p.MakeDirs("bin");
  fs::create_symlink("/bin/sh", fs::path(p.Root()) / "bin/sh");
  Script("QNT05.EXE", "echo \"ran $#:$1\" > OUT");
  Script("QNT03.BAT", "echo \"bat $1\" > OUT", false);
  Script("QNT04.EXE", "echo never > OUT", false);  // not executable
  p.PutFile("QNT02.EXE", "#!/nonexistent/interpreter\n");
  fs::permissions(fs::path(p.Root()) / "QNT02.EXE", fs::perms::owner_all);
  Script("QNT01.EXE", "exit 127");
  Script("comspec", "echo \"$@\" > OUT; exit 127");
  struct Case {
    std::string comspec;
    std::string command;
    const char* out;
    bool failed;  // the interpreter could not run the command
  };
  const Case cases[] = {
      {"/bin/sh", "QNT05", "ran 0:", false},
      {"/bin/sh", "qnt05 it's $HOME;", "ran 2:it's", false},
      {p.Root() + "/bin/sh", "QNT05", "ran 0:", false},
      {"/bin/sh", "QNT03", "bat ", false},                 // a .BAT is run by the shell
      {"/bin/sh", "QNT09", "", true},                      // not found: 127
      {"/bin/sh", "QNT04", "", true},                      // not executable: 126
      {"/bin/sh", "QNT02", "", true},                      // its interpreter is missing: 127
      {p.Root() + "/comspec", "QNT05", "/C QNT05", true},  // any interpreter's 127
      {"", "QNT01", "", false},  // the built-in interpreter: the module's own 127
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comspec + " " + c.command);
    p.PutFile("OUT", "");
    if (c.comspec.empty()) {
      p.env.erase("COMSPEC");
    } else {
      p.env["COMSPEC"] = c.comspec;
    }
    Launcher launcher(m);
    StdErrCapture err;
    EXPECT_EQ(launcher.RunWithSwap(c.command, "QNT.SWP"), 0);
    EXPECT_EQ(Out(), c.out);
    EXPECT_EQ(launcher.InterpreterFailed(), c.failed);
    EXPECT_EQ(m.Image(), image);
  }
}

// While the swap file exists a crash of the shell removes it (the live temporaries); every
// run takes it off the record again, so runs never fill the record.
TEST_F(HostLauncherTest, TheSwapFileIsOnRecordWhileItExists) {
  auto recorded = [&] {
    for (const std::string& t : LiveTemporaries())
      if (fs::path(t).filename() == "QNT.SWP") return true;
    return false;
  };
  int h = -1;
  ASSERT_EQ(m.Create("QNT.SWP", 0x06, h), 0);
  EXPECT_TRUE(recorded());
  m.Close(h);
  m.Delete("QNT.SWP");
  EXPECT_FALSE(recorded());

  Script("QNT01.EXE", "test -f QNT.SWP && echo there > OUT");
  Launcher launcher(m);
  StdErrCapture err;
  for (int run = 0; run < kMaxLiveTemporaries + 1; ++run)
    ASSERT_EQ(launcher.RunWithSwap("QNT01", "QNT.SWP"), 0);
  EXPECT_EQ(Out(), "there");
  EXPECT_FALSE(recorded());
  EXPECT_TRUE(LiveTemporaries().empty());
}

TEST_F(HostLauncherTest, SwapFileThatCannotBeCreatedGivesNoMedium) {
  Script("QNT01.BAT", "echo ran > OUT", false);
  Launcher launcher(m);
  EXPECT_EQ(launcher.RunWithSwap("QNT01", "NOSUCH\\QNT.SWP"), kSwapNoMedium);
  if (geteuid() != 0) {  // root writes into any directory
    fs::permissions(p.Root(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(launcher.RunWithSwap("QNT01", "QNT.SWP"), kSwapNoMedium);
    fs::permissions(p.Root(), fs::perms::owner_all);
  }
  EXPECT_EQ(Out(), "");
  EXPECT_FALSE(p.HasFile("QNT.SWP"));
}

}  // namespace
}  // namespace qnt
