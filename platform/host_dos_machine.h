#pragma once
// The Linux DOS machine under the module launcher. There is no EMS driver, so the presence
// test fails and images go to the swap file. The suite directory's file system is the
// current drive C:, with a drive parameter block made from the host: a directory on a
// floppy disk is a 1.44 MB floppy, anything else (a USB stick or a memory card too) a hard
// disk; free space comes from statvfs. The image is a byte copy of whatever state the
// caller hands over; while the child runs the memory block is shrunk and that copy really
// is dropped, so only what came back from the swap file is there afterwards. Programs run
// as ordinary child processes: COMSPEC's program when one is named, else a small built-in
// interpreter (see Execute).
//
// Files are the swap file's: Create makes a new regular file, mode 0600, never through a
// link (a leftover regular file of that name is replaced; a link, a folder or any other
// kind of entry is refused with error 5), and Open and SetAttr never follow a link.
#include <signal.h>

#include "platform/dos_machine.h"
#include "platform/platform.h"

namespace qnt {

class HostDosMachine : public DosMachine {
 public:
  static constexpr int kSuiteDrive = 2;  // C:

  // Files and the current directory are the platform's (its suite directory).
  explicit HostDosMachine(Platform& os);

  // The state to move out (before a run) and what came back (after it).
  void SetImage(std::vector<uint8_t> bytes) { image_ = std::move(bytes); }
  const std::vector<uint8_t>& Image() const { return image_; }
  // Where the removable flags of block devices are read (/sys; tests point it elsewhere).
  std::string sys_dir = "/sys";

  uint16_t DosVersion() override { return 0x0500; }
  std::optional<std::string> GetEnv(std::string_view name) override { return os_.GetEnv(name); }
  int Create(std::string_view path, uint8_t attr, int& handle) override;
  int Open(std::string_view path, uint8_t mode, int& handle) override;
  int Seek(int handle, uint32_t pos) override;
  int Read(int handle, void* buf, size_t n, size_t& got) override;
  int Write(int handle, const void* buf, size_t n, size_t& put) override;
  int Duplicate(int handle, int& copy) override;
  int Close(int handle) override;
  int Delete(std::string_view path) override { return os_.Delete(path); }
  int SetAttr(std::string_view path, uint8_t attr) override;
  int IoctlDeviceInfo(int handle, uint16_t& info) override;
  int IoctlOutputStatus(int handle, uint8_t& status) override;
  int IoctlHandleRemote(int handle, uint16_t& flags) override;
  int CurrentDrive() override { return kSuiteDrive; }
  bool DriveParameterBlock(int drive, std::vector<uint8_t>& block) override;
  int FreeSpace(int drive, int64_t& bytes) override;
  bool NetworkDriveFlags(std::array<uint8_t, 26>&) override { return false; }
  // No EMS driver: the presence test fails before any of these is called.
  int EmsPageFrame(uint16_t&) override { return kNoEms; }
  int EmsAllocate(int, uint16_t&) override { return kNoEms; }
  int EmsMap(uint16_t, int, int) override { return kNoEms; }
  int EmsSaveMap(uint16_t) override { return kNoEms; }
  int EmsRestoreMap(uint16_t) override { return kNoEms; }
  int EmsFree(uint16_t) override { return kNoEms; }
  uint8_t* EmsFramePage(int) override { return nullptr; }
  uint32_t SwapRegionStart() override { return 0; }
  uint32_t HeapTop() override { return static_cast<uint32_t>(image_.size()); }
  std::span<uint8_t> SwapRegion() override { return image_; }
  bool ShrinkMemoryBlock() override;
  bool GrowMemoryBlock() override;
  // Runs `program` with the words of the tail as its arguments. An empty program is the
  // built-in interpreter: "/C name [args]" runs the first of name, name.COM, name.EXE and
  // name.BAT found (names compared case-blind) in the suite directory and then in each
  // directory of PATH; a .BAT runs through /bin/sh. A program that is a POSIX shell (sh,
  // bash, dash ...) is given "-c" and a command line instead of "/C": the module found by
  // the built-in interpreter's search (a .BAT run by that shell), or the name as it stands
  // when none is found, quoted for the shell. The child runs in the suite directory with the
  // break keys at their defaults; 0 once it has ended, whatever its exit status (which
  // ChildReturnCode tells), else the DOS error of the start (2 when nothing is found, 5
  // when it may not run, 1 when the shell is stopping). While it runs, SIGTERM, SIGHUP and
  // SIGINT that reach the shell (platform/stop_request.h; the break keys are ignored then)
  // are passed on to it.
  int Execute(std::string_view program, std::string_view tail) override;
  int ChildReturnCode() override { return child_code_; }
  void SaveBreakVectors() override;
  void IgnoreBreak() override;
  void RestoreBreakVectors() override;
  void WriteStdErr(std::string_view bytes) override;
  void SaveCursor() override;
  void RestoreCursor() override;

  // True when the suite directory lies on a floppy disk: a drive of the kernel's floppy
  // driver, or a removable disk no larger than a 2.88 MB floppy (a USB floppy drive).
  bool SuiteOnFloppy() const;

  // Once the shell must stop, how long the module it passed the stop on to may take to end
  // before it is killed: no module outlives the shell.
  int stop_grace_ms = 5000;

 private:
  static constexpr int kNoEms = 0x80;
  // The command line of the built-in interpreter for `tail`, or a DOS error.
  int BuiltInCommand(std::string_view tail, std::vector<std::string>& argv);
  // The host path of the module that "/C name" names: the first of name, name.COM,
  // name.EXE and name.BAT found case-blind in the suite directory and then on PATH
  // (in the named directory only, when the name has one); "" when there is none.
  std::string FindModule(const std::string& name);
  int Spawn(const std::vector<std::string>& argv);
  // Waits for the child to end; see stop_grace_ms.
  void WaitForChild(pid_t pid, int& status);

  Platform& os_;
  std::string root_;
  std::vector<uint8_t> image_;
  size_t saved_size_ = 0;
  int child_code_ = 0;
  struct sigaction saved_int_ {};
  struct sigaction saved_quit_ {};
};

}  // namespace qnt
