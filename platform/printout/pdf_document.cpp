#include "platform/printout/pdf_document.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/printout/page_render.h"

namespace qnt {
namespace {

constexpr std::string_view kMagic = "QUINTRA PDF LOADS 1";

// One load as the loads file keeps it.
struct StoredLoad {
  std::string options;  // PageOptionsText
  std::string bytes;
};

// The loads file: the checksum of the document it made, that of the document before, and
// every load so far.
struct LoadsFile {
  uint64_t sum = 0;
  uint64_t previous = 0;
  std::vector<StoredLoad> loads;
};

// FNV-1a, 64 bits: tells whether the document is the one the target wrote.
uint64_t Checksum(std::string_view s) {
  uint64_t h = 14695981039346656037ull;
  for (char c : s) {
    h ^= static_cast<uint8_t>(c);
    h *= 1099511628211ull;
  }
  return h;
}

std::string Hex(uint64_t v) {
  char buf[17];
  auto [p, ec] = std::to_chars(buf, buf + 16, v, 16);
  return std::string(16 - static_cast<size_t>(p - buf), '0') + std::string(buf, p);
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DirName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Reads a whole file; false with errno set when it cannot.
bool ReadAll(const std::string& path, std::string& out) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  out.clear();
  char buf[65536];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int e = errno;
      close(fd);
      errno = e;
      return false;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return true;
}

// Reads a line "<text>\n" at `pos`; false at the end.
bool ReadLine(std::string_view text, size_t& pos, std::string_view& line) {
  const size_t nl = text.find('\n', pos);
  if (nl == std::string_view::npos) return false;
  line = text.substr(pos, nl - pos);
  pos = nl + 1;
  return true;
}

bool ReadHex(std::string_view s, uint64_t& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
  return ec == std::errc() && p == s.data() + s.size();
}

// "QUINTRA PDF LOADS 1 <sum> <previous>\n", then per load "<size> <options>\n<bytes>".
bool ParseLoadsFile(std::string_view text, LoadsFile& out) {
  size_t pos = 0;
  std::string_view line;
  if (!ReadLine(text, pos, line) || line.substr(0, kMagic.size()) != kMagic) return false;
  line.remove_prefix(kMagic.size());
  if (line.size() != 34 || line[0] != ' ' || line[17] != ' ' ||
      !ReadHex(line.substr(1, 16), out.sum) || !ReadHex(line.substr(18, 16), out.previous)) {
    return false;
  }
  while (pos < text.size()) {
    if (!ReadLine(text, pos, line)) return false;
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) return false;
    size_t size = 0;
    auto [p, ec] = std::from_chars(line.data(), line.data() + space, size);
    if (ec != std::errc() || p != line.data() + space || size > text.size() - pos) return false;
    out.loads.push_back({std::string(line.substr(space + 1)), std::string(text.substr(pos, size))});
    pos += size;
  }
  return true;
}

std::string LoadsFileText(const LoadsFile& f) {
  std::string s = std::string(kMagic) + " " + Hex(f.sum) + " " + Hex(f.previous) + "\n";
  for (const StoredLoad& l : f.loads) {
    s += std::to_string(l.bytes.size()) + " " + l.options + "\n";
    s += l.bytes;
  }
  return s;
}

// Writes `bytes` to a new temporary file beside `path` and names it in `temp`.
bool WriteTemp(const std::string& path, std::string_view bytes, std::string& temp,
               std::string& error) {
  static unsigned counter = 0;
  temp = path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(++counter);
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  int err = fd < 0 ? errno : 0;
  for (size_t put = 0; err == 0 && put < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + put, bytes.size() - put);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : EIO;
    } else {
      put += static_cast<size_t>(n);
    }
  }
  if (err == 0 && fsync(fd) != 0) err = errno;
  if (fd >= 0 && close(fd) != 0 && err == 0) err = errno;
  if (err != 0) {
    error = BaseName(path) + " cannot be written: " + std::strerror(err);
    if (fd >= 0) unlink(temp.c_str());
    return false;
  }
  return true;
}

// Holds the lock of a folder while it lives.
class FolderLock {
 public:
  explicit FolderLock(const std::string& dir)
      : fd_(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0) {
      while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_;
};

// The loads of the document `path` so far (none for a new one); `sum` becomes the checksum
// of the document as it is now. False with `error` when it must not be written.
bool ReadDocument(const std::string& path, LoadsFile& out, std::string& error) {
  const std::string name = BaseName(path);
  struct stat st;
  if (stat(DirName(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = "the folder of " + name + " does not exist";
    return false;
  }
  out = LoadsFile();
  if (stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    error = name + ": " + std::strerror(errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    error = name + " is a folder";
    return false;
  }
  if (st.st_size == 0) return true;
  std::string pdf, loads;
  if (!ReadAll(path, pdf)) {
    error = name + " cannot be read: " + std::strerror(errno);
    return false;
  }
  if (!ReadAll(PdfLoadsPath(path), loads)) {
    error = name + " exists, not made here (no " + name + ".loads)";
    return false;
  }
  if (!ParseLoadsFile(loads, out)) {
    error = name + ".loads is damaged: move " + name + " away";
    return false;
  }
  const uint64_t sum = Checksum(pdf);
  // The previous document matches too: the last write stopped between the two renames, and
  // the loads file already holds everything.
  if (sum != out.sum && (out.previous == 0 || sum != out.previous)) {
    error = name + " was changed since it was printed to";
    return false;
  }
  out.sum = sum;
  return true;
}

}  // namespace

std::string PdfLoadsPath(const std::string& path) {
  return path + ".loads";
}

bool CheckPdfDocument(const std::string& path, std::string& error) {
  LoadsFile f;
  return ReadDocument(path, f, error);
}

bool AppendToPdfDocument(const std::string& path, const std::vector<std::string_view>& loads,
                         const PageOptions& options, std::string& error) {
  FolderLock lock(DirName(path));
  if (!lock.Held()) {
    error = "the folder of " + BaseName(path) + " cannot be used";
    return false;
  }
  LoadsFile f;
  if (!ReadDocument(path, f, error)) return false;
  const std::string optionsText = PageOptionsText(options);
  for (std::string_view load : loads) f.loads.push_back({optionsText, std::string(load)});

  std::vector<PdfPage> pages;
  for (const StoredLoad& load : f.loads) {
    PageOptions o;
    MediaSize paper = kA4;
    std::string ignored;
    if (!ParsePageOptions(load.options, o, ignored) ||
        (!o.media.empty() && !LookUpMedia(o.media, paper))) {
      error = BaseName(path) + ".loads is damaged: move " + BaseName(path) + " away";
      return false;
    }
    AddLoadPages(load.bytes, LoadGeometry(o, paper), pages);
  }
  std::string pdf;
  if (!MakePdf(pages, pdf, error)) return false;

  const LoadsFile next{Checksum(pdf), f.sum, std::move(f.loads)};
  std::string pdfTemp, loadsTemp;
  if (!WriteTemp(path, pdf, pdfTemp, error)) return false;
  if (!WriteTemp(PdfLoadsPath(path), LoadsFileText(next), loadsTemp, error)) {
    unlink(pdfTemp.c_str());
    return false;
  }
  if (rename(loadsTemp.c_str(), PdfLoadsPath(path).c_str()) != 0) {
    error = BaseName(path) + ".loads cannot be written: " + std::strerror(errno);
    unlink(loadsTemp.c_str());
    unlink(pdfTemp.c_str());
    return false;
  }
  if (rename(pdfTemp.c_str(), path.c_str()) != 0) {
    error = BaseName(path) + " cannot be written: " + std::strerror(errno);
    unlink(pdfTemp.c_str());
    return false;
  }
  return true;
}

}  // namespace qnt
