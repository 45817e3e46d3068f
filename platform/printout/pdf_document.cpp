#include "platform/printout/pdf_document.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/printout/page_render.h"
#include "platform/replacing_file.h"

namespace qnt {
namespace {

constexpr std::string_view kMagic = "QUINTRA PDF LOADS 1";

// One load as the loads file keeps it.
struct StoredLoad {
  std::string options;  // PageOptionsText
  std::string bytes;
};

// The loads file: the checksum of the document it made, that of the document before and the
// loads that one held, and every load so far.
struct LoadsFile {
  uint64_t sum = 0;
  uint64_t previous = 0;
  size_t previousLoads = 0;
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

bool ReadCount(std::string_view s, size_t& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// "QUINTRA PDF LOADS 1 <sum> <previous> <previous loads>\n", then per load
// "<size> <options>\n<bytes>".
bool ParseLoadsFile(std::string_view text, LoadsFile& out) {
  size_t pos = 0;
  std::string_view line;
  if (!ReadLine(text, pos, line) || line.substr(0, kMagic.size()) != kMagic) return false;
  line.remove_prefix(kMagic.size());
  if (line.size() < 36 || line[0] != ' ' || line[17] != ' ' || line[34] != ' ' ||
      !ReadHex(line.substr(1, 16), out.sum) || !ReadHex(line.substr(18, 16), out.previous) ||
      !ReadCount(line.substr(35), out.previousLoads)) {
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
  std::string s = std::string(kMagic) + " " + Hex(f.sum) + " " + Hex(f.previous) + " " +
                  std::to_string(f.previousLoads) + "\n";
  for (const StoredLoad& l : f.loads) {
    s += std::to_string(l.bytes.size()) + " " + l.options + "\n";
    s += l.bytes;
  }
  return s;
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
  if (!ParseLoadsFile(loads, out) || out.previousLoads > out.loads.size()) {
    error = name + ".loads is damaged: move " + name + " away";
    return false;
  }
  const uint64_t sum = Checksum(pdf);
  if (sum == out.sum) return true;
  // The document before: the last write stopped after the loads file was replaced and
  // before the document was. Its loads are what the document holds.
  if (out.previous != 0 && sum == out.previous) {
    out.loads.resize(out.previousLoads);
    out.sum = sum;
    return true;
  }
  error = name + " was changed since it was printed to";
  return false;
}

}  // namespace

std::string PdfLoadsPath(const std::string& path) {
  return path + ".loads";
}

bool CheckPdfDocument(Platform& os, const std::string& path, std::string& error) {
  LoadsFile f;
  return ReadDocument(os.HostPath(path), f, error);
}

bool AppendToPdfDocument(Platform& os, const std::string& path,
                         const std::vector<std::string_view>& loads, const PageOptions& options,
                         std::string& error) {
  const std::string host = os.HostPath(path);
  FolderLock lock(DirName(host));
  if (!lock.Held()) {
    error = "the folder of " + BaseName(host) + " cannot be used";
    return false;
  }
  LoadsFile f;
  if (!ReadDocument(host, f, error)) return false;
  const std::string optionsText = PageOptionsText(options);
  for (std::string_view load : loads) f.loads.push_back({optionsText, std::string(load)});

  std::vector<PdfPage> pages;
  for (const StoredLoad& load : f.loads) {
    PageOptions o;
    MediaSize paper = kA4;
    std::string ignored;
    if (!ParsePageOptions(load.options, o, ignored) ||
        (!o.media.empty() && !LookUpMedia(o.media, paper))) {
      error = BaseName(host) + ".loads is damaged: move " + BaseName(host) + " away";
      return false;
    }
    AddLoadPages(load.bytes, LoadGeometry(o, paper), pages);
  }
  std::string pdf;
  if (!MakePdf(pages, pdf, error)) return false;

  // The loads file first: should the document not be replaced after it, the document is the
  // one before, which the loads file still knows with the loads it held.
  const LoadsFile next{Checksum(pdf), f.sum, f.loads.size() - loads.size(), std::move(f.loads)};
  const std::string loadsText = LoadsFileText(next);
  ReplacingFile loadsFile(os, PdfLoadsPath(host));
  ReplacingFile document(os, host);
  int e = loadsFile.Create();
  if (e == 0) e = loadsFile.Write(loadsText.data(), loadsText.size());
  if (e == 0) e = document.Create();
  if (e == 0) e = document.Write(pdf.data(), pdf.size());
  if (e == 0) e = loadsFile.Commit();
  if (e == 0) e = document.Commit();
  if (e != 0) {
    error = BaseName(host) + " cannot be written (error " + std::to_string(e) + ")";
    return false;
  }
  return true;
}

}  // namespace qnt
