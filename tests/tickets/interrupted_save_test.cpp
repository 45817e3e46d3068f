// A save interrupted by a signal, in a real process: the settings file, a ticket file's
// text form and the Disk Copy of the report are each saved by a child process whose
// platform sends the process SIGTERM, SIGHUP, SIGINT or SIGQUIT at one moment of the save
// (the final sync, just before the rename, just after it). Whatever the moment, the folder
// holds no temporary afterwards and the target holds its old bytes or the whole new ones
// (a copy that did not exist is whole or absent, never empty). Two kinds of program are
// tried: a tool whose handlers remove the temporaries and end it at once, and a program
// with a terminal, whose SIGTERM, SIGHUP and SIGINT ask it to stop, so that it finishes the
// confirmed save, removes its temporaries and ends with 128 + the signal (its SIGQUIT ends
// it at once, as the tool's signals do).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "common/report_file.h"
#include "kit/terminal.h"
#include "platform/fake/fake_platform.h"
#include "platform/live_temporaries.h"
#include "platform/stop_request.h"
#include "support/scripted_prompter.h"
#include "tickets/ticket_text.h"

namespace qnt {
namespace {

enum class Moment { kNone, kSync, kBeforeRename, kAfterRename };
enum class Save { kSettings, kTicketText, kDiskCopy };
enum class Program { kTool, kTerminal };

// The host platform of the child, sending the process `sig` once, at `moment`.
class SignallingPlatform : public HostPlatform {
 public:
  SignallingPlatform(const std::string& root, Moment moment, int sig)
      : HostPlatform(root), moment_(moment), sig_(sig) {}
  int Flush(int handle) override {
    Send(Moment::kSync);
    return HostPlatform::Flush(handle);
  }
  int Rename(std::string_view from, std::string_view to) override {
    Send(Moment::kBeforeRename);
    const int e = HostPlatform::Rename(from, to);
    Send(Moment::kAfterRename);
    return e;
  }
  uint16_t Today() override { return 33676; }

 private:
  void Send(Moment at) {
    if (at != moment_ || sent_) return;
    sent_ = true;
    kill(getpid(), sig_);
  }
  Moment moment_;
  int sig_;
  bool sent_ = false;
};

void OnStopSignal(int sig) {
  RequestStop(sig);
}

// The child: handlers as `program` has them, then the save; never returns.
[[noreturn]] void SaveInChild(const std::string& root, Save save, Moment moment, int sig,
                              Program program) {
  if (program == Program::kTool) {
    RemoveTemporariesOnSignals({SIGTERM, SIGHUP, SIGINT, SIGQUIT});
  } else {
    RemoveTemporariesOnSignals({SIGQUIT});
    PrepareStopRequests();
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    for (int s : {SIGTERM, SIGHUP, SIGINT}) sigaction(s, &sa, nullptr);
  }
  SignallingPlatform os(root, moment, sig);
  ScriptedPrompter prompter("Y");
  Suite s(os, &prompter);
  switch (save) {
    case Save::kSettings:
      s.def.DateFormat = 2;
      s.def.SoundOn = 0;
      SaveSuiteDef(s);
      break;
    case Save::kTicketText: {
      TicketHeader h{};
      h.PerTicket = 6;
      h.TopNumber = 49;
      h.Title.set("Week 12");
      TicketList list(400);
      for (size_t t = 0; t < list.size(); ++t)
        for (size_t i = 0; i < 6; ++i) list[t][i] = static_cast<uint8_t>(1 + (t + i * 7) % 49);
      h.TicketCount.set(static_cast<int32_t>(list.size()));
      WriteTicketText(s, list, h, "T\\WEEK12._T_");
      break;
    }
    case Save::kDiskCopy: {
      HeadlessTerminal term;
      term.Type("copy.txt");
      term.Key(kKeyEnter);
      Console con(term);
      ReportFiles r{s, con, {}, "", false};
      CopyReportFile(r, "QUINTRA.rep");
      break;
    }
  }
  if (StopSignal() != 0) {
    RemoveLiveTemporaries();
    _exit(128 + StopSignal());
  }
  _exit(0);
}

struct Target {
  const char* folder;
  const char* file;
};

Target TargetOf(Save save) {
  switch (save) {
    case Save::kSettings:
      return {"", "QNT.DEF"};
    case Save::kTicketText:
      return {"T", "T/WEEK12.txt"};
    case Save::kDiskCopy:
      return {"", "COPY.TXT"};
  }
  return {"", ""};
}

void PutOldFiles(FakePlatform& p) {
  SuiteDef def = SuiteDef::StartUp();
  p.PutFile("QNT.DEF", &def, sizeof def);
  p.PutFile("T/WEEK12.txt", "the old text form\r\n");
  std::string report;
  for (int i = 1; i <= 3000; ++i) report += "report line " + std::to_string(i) + "\r\n";
  p.PutFile("QUINTRA.REP", report);
}

// Runs the child; its wait status.
int RunChild(FakePlatform& p, Save save, Moment moment, int sig, Program program) {
  const pid_t pid = fork();
  if (pid == 0) SaveInChild(p.Root(), save, moment, sig, program);
  int status = -1;
  waitpid(pid, &status, 0);
  return status;
}

TEST(InterruptedSave, LeavesTheOldFileOrTheWholeNewOneAndNoTemporary) {
  struct Case {
    Save save;
    const char* what;
  } saves[] = {
      {Save::kSettings, "QNT.DEF"},
      {Save::kTicketText, "ticket text form"},
      {Save::kDiskCopy, "Disk Copy"},
  };
  for (const Case& c : saves) {
    const Target target = TargetOf(c.save);
    FakePlatform reference;
    PutOldFiles(reference);
    const std::string old = reference.GetFile(target.file);
    const bool existed = reference.HasFile(target.file);
    ASSERT_EQ(RunChild(reference, c.save, Moment::kNone, SIGTERM, Program::kTool), 0) << c.what;
    const std::string whole = reference.GetFile(target.file);
    ASSERT_NE(whole, old) << c.what;
    ASSERT_FALSE(whole.empty()) << c.what;

    for (Program program : {Program::kTool, Program::kTerminal}) {
      for (Moment moment : {Moment::kSync, Moment::kBeforeRename, Moment::kAfterRename}) {
        for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
          SCOPED_TRACE(std::string(c.what) + ", signal " + std::to_string(sig) + ", moment " +
                       std::to_string(static_cast<int>(moment)) +
                       (program == Program::kTool ? ", tool" : ", terminal program"));
          FakePlatform p;
          PutOldFiles(p);
          const int status = RunChild(p, c.save, moment, sig, program);
          const bool atOnce = program == Program::kTool || sig == SIGQUIT;
          if (atOnce) {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
          } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + sig) << status;
          }
          for (const std::string& e : p.Entries(target.folder))
            EXPECT_NE(e[0], '.') << "a temporary was left: " << e;
          // A program ended at once before the rename keeps the old file; after the rename
          // the new one is there whole. A program asked to stop finishes the save.
          const bool renamed = !atOnce || moment == Moment::kAfterRename;
          if (renamed) {
            EXPECT_EQ(p.GetFile(target.file), whole);
          } else if (existed) {
            EXPECT_EQ(p.GetFile(target.file), old);
          } else {
            EXPECT_FALSE(p.HasFile(target.file)) << "an empty or partial copy was left";
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace qnt
