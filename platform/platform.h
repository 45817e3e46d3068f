#pragma once
// What DOS, the BIOS and the machine offered the programs, as one interface: files and
// directories named by DOS paths relative to the suite directory, printer ports, clock,
// speaker, environment and memory figures. Every call answers with a DOS error number
// (0 = done). The Linux implementation is HostPlatform; tests use FakePlatform.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qnt {

enum DosAttr : uint8_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrVolume = 0x08,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
  kAttrAny = 0x3F,
};

// One directory entry as find first / find next report it.
struct DirEntry {
  std::string name;  // as stored on disk
  uint8_t attr = 0;  // DosAttr bits
  int64_t size = 0;
  uint16_t date = 0;  // DOS packed date: (year-1980)<<9 | month<<5 | day
  uint16_t time = 0;  // DOS packed time: hour<<11 | minute<<5 | seconds/2
};

// What a path leads to on the host (after every link): nothing (a link to nothing), a
// regular file, a folder, a device, a pipe (FIFO) or a socket.
enum class EntryKind { kNone, kFile, kFolder, kDevice, kPipe, kSocket };

// What an entry is, judged by the host rather than by its name.
struct EntryFacts {
  bool link = false;                  // the entry itself is a symbolic link
  EntryKind kind = EntryKind::kNone;  // what it leads to
  std::string real;                   // the host path of that, every link resolved; "" for none
};

enum class OpenMode {
  kRead,       // existing file, read only
  kReadWrite,  // existing file, read and write
  kCreate,     // create or truncate, read and write
};

class Platform {
 public:
  virtual ~Platform() = default;

  // ---- files (paths are DOS paths: "\" or "/", case-blind names) ----
  virtual int Open(std::string_view path, OpenMode mode, int& handle) = 0;
  virtual int Read(int handle, void* buf, size_t n, size_t& got) = 0;
  virtual int Write(int handle, const void* buf, size_t n, size_t& put) = 0;
  virtual int Seek(int handle, int64_t pos) = 0;
  virtual int FileSize(int handle, int64_t& size) = 0;
  virtual int Flush(int handle) = 0;  // data reaches the disk
  virtual int Close(int handle) = 0;
  virtual int Delete(std::string_view path) = 0;
  virtual int Rename(std::string_view from, std::string_view to) = 0;  // replaces `to`
  // Creates the temporary file that is to replace `path`: a new entry under a unique name
  // starting with "." in the folder of `path`, created exclusively (never an entry that
  // exists, never through a link), with the permissions of the file at `path` when there is
  // one. `temp` gets its path (the folder part of `path` + the new name), `handle` takes
  // Write, Seek, FileSize, Flush and Close. It counts as a live temporary
  // (live_temporaries.h) until Rename or Delete takes it away.
  virtual int CreateTemporary(std::string_view path, std::string& temp, int& handle) = 0;
  virtual int MakeDir(std::string_view path) = 0;
  virtual int GetAttr(std::string_view path, uint8_t& attr) = 0;
  virtual int SetAttr(std::string_view path, uint8_t attr) = 0;
  // Date and time stamp of a file, DOS packed (date << 16 | time).
  virtual int GetStamp(std::string_view path, uint32_t& stamp) = 0;
  virtual int SetStamp(std::string_view path, uint32_t stamp) = 0;
  // Entries of the directory part of `pathMask` whose names match its mask and whose
  // attributes are allowed by `attrs` (normal files always are), in ascending name order.
  // No match is error 18 (no more files); a missing directory error 3.
  virtual int FindAll(std::string_view pathMask, uint8_t attrs, std::vector<DirEntry>& out) = 0;
  // Host path a DOS path resolves to. Each existing component is matched case-blind: an
  // entry spelled exactly as the component wins; otherwise, of the entries that differ from
  // it in case only, the one with the fewest letters in another case, then the first in
  // byte order ("week12._T_" finds week12._t_ before WEEK12._T_, always the same one).
  virtual std::string HostPath(std::string_view path) = 0;
  // What the entry at `path` is and where it really lies (see EntryFacts): 0, or a DOS error
  // (2 or 3) when there is no entry at the path at all. A link to nothing is 0 and kNone.
  virtual int Inspect(std::string_view path, EntryFacts& facts) = 0;
  // When the entry is a symbolic link (the suite's QNT05.EXE links to the module program):
  // 0 and what it points to, whether that exists or not; else a DOS error (2 for none).
  virtual int ReadLink(std::string_view path, std::string& target) = 0;

  // ---- one directory, read once, its entries opened by the names found there ----
  // Opens the directory `dir` (a DOS path resolved case-blind; "" is the suite directory)
  // for ListDir and OpenInDir; Close closes it. A missing directory is error 3.
  virtual int OpenDir(std::string_view dir, int& dirHandle) = 0;
  // The names of the entries of an open directory that match the DOS wildcard `mask`
  // (MatchDosMask), exactly as they stand on disk, in ascending name order (DosNameLess);
  // never "." or "..". The directory is read once and no entry is looked at beyond its
  // name, so a name may still turn out to be a folder that OpenInDir refuses. No match is
  // no error: `names` is then empty.
  virtual int ListDir(int dirHandle, std::string_view mask, std::vector<std::string>& names) = 0;
  // Opens the entry `name` of an open directory spelled exactly so: no case folding, no
  // drive letter, no "\" or "/" taken as a separator. A name that could reach another
  // directory ("", ".", "..", anything holding "/") is error 2; an entry that is not a
  // regular file (a folder, a device, a pipe; a link counts as what it points to) is
  // error 5. The handle takes Read, Write, Seek, FileSize, Flush and Close as Open's does.
  virtual int OpenInDir(int dirHandle, std::string_view name, OpenMode mode, int& handle) = 0;

  // ---- printer ports ----
  // Opens LPT1..LPT3 for writing; the handle takes Write and Close. Failure = the
  // printer's I/O error (status bit 3).
  virtual int OpenPrinter(int port, int& handle) = 0;
  // What a printer target that failed to open, print or close had to say beyond the I/O
  // error (a print server's answer, a file's problem); "" when it has nothing to add. Every
  // OpenPrinter clears it; TakePrinterMessage hands it over and clears it.
  std::string TakePrinterMessage() { return std::exchange(printer_message_, std::string()); }
  void SetPrinterMessage(std::string message) { printer_message_ = std::move(message); }

  // ---- machine ----
  virtual uint16_t Today() = 0;           // day number, 0 = 1 January 1900
  virtual uint32_t TimeOfDayStamp() = 0;  // DOS packed date << 16 | time, now
  virtual int64_t FreeMemory() = 0;       // bytes of memory available
  // Files the program holds open beyond the standard handles (DOS had five of them,
  // Linux has three: standard input, output and error).
  virtual int OpenFileCount() = 0;
  virtual void Sound(int hz, int ms) = 0;  // one tone on the speaker
  virtual std::optional<std::string> GetEnv(std::string_view name) = 0;
  virtual std::string ProgramDir() = 0;  // host directory of the running program

  // ---- the last I/O result ----
  // File operations of the record layer leave their first failure here; later operations
  // do nothing while it is pending. TakeIoResult hands it over and clears it.
  int TakeIoResult() {
    int r = io_result_;
    io_result_ = 0;
    return r;
  }
  int PeekIoResult() const { return io_result_; }
  void SetIoResult(int e) {
    if (io_result_ == 0) io_result_ = e;
  }

 private:
  int io_result_ = 0;
  std::string printer_message_;
};

// Drive letters in a name the user types: "A:\REPORT1.TXT" and "A:REPORT1.TXT" name
// REPORT1.TXT in the folder that the environment variable QNT_DRIVE_A holds, never a place
// of the suite's own or the root of the file system. HostPlatform resolves them (for DOS
// names; a path named on a command line is taken as spelt).
bool HasDriveLetter(std::string_view path);
std::string DriveVariable(char letter);  // 'a' -> "QNT_DRIVE_A"
// The variable that the path's drive letter needs when it is unset or empty; "" when the
// path has no drive letter or its drive has a folder.
std::string UnmappedDriveVariable(Platform& p, std::string_view path);

// The DOS-name path a directory entry under `dirOf` has: "L\" + "WEEK1._L_".
std::string JoinDos(std::string_view dir, std::string_view name);

// Opens the entry `name` of the directory `dir` exactly as it is spelled on disk (see
// OpenInDir): the way to open a name that a directory list found.
int OpenEntry(Platform& p, std::string_view dir, std::string_view name, OpenMode mode, int& handle);

// True when `path` leads to a folder that really lies in the folder `root` or is `root`
// itself, judged by real paths: a link that leads out of `root` (to an outside folder, to
// "..") is outside, whatever its name. False when either cannot be found.
bool FolderWithin(Platform& p, std::string_view path, std::string_view root);

// True when the file can be found and is neither a directory nor a volume label.
bool PlatformFileExists(Platform& p, std::string_view path);

}  // namespace qnt
