#pragma once
// The kit's directory list: a window over the entries of one directory, one line each
// (name, size or "<dir>", date, time), in ascending name order, from which the user
// chooses a file. Choosing a subdirectory enters it and ".." goes back up, but never above
// the directory the list was opened on (its root): there ".." is not offered. A folder that
// really lies outside the root (a link to another folder or to "..") is never listed nor
// entered, whatever its name. "." and volume labels are never listed, nor files whose
// extension the caller hides.
//
// Use:
//   DirList list(con, os, Rect{25, 5, 58, 20}, colors);
//   if (list.InitError() != kErrNone) ...          // cannot be used
//   list.AddHeader("SELECT TO ERASE,  ESC ", kHeaderBottomCenter);
//   list.SetMaskHeader(28);                         // the current mask at the top centre
//   list.SetHiddenExtensions({"EXE", "BAT", ""});   // "" = names without an extension
//   list.SetMask("DATA\\*.*", kAttrAny);            // reads the directory
//   list.Process();                                 // kCmdSelect / kCmdMouseSelect (a
//                                                   // file), kCmdQuit, kCmdError
//   if (list.Chosen()) erase(list.ChosenPath());    // "DATA\OLD.TXT"
//   list.Reread(); list.Process();                  // after a change, run it again
//   list.Erase();
//
// Keys: Up/Down, PgUp/PgDn, Home/End (Ctrl-PgUp/Ctrl-PgDn), a letter moves to the next
// name that begins with it; Enter chooses (kCmdSelect); Esc ends with kCmdQuit. Mouse: a
// left click highlights, a left click on the highlighted line chooses (kCmdMouseSelect), a
// click on the scroll bar moves there, the right button ends with kCmdQuit. F1, both
// buttons and bound keys follow the kit's rules (kit/modal.h). A directory that cannot be
// read ends Process at once with kCmdError and the DOS error number as ErrorCode.
// The list keeps every entry it reads, however many there are.
#include <cstdint>
#include <string>
#include <vector>

#include "kit/modal_window.h"
#include "platform/platform.h"

namespace qnt {

class DirList : public ModalWindow {
 public:
  DirList(Console& con, Platform& os, Rect inner, const ColorSet& colors,
          unsigned options = kWinDefault);

  // Extensions (without the dot, case-blind) whose files are not listed; "" stands for
  // names without an extension. Directories are listed whatever their names.
  void SetHiddenExtensions(std::vector<std::string> extensions);
  // Whether subdirectories are listed (and so can be entered); they are by default.
  void SetShowDirectories(bool on) { show_dirs_ = on; }
  // A header at the top centre that always shows the current mask, cut at its front to
  // at most `width` characters.
  void SetMaskHeader(int width);
  // Pictures of the date and time columns (see kit/text/stamp_text.h).
  void SetDatePicture(std::string picture) { date_picture_ = std::move(picture); }
  void SetTimePicture(std::string picture) { time_picture_ = std::move(picture); }

  // The search mask, directory and name mask ("DATA\*.*"), and the attributes allowed beyond
  // normal files. Its directory becomes the list's root and current directory. Reads it
  // (the result is Reread's).
  int SetMask(std::string pathMask, uint8_t attrs);
  // Reads the current directory again (after a file was erased or renamed). Keeps the
  // highlight on the same line as far as the list still reaches. The DOS error number,
  // 0 when read (an empty directory too); on failure the list is empty.
  int Reread();

  void Draw() override;
  Command HandleEvent(const Event& e) override;
  void Refresh() override { Draw(); }

  int Count() const { return static_cast<int>(entries_.size()); }
  const DirEntry& Entry(int i) const { return entries_[static_cast<size_t>(i - 1)]; }
  // The highlighted entry, 1..Count (0 for an empty list); after a choice the chosen one.
  int Current() const { return current_; }
  void SetCurrent(int i);
  // True when Process ended with a file chosen (kCmdSelect or kCmdMouseSelect).
  bool Chosen() const {
    return current_ > 0 && (LastCommand() == kCmdSelect || LastCommand() == kCmdMouseSelect);
  }
  // The chosen (highlighted) file's name as stored on disk, and its path: the current
  // directory + the name. Empty for an empty list.
  std::string ChosenName() const;
  std::string ChosenPath() const;
  // The current directory, with its closing "\" ("DATA\", "DATA\OLD\"), and the current mask.
  const std::string& Directory() const { return dir_; }
  std::string Mask() const { return dir_ + name_mask_; }

  // The line that shows `e`, as wide as the window: the name left in 12, the size right
  // in 5 ("<dir>" for a directory; "123K" or "12M" for large files), the date and the
  // time, one blank between columns. A longer name fills the line alone.
  std::string EntryLine(const DirEntry& e) const;

 protected:
  bool BeginModal() override;
  void DrawContents() override;

 private:
  int Rows() const { return inner_.Height(); }
  bool Listed(const DirEntry& e) const;
  void Move(int to);
  // Enters the highlighted directory (or goes up for ".."). DOS error number.
  int EnterDirectory();
  // Enter or a click on the highlighted line: enters a directory (kCmdNone: the list runs
  // on; kCmdError when it cannot be read) or ends with `command`.
  Command Choose(Command command);

  Platform& os_;
  std::vector<std::string> hidden_exts_;
  bool show_dirs_ = true;
  int mask_header_ = -1;  // index of the mask header in headers_, -1 for none
  int mask_width_ = 28;
  std::string date_picture_ = "Mm/dd/yy";
  std::string time_picture_ = "Hh:mmt";
  std::string root_;  // the directory the list never leaves
  std::string dir_;   // the current directory
  std::string name_mask_ = "*.*";
  uint8_t attrs_ = kAttrAny;
  std::vector<DirEntry> entries_;
  int current_ = 0;
  int top_ = 0;  // index of the first line on view, from 0
  int read_error_ = 0;
};

}  // namespace qnt
