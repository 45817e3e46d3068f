#pragma once
// The DOS machine as the module launcher uses it: the EMS driver (interrupt 67h), the drive
// data, handle-level files and device IOCTLs, the program's own memory image, program
// execution, the break keys, standard error and the video cursor (interrupts 21h and 10h).
// The launcher's engine is written once over this interface; HostDosMachine is the Linux
// machine, FakeDosMachine the simulated one for tests. File calls answer with DOS error
// numbers, EMS calls with EMS status codes (0 = done in both).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qnt {

// Bits of a DOS open mode: access, sharing and inheritance.
enum DosOpenMode : uint8_t {
  kOpenRead = 0x00,
  kOpenWrite = 0x01,
  kOpenReadWrite = 0x02,
  kOpenDenyAll = 0x10,
  kOpenNoInherit = 0x80,
};

// Offsets in a DOS drive parameter block (function 32h). The media descriptor moved by one
// byte in DOS 4.0, when the sectors per FAT became a word.
enum DpbOffset : size_t {
  kDpbDrive = 0x00,
  kDpbFatCount = 0x08,
  kDpbClusterField = 0x0D,   // number of clusters + 1 (word)
  kDpbSectorsPerFat = 0x0F,  // byte before DOS 4.0, word from 4.0 on
  kDpbMediaBefore4 = 0x16,
  kDpbMediaFrom4 = 0x17,
  kDpbSizeFrom4 = 0x21,
};

class DosMachine {
 public:
  virtual ~DosMachine() = default;

  // ---- machine ----
  virtual uint16_t DosVersion() = 0;  // major << 8 | minor
  virtual std::optional<std::string> GetEnv(std::string_view name) = 0;

  // ---- files and devices, by DOS path and handle ----
  virtual int Create(std::string_view path, uint8_t attr, int& handle) = 0;
  virtual int Open(std::string_view path, uint8_t mode, int& handle) = 0;  // DosOpenMode bits
  virtual int Seek(int handle, uint32_t pos) = 0;                          // from the start
  virtual int Read(int handle, void* buf, size_t n, size_t& got) = 0;
  virtual int Write(int handle, const void* buf, size_t n, size_t& put) = 0;
  virtual int Duplicate(int handle, int& copy) = 0;
  virtual int Close(int handle) = 0;
  virtual int Delete(std::string_view path) = 0;
  virtual int SetAttr(std::string_view path, uint8_t attr) = 0;
  // IOCTL: device information (bit 7 = character device), output status (nonzero =
  // ready) and whether the handle is remote (bit 15).
  virtual int IoctlDeviceInfo(int handle, uint16_t& info) = 0;
  virtual int IoctlOutputStatus(int handle, uint8_t& status) = 0;
  virtual int IoctlHandleRemote(int handle, uint16_t& flags) = 0;

  // ---- drives, numbered from 0 = A ----
  virtual int CurrentDrive() = 0;
  // The drive's parameter block as DOS lays it out for DosVersion(); false when DOS
  // has none for the drive (no such drive, network drive).
  virtual bool DriveParameterBlock(int drive, std::vector<uint8_t>& block) = 0;
  virtual int FreeSpace(int drive, int64_t& bytes) = 0;
  // The network shell's drive flag table (function EF01h), one byte per drive A..Z;
  // false when there is no network shell.
  virtual bool NetworkDriveFlags(std::array<uint8_t, 26>& flags) = 0;

  // ---- EMS driver, reached after the presence test on device "EMMXXXX0" ----
  virtual int EmsPageFrame(uint16_t& segment) = 0;
  virtual int EmsAllocate(int pages, uint16_t& handle) = 0;
  virtual int EmsMap(uint16_t handle, int logicalPage, int physicalPage) = 0;
  virtual int EmsSaveMap(uint16_t handle) = 0;
  virtual int EmsRestoreMap(uint16_t handle) = 0;
  virtual int EmsFree(uint16_t handle) = 0;
  // The 16 KB of one physical page of the page frame (nullptr without a frame).
  virtual uint8_t* EmsFramePage(int physicalPage) = 0;

  // ---- the program's memory ----
  // Linear addresses of the first byte after the resident part and of the top of the
  // used heap; the swapped region lies between them.
  virtual uint32_t SwapRegionStart() = 0;
  virtual uint32_t HeapTop() = 0;
  // The bytes of the swapped region, as they are moved out and back.
  virtual std::span<uint8_t> SwapRegion() = 0;
  // Ends the program's memory block at the start of the swapped region, so that what lay
  // above belongs to the child; Grow gives the block its saved size again.
  virtual bool ShrinkMemoryBlock() = 0;
  virtual bool GrowMemoryBlock() = 0;
  // The interrupt vectors the run-time library took over: back to their values from
  // before the program started (false) or taken again (true).
  virtual void SetRuntimeVectors(bool taken) { (void)taken; }
  // The disk transfer address, saved around a child's run.
  virtual void SaveDta() {}
  virtual void RestoreDta() {}

  // ---- program execution ----
  // Loads and runs `program` with the command tail and waits for it to end (function
  // 4Bh, subfunction 0). 0 when it was started, else the DOS error number of the start;
  // the child's own exit code is not reported.
  virtual int Execute(std::string_view program, std::string_view tail) = 0;
  // The return code of the last child that Execute started (function 4Dh): its exit code,
  // 0..255 (a child ended by a signal reports 128 + the signal's number).
  virtual int ChildReturnCode() { return 0; }

  // ---- Ctrl-Break and Ctrl-C (interrupts 1Bh and 23h) ----
  virtual void SaveBreakVectors() = 0;
  virtual void IgnoreBreak() = 0;  // both point at a do-nothing handler
  virtual void RestoreBreakVectors() = 0;

  // ---- standard error (handle 2) and the cursor of video page 0 ----
  virtual void WriteStdErr(std::string_view bytes) = 0;
  virtual void SaveCursor() = 0;
  virtual void RestoreCursor() = 0;
};

}  // namespace qnt
