#pragma once
// A platform for tests: a fresh temporary suite directory that is removed afterwards, a
// fixed date and memory figure, recorded sounds, its own environment, and injectable
// write failures (a disk that fills up after a number of bytes).
#include <map>
#include <utility>

#include "platform/host_platform.h"

namespace qnt {

class FakePlatform : public HostPlatform {
 public:
  FakePlatform();
  ~FakePlatform() override;

  // Writes a whole host file below the root (directories are created); for fixtures.
  void PutFile(const std::string& relPath, const std::string& bytes);
  void PutFile(const std::string& relPath, const void* data, size_t n);
  std::string GetFile(const std::string& relPath) const;  // "" when missing
  bool HasFile(const std::string& relPath) const;
  // The names in a folder below the root ("" = the root), sorted; a temporary left behind
  // shows here whatever its name.
  std::vector<std::string> Entries(const std::string& relDir = "") const;
  void MakeDirs(const std::string& relPath);

  int Write(int handle, const void* buf, size_t n, size_t& put) override;
  int Rename(std::string_view from, std::string_view to) override;
  uint16_t Today() override { return today; }
  int64_t FreeMemory() override { return free_memory; }
  void Sound(int hz, int ms) override { sounds.emplace_back(hz, ms); }
  std::optional<std::string> GetEnv(std::string_view name) override;
  std::string ProgramDir() override { return program_dir.empty() ? Root() : program_dir; }

  uint16_t today = 33676;  // 15 March 1992
  int64_t free_memory = 412345;
  std::vector<std::pair<int, int>> sounds;
  std::map<std::string, std::string> env;
  std::string program_dir;
  // Bytes that writes may still put on the disk; negative = no limit.
  int64_t disk_space = -1;
  bool fail_rename = false;
};

}  // namespace qnt
