/*
 * Gives tests a HostPlatform rooted at a fresh directory made by mkdtemp, with helpers that write,
 * read and list files below that root. Write can be capped by disk_space, Rename can be forced to
 * fail through fail_rename, and GetEnv reads only the env map. The destructor first gives the
 * owner full rights on every entry and then removes the whole tree.
 */
#include "platform/fake/fake_platform.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dos_error.h"

namespace qnt {
namespace fs = std::filesystem;
namespace {
std::string MakeTempRoot() {
  std::string tmpl = (fs::temp_directory_path() / "qnt-test-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, so the string's own buffer is passed; with no root the
  // fake cannot work, so it aborts.
  if (!mkdtemp(tmpl.data())) std::abort();
  return tmpl;
}
}  // namespace

FakePlatform::FakePlatform() : HostPlatform(MakeTempRoot()) {}

FakePlatform::~FakePlatform() {
  std::error_code ec;
  // Read-only files and directories must not stop the clean-up.
  for (auto& e : fs::recursive_directory_iterator(Root(), ec)) {
    // Rights are added, not replaced; every error goes to ec so the destructor never throws.
    fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::permissions(Root(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(Root(), ec);
}

void FakePlatform::MakeDirs(const std::string& relPath) {
  fs::create_directories(fs::path(Root()) / relPath);
}

void FakePlatform::PutFile(const std::string& relPath, const void* data, size_t n) {
  fs::path p = fs::path(Root()) / relPath;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(n));
}

void FakePlatform::PutFile(const std::string& relPath, const std::string& bytes) {
  PutFile(relPath, bytes.data(), bytes.size());
}

std::string FakePlatform::GetFile(const std::string& relPath) const {
  std::ifstream in(fs::path(Root()) / relPath, std::ios::binary);
  // A missing or unreadable file gives "", the same as an empty file.
  if (!in) return "";
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool FakePlatform::HasFile(const std::string& relPath) const {
  return fs::exists(fs::path(Root()) / relPath);
}

std::vector<std::string> FakePlatform::Entries(const std::string& relDir) const {
  std::vector<std::string> names;
  std::error_code ec;
  // Through ec, a missing folder gives an empty list instead of throwing.
  for (const auto& e : fs::directory_iterator(fs::path(Root()) / relDir, ec))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

int FakePlatform::Write(int handle, const void* buf, size_t n, size_t& put) {
  if (disk_space < 0) return HostPlatform::Write(handle, buf, n, put);
  // Example: disk_space 10 and n 25 write 10 bytes and leave 0; put 10 < 25 gives kDosDiskWrite,
  // and later writes are allowed 0 bytes.
  size_t allowed = std::min<size_t>(n, static_cast<size_t>(disk_space));
  int e = HostPlatform::Write(handle, buf, allowed, put);
  // Counts what was really put, which may be less than allowed.
  disk_space -= static_cast<int64_t>(put);
  if (e == 0 && put < n) e = kDosDiskWrite;
  return e;
}

int FakePlatform::Rename(std::string_view from, std::string_view to) {
  if (fail_rename) return kDosAccessDenied;
  return HostPlatform::Rename(from, to);
}

std::optional<std::string> FakePlatform::GetEnv(std::string_view name) {
  auto it = env.find(std::string(name));
  if (it == env.end()) return std::nullopt;
  return it->second;
}

}  // namespace qnt
