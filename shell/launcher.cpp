#include "shell/launcher.h"

#include <algorithm>
#include <cstring>

namespace qnt {
namespace {

constexpr uint32_t kEmsPageBytes = 16384;
constexpr uint32_t kDiskChunkBytes = 32768;
constexpr size_t kSwapNameCapacity = 79;

constexpr std::string_view kSwappingOut = "Swapping out...";
constexpr std::string_view kEraseOut = "\r               \r";  // 15 blanks
constexpr std::string_view kSwappingIn = "\r\nSwapping in...";
constexpr std::string_view kEraseIn = "\r              \r";  // 14 blanks

uint16_t Word(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

}  // namespace

int DriveKind(DosMachine& m, char letter, char& real) {
  if (letter < 'A' || letter > 'Z') return kDriveNone;
  int drive = letter - 'A';
  bool from4 = m.DosVersion() >= 0x0400;
  size_t mediaAt = from4 ? kDpbMediaFrom4 : kDpbMediaBefore4;
  std::vector<uint8_t> b;
  // A block too short to hold the fields read below counts as no block at all.
  if (!m.DriveParameterBlock(drive, b) || b.size() <= mediaAt) {
    std::array<uint8_t, 26> flags{};
    if (m.NetworkDriveFlags(flags) && (flags[drive] & 3) != 0) return kDriveNetwork;
    return kDriveNone;
  }
  if (b[kDpbDrive] != drive) {
    real = static_cast<char>('A' + b[kDpbDrive]);
    return kDriveSubstituted;
  }
  if (b[kDpbFatCount] == 1) return kDriveRamDisk;
  uint8_t media = b[mediaAt];
  unsigned perFat = from4 ? Word(b, kDpbSectorsPerFat) : b[kDpbSectorsPerFat];
  unsigned clusters = Word(b, kDpbClusterField);
  if (media == 0xF8) return kDriveFixed;
  if (media >= 0xFC && perFat != 2) return kDriveSingleSided;
  if (media >= 0xF9) {
    if (clusters == 355) return kDrive360K;
    if (clusters == 714 || clusters == 1423) return kDrive720KOr1200K;
    if (clusters == 2372) return kDrive1200K;
    return kDriveOtherFloppy;
  }
  if (media == 0xF0 && clusters == 2848) return kDrive1440K;
  return kDriveUnknown;
}

int FinalDriveKind(DosMachine& m, char letter) {
  // Substitutions are followed to the real drive; a chain longer than the alphabet can
  // only be a loop, and a loop leads to no real drive.
  for (int hop = 0; hop <= 26; ++hop) {
    char real = letter;
    int kind = DriveKind(m, letter, real);
    if (kind != kDriveSubstituted) return kind;
    letter = real;
  }
  return kDriveSubstituted;
}

bool IsFloppyDrive(DosMachine& m, char letter) {
  int kind = FinalDriveKind(m, letter);
  return kind >= kDrive360K && kind <= kDriveOtherFloppy;
}

bool EmsPresent(DosMachine& m) {
  int h = -1;
  if (m.Open("EMMXXXX0", kOpenReadWrite, h) != 0) return false;
  bool present = false;
  uint16_t info = 0;
  uint8_t status = 0;
  if (m.IoctlDeviceInfo(h, info) == 0 && (info & 0x80) != 0 &&
      m.IoctlOutputStatus(h, status) == 0 && status != 0) {
    present = true;
    // A driver reached over the network is no memory of ours.
    uint16_t flags = 0;
    if (m.DosVersion() >= 0x030A && m.IoctlHandleRemote(h, flags) == 0 && (flags & 0x8000) != 0)
      present = false;
  }
  m.Close(h);
  return present;
}

Launcher::Launcher(DosMachine& machine, Terminal* term) : m_(machine), term_(term) {}

Launcher::~Launcher() {
  ReleaseSwap();
}

int Launcher::RunWithSwap(std::string_view command, std::string_view swapName) {
  interpreter_failed_ = false;
  if (!PrepareSwap(m_.HeapTop(), swapName)) return kSwapNoMedium;
  // An unset COMSPEC leaves the program path empty; the machine then fails the start
  // (or, on Linux, uses its own interpreter).
  std::string program = m_.GetEnv("COMSPEC").value_or("");
  std::string params = "/C " + std::string(command);
  m_.SetRuntimeVectors(false);
  int result = SwapRun(program, params);
  m_.SetRuntimeVectors(true);
  if (result == 0 && !program.empty()) {
    const int code = m_.ChildReturnCode();
    interpreter_failed_ = code == kInterpreterCannotRun || code == kInterpreterNotFound;
  }
  ReleaseSwap();
  return result;
}

bool Launcher::PrepareSwap(uint32_t end, std::string_view name) {
  if (ems_in_use_ || file_in_use_) return false;
  uint32_t start = m_.SwapRegionStart();
  if (end <= start) return false;
  swap_bytes_ = end - start;

  if (kUseEms && EmsPresent(m_)) {
    uint16_t frame = 0;
    uint16_t handle = 0;
    int pages = static_cast<int>((swap_bytes_ + kEmsPageBytes - 1) / kEmsPageBytes);
    if (m_.EmsPageFrame(frame) == 0 && frame != 0 && m_.EmsAllocate(pages, handle) == 0) {
      ems_frame_ = frame;
      ems_handle_ = handle;
      ems_in_use_ = true;
      if (kQuietMemorySwap) messages_ = false;  // for this and every later run
      return true;
    }
  }

  if (name.empty() || name.size() > kSwapNameCapacity) return false;
  swap_name_ = std::string(name);
  char drive = static_cast<char>('A' + m_.CurrentDrive());
  if (name.size() >= 2 && name[1] == ':')
    drive = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (!kAllowRemovableSwap && IsFloppyDrive(m_, drive)) return false;
  int64_t free = 0;
  if (drive < 'A' || drive > 'Z' || m_.FreeSpace(drive - 'A', free) != 0) return false;
  if (free <= static_cast<int64_t>(swap_bytes_)) return false;
  if (!CreateSwapFile()) return false;
  file_in_use_ = true;
  return true;
}

bool Launcher::CreateSwapFile() {
  // A hidden leftover of an earlier run that did not end is made normal, so that the
  // create below replaces it; when there is none, this fails harmlessly.
  m_.SetAttr(swap_name_, 0);
  int h = -1;
  if (m_.Create(swap_name_, kSwapFileAttr, h) != 0) return false;
  if (m_.DosVersion() >= 0x0300) {
    // Reopened for read/write, denying all sharing and not inherited by the child.
    m_.Close(h);
    if (m_.Open(swap_name_, kOpenReadWrite | kOpenDenyAll | kOpenNoInherit, h) != 0) {
      m_.SetAttr(swap_name_, 0);
      m_.Delete(swap_name_);  // no swap file is left behind by a failed preparation
      return false;
    }
  }
  swap_handle_ = h;
  return true;
}

void Launcher::ReleaseSwap() {
  if (ems_in_use_) {
    m_.EmsFree(ems_handle_);
    ems_in_use_ = false;
  } else if (file_in_use_) {
    m_.Close(swap_handle_);
    m_.SetAttr(swap_name_, 0);
    m_.Delete(swap_name_);
    swap_handle_ = -1;
    file_in_use_ = false;
  }
}

void Launcher::Message(std::string_view text) {
  if (messages_) m_.WriteStdErr(text);
}

int Launcher::SwapRun(const std::string& program, const std::string& params) {
  int result = kSwapMoveOutFailed;
  bool fatal = false;
  bool cursorSaved = false;
  // Neither break key may stop the shell while its image is out.
  m_.SaveBreakVectors();
  m_.IgnoreBreak();
  if (term_) term_->Suspend();
  Message(kSwappingOut);
  if (MoveOut()) {
    Message(kEraseOut);
    m_.SaveDta();
    if (m_.ShrinkMemoryBlock()) {
      result = m_.Execute(program, params);
      if (!m_.GrowMemoryBlock()) fatal = true;
    }
    if (!fatal) {
      m_.RestoreDta();
      m_.IgnoreBreak();  // the child may have pointed them elsewhere
      if (messages_) {
        m_.SaveCursor();
        cursorSaved = true;
      }
      Message(kSwappingIn);
      if (!MoveIn()) fatal = true;
    }
  }
  if (!fatal) {
    Message(kEraseIn);
    if (cursorSaved) m_.RestoreCursor();
  }
  if (term_) term_->Resume();
  m_.RestoreBreakVectors();
  return fatal ? kSwapFatal : result;
}

bool Launcher::CopyEms(bool out) {
  std::span<uint8_t> region = m_.SwapRegion();
  uint8_t* frame = m_.EmsFramePage(0);
  if (!frame || region.size() < swap_bytes_) return false;
  if (m_.EmsSaveMap(ems_handle_) != 0) return false;
  bool ok = true;
  uint32_t remaining = swap_bytes_;
  for (int page = 0; remaining > 0; ++page) {
    if (m_.EmsMap(ems_handle_, page, 0) != 0) {
      ok = false;
      break;
    }
    uint32_t n = std::min(kEmsPageBytes, remaining);
    uint8_t* at = region.data() + static_cast<size_t>(page) * kEmsPageBytes;
    if (out)
      std::memcpy(frame, at, n);
    else
      std::memcpy(at, frame, n);
    remaining -= n;
  }
  if (m_.EmsRestoreMap(ems_handle_) != 0) ok = false;
  return ok;
}

bool Launcher::MoveOut() {
  if (ems_in_use_) return CopyEms(true);
  std::span<uint8_t> region = m_.SwapRegion();
  if (region.size() < swap_bytes_ || m_.Seek(swap_handle_, 0) != 0) return false;
  for (uint32_t done = 0; done < swap_bytes_;) {
    size_t n = std::min(kDiskChunkBytes, swap_bytes_ - done);
    size_t put = 0;
    if (m_.Write(swap_handle_, region.data() + done, n, put) != 0 || put != n) return false;
    done += static_cast<uint32_t>(n);
  }
  // Closing a duplicate handle makes DOS commit the file.
  int copy = -1;
  return m_.Duplicate(swap_handle_, copy) == 0 && m_.Close(copy) == 0;
}

bool Launcher::MoveIn() {
  if (ems_in_use_) return CopyEms(false);
  std::span<uint8_t> region = m_.SwapRegion();
  if (region.size() < swap_bytes_ || m_.Seek(swap_handle_, 0) != 0) return false;
  for (uint32_t done = 0; done < swap_bytes_;) {
    size_t n = std::min(kDiskChunkBytes, swap_bytes_ - done);
    size_t got = 0;
    if (m_.Read(swap_handle_, region.data() + done, n, got) != 0 || got != n) return false;
    done += static_cast<uint32_t>(n);
  }
  return true;
}

}  // namespace qnt
