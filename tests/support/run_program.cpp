/*
 * Runs a program in a child process and collects its output. RunProgram forks, redirects stdin
 * from /dev/null and stdout and stderr into two pipes, applies the environment and directory
 * changes, then execs. The parent polls both pipes until EOF or the deadline, kills the child on
 * timeout, and reaps it. exit_code is set only for a normal exit. TempDir makes a folder with
 * mkdtemp and removes it with its contents on destruction.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace qnt::testing {
namespace {

// A monotonic clock in milliseconds, so wall-clock changes cannot shorten or stretch the timeout.
int64_t NowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const ProgramOptions& options) {
  ProgramRun run;
  int outPipe[2], errPipe[2];
  // O_CLOEXEC keeps stray pipe ends out of the exec'd program; dup2 copies to fds 0 to 2 stay
  // open. On failure, exit_code stays -1.
  if (pipe2(outPipe, O_CLOEXEC) != 0) return run;
  if (pipe2(errPipe, O_CLOEXEC) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    return run;
  }
  // execv does not search PATH, so `program` must be a path; it is also passed as argv[0].
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    dup2(in, STDIN_FILENO);
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    // Applied only in the child, so the test's own environment is never changed.
    for (const auto& [name, value] : options.env) {
      if (value.empty()) {
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), value.c_str(), 1);
      }
    }
    // 126 reports a failed chdir and 127 a failed exec, both seen by the parent as normal exits.
    if (!options.dir.empty() && chdir(options.dir.c_str()) != 0) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The parent closes its write ends so that reads reach EOF once the child and its descendants
  // close theirs.
  close(outPipe[1]);
  close(errPipe[1]);
  if (pid < 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    return run;
  }
  // Both pipes are read as they fill, so neither can block the program.
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* into[2] = {&run.out, &run.err};
  int pending = 2;
  const int64_t end = NowMs() + options.timeout_ms;
  bool killed = false;
  while (pending > 0) {
    const int64_t left = end - NowMs();
    // At the deadline the child is killed and marked, so exit_code stays -1.
    if (left <= 0) {
      kill(pid, SIGKILL);
      killed = true;
      break;
    }
    // A poll error other than an interrupt stops reading.
    if (poll(fds, 2, static_cast<int>(left)) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      // Closed pipes are set to -1, and poll ignores them.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[4096];
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        into[i]->append(buf, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --pending;
      }
    }
  }
  for (pollfd& f : fds)
    if (f.fd >= 0) close(f.fd);
  int status = 0;
  // Reaps the child, retrying when a signal interrupts the wait.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A killed child, or one ended by a signal, leaves exit_code at -1.
  if (!killed && WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  return run;
}

TempDir::TempDir() {
  char tmpl[] = "/tmp/qnt_run_XXXXXX";
  // path_ stays empty when mkdtemp fails, and the destructor then removes nothing.
  if (mkdtemp(tmpl) != nullptr) path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace qnt::testing
