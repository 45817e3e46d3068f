/*
 * Runs a printer port's shell command with a pipe as its standard input and the port's log file as
 * its standard output and error. Start opens and checks the log, writes the job's heading line and
 * spawns the command with /bin/sh -c. Finish closes the pipe, waits for the child and appends a
 * closing line only when the command failed. The two methods share input_, log_ and pid_, where -1
 * means nothing is held. Start must succeed before Input or Finish are used.
 */
#include "platform/print_command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "platform/dos_error.h"

// Passed to posix_spawn so the shell gets this program's environment as it is at the time of the
// call.
extern char** environ;

namespace qnt {
namespace {

// Writes all of `text` to `fd`; a log line that cannot be written costs the job nothing.
void Append(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    // A partial write carries on from `done`, and EINTR retries. Any other error, or a write of
    // zero bytes, drops the rest of the text.
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

std::string Now() {
  const time_t t = time(nullptr);
  struct tm tm;
  localtime_r(&t, &tm);
  char buf[32];
  // The format gives 19 characters, so buf[32] always has room for the text and its terminator.
  strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

std::string ErrorText(const std::string& what, int err) {
  // The number shown is the DOS error code that DosErrorFromErrno gives for `err`, not the errno
  // value itself.
  return what + " (error " + std::to_string(DosErrorFromErrno(err)) + ")";
}

}  // namespace

PrintCommand::~PrintCommand() {
  std::string ignored;
  // Waits only for a child that was started and not yet finished; the error text is discarded.
  if (pid_ > 0) Finish(ignored);
}

bool PrintCommand::Start(const std::string& command, const std::string& logPath,
                         const std::string& port, std::string& error) {
  // Everything after the last '/', so "/suite/LPT1.LOG" gives "LPT1.LOG". With no '/', npos + 1
  // wraps to 0 and the whole path is kept.
  log_name_ = logPath.substr(logPath.find_last_of('/') + 1);
  // O_NONBLOCK: a pipe planted under the log's name must not hold the program here.
  log_ = open(logPath.c_str(),
              O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
  if (log_ < 0) {
    // errno is saved before the message strings are built, because building them could change it.
    const int err = errno;
    // A link (ELOOP), a folder (EISDIR) or a pipe no one reads (ENXIO).
    const bool notAFile = err == ELOOP || err == EISDIR || err == ENXIO;
    error = notAFile ? log_name_ + " is not a regular file"
                     : ErrorText(log_name_ + " cannot be opened", err);
    return false;
  }
  struct stat st;
  // open accepts some things that are not files, such as a device, so the type of the object
  // actually opened is checked here.
  if (fstat(log_, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(log_);
    log_ = -1;
    error = log_name_ + " is not a regular file";
    return false;
  }
  // Drops O_NONBLOCK and keeps O_APPEND once the log is known to be a regular file. The child's
  // dup2 copies share these status flags.
  fcntl(log_, F_SETFL, O_APPEND);
  Append(log_, "=== " + Now() + " " + port + ": " + command + "\n");

  int pipeFds[2];
  // O_CLOEXEC keeps the write end out of the child. If the child held it, the command would never
  // see end of file on its own input.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    error = ErrorText("the print command cannot be started", errno);
    close(log_);
    log_ = -1;
    return false;
  }
  // The child: standard input from the pipe, output and error to the log, a broken pipe
  // of its own acting as usual, and no signal held back.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, log_, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, log_, STDERR_FILENO);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  // An empty mask and SIGPIPE at its default in the child, whatever this program's own mask or
  // SIGPIPE handling is.
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t pid = -1;
  const int spawned =
      posix_spawn(&pid, "/bin/sh", &actions, &attr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // The child has its own copy of the read end, so the parent's copy is closed whether or not the
  // spawn worked.
  close(pipeFds[0]);
  if (spawned != 0) {
    close(pipeFds[1]);
    Append(log_, "=== the command cannot be started\n");
    close(log_);
    log_ = -1;
    // posix_spawn returns its error number directly rather than setting errno, so `spawned` is
    // what gets reported.
    error = ErrorText("the print command cannot be started", spawned);
    return false;
  }
  pid_ = pid;
  input_ = pipeFds[1];
  return true;
}

bool PrintCommand::Finish(std::string& error) {
  // Closing the input gives the command end of file. A command that reads to the end would
  // otherwise keep waitpid waiting forever.
  if (input_ >= 0) close(input_);
  input_ = -1;
  int status = 0;
  pid_t got = -1;
  do {
    got = pid_ > 0 ? waitpid(pid_, &status, 0) : -1;
  } while (got < 0 && errno == EINTR);
  // Cleared so that the destructor does not wait a second time.
  pid_ = -1;
  std::string how;
  if (got < 0) {
    how = "cannot be followed";
  } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    how = "failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
  } else if (WIFSIGNALED(status)) {
    how = "was ended by signal " + std::to_string(WTERMSIG(status));
  }
  if (!how.empty() && log_ >= 0) Append(log_, "=== the command " + how + "\n");
  if (log_ >= 0) close(log_);
  log_ = -1;
  if (how.empty()) return true;
  error = "command " + how + ", see " + log_name_;
  return false;
}

}  // namespace qnt
