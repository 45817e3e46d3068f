#include "platform/host_dos_machine.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/dos_error.h"
#include "platform/live_temporaries.h"
#include "platform/stop_request.h"

namespace qnt {
namespace {

// The signals that ask the shell to stop; a module being waited for gets them too.
constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT};
// How often the wait looks at the child when the system cannot tell of its end.
constexpr int kPollMs = 50;

int Err() {
  return DosErrorFromErrno(errno);
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The entry of `dir` whose name equals `name` ignoring case, as a host path; "" if none.
std::string FindCaseBlind(const std::string& dir, const std::string& name) {
  std::string exact = dir + "/" + name;
  if (IsRegularFile(exact)) return exact;
  std::string found;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (strcasecmp(e->d_name, name.c_str()) == 0 && IsRegularFile(dir + "/" + e->d_name)) {
        found = dir + "/" + e->d_name;
        break;
      }
    }
    closedir(d);
  }
  return found;
}

bool EndsWithCaseBlind(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() &&
         strcasecmp(s.c_str() + s.size() - tail.size(), std::string(tail).c_str()) == 0;
}

// The words of a command tail, split at blanks; a word in double quotes may hold blanks
// (a program path such as "/opt/my programs/qnt05"), the quotes are not part of it.
std::vector<std::string> Words(std::string_view s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i < s.size() && s[i] == '"') {
      size_t close = s.find('"', i + 1);
      if (close == std::string_view::npos) close = s.size();
      out.emplace_back(s.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    }
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    if (j > i) out.emplace_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// True when `program` is a POSIX shell, which takes "-c" and a command line, not "/C".
bool IsPosixShell(const std::string& program) {
  static constexpr std::string_view kShells[] = {"sh",   "ash",   "bash", "dash", "ksh", "ksh93",
                                                 "mksh", "pdksh", "posh", "yash", "zsh"};
  const std::string_view base = std::string_view(program).substr(program.find_last_of('/') + 1);
  for (std::string_view s : kShells)
    if (base == s) return true;
  return false;
}

// A word as a POSIX shell reads it back unchanged: in single quotes, a quote as '\''.
std::string ShellQuoted(const std::string& word) {
  std::string out = "'";
  for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// File system types that a DOS network redirector would have reported as remote.
bool IsRemoteFs(long type) {
  switch (static_cast<unsigned long>(type)) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x65735546:  // FUSE
      return true;
    default:
      return false;
  }
}

void PutWord(std::vector<uint8_t>& b, size_t at, unsigned v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

HostDosMachine::HostDosMachine(Platform& os) : os_(os), root_(os.HostPath("")) {}

int HostDosMachine::Create(std::string_view path, uint8_t attr, int& handle) {
  const std::string hp = os_.HostPath(path);
  struct stat st;
  if (lstat(hp.c_str(), &st) == 0) {
    // A regular file of that name is a leftover of a run that did not end: its name goes
    // (a second name of another file loses only that name). Anything else is not ours.
    if (!S_ISREG(st.st_mode)) return kDosAccessDenied;
    if (unlink(hp.c_str()) != 0) return Err();
  }
  // The swap file holds the program's state: a new file, readable by its owner only.
  int fd = open(hp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno == EEXIST ? kDosAccessDenied : Err();
  fchmod(fd, (attr & 0x01) ? 0400 : 0600);
  // A crash of the shell while it exists removes it too (Delete takes it off the record).
  AddLiveTemporary(hp);
  handle = fd;
  return kDosOk;
}

int HostDosMachine::SetAttr(std::string_view path, uint8_t attr) {
  // Only a file's own attributes: never those of what a link of that name points to.
  struct stat st;
  if (lstat(os_.HostPath(path).c_str(), &st) != 0) return Err();
  if (S_ISLNK(st.st_mode)) return kDosAccessDenied;
  return os_.SetAttr(path, attr);
}

int HostDosMachine::Open(std::string_view path, uint8_t mode, int& handle) {
  std::string hp = os_.HostPath(path);
  struct stat st;
  if (stat(hp.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kDosAccessDenied;
  int access = (mode & 0x07) == kOpenWrite       ? O_WRONLY
               : (mode & 0x07) == kOpenReadWrite ? O_RDWR
                                                 : O_RDONLY;
  // Opened without waiting (a FIFO of that name must not hang the shell), then made
  // blocking; no handle of the launcher is inherited by a child.
  int fd = open(hp.c_str(), access | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return Err();
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if ((mode & 0x70) == kOpenDenyAll && flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return kDosAccessDenied;
  }
  handle = fd;
  return kDosOk;
}

int HostDosMachine::Seek(int handle, uint32_t pos) {
  return lseek(handle, static_cast<off_t>(pos), SEEK_SET) < 0 ? Err() : kDosOk;
}

int HostDosMachine::Read(int handle, void* buf, size_t n, size_t& got) {
  got = 0;
  while (got < n) {
    ssize_t r = read(handle, static_cast<char*>(buf) + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return Err();
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return kDosOk;
}

int HostDosMachine::Write(int handle, const void* buf, size_t n, size_t& put) {
  put = 0;
  while (put < n) {
    ssize_t r = write(handle, static_cast<const char*>(buf) + put, n - put);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return Err();
    put += static_cast<size_t>(r);
  }
  return kDosOk;
}

int HostDosMachine::Duplicate(int handle, int& copy) {
  int fd = fcntl(handle, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return Err();
  copy = fd;
  return kDosOk;
}

int HostDosMachine::Close(int handle) {
  return close(handle) != 0 ? Err() : kDosOk;
}

int HostDosMachine::IoctlDeviceInfo(int handle, uint16_t& info) {
  struct stat st;
  if (fstat(handle, &st) != 0) return Err();
  info = S_ISCHR(st.st_mode) ? 0x00C0 : static_cast<uint16_t>(kSuiteDrive);
  return kDosOk;
}

int HostDosMachine::IoctlOutputStatus(int handle, uint8_t& status) {
  pollfd p{handle, POLLOUT, 0};
  int r = poll(&p, 1, 0);
  if (r < 0) return Err();
  status = (r == 1 && (p.revents & POLLOUT)) ? 0xFF : 0x00;
  return kDosOk;
}

int HostDosMachine::IoctlHandleRemote(int handle, uint16_t& flags) {
  struct statfs fs;
  if (fstatfs(handle, &fs) != 0) return Err();
  flags = IsRemoteFs(fs.f_type) ? 0x8000 : 0;
  return kDosOk;
}

bool HostDosMachine::SuiteOnFloppy() const {
  // The largest floppy disk, 2.88 MB, in sectors of 512 bytes.
  constexpr long long kLargestFloppySectors = 5760;
  struct stat st;
  if (stat(root_.c_str(), &st) != 0) return false;
  // The device's sysfs entry is a partition or a whole disk; the disk tells its driver's
  // name for it (DEVNAME=fd0 for the floppy driver's drives), whether its medium can be
  // removed and its size.
  std::string dev = sys_dir + "/dev/block/" + std::to_string(major(st.st_dev)) + ":" +
                    std::to_string(minor(st.st_dev));
  for (const char* rel : {"", "/.."}) {
    const std::string disk = dev + rel;
    std::ifstream removable(disk + "/removable");
    char flag = 0;
    if (!(removable >> flag)) continue;
    std::ifstream uevent(disk + "/uevent");
    for (std::string line; std::getline(uevent, line);) {
      if (line.size() > 10 && line.compare(0, 10, "DEVNAME=fd") == 0 &&
          std::isdigit(static_cast<unsigned char>(line[10])))
        return true;
    }
    std::ifstream size(disk + "/size");
    long long sectors = 0;
    return flag == '1' && (size >> sectors) && sectors > 0 && sectors <= kLargestFloppySectors;
  }
  return false;
}

bool HostDosMachine::DriveParameterBlock(int drive, std::vector<uint8_t>& block) {
  if (drive != kSuiteDrive) return false;
  struct statvfs vfs;
  if (statvfs(root_.c_str(), &vfs) != 0) return false;
  block.assign(kDpbSizeFrom4, 0);
  block[kDpbDrive] = static_cast<uint8_t>(drive);
  PutWord(block, 0x02, 512);
  block[kDpbFatCount] = 2;
  if (SuiteOnFloppy()) {
    // Described as the floppy it stands for: 1.44 MB, 2847 clusters, 9 sectors per FAT.
    PutWord(block, kDpbClusterField, 2848);
    PutWord(block, kDpbSectorsPerFat, 9);
    block[kDpbMediaFrom4] = 0xF0;
  } else {
    unsigned long clusters = vfs.f_blocks < 65534 ? vfs.f_blocks : 65534;
    PutWord(block, kDpbClusterField, static_cast<unsigned>(clusters + 1));
    PutWord(block, kDpbSectorsPerFat, 256);
    block[kDpbMediaFrom4] = 0xF8;
  }
  return true;
}

int HostDosMachine::FreeSpace(int drive, int64_t& bytes) {
  if (drive != kSuiteDrive) return kDosInvalidDrive;
  struct statvfs vfs;
  if (statvfs(root_.c_str(), &vfs) != 0) return Err();
  bytes = static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
  return kDosOk;
}

bool HostDosMachine::ShrinkMemoryBlock() {
  // What lay above the resident part is the child's now: the copy is dropped.
  saved_size_ = image_.size();
  std::vector<uint8_t>().swap(image_);
  return true;
}

bool HostDosMachine::GrowMemoryBlock() {
  image_.assign(saved_size_, 0);
  return true;
}

std::string HostDosMachine::FindModule(const std::string& command) {
  std::string name = command;
  for (char& c : name)
    if (c == '\\') c = '/';
  std::vector<std::string> dirs;
  size_t slash = name.find_last_of('/');
  if (slash != std::string::npos) {
    // A name with a directory is looked for there only.
    std::string dir = name.substr(0, slash);
    if (name[0] != '/') dir = root_ + "/" + dir;
    dirs.push_back(dir);
    name = name.substr(slash + 1);
  } else {
    dirs.push_back(root_);
    std::string path = os_.GetEnv("PATH").value_or("");
    for (size_t i = 0; i <= path.size();) {
      size_t j = path.find(':', i);
      if (j == std::string::npos) j = path.size();
      if (j > i) dirs.push_back(path.substr(i, j - i));
      i = j + 1;
    }
  }
  if (name.empty()) return "";
  for (const std::string& dir : dirs) {
    for (const char* ext : {"", ".COM", ".EXE", ".BAT"}) {
      std::string found = FindCaseBlind(dir, name + ext);
      if (!found.empty()) return found;
    }
  }
  return "";
}

int HostDosMachine::BuiltInCommand(std::string_view tail, std::vector<std::string>& argv) {
  std::vector<std::string> words = Words(tail);
  if (words.empty() || strcasecmp(words[0].c_str(), "/C") != 0) return kDosInvalidFunction;
  if (words.size() < 2) return kDosFileNotFound;
  const std::string found = FindModule(words[1]);
  if (found.empty()) return kDosFileNotFound;
  argv.clear();
  if (EndsWithCaseBlind(found, ".BAT")) {
    argv = {"/bin/sh", found};
  } else {
    if (access(found.c_str(), X_OK) != 0) return kDosAccessDenied;
    argv = {found};
  }
  argv.insert(argv.end(), words.begin() + 2, words.end());
  return kDosOk;
}

int HostDosMachine::Execute(std::string_view program, std::string_view tail) {
  std::vector<std::string> argv;
  child_code_ = 0;
  if (program.empty()) {
    if (int e = BuiltInCommand(tail, argv)) return e;
  } else {
    // COMSPEC's program as the user named it; a relative name is taken from the
    // directory the shell was started in, not searched for.
    std::string path(program);
    if (path[0] != '/') {
      char cwd[PATH_MAX];
      if (getcwd(cwd, sizeof cwd)) path = std::string(cwd) + "/" + path;
    }
    argv.push_back(path);
    std::vector<std::string> words = Words(tail);
    if (IsPosixShell(path) && !words.empty() && strcasecmp(words[0].c_str(), "/C") == 0) {
      // A POSIX shell takes "-c" and a command line; it gets the module as the built-in
      // interpreter finds it, each word quoted, so the shell's own search and its special
      // characters change nothing.
      std::string line;
      if (words.size() > 1) {
        const std::string found = FindModule(words[1]);
        if (!found.empty()) words[1] = found;
        if (EndsWithCaseBlind(words[1], ".BAT")) line = ShellQuoted(path) + " ";
      }
      for (size_t i = 1; i < words.size(); ++i) line += (i > 1 ? " " : "") + ShellQuoted(words[i]);
      argv.push_back("-c");
      argv.push_back(line);
    } else {
      for (std::string& w : words) argv.push_back(std::move(w));
    }
  }
  return Spawn(argv);
}

int HostDosMachine::Spawn(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  struct stat st;
  if (stat(args[0], &st) != 0) return Err();
  if (!S_ISREG(st.st_mode)) return kDosAccessDenied;

  // The child reports a failed exec through a pipe that the exec itself closes.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return Err();
  // A stop asked for from here on reaches the child: the stop signals wait until the child
  // is on record. A program that is stopping starts nothing.
  sigset_t stops, before;
  sigemptyset(&stops);
  for (int sig : kStopSignals) sigaddset(&stops, sig);
  sigprocmask(SIG_BLOCK, &stops, &before);
  pid_t pid = StopSignal() != 0 ? -1 : fork();
  if (pid < 0) {
    int e = StopSignal() != 0 ? kDosInvalidFunction : Err();
    sigprocmask(SIG_SETMASK, &before, nullptr);
    close(report[0]);
    close(report[1]);
    return e;
  }
  if (pid == 0) {
    // The child: break keys, broken pipes and blocked signals back to their defaults; the
    // stop signals too, unless the shell was started with them ignored (nohup).
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGINT, &dfl, nullptr);
    sigaction(SIGQUIT, &dfl, nullptr);
    sigaction(SIGPIPE, &dfl, nullptr);
    for (int sig : {SIGTERM, SIGHUP}) {
      struct sigaction now {};
      sigaction(sig, nullptr, &now);
      if (now.sa_handler != SIG_IGN) sigaction(sig, &dfl, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    int err = 0;
    if (chdir(root_.c_str()) != 0) {
      err = errno;
    } else {
      execv(args[0], args.data());
      err = errno;
    }
    ssize_t w = write(report[1], &err, sizeof err);
    (void)w;
    _exit(127);
  }
  SetStopChild(pid);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  close(report[1]);
  int err = 0;
  ssize_t r;
  do {
    r = read(report[0], &err, sizeof err);
  } while (r < 0 && errno == EINTR);
  close(report[0]);
  int status = 0;
  WaitForChild(pid, status);
  SetStopChild(0);
  if (r == static_cast<ssize_t>(sizeof err) && err != 0) return DosErrorFromErrno(err);
  child_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return kDosOk;
}

void HostDosMachine::WaitForChild(pid_t pid, int& status) {
  // Until a stop is asked for the child runs as long as it likes; the stop has been passed
  // on to it (RequestStop), and from then on it has stop_grace_ms to end before it is killed.
  const int child = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  using Clock = std::chrono::steady_clock;
  std::optional<Clock::time_point> deadline;
  bool killed = false;
  for (;;) {
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid || (r < 0 && errno != EINTR)) break;
    if (!deadline && StopSignal() != 0)
      deadline = Clock::now() + std::chrono::milliseconds(stop_grace_ms);
    int timeout = -1;
    if (deadline) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
      if (left <= 0 && !killed) {
        kill(pid, SIGKILL);
        killed = true;
      }
      timeout = left > 0 ? static_cast<int>(left) : kPollMs;
    }
    if (child < 0) timeout = timeout < 0 ? kPollMs : std::min(timeout, kPollMs);
    // The child's end, or a stop (looked at only until it came: the pipe stays readable).
    struct pollfd fds[2] = {{child, POLLIN, 0}, {deadline ? -1 : StopWakeFd(), POLLIN, 0}};
    poll(fds, 2, timeout);
  }
  if (child >= 0) close(child);
}

void HostDosMachine::SaveBreakVectors() {
  sigaction(SIGINT, nullptr, &saved_int_);
  sigaction(SIGQUIT, nullptr, &saved_quit_);
}

void HostDosMachine::IgnoreBreak() {
  struct sigaction ign {};
  ign.sa_handler = SIG_IGN;
  sigemptyset(&ign.sa_mask);
  sigaction(SIGINT, &ign, nullptr);
  sigaction(SIGQUIT, &ign, nullptr);
}

void HostDosMachine::RestoreBreakVectors() {
  sigaction(SIGINT, &saved_int_, nullptr);
  sigaction(SIGQUIT, &saved_quit_, nullptr);
}

void HostDosMachine::WriteStdErr(std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t r = write(STDERR_FILENO, bytes.data() + done, bytes.size() - done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return;
    done += static_cast<size_t>(r);
  }
}

// The terminal keeps the position itself (DEC save and restore cursor).
void HostDosMachine::SaveCursor() {
  if (isatty(STDERR_FILENO)) WriteStdErr("\0337");
}

void HostDosMachine::RestoreCursor() {
  if (isatty(STDERR_FILENO)) WriteStdErr("\0338");
}

}  // namespace qnt
