/*
 * Simulates a DOS machine in memory so that the launcher's engine can run without a host. Files
 * sit in a map keyed by their drive-qualified, upper-case path. Handles hold that key and a
 * position, and EMS pages are per-handle vectors copied in and out of a four-page frame whenever a
 * mapping changes. Calls named in Op first consult Fault, so a test arms FailCall before the call
 * it wants to fail. Execute records every start, and when the block was shrunk it overwrites the
 * image, which ImageIntact then detects.
 */
#include "platform/fake/fake_dos_machine.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/dos_error.h"

namespace qnt {
namespace {

constexpr std::string_view kEmsDevice = "EMMXXXX0";
constexpr int kEmsFailure = 0x80;
constexpr int kEmsBadHandle = 0x83;
constexpr int kEmsTooFewPages = 0x88;
constexpr int kEmsZeroPages = 0x89;
constexpr int kEmsBadLogical = 0x8A;
constexpr int kEmsBadPhysical = 0x8B;

// The byte is a fixed function of its offset, so ImageIntact can recheck the image without a saved
// copy: offset 0 gives 1, offset 1 gives 8, and offset 251 gives 1759 & 0xFF = 223.
uint8_t PatternByte(size_t i) {
  return static_cast<uint8_t>(i * 7 + i / 251 + 1);
}

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

}  // namespace

// The drive blocks are built with the dos_version current at construction. A test that changes
// dos_version must call SetDrive again to get the other layout.
FakeDosMachine::FakeDosMachine() {
  SetDrive('C', 0xF8, 2, 40001, 40, 10 * 1024 * 1024);
  SetDrive('A', 0xF0, 2, 2848, 9, 1024 * 1024);
  env["COMSPEC"] = "C:\\COMMAND.COM";
  SetImageSize(250000);
}

// From 4.0 the block is kDpbSizeFrom4 bytes long, else one byte shorter. Words are stored low byte
// first. Before 4.0, sectors per FAT keeps only its low byte, so 300 is stored as 44.
std::vector<uint8_t> FakeDosMachine::MakeDpb(uint16_t version, int drive, uint8_t media,
                                             uint8_t fats, uint16_t clusterField,
                                             uint16_t sectorsPerFat) {
  bool from4 = version >= 0x0400;
  std::vector<uint8_t> b(from4 ? kDpbSizeFrom4 : kDpbSizeFrom4 - 1, 0);
  b[kDpbDrive] = static_cast<uint8_t>(drive);
  b[0x02] = 0x00;  // 512 bytes per sector
  b[0x03] = 0x02;
  b[kDpbFatCount] = fats;
  b[kDpbClusterField] = static_cast<uint8_t>(clusterField);
  b[kDpbClusterField + 1] = static_cast<uint8_t>(clusterField >> 8);
  b[kDpbSectorsPerFat] = static_cast<uint8_t>(sectorsPerFat);
  if (from4) b[kDpbSectorsPerFat + 1] = static_cast<uint8_t>(sectorsPerFat >> 8);
  b[from4 ? kDpbMediaFrom4 : kDpbMediaBefore4] = media;
  return b;
}

void FakeDosMachine::SetDrive(char letter, uint8_t media, uint8_t fats, uint16_t clusterField,
                              uint16_t sectorsPerFat, int64_t freeBytes) {
  int d = letter - 'A';
  dpbs[d] = MakeDpb(dos_version, d, media, fats, clusterField, sectorsPerFat);
  free_space[d] = freeBytes;
}

// The copy is a snapshot, so the real drive must be set first. An unknown real drive gets a
// placeholder block and 0 bytes free. The drive byte naming `real` is what marks the substitution.
void FakeDosMachine::SetSubstitute(char letter, char real) {
  int d = letter - 'A';
  dpbs[d] = dpbs.count(real - 'A') ? dpbs[real - 'A'] : MakeDpb(dos_version, 0, 0xF8, 2, 1, 1);
  dpbs[d][kDpbDrive] = static_cast<uint8_t>(real - 'A');
  free_space[d] = free_space.count(real - 'A') ? free_space[real - 'A'] : 0;
}

void FakeDosMachine::InstallEms(int freePages) {
  ems_installed = true;
  ems_free_pages = freePages;
}

void FakeDosMachine::SetImageSize(uint32_t bytes) {
  memory.resize(bytes);
  for (size_t i = 0; i < bytes; ++i) memory[i] = PatternByte(i);
}

bool FakeDosMachine::ImageIntact() const {
  for (size_t i = 0; i < memory.size(); ++i)
    if (memory[i] != PatternByte(i)) return false;
  return true;
}

void FakeDosMachine::FailCall(Op op, int nth, int error) {
  faults_[op] = {nth, error};
}

// Counts down the armed call: nth = 2 lets the next call pass (2 becomes 1) and fails the one
// after (1 becomes 0). A fault fires once and is then removed.
int FakeDosMachine::Fault(Op op) {
  auto it = faults_.find(op);
  if (it == faults_.end()) return 0;
  if (--it->second.first > 0) return 0;
  int e = it->second.second;
  faults_.erase(it);
  return e;
}

// Upper-cases, turns "/" into "\" and prefixes the current drive when there is no "X:". With drive
// 2, "l/week12._l_" becomes "C:L\WEEK12._L_".
std::string FakeDosMachine::Key(std::string_view path) const {
  std::string k = Upper(path);
  std::replace(k.begin(), k.end(), '/', '\\');
  if (k.size() < 2 || k[1] != ':')
    k = std::string(1, static_cast<char>('A' + current_drive)) + ":" + k;
  return k;
}

bool FakeDosMachine::HasFile(std::string_view path) const {
  return files_.count(Key(path)) != 0;
}

FakeDosMachine::File* FakeDosMachine::FindFile(std::string_view path) {
  auto it = files_.find(Key(path));
  return it == files_.end() ? nullptr : &it->second;
}

void FakeDosMachine::PutFile(std::string_view path, std::string data, uint8_t attr) {
  files_[Key(path)] = File{std::move(data), attr};
}

std::optional<std::string> FakeDosMachine::GetEnv(std::string_view name) {
  auto it = env.find(std::string(name));
  if (it == env.end()) return std::nullopt;
  return it->second;
}

// An existing file is truncated to empty. Any handle already open on the same key sees the
// truncated data, because handles share the file by key.
int FakeDosMachine::Create(std::string_view path, uint8_t attr, int& handle) {
  if (int e = Fault(Op::kCreate)) return e;
  std::string k = Key(path);
  auto it = files_.find(k);
  // DOS refuses to create over a read-only, hidden or system file.
  if (it != files_.end() && (it->second.attr & 0x07) != 0) return kDosAccessDenied;
  files_[k] = File{"", attr};
  handle = next_handle_++;
  handles_[handle] = Handle{k, 0};
  return kDosOk;
}

int FakeDosMachine::Open(std::string_view path, uint8_t /*mode*/, int& handle) {
  if (int e = Fault(Op::kOpen)) return e;
  std::string k = Key(path);
  // The device is recognised by the last name after ":" or "\". Without an installed driver it is
  // reported as not found, which is what the presence test sees. Its handle carries an empty name.
  if (std::string_view(k).substr(k.find_last_of(":\\") + 1) == kEmsDevice) {
    if (!ems_installed) return kDosFileNotFound;
    handle = next_handle_++;
    handles_[handle] = Handle{"", 0};
    return kDosOk;
  }
  if (!files_.count(k)) return kDosFileNotFound;
  handle = next_handle_++;
  handles_[handle] = Handle{k, 0};
  return kDosOk;
}

int FakeDosMachine::Seek(int handle, uint32_t pos) {
  if (int e = Fault(Op::kSeek)) return e;
  auto it = handles_.find(handle);
  if (it == handles_.end()) return kDosInvalidHandle;
  it->second.pos = pos;
  return kDosOk;
}

int FakeDosMachine::Read(int handle, void* buf, size_t n, size_t& got) {
  // got is cleared before the fault check, so a failed read reports 0 bytes. A read at or past the
  // end succeeds with 0 bytes.
  got = 0;
  if (int e = Fault(Op::kRead)) return e;
  auto it = handles_.find(handle);
  if (it == handles_.end()) return kDosInvalidHandle;
  if (it->second.name.empty()) return kDosAccessDenied;
  const std::string& data = files_[it->second.name].data;
  uint32_t pos = it->second.pos;
  if (pos < data.size()) got = std::min(n, data.size() - pos);
  if (got > 0) std::memcpy(buf, data.data() + pos, got);
  it->second.pos += static_cast<uint32_t>(got);
  return kDosOk;
}

int FakeDosMachine::Write(int handle, const void* buf, size_t n, size_t& put) {
  put = 0;
  if (int e = Fault(Op::kWrite)) return e;
  auto it = handles_.find(handle);
  if (it == handles_.end()) return kDosInvalidHandle;
  if (it->second.name.empty()) return kDosAccessDenied;
  // A disk that fills up takes part of the chunk and reports no error, as DOS does.
  put = Fault(Op::kShortWrite) ? n / 2 : n;
  std::string& data = files_[it->second.name].data;
  uint32_t pos = it->second.pos;
  if (data.size() < pos + put) data.resize(pos + put);
  std::memcpy(data.data() + pos, buf, put);
  it->second.pos += static_cast<uint32_t>(put);
  return kDosOk;
}

int FakeDosMachine::Duplicate(int handle, int& copy) {
  if (int e = Fault(Op::kDuplicate)) return e;
  auto it = handles_.find(handle);
  if (it == handles_.end()) return kDosInvalidHandle;
  copy = next_handle_++;
  // The copy starts at the original's position but keeps its own position from then on.
  handles_[copy] = it->second;
  return kDosOk;
}

int FakeDosMachine::Close(int handle) {
  // A failed close leaves the handle in the map, so OpenHandles still counts it.
  if (int e = Fault(Op::kClose)) return e;
  return handles_.erase(handle) ? kDosOk : kDosInvalidHandle;
}

int FakeDosMachine::Delete(std::string_view path) {
  auto it = files_.find(Key(path));
  if (it == files_.end()) return kDosFileNotFound;
  // Only the read-only bit blocks a delete; hidden and system files can be deleted.
  if (it->second.attr & 0x01) return kDosAccessDenied;
  files_.erase(it);
  return kDosOk;
}

int FakeDosMachine::SetAttr(std::string_view path, uint8_t attr) {
  File* f = FindFile(path);
  if (!f) return kDosFileNotFound;
  f->attr = attr;
  return kDosOk;
}

int FakeDosMachine::IoctlDeviceInfo(int handle, uint16_t& info) {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return kDosInvalidHandle;
  // Device: 0x00C0, with bit 7 set for a character device. File: the drive number taken from the
  // key's letter, so "C:..." gives 2 with bit 7 clear.
  info = it->second.name.empty() ? 0x00C0 : static_cast<uint16_t>(it->second.name[0] - 'A');
  return kDosOk;
}

int FakeDosMachine::IoctlOutputStatus(int handle, uint8_t& status) {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return kDosInvalidHandle;
  // Files always report ready; only the EMS device takes its status from the settings.
  status = it->second.name.empty() ? ems_output_status : 0xFF;
  return kDosOk;
}

int FakeDosMachine::IoctlHandleRemote(int handle, uint16_t& flags) {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return kDosInvalidHandle;
  flags = it->second.name.empty() && ems_remote ? 0x8000 : 0;
  return kDosOk;
}

bool FakeDosMachine::DriveParameterBlock(int drive, std::vector<uint8_t>& block) {
  auto it = dpbs.find(drive);
  if (it == dpbs.end()) return false;
  block = it->second;
  return true;
}

int FakeDosMachine::FreeSpace(int drive, int64_t& bytes) {
  auto it = free_space.find(drive);
  if (it == free_space.end()) return kDosInvalidDrive;
  bytes = it->second;
  return kDosOk;
}

bool FakeDosMachine::NetworkDriveFlags(std::array<uint8_t, 26>& flags) {
  if (!network_flags) return false;
  flags = *network_flags;
  return true;
}

int FakeDosMachine::EmsPageFrame(uint16_t& segment) {
  if (!ems_installed) return kEmsFailure;
  segment = ems_frame_segment;
  return 0;
}

// The checks run in order: driver present, injected fault, zero pages, then pool size. Each new
// page is 16 KB of zeros.
int FakeDosMachine::EmsAllocate(int pages, uint16_t& handle) {
  if (!ems_installed) return kEmsFailure;
  if (int e = Fault(Op::kEmsAllocate)) return e;
  if (pages <= 0) return kEmsZeroPages;
  if (pages > ems_free_pages) return kEmsTooFewPages;
  ems_free_pages -= pages;
  handle = next_ems_handle_++;
  ems_pages_[handle].assign(pages, std::vector<uint8_t>(kPageBytes));
  allocations.push_back(pages);
  return 0;
}

// Writes the frame's bytes back to the logical page shown there. This is skipped when nothing is
// mapped or the owning handle has been freed.
void FakeDosMachine::FlushFrame(int physical) {
  if (!mapped_[physical]) return;
  auto [h, l] = *mapped_[physical];
  auto it = ems_pages_.find(h);
  if (it != ems_pages_.end())
    std::memcpy(it->second[l].data(), frame_.data() + physical * kPageBytes, kPageBytes);
}

int FakeDosMachine::EmsMap(uint16_t handle, int logicalPage, int physicalPage) {
  if (int e = Fault(Op::kEmsMap)) return e;
  auto it = ems_pages_.find(handle);
  if (it == ems_pages_.end()) return kEmsBadHandle;
  if (physicalPage < 0 || physicalPage > 3) return kEmsBadPhysical;
  if (logicalPage < 0 || logicalPage >= static_cast<int>(it->second.size())) return kEmsBadLogical;
  // Bank switching: what the frame held goes back to its page, the new page shows.
  FlushFrame(physicalPage);
  std::memcpy(frame_.data() + physicalPage * kPageBytes, it->second[logicalPage].data(),
              kPageBytes);
  mapped_[physicalPage] = std::make_pair(handle, logicalPage);
  return 0;
}

int FakeDosMachine::EmsSaveMap(uint16_t handle) {
  if (int e = Fault(Op::kEmsSaveMap)) return e;
  if (!ems_pages_.count(handle)) return kEmsBadHandle;
  // One saved map per handle; a later save overwrites it.
  saved_maps_[handle] = mapped_;
  return 0;
}

int FakeDosMachine::EmsRestoreMap(uint16_t handle) {
  if (int e = Fault(Op::kEmsRestoreMap)) return e;
  auto saved = saved_maps_.find(handle);
  if (saved == saved_maps_.end()) return kEmsFailure;
  for (int p = 0; p < 4; ++p) {
    FlushFrame(p);
    mapped_[p] = saved->second[p];
    if (mapped_[p]) {
      auto [h, l] = *mapped_[p];
      std::memcpy(frame_.data() + p * kPageBytes, ems_pages_[h][l].data(), kPageBytes);
    }
  }
  // The saved map is consumed, so a second restore without a new save fails.
  saved_maps_.erase(saved);
  return 0;
}

int FakeDosMachine::EmsFree(uint16_t handle) {
  auto it = ems_pages_.find(handle);
  if (it == ems_pages_.end()) return kEmsBadHandle;
  // Frame slots showing the freed handle are unmapped without being flushed.
  for (auto& m : mapped_)
    if (m && m->first == handle) m.reset();
  ems_free_pages += static_cast<int>(it->second.size());
  ems_pages_.erase(it);
  saved_maps_.erase(handle);
  return 0;
}

uint8_t* FakeDosMachine::EmsFramePage(int physicalPage) {
  // A frame segment of 0 counts as no frame.
  if (!ems_installed || ems_frame_segment == 0 || physicalPage < 0 || physicalPage > 3)
    return nullptr;
  return frame_.data() + physicalPage * kPageBytes;
}

// Sums the pages of live handles, so a test can see pages left allocated.
int FakeDosMachine::EmsPagesHeld() const {
  int n = 0;
  for (const auto& [h, pages] : ems_pages_) n += static_cast<int>(pages.size());
  return n;
}

// Only sets the flag that Execute records and that decides whether the child overwrites the image.
bool FakeDosMachine::ShrinkMemoryBlock() {
  if (Fault(Op::kShrink)) return false;
  memory_shrunk = true;
  return true;
}

bool FakeDosMachine::GrowMemoryBlock() {
  if (Fault(Op::kGrow)) return false;
  memory_shrunk = false;
  return true;
}

void FakeDosMachine::WriteStdErr(std::string_view bytes) {
  stderr_text += bytes;
  // Carriage return sets column 1, line feed moves down one row up to 25, and any other byte moves
  // right one column up to 80. From {5,10}, "AB\r\n" ends at {6,1}.
  for (char c : bytes) {
    if (c == '\r')
      cursor.second = 1;
    else if (c == '\n')
      cursor.first = std::min(cursor.first + 1, 25);
    else
      cursor.second = std::min(cursor.second + 1, 80);
  }
}

int FakeDosMachine::Execute(std::string_view program, std::string_view tail) {
  // The call is recorded before any failure, so failed starts appear in execs too.
  execs.push_back(
      {std::string(program), std::string(tail), memory_shrunk, break_vector == kBreakDoNothing});
  if (exec_error != 0) return exec_error;
  // The name is only upper-cased, not passed through Key. "c:\command.com" matches, but
  // "COMMAND.COM" without a drive does not.
  if (program.empty() || !programs.count(Upper(program))) return kDosFileNotFound;
  // The child owns the memory above the resident part and uses it; it moves the cursor
  // and takes the break keys for itself.
  if (memory_shrunk) std::fill(memory.begin(), memory.end(), uint8_t{0xCC});
  cursor = child_cursor;
  break_vector = kBreakChild;
  // on_exec runs after the child's effects, while the image is overwritten.
  if (on_exec) on_exec();
  return kDosOk;
}

}  // namespace qnt
