#pragma once
// The module launcher: runs "/C " + command through the command interpreter named by
// COMSPEC while the shell's memory image is moved out to EMS or to a swap file, and moves
// it back afterwards. At most one medium is prepared at a time; the swap file exists only
// from the preparation to the release of one run, and the destructor releases whatever is
// still held, so no EMS pages or swap file outlive the program's regular end. Once a run
// went to EMS the progress messages stay off for the rest of the program.
#include <cstdint>
#include <string>
#include <string_view>

#include "kit/terminal.h"
#include "platform/dos_machine.h"

namespace qnt {

// Results of RunWithSwap besides 0 (started and ended) and a DOS error number of the start.
inline constexpr int kSwapNoMedium = -5;      // no swap medium could be prepared
inline constexpr int kSwapMoveOutFailed = 1;  // the image could not be moved out (or the
                                              // memory block shrunk): no child was started
// The image could not be brought back: the program must end at once with exit code 1.
// Outside the 16-bit range of the other results, so it can never be mistaken for one.
inline constexpr int kSwapFatal = 0x10000;

// Exit statuses with which a command interpreter says that it could not run a command
// (POSIX shells: found but not runnable, and not found).
inline constexpr int kInterpreterCannotRun = 126;
inline constexpr int kInterpreterNotFound = 127;

// Kinds of drive as the floppy test finds them (8 = substituted, followed to the real one).
enum DriveKindCode : int {
  kDrive360K = 0,
  kDrive720KOr1200K = 1,
  kDrive1200K = 2,
  kDrive1440K = 3,
  kDriveOtherFloppy = 4,
  kDriveSingleSided = 5,
  kDriveFixed = 6,
  kDriveRamDisk = 7,
  kDriveSubstituted = 8,
  kDriveUnknown = 9,
  kDriveNone = 10,
  kDriveNetwork = 11,
};

// The kind of the drive `letter` by the first matching rule of the drive table; for a
// substituted drive (8) `real` is set to the real drive's letter.
int DriveKind(DosMachine& m, char letter, char& real);
// The final kind after following substituted drives; a floppy drive is kind 0..4.
int FinalDriveKind(DosMachine& m, char letter);
bool IsFloppyDrive(DosMachine& m, char letter);
// True when the EMS driver's device answers as a local character device ready for output.
bool EmsPresent(DosMachine& m);

class Launcher {
 public:
  // `term` is handed to the child for its run (suspended and resumed); may be null.
  explicit Launcher(DosMachine& machine, Terminal* term = nullptr);
  ~Launcher();
  Launcher(const Launcher&) = delete;
  Launcher& operator=(const Launcher&) = delete;

  // Runs "/C " + command through COMSPEC with the image swapped out through the swap file
  // name (at most 79 characters). Results: 0, kSwapNoMedium, a DOS error number of the
  // start, kSwapMoveOutFailed or kSwapFatal.
  int RunWithSwap(std::string_view command, std::string_view swapName);
  // Chooses and prepares the medium for an image ending at linear address `end`.
  bool PrepareSwap(uint32_t end, std::string_view name);
  // Frees the EMS pages or closes and deletes the swap file, whichever is in use.
  void ReleaseSwap();

  uint32_t SwapBytes() const { return swap_bytes_; }
  bool EmsInUse() const { return ems_in_use_; }
  bool FileInUse() const { return file_in_use_; }
  uint16_t EmsHandle() const { return ems_handle_; }
  bool MessagesOn() const { return messages_; }
  // True when the last run went through the interpreter named by COMSPEC and that ended
  // with kInterpreterCannotRun or kInterpreterNotFound: it could not run the command.
  bool InterpreterFailed() const { return interpreter_failed_; }

 private:
  // The launcher's fixed settings.
  static constexpr bool kUseEms = true;
  static constexpr bool kQuietMemorySwap = true;
  static constexpr bool kAllowRemovableSwap = false;
  static constexpr uint8_t kSwapFileAttr = 0x06;  // hidden, system

  bool CreateSwapFile();
  // The swap run: out, child, back in. Leaves the result word.
  int SwapRun(const std::string& program, const std::string& params);
  bool MoveOut();
  bool MoveIn();
  bool CopyEms(bool out);
  void Message(std::string_view text);

  DosMachine& m_;
  Terminal* term_;
  uint32_t swap_bytes_ = 0;
  bool ems_in_use_ = false;
  bool file_in_use_ = false;
  uint16_t ems_handle_ = 0;
  uint16_t ems_frame_ = 0;
  std::string swap_name_;
  int swap_handle_ = -1;
  bool messages_ = true;  // the resident part's messages flag
  bool interpreter_failed_ = false;
};

}  // namespace qnt
