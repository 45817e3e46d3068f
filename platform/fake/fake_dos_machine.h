#pragma once
// A simulated DOS machine for the launcher's tests: an EMS driver with a page frame whose
// pages really switch banks, drives with parameter blocks laid out for the DOS version in
// use and their free space, an in-memory disk whose files carry DOS attributes (a create
// over a hidden, system or read-only file is refused, as DOS does), the program's memory
// image, a command interpreter whose child overwrites the memory it is given, and faults
// to inject at any call. Everything is public so that a test can set and inspect it.
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "platform/dos_machine.h"

namespace qnt {

class FakeDosMachine : public DosMachine {
 public:
  // Calls at which a fault can be injected.
  enum class Op {
    kCreate,
    kOpen,
    kSeek,
    kRead,
    kWrite,
    kShortWrite,
    kDuplicate,
    kClose,
    kEmsAllocate,
    kEmsMap,
    kEmsSaveMap,
    kEmsRestoreMap,
    kShrink,
    kGrow,
  };
  static constexpr int kPageBytes = 16384;

  // DOS 5.0; C: a hard disk with 10 MB free (current drive), A: a 1.44 MB floppy with
  // 1 MB free; no EMS driver; COMSPEC = C:\COMMAND.COM; a 250 000-byte image.
  FakeDosMachine();

  // A drive parameter block laid out for `version` (media byte and sectors per FAT move
  // in DOS 4.0). `drive` is the drive number the block reports (0 = A).
  static std::vector<uint8_t> MakeDpb(uint16_t version, int drive, uint8_t media, uint8_t fats,
                                      uint16_t clusterField, uint16_t sectorsPerFat);
  void SetDrive(char letter, uint8_t media, uint8_t fats, uint16_t clusterField,
                uint16_t sectorsPerFat, int64_t freeBytes);
  void SetSubstitute(char letter, char real);  // the block of `letter` names `real`
  void InstallEms(int freePages);
  // The image: `bytes` bytes of a fixed pattern, checked with ImageIntact().
  void SetImageSize(uint32_t bytes);
  bool ImageIntact() const;
  // The n-th call of `op` from now (1 = the next one) fails with `error`.
  void FailCall(Op op, int nth = 1, int error = 5);

  // ---- the in-memory disk ----
  struct File {
    std::string data;
    uint8_t attr = 0;
  };
  bool HasFile(std::string_view path) const;
  File* FindFile(std::string_view path);
  void PutFile(std::string_view path, std::string data, uint8_t attr = 0);

  // ---- DosMachine ----
  uint16_t DosVersion() override { return dos_version; }
  std::optional<std::string> GetEnv(std::string_view name) override;
  int Create(std::string_view path, uint8_t attr, int& handle) override;
  int Open(std::string_view path, uint8_t mode, int& handle) override;
  int Seek(int handle, uint32_t pos) override;
  int Read(int handle, void* buf, size_t n, size_t& got) override;
  int Write(int handle, const void* buf, size_t n, size_t& put) override;
  int Duplicate(int handle, int& copy) override;
  int Close(int handle) override;
  int Delete(std::string_view path) override;
  int SetAttr(std::string_view path, uint8_t attr) override;
  int IoctlDeviceInfo(int handle, uint16_t& info) override;
  int IoctlOutputStatus(int handle, uint8_t& status) override;
  int IoctlHandleRemote(int handle, uint16_t& flags) override;
  int CurrentDrive() override { return current_drive; }
  bool DriveParameterBlock(int drive, std::vector<uint8_t>& block) override;
  int FreeSpace(int drive, int64_t& bytes) override;
  bool NetworkDriveFlags(std::array<uint8_t, 26>& flags) override;
  int EmsPageFrame(uint16_t& segment) override;
  int EmsAllocate(int pages, uint16_t& handle) override;
  int EmsMap(uint16_t handle, int logicalPage, int physicalPage) override;
  int EmsSaveMap(uint16_t handle) override;
  int EmsRestoreMap(uint16_t handle) override;
  int EmsFree(uint16_t handle) override;
  uint8_t* EmsFramePage(int physicalPage) override;
  uint32_t SwapRegionStart() override { return region_start; }
  uint32_t HeapTop() override { return region_start + static_cast<uint32_t>(memory.size()); }
  std::span<uint8_t> SwapRegion() override { return memory; }
  bool ShrinkMemoryBlock() override;
  bool GrowMemoryBlock() override;
  int Execute(std::string_view program, std::string_view tail) override;
  void SaveBreakVectors() override { saved_break = break_vector; }
  void IgnoreBreak() override { break_vector = kBreakDoNothing; }
  void RestoreBreakVectors() override { break_vector = saved_break; }
  void WriteStdErr(std::string_view bytes) override;
  void SaveCursor() override { saved_cursor = cursor; }
  void RestoreCursor() override { cursor = saved_cursor; }

  // ---- settings ----
  uint16_t dos_version = 0x0500;
  std::map<std::string, std::string> env;
  int current_drive = 2;
  std::map<int, std::vector<uint8_t>> dpbs;  // by drive, 0 = A
  std::map<int, int64_t> free_space;
  std::optional<std::array<uint8_t, 26>> network_flags;  // none: no network shell
  bool ems_installed = false;                            // the device "EMMXXXX0" exists
  bool ems_remote = false;                               // ... and answers over the network
  uint8_t ems_output_status = 0xFF;
  uint16_t ems_frame_segment = 0xE000;
  int ems_free_pages = 0;
  uint32_t region_start = 0x22C4;                     // about 8 900 bytes stay resident
  std::vector<uint8_t> memory;                        // the swapped region
  std::set<std::string> programs{"C:\\COMMAND.COM"};  // what Execute can start
  int exec_error = 0;                                 // nonzero: every start fails so
  std::function<void()> on_exec;                      // runs as the child, while the image is out

  // ---- what happened ----
  static constexpr int kBreakProgram = 0, kBreakDoNothing = 1, kBreakChild = 2;
  int break_vector = kBreakProgram, saved_break = kBreakProgram;
  std::pair<int, int> cursor{5, 10}, saved_cursor{0, 0};  // row, column; text moves it
  std::pair<int, int> child_cursor{10, 20};               // where the child leaves it
  std::string stderr_text;
  struct ExecCall {
    std::string program, tail;
    bool memory_shrunk;
    bool break_ignored;
  };
  std::vector<ExecCall> execs;
  std::vector<int> allocations;  // pages asked for by each successful EmsAllocate
  bool memory_shrunk = false;

  int EmsPagesHeld() const;
  int OpenHandles() const { return static_cast<int>(handles_.size()); }

 private:
  struct Handle {
    std::string name;  // file key, or "" for the EMS device
    uint32_t pos = 0;
  };
  int Fault(Op op);
  std::string Key(std::string_view path) const;
  void FlushFrame(int physical);

  std::map<Op, std::pair<int, int>> faults_;  // countdown, error
  std::map<std::string, File> files_;
  std::map<int, Handle> handles_;
  int next_handle_ = 5;
  std::map<uint16_t, std::vector<std::vector<uint8_t>>> ems_pages_;
  uint16_t next_ems_handle_ = 1;
  std::vector<uint8_t> frame_ = std::vector<uint8_t>(4 * kPageBytes);
  using Mapping = std::array<std::optional<std::pair<uint16_t, int>>, 4>;
  Mapping mapped_;
  std::map<uint16_t, Mapping> saved_maps_;
};

}  // namespace qnt
