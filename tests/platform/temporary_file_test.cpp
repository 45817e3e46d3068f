// The temporary file of the one saver: created exclusively under a name nobody can plant
// beforehand, never through a link, with the permissions of the file it replaces, on
// record while it exists and removed on every way out, a signal included.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dos_error.h"
#include "platform/fake/fake_platform.h"
#include "platform/live_temporaries.h"
#include "platform/record_file.h"
#include "platform/replacing_file.h"

namespace qnt {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

mode_t ModeOf(const fs::path& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0 ? st.st_mode : 0;
}

// A folder outside the suite with a file that must keep its bytes.
struct Outside {
  FakePlatform dir;
  fs::path file = fs::path(dir.Root()) / "precious.dat";
  Outside() { dir.PutFile("precious.dat", "outside bytes"); }
};

TEST(TemporaryFile, PlantedLinksAreNeitherFollowedNorReplaced) {
  struct Case {
    const char* what;
    const char* link;    // a link planted in T/ to the outside file
    const char* target;  // what is saved
  };
  const Case cases[] = {
      {"the temporary name the saver once used", "T/.WEEK12._T_.new", "T\\WEEK12._T_"},
      {"the same name, case-blind", "T/.week12._t_.NEW", "T\\WEEK12._T_"},
      {"a link named as the settings' temporary", ".QNT.DEF.new", "QNT.DEF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Outside outside;
    FakePlatform p;
    p.PutFile("T/WEEK12._T_", "old tickets");
    p.PutFile("QNT.DEF", "old settings");
    fs::create_symlink(outside.file, fs::path(p.Root()) / c.link);
    EXPECT_EQ(ReplaceFile(p, c.target, "new bytes", 9), 0);
    EXPECT_EQ(Slurp(outside.file), "outside bytes");
    const fs::path saved = p.HostPath(c.target);
    EXPECT_TRUE(S_ISREG(ModeOf(saved))) << "the saved file is a file, not the link";
    EXPECT_EQ(Slurp(saved), "new bytes");
    EXPECT_TRUE(fs::is_symlink(fs::path(p.Root()) / c.link)) << "someone else's entry stays";
  }
}

TEST(TemporaryFile, ALinkAsTheTargetIsReplacedNotWrittenThrough) {
  Outside outside;
  FakePlatform p;
  fs::create_symlink(outside.file, fs::path(p.Root()) / "QNT.DEF");
  EXPECT_EQ(ReplaceFile(p, "QNT.DEF", "settings", 8), 0);
  EXPECT_EQ(Slurp(outside.file), "outside bytes");
  EXPECT_FALSE(fs::is_symlink(fs::path(p.Root()) / "QNT.DEF"));
  EXPECT_EQ(p.GetFile("QNT.DEF"), "settings");
}

TEST(TemporaryFile, TheReplacementKeepsThePermissionsOfTheFileItReplaces) {
  struct Case {
    mode_t old_mode;  // 0: no old file
    mode_t new_mode;
  };
  const mode_t mask = umask(022);
  const Case cases[] = {
      {0640, 0640}, {0600, 0600}, {0664, 0664},
      {0755, 0755}, {0, 0644},  // a new file gets what a new file gets (0666 less the umask)
  };
  for (const Case& c : cases) {
    FakePlatform p;
    const fs::path target = fs::path(p.Root()) / "R" / "SLIP._R_";
    p.MakeDirs("R");
    if (c.old_mode != 0) {
      p.PutFile("R/SLIP._R_", "old");
      chmod(target.c_str(), c.old_mode);
    }
    EXPECT_EQ(ReplaceFile(p, "R\\SLIP._R_", "new", 3), 0) << std::oct << c.old_mode;
    EXPECT_EQ(ModeOf(target) & 07777, c.new_mode) << std::oct << c.old_mode;
  }
  umask(mask);
}

TEST(TemporaryFile, EachTemporaryIsNewAndOnRecordUntilItIsGone) {
  FakePlatform p;
  p.PutFile("T/A._T_", "old a");
  ASSERT_EQ(LiveTemporaries(), std::vector<std::string>{});
  {
    ReplacingFile a(p, "T\\A._T_"), b(p, "T\\A._T_");
    ASSERT_EQ(a.Create(), 0);
    ASSERT_EQ(b.Create(), 0);
    EXPECT_NE(a.TempPath(), b.TempPath()) << "two writers of one file never share a temporary";
    EXPECT_EQ(a.TempPath().rfind("T\\.A._T_.", 0), 0u) << a.TempPath();
    const std::vector<std::string> live = LiveTemporaries();
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(fs::path(live[0]).parent_path(), fs::path(p.Root()) / "T");
    EXPECT_TRUE(fs::exists(live[0]));
    ASSERT_EQ(a.Write("new a", 5), 0);
    ASSERT_EQ(a.Commit(), 0);
    EXPECT_EQ(LiveTemporaries().size(), 1u) << "the committed one is off the record";
  }
  EXPECT_EQ(LiveTemporaries(), std::vector<std::string>{}) << "the dropped one too";
  EXPECT_EQ(p.Entries("T"), std::vector<std::string>{"A._T_"});
  EXPECT_EQ(p.GetFile("T/A._T_"), "new a");
}

TEST(TemporaryFile, RemovingTheLiveTemporariesKeepsTheOldFile) {
  FakePlatform p;
  p.PutFile("QNT.DEF", "old");
  ReplacingFile f(p, "QNT.DEF");
  ASSERT_EQ(f.Create(), 0);
  ASSERT_EQ(f.Write("new", 3), 0);
  RemoveLiveTemporaries();  // what a signal handler does
  EXPECT_EQ(LiveTemporaries(), std::vector<std::string>{});
  EXPECT_EQ(p.Entries(), std::vector<std::string>{"QNT.DEF"});
  EXPECT_NE(f.Commit(), 0);
  EXPECT_EQ(p.GetFile("QNT.DEF"), "old");
}

// A program stopped by a signal while it writes: the handler that RemoveTemporariesOnSignals
// installs removes the temporary and the program still ends by that signal.
TEST(TemporaryFile, ASignalRemovesTheTemporaryAndEndsTheProgram) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    FakePlatform p;
    p.PutFile("T/WEEK12._T_", "old tickets");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(ready[0]);
      RemoveTemporariesOnSignals({SIGTERM, SIGHUP, SIGINT});
      HostPlatform child(p.Root());
      ReplacingFile f(child, "T\\WEEK12._T_");
      if (f.Create() != 0 || f.Write("half", 4) != 0 || f.Close() != 0) _exit(3);
      if (write(ready[1], "r", 1) != 1) _exit(4);
      for (;;) pause();
    }
    close(ready[1]);
    char c = 0;
    EXPECT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    EXPECT_EQ(p.Entries("T").size(), 2u) << "the temporary exists while the program writes";
    kill(pid, sig);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_EQ(p.Entries("T"), std::vector<std::string>{"WEEK12._T_"}) << sig;
    EXPECT_EQ(p.GetFile("T/WEEK12._T_"), "old tickets");
  }
}

}  // namespace
}  // namespace qnt
