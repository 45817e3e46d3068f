#include "platform/host_platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "platform/day_number.h"
#include "platform/dos_error.h"
#include "platform/dos_name.h"
#include "platform/live_temporaries.h"
#include "platform/print_command.h"
#include "platform/printout/page_printer.h"

namespace qnt {
namespace {

int Err() {
  return DosErrorFromErrno(errno);
}

bool Exists(const std::string& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0;
}

uint8_t AttrOf(const std::string& name, const struct stat& st) {
  uint8_t a = 0;
  if (S_ISDIR(st.st_mode)) a |= kAttrDirectory;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") a |= kAttrHidden;
  if ((st.st_mode & S_IWUSR) == 0) a |= kAttrReadOnly;
  if (S_ISREG(st.st_mode)) a |= kAttrArchive;
  return a;
}

// Six letters and digits that make a temporary's name unique enough for a first try;
// creating it exclusively settles any clash.
std::string UniqueSuffix() {
  static uint64_t state = 0;
  if (state == 0) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    state = (static_cast<uint64_t>(getpid()) << 32) ^ static_cast<uint64_t>(ts.tv_nsec) ^
            (static_cast<uint64_t>(ts.tv_sec) << 20) ^ 0x9E3779B97F4A7C15ull;
  }
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string out;
  for (int i = 0; i < 6; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    out += kChars[state % (sizeof kChars - 1)];
  }
  return out;
}

// Signals held back while a temporary is created and recorded, or renamed and taken off the
// record, so that a handler never finds it on the disk but not in the table.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};

// The entry of the folder `dir` that the DOS name `name` finds when no entry is spelled
// exactly so: of the entries equal to it but for case, the one with the fewest letters in
// another case, and of those the first in byte order, so that the same name always finds
// the same file whatever order the folder lists its entries in. "" when none is equal.
std::string ClosestSpelling(const std::string& dir, std::string_view name) {
  std::string best;
  size_t bestDiffs = 0;
  DIR* d = opendir(dir.c_str());
  if (!d) return best;
  while (dirent* e = readdir(d)) {
    const std::string_view entry = e->d_name;
    if (!DosNameEquals(entry, name)) continue;
    size_t diffs = 0;
    for (size_t i = 0; i < entry.size(); ++i) diffs += entry[i] != name[i] ? 1 : 0;
    if (best.empty() || diffs < bestDiffs || (diffs == bestDiffs && entry < best)) {
      best = entry;
      bestDiffs = diffs;
    }
  }
  closedir(d);
  return best;
}

}  // namespace

uint32_t DosStampOf(int64_t unixSeconds) {
  time_t t = static_cast<time_t>(unixSeconds);
  struct tm tm;
  localtime_r(&t, &tm);
  int year = tm.tm_year + 1900;
  if (year < 1980) year = 1980;
  if (year > 2107) year = 2107;
  uint32_t date = ((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday;
  uint32_t tim = (tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2);
  return date << 16 | tim;
}

HostPlatform::HostPlatform(std::string root, Names names) : root_(std::move(root)), names_(names) {
  // A print queue that goes away must not kill the program; writes then fail instead.
  std::signal(SIGPIPE, SIG_IGN);
  if (root_.empty()) root_ = ".";
  while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

HostPlatform::~HostPlatform() {
  commands_.clear();                             // each ends its input and waits for its command
  for (auto& [h, p] : page_printers_) close(h);  // what was not closed is not printed
}

std::string HostPlatform::HostPath(std::string_view dosPath) {
  std::string p(dosPath);
  std::replace(p.begin(), p.end(), '\\', '/');
  std::string cur;
  size_t i = 0;
  if (names_ == Names::kCaseBlind && HasDriveLetter(p)) {
    // A drive letter names the folder its variable holds; without one the path leads
    // nowhere (an empty path, which no call can open or create).
    const std::optional<std::string> folder = GetEnv(DriveVariable(p[0]));
    if (!folder || folder->empty()) return "";
    cur = *folder;
    while (cur.size() > 1 && cur.back() == '/') cur.pop_back();
    i = 2;
  } else if (!p.empty() && p[0] == '/') {
    cur = "";
    i = 1;
  } else {
    cur = root_;
  }
  while (i <= p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string comp = p.substr(i, j - i);
    i = j + 1;
    if (comp.empty()) {
      if (j == p.size()) break;
      continue;
    }
    std::string base = cur.empty() ? "/" : cur;
    std::string cand = (base == "/" ? "/" : base + "/") + comp;
    if (names_ == Names::kCaseBlind && comp != "." && comp != ".." && !Exists(cand)) {
      const std::string found = ClosestSpelling(base, comp);
      if (!found.empty()) cand = (base == "/" ? "/" : base + "/") + found;
    }
    cur = cand;
  }
  if (cur.empty()) cur = "/";
  return cur;
}

int HostPlatform::Open(std::string_view path, OpenMode mode, int& handle) {
  std::string hp = HostPath(path);
  int flags = mode == OpenMode::kRead        ? O_RDONLY
              : mode == OpenMode::kReadWrite ? O_RDWR
                                             : (O_RDWR | O_CREAT | O_TRUNC);
  struct stat st;
  if (stat(hp.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kDosAccessDenied;
  // A file opened to be read is a regular file: a pipe would wait for a writer, in the open
  // or in the first read, and a device or socket is no file of the suite. O_NONBLOCK keeps
  // the open itself from waiting; for a regular file it means nothing.
  const bool reads = mode != OpenMode::kCreate;
  int fd = open(hp.c_str(), flags | O_CLOEXEC | (reads ? O_NONBLOCK : 0), 0644);
  if (fd < 0) {
    int e = errno;
    if (e == ENOENT) {
      // A missing directory on the way is "path not found", as DOS says.
      std::string dir = hp.substr(0, hp.find_last_of('/') + 1);
      if (!dir.empty() && !Exists(dir)) return kDosPathNotFound;
    }
    return DosErrorFromErrno(e);
  }
  if (reads && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    close(fd);
    return kDosAccessDenied;
  }
  handle = fd;
  return kDosOk;
}

int HostPlatform::Read(int handle, void* buf, size_t n, size_t& got) {
  got = 0;
  char* p = static_cast<char*>(buf);
  while (got < n) {
    ssize_t r = read(handle, p + got, n - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      return errno == EBADF ? kDosFileNotOpen : kDosDiskReadError;
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return kDosOk;
}

int HostPlatform::Write(int handle, const void* buf, size_t n, size_t& put) {
  put = 0;
  if (auto page = page_printers_.find(handle); page != page_printers_.end()) {
    page->second->Write(std::string_view(static_cast<const char*>(buf), n));
    put = n;
    return kDosOk;
  }
  const char* p = static_cast<const char*>(buf);
  while (put < n) {
    ssize_t r = write(handle, p + put, n - put);
    if (r < 0) {
      if (errno == EINTR) continue;
      return errno == EBADF ? kDosFileNotOpen : kDosDiskWrite;
    }
    if (r == 0) return kDosDiskWrite;
    put += static_cast<size_t>(r);
  }
  return kDosOk;
}

int HostPlatform::Seek(int handle, int64_t pos) {
  if (pos < 0) return kDosReadPastEnd;
  if (lseek(handle, pos, SEEK_SET) < 0) return errno == EBADF ? kDosFileNotOpen : Err();
  return kDosOk;
}

int HostPlatform::FileSize(int handle, int64_t& size) {
  struct stat st;
  if (fstat(handle, &st) != 0) return errno == EBADF ? kDosFileNotOpen : Err();
  size = st.st_size;
  return kDosOk;
}

int HostPlatform::Flush(int handle) {
  if (page_printers_.count(handle)) return kDosOk;  // the pages are made when it is closed
  if (commands_.count(handle)) return kDosOk;       // a pipe keeps nothing back
  if (fsync(handle) != 0 && errno != EINVAL && errno != EROFS) return kDosDiskWrite;
  return kDosOk;
}

int HostPlatform::Close(int handle) {
  if (auto page = page_printers_.find(handle); page != page_printers_.end()) {
    std::unique_ptr<PagePrinter> printer = std::move(page->second);
    page_printers_.erase(page);
    close(handle);
    std::string error;
    if (printer->Close(error)) return kDosOk;
    SetPrinterMessage(error);
    return kDosDeviceFault;
  }
  if (auto command = commands_.find(handle); command != commands_.end()) {
    std::unique_ptr<PrintCommand> job = std::move(command->second);
    commands_.erase(command);
    std::string error;
    if (job->Finish(error)) return kDosOk;
    SetPrinterMessage(error);
    return kDosDeviceFault;
  }
  if (close(handle) != 0) return errno == EBADF ? kDosInvalidHandle : kDosDiskWrite;
  return kDosOk;
}

int HostPlatform::Delete(std::string_view path) {
  std::string hp = HostPath(path);
  struct stat st;
  if (lstat(hp.c_str(), &st) != 0) return Err();
  if (S_ISDIR(st.st_mode)) return kDosAccessDenied;
  if (unlink(hp.c_str()) != 0) return Err();
  ForgetLiveTemporary(hp);
  return kDosOk;
}

int HostPlatform::Rename(std::string_view from, std::string_view to) {
  std::string a = HostPath(from), b = HostPath(to);
  // The rename and the record change together: a handler finds the temporary on record
  // only while it is there under its own name, and `to` (when an empty file made to be
  // replaced was on record under that name) off the record once it holds the new bytes.
  SignalsHeld held;
  if (rename(a.c_str(), b.c_str()) != 0) return Err();
  ForgetLiveTemporary(a);
  ForgetLiveTemporary(b);
  return kDosOk;
}

int HostPlatform::CreateTemporary(std::string_view path, std::string& temp, int& handle) {
  // The longest name a folder entry may have, less the room for "." and ".XXXXXX".
  constexpr size_t kNameRoom = NAME_MAX - 8;
  constexpr int kTries = 100;
  const std::string target = HostPath(path);
  const size_t slash = target.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  std::string name(DosFilePart(path));
  if (name.empty()) return kDosFileNotFound;
  if (name.size() > kNameRoom) name.resize(kNameRoom);
  struct stat st;
  const bool hasTarget = stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  for (int i = 0; i < kTries; ++i) {
    const std::string entry = "." + name + "." + UniqueSuffix();
    const std::string host = dir + entry;
    int fd = -1;
    {
      SignalsHeld held;
      // A new file with the mode a new file gets (0666 less the umask).
      fd = open(host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd >= 0) AddLiveTemporary(host);
    }
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return errno == ENOENT ? kDosPathNotFound : Err();
    }
    if (hasTarget) {
      // The replacement is the file it replaces: its owner and group where we may set
      // them, and its permissions.
      if (st.st_uid != geteuid() || st.st_gid != getegid()) {
        int kept = fchown(fd, st.st_uid, st.st_gid);
        (void)kept;
      }
      fchmod(fd, st.st_mode & 0777);
    }
    temp = std::string(DosDirPart(path)) + entry;
    handle = fd;
    return kDosOk;
  }
  return kDosAccessDenied;
}

int HostPlatform::MakeDir(std::string_view path) {
  if (mkdir(HostPath(path).c_str(), 0755) != 0) return Err();
  return kDosOk;
}

int HostPlatform::GetAttr(std::string_view path, uint8_t& attr) {
  std::string hp = HostPath(path);
  struct stat st;
  if (stat(hp.c_str(), &st) != 0) return Err();
  attr = AttrOf(std::string(DosFilePart(hp)), st);
  return kDosOk;
}

int HostPlatform::Inspect(std::string_view path, EntryFacts& facts) {
  facts = EntryFacts();
  const std::string hp = HostPath(path);
  if (hp.empty()) return kDosPathNotFound;
  struct stat st;
  if (lstat(hp.c_str(), &st) != 0) return Err();
  facts.link = S_ISLNK(st.st_mode);
  if (stat(hp.c_str(), &st) != 0) return kDosOk;  // a link to nothing
  facts.kind = S_ISREG(st.st_mode)    ? EntryKind::kFile
               : S_ISDIR(st.st_mode)  ? EntryKind::kFolder
               : S_ISFIFO(st.st_mode) ? EntryKind::kPipe
               : S_ISSOCK(st.st_mode) ? EntryKind::kSocket
                                      : EntryKind::kDevice;
  if (char* real = realpath(hp.c_str(), nullptr)) {
    facts.real = real;
    free(real);
  } else {
    return Err();
  }
  return kDosOk;
}

int HostPlatform::ReadLink(std::string_view path, std::string& target) {
  const std::string hp = HostPath(path);
  struct stat st;
  if (lstat(hp.c_str(), &st) != 0) return Err();
  if (!S_ISLNK(st.st_mode)) return kDosFileNotFound;
  std::string buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
  const ssize_t n = readlink(hp.c_str(), buf.data(), buf.size());
  if (n < 0) return Err();
  if (static_cast<size_t>(n) >= buf.size()) return kDosFileNotFound;  // changed meanwhile
  target.assign(buf.data(), static_cast<size_t>(n));
  return kDosOk;
}

int HostPlatform::SetAttr(std::string_view path, uint8_t attr) {
  std::string hp = HostPath(path);
  struct stat st;
  if (stat(hp.c_str(), &st) != 0) return Err();
  mode_t m = st.st_mode & 07777;
  m = (attr & kAttrReadOnly) ? (m & ~0222) : (m | S_IWUSR);
  if (chmod(hp.c_str(), m) != 0) return Err();
  return kDosOk;
}

int HostPlatform::GetStamp(std::string_view path, uint32_t& stamp) {
  struct stat st;
  if (stat(HostPath(path).c_str(), &st) != 0) return Err();
  stamp = DosStampOf(st.st_mtime);
  return kDosOk;
}

int HostPlatform::SetStamp(std::string_view path, uint32_t stamp) {
  struct tm tm = {};
  uint16_t d = stamp >> 16, t = stamp & 0xFFFF;
  tm.tm_year = (d >> 9) + 80;
  tm.tm_mon = ((d >> 5) & 15) - 1;
  tm.tm_mday = d & 31;
  tm.tm_hour = t >> 11;
  tm.tm_min = (t >> 5) & 63;
  tm.tm_sec = (t & 31) * 2;
  tm.tm_isdst = -1;
  time_t secs = mktime(&tm);
  struct timespec ts[2];
  ts[0].tv_sec = ts[1].tv_sec = secs;
  ts[0].tv_nsec = ts[1].tv_nsec = 0;
  if (utimensat(AT_FDCWD, HostPath(path).c_str(), ts, 0) != 0) return Err();
  return kDosOk;
}

int HostPlatform::FindAll(std::string_view pathMask, uint8_t attrs, std::vector<DirEntry>& out) {
  out.clear();
  std::string_view dir = DosDirPart(pathMask);
  std::string_view mask = DosFilePart(pathMask);
  if (mask.empty()) mask = "*.*";
  std::string hdir = dir.empty() ? root_ : HostPath(dir);
  DIR* d = opendir(hdir.c_str());
  if (!d) return errno == ENOENT || errno == ENOTDIR ? kDosPathNotFound : Err();
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (!MatchDosMask(name, mask)) continue;
    struct stat st;
    if (stat((hdir + "/" + name).c_str(), &st) != 0) continue;
    DirEntry de;
    de.name = name;
    de.attr = AttrOf(name, st);
    uint8_t special = de.attr & (kAttrHidden | kAttrSystem | kAttrDirectory);
    if ((special & ~attrs) != 0) continue;
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
    de.size = st.st_size;
    uint32_t stamp = DosStampOf(st.st_mtime);
    de.date = stamp >> 16;
    de.time = stamp & 0xFFFF;
    out.push_back(std::move(de));
  }
  closedir(d);
  std::sort(out.begin(), out.end(),
            [](const DirEntry& a, const DirEntry& b) { return DosNameLess(a.name, b.name); });
  return out.empty() ? kDosNoMoreFiles : kDosOk;
}

int HostPlatform::OpenDir(std::string_view dir, int& dirHandle) {
  std::string hdir = dir.empty() ? root_ : HostPath(dir);
  int fd = open(hdir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? kDosPathNotFound : Err();
  dirHandle = fd;
  return kDosOk;
}

int HostPlatform::ListDir(int dirHandle, std::string_view mask, std::vector<std::string>& names) {
  names.clear();
  // A second descriptor of the same open directory, so that closing the stream leaves the
  // handle open; it shares the read position, which starts again from the top.
  int fd = dup(dirHandle);
  if (fd < 0) return errno == EBADF ? kDosInvalidHandle : Err();
  DIR* d = fdopendir(fd);
  if (!d) {
    int e = errno;
    close(fd);
    return e == ENOTDIR ? kDosPathNotFound : DosErrorFromErrno(e);
  }
  rewinddir(d);
  while (dirent* e = readdir(d)) {
    std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    if (MatchDosMask(name, mask)) names.emplace_back(name);
  }
  closedir(d);
  std::sort(names.begin(), names.end(), DosNameLess);
  return kDosOk;
}

int HostPlatform::OpenInDir(int dirHandle, std::string_view name, OpenMode mode, int& handle) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return kDosFileNotFound;
  int flags = mode == OpenMode::kRead        ? O_RDONLY
              : mode == OpenMode::kReadWrite ? O_RDWR
                                             : (O_RDWR | O_CREAT | O_TRUNC);
  // Without O_NONBLOCK a pipe would wait here for a writer; for a regular file it means
  // nothing, so it may stay on the handle.
  int fd = openat(dirHandle, std::string(name).c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    int e = errno;
    if (e == EISDIR) return kDosAccessDenied;
    if (e == EBADF) return kDosInvalidHandle;
    return DosErrorFromErrno(e);
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return kDosAccessDenied;
  }
  handle = fd;
  return kDosOk;
}

int HostPlatform::OpenPrinter(int port, int& handle) {
  SetPrinterMessage("");
  if (port < 1 || port > 3) return kDosFileNotFound;
  std::string var = "QNT_LPT" + std::to_string(port);
  std::optional<std::string> target = GetEnv(var);
  if (target && IsPageTarget(*target)) {
    // True-size pages of every load, to a PDF file or a CUPS queue.
    auto printer = std::make_unique<PagePrinter>(*this, "LPT" + std::to_string(port));
    std::string error;
    if (!printer->Open(*target, error)) {
      SetPrinterMessage(error);
      return kDosDeviceFault;
    }
    int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (fd < 0) return kDosTooManyOpenFiles;
    page_printers_[fd] = std::move(printer);
    handle = fd;
    return kDosOk;
  }
  if (target && !target->empty() && (*target)[0] == '|') {
    // A print queue chosen by the user in the environment, e.g. "|lp -d slips -o raw";
    // what it says goes to the port's log in the suite folder.
    const std::string portName = "LPT" + std::to_string(port);
    auto job = std::make_unique<PrintCommand>();
    std::string error;
    if (!job->Start(target->substr(1), HostPath(portName + ".LOG"), portName, error)) {
      SetPrinterMessage(error);
      return kDosDeviceFault;
    }
    handle = job->Input();
    commands_[handle] = std::move(job);
    return kDosOk;
  }
  std::string path =
      target && !target->empty() ? *target : HostPath("LPT" + std::to_string(port) + ".PRN");
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return kDosDeviceFault;
  handle = fd;
  return kDosOk;
}

uint16_t HostPlatform::Today() {
  time_t t = time(nullptr);
  struct tm tm;
  localtime_r(&t, &tm);
  return DayNumber(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

uint32_t HostPlatform::TimeOfDayStamp() {
  return DosStampOf(time(nullptr));
}

int64_t HostPlatform::FreeMemory() {
  std::ifstream in("/proc/meminfo");
  std::string key;
  int64_t kb = 0;
  std::string unit;
  while (in >> key >> kb >> unit) {
    if (key == "MemAvailable:") return kb * 1024;
  }
  return static_cast<int64_t>(sysconf(_SC_AVPHYS_PAGES)) * sysconf(_SC_PAGESIZE);
}

int HostPlatform::OpenFileCount() {
  // Every descriptor above 2 that the process holds, but not the one that reads the list.
  DIR* d = opendir("/proc/self/fd");
  if (!d) return 0;
  int own = dirfd(d), n = 0;
  while (dirent* e = readdir(d)) {
    char* end = nullptr;
    long fd = std::strtol(e->d_name, &end, 10);
    if (end == e->d_name || *end != '\0') continue;  // "." and ".."
    if (fd > 2 && fd != own) ++n;
  }
  closedir(d);
  return n;
}

void HostPlatform::Sound(int hz, int ms) {
  if (on_sound) on_sound(hz, ms);
}

std::optional<std::string> HostPlatform::GetEnv(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

std::string HostPlatform::ProgramDir() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string p(buf, static_cast<size_t>(n));
  return p.substr(0, p.find_last_of('/'));
}

bool HasDriveLetter(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         std::isalpha(static_cast<unsigned char>(path[0])) != 0;
}

std::string DriveVariable(char letter) {
  return std::string("QNT_DRIVE_") +
         static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

std::string UnmappedDriveVariable(Platform& p, std::string_view path) {
  if (!HasDriveLetter(path)) return "";
  const std::string var = DriveVariable(path[0]);
  const std::optional<std::string> folder = p.GetEnv(var);
  return folder && !folder->empty() ? "" : var;
}

std::string JoinDos(std::string_view dir, std::string_view name) {
  std::string r(dir);
  if (!r.empty() && r.back() != '\\' && r.back() != '/' && r.back() != ':') r += '\\';
  r += name;
  return r;
}

int OpenEntry(Platform& p, std::string_view dir, std::string_view name, OpenMode mode,
              int& handle) {
  int d = -1;
  int e = p.OpenDir(dir, d);
  if (e != 0) return e;
  e = p.OpenInDir(d, name, mode, handle);
  p.Close(d);
  return e;
}

bool FolderWithin(Platform& p, std::string_view path, std::string_view root) {
  EntryFacts at, top;
  if (p.Inspect(path, at) != 0 || at.kind != EntryKind::kFolder) return false;
  if (p.Inspect(root, top) != 0 || top.kind != EntryKind::kFolder) return false;
  if (at.real == top.real) return true;
  const std::string prefix = top.real == "/" ? top.real : top.real + "/";
  return at.real.compare(0, prefix.size(), prefix) == 0;
}

bool PlatformFileExists(Platform& p, std::string_view path) {
  if (path.empty()) return false;
  uint8_t attr = 0;
  if (p.GetAttr(path, attr) != 0) return false;
  return (attr & (kAttrDirectory | kAttrVolume)) == 0;
}

}  // namespace qnt
