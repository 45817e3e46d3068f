// A printer port whose target is a print command: the bytes reach the command, what the
// command says goes to LPTn.LOG in the suite folder, a command that fails is the printer's
// I/O error with a message that names the log, and a log that is a link or no regular file
// refuses the job without running the command.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/dos_error.h"
#include "platform/fake/fake_platform.h"

namespace qnt {
namespace {

using ::testing::MatchesRegex;

// One job of `bytes` to `port`: the results of opening, writing and closing.
struct Job {
  int opened = -1, written = -1, closed = -1;
  std::string message;  // what the target had to add
};

Job Print(FakePlatform& os, int port, const std::string& bytes) {
  Job job;
  int h = -1;
  job.opened = os.OpenPrinter(port, h);
  if (job.opened != kDosOk) {
    job.message = os.TakePrinterMessage();
    return job;
  }
  size_t put = 0;
  job.written = os.Write(h, bytes.data(), bytes.size(), put);
  job.closed = os.Close(h);
  job.message = os.TakePrinterMessage();
  return job;
}

// The log's lines without the date and time of each job's first line.
std::string Undated(const std::string& log) {
  std::string out;
  size_t at = 0;
  while (at < log.size()) {
    size_t end = log.find('\n', at);
    end = end == std::string::npos ? log.size() : end + 1;
    std::string line = log.substr(at, end - at);
    if (line.rfind("=== 2", 0) == 0 && line.size() > 24) line = "=== DATE" + line.substr(23);
    out += line;
    at = end;
  }
  return out;
}

// `text` with every "OUT" replaced by the quoted host path of the suite's file piped.bin:
// a command runs in the program's folder, which is the suite only for the programs.
std::string WithOut(std::string text, const FakePlatform& os) {
  const std::string out = "'" + os.Root() + "/piped.bin'";
  for (size_t at = text.find("OUT"); at != std::string::npos; at = text.find("OUT", at))
    text.replace(at, 3, out);
  return text;
}

TEST(PrintCommand, OutputGoesToThePortsLogAndAFailureNamesIt) {
  struct Case {
    const char* name;
    int port;
    std::string command;  // after the '|'
    bool ok;
    std::string message;
    std::string log;  // undated
  } cases[] = {
      {"prints and talks", 1, "cat > OUT; echo hello; echo oops >&2", true, "",
       "=== DATE LPT1: cat > OUT; echo hello; echo oops >&2\nhello\noops\n"},
      {"another port", 3, "cat > OUT; echo 'request id is slips-7'", true, "",
       "=== DATE LPT3: cat > OUT; echo 'request id is slips-7'\nrequest id is slips-7\n"},
      {"silent", 2, "cat > OUT", true, "", "=== DATE LPT2: cat > OUT\n"},
      {"exit status", 1, "cat > OUT; echo 'lp: no such queue' >&2; exit 3", false,
       "command failed (exit status 3), see LPT1.LOG",
       "=== DATE LPT1: cat > OUT; echo 'lp: no such queue' >&2; exit 3\n"
       "lp: no such queue\n=== the command failed (exit status 3)\n"},
      {"no such command", 2, "no-such-print-command-here", false,
       "command failed (exit status 127), see LPT2.LOG", ""},
      {"killed", 1, "cat > OUT; kill -9 $$", false, "command was ended by signal 9, see LPT1.LOG",
       "=== DATE LPT1: cat > OUT; kill -9 $$\n=== the command was ended by signal 9\n"},
  };
  const std::string bytes = std::string("\x1b*\x00\x05\x00", 5) + "\x01\x02\x03\x04\x05\r\n\f";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform os;
    os.env["QNT_LPT" + std::to_string(c.port)] = "|" + WithOut(c.command, os);
    const Job job = Print(os, c.port, bytes);
    ASSERT_EQ(job.opened, kDosOk) << job.message;
    EXPECT_EQ(job.closed, c.ok ? kDosOk : kDosDeviceFault);
    EXPECT_EQ(job.message, c.message);
    if (c.command.rfind("cat > OUT", 0) == 0) {
      EXPECT_EQ(job.written, kDosOk);
      EXPECT_TRUE(os.GetFile("piped.bin") == bytes) << "the command got other bytes";
    }
    const std::string logName = "LPT" + std::to_string(c.port) + ".LOG";
    const std::string log = os.GetFile(logName);
    if (c.log.empty()) {
      // The shell's own complaint, worded as the shell words it, between the two lines.
      EXPECT_THAT(Undated(log), MatchesRegex("=== DATE LPT2: no-such-print-command-here\n"
                                             ".*no-such-print-command-here.*\n"
                                             "=== the command failed \\(exit status 127\\)\n"));
    } else {
      EXPECT_EQ(Undated(log), WithOut(c.log, os));
    }
    EXPECT_THAT(log, MatchesRegex("=== [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} "
                                  "LPT[1-3]: (.|\n)*"));
    struct stat st;
    ASSERT_EQ(stat((os.Root() + "/" + logName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(os.HasFile("LPT" + std::to_string(c.port) + ".PRN"));
  }
}

TEST(PrintCommand, JobsAreAddedToTheLogInTurn) {
  FakePlatform os;
  os.PutFile("LPT1.LOG", "kept from before\n");
  const std::string commands[] = {"cat >/dev/null; echo first", "cat >/dev/null; exit 1",
                                  "cat >/dev/null; echo third"};
  for (const std::string& command : commands) {
    os.env["QNT_LPT1"] = "|" + command;
    Print(os, 1, "x");
  }
  EXPECT_EQ(Undated(os.GetFile("LPT1.LOG")),
            "kept from before\n"
            "=== DATE LPT1: cat >/dev/null; echo first\nfirst\n"
            "=== DATE LPT1: cat >/dev/null; exit 1\n=== the command failed (exit status 1)\n"
            "=== DATE LPT1: cat >/dev/null; echo third\nthird\n");
}

// A log that is a link (to a file, to nothing, to a folder), a folder or a pipe refuses the
// job: the command never runs, and what the link points at is left byte for byte.
TEST(PrintCommand, ALogThatIsNoRegularFileRefusesTheJob) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::function<void(FakePlatform&, const std::string& outside)> plant;
  } cases[] = {
      {"link to a file",
       [](FakePlatform& os, const std::string& outside) {
         fs::create_symlink(outside + "/victim.txt", os.Root() + "/LPT1.LOG");
       }},
      {"link to nothing",
       [](FakePlatform& os, const std::string& outside) {
         fs::create_symlink(outside + "/new.log", os.Root() + "/LPT1.LOG");
       }},
      {"link to a folder",
       [](FakePlatform& os, const std::string& outside) {
         fs::create_directory_symlink(outside, os.Root() + "/LPT1.LOG");
       }},
      {"folder", [](FakePlatform& os, const std::string&) { os.MakeDirs("LPT1.LOG"); }},
      {"pipe",
       [](FakePlatform& os, const std::string&) {
         ASSERT_EQ(mkfifo((os.Root() + "/LPT1.LOG").c_str(), 0600), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform outside;
    outside.PutFile("victim.txt", "not a log\n");
    FakePlatform os;
    c.plant(os, outside.Root());
    os.env["QNT_LPT1"] = WithOut("|cat > OUT; echo ran", os);
    const Job job = Print(os, 1, "bytes");
    EXPECT_EQ(job.opened, kDosDeviceFault);
    EXPECT_EQ(job.message, "LPT1.LOG is not a regular file");
    EXPECT_FALSE(os.HasFile("piped.bin")) << "the command ran";
    EXPECT_EQ(outside.GetFile("victim.txt"), "not a log\n");
    EXPECT_EQ(outside.Entries(), std::vector<std::string>{"victim.txt"});
  }
}

}  // namespace
}  // namespace qnt
