#pragma once
// The Linux implementation of Platform: DOS paths are resolved case-blind below a root
// directory (the suite directory), a drive letter through QNT_DRIVE_A..QNT_DRIVE_Z,
// errno becomes DOS error numbers, LPT1..LPT3 go to the targets of QNT_LPT1..QNT_LPT3
// (device, file, "|command" whose output goes to LPTn.LOG in the root, or the page targets
// "pdf:FILE" and "cups:QUEUE") or to LPTn.PRN in the root.
#include <functional>
#include <map>
#include <memory>

#include "platform/platform.h"

namespace qnt {

class PagePrinter;
class PrintCommand;

class HostPlatform : public Platform {
 public:
  // How the components of a path are found: case-blind as DOS names (an exact match
  // wins, then the spelling closest to the name; see HostPath), or only as spelt, for
  // paths a user names on a command line.
  enum class Names { kCaseBlind, kExact };

  explicit HostPlatform(std::string root, Names names = Names::kCaseBlind);
  ~HostPlatform() override;

  const std::string& Root() const { return root_; }
  // The speaker: the terminal backend installs its bell here.
  std::function<void(int hz, int ms)> on_sound;

  int Open(std::string_view path, OpenMode mode, int& handle) override;
  int Read(int handle, void* buf, size_t n, size_t& got) override;
  int Write(int handle, const void* buf, size_t n, size_t& put) override;
  int Seek(int handle, int64_t pos) override;
  int FileSize(int handle, int64_t& size) override;
  int Flush(int handle) override;
  int Close(int handle) override;
  int Delete(std::string_view path) override;
  int Rename(std::string_view from, std::string_view to) override;
  int CreateTemporary(std::string_view path, std::string& temp, int& handle) override;
  int MakeDir(std::string_view path) override;
  int GetAttr(std::string_view path, uint8_t& attr) override;
  int SetAttr(std::string_view path, uint8_t attr) override;
  int GetStamp(std::string_view path, uint32_t& stamp) override;
  int SetStamp(std::string_view path, uint32_t stamp) override;
  int FindAll(std::string_view pathMask, uint8_t attrs, std::vector<DirEntry>& out) override;
  std::string HostPath(std::string_view path) override;
  int OpenDir(std::string_view dir, int& dirHandle) override;
  int ListDir(int dirHandle, std::string_view mask, std::vector<std::string>& names) override;
  int OpenInDir(int dirHandle, std::string_view name, OpenMode mode, int& handle) override;
  int Inspect(std::string_view path, EntryFacts& facts) override;
  int ReadLink(std::string_view path, std::string& target) override;
  int OpenPrinter(int port, int& handle) override;
  uint16_t Today() override;
  uint32_t TimeOfDayStamp() override;
  int64_t FreeMemory() override;
  int OpenFileCount() override;
  void Sound(int hz, int ms) override;
  std::optional<std::string> GetEnv(std::string_view name) override;
  std::string ProgramDir() override;

 private:
  std::string root_;
  Names names_;
  // Handles that are the input of a print command, with the command that reads them.
  std::map<int, std::unique_ptr<PrintCommand>> commands_;
  // Handles of page targets; each holds a descriptor of /dev/null so its number is unique.
  std::map<int, std::unique_ptr<PagePrinter>> page_printers_;
};

// DOS packed stamp (date << 16 | time) of a host time, local time zone.
uint32_t DosStampOf(int64_t unixSeconds);

}  // namespace qnt
