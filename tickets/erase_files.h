#pragma once
// The file erase utility: a directory list over one data directory from which the user
// erases files one at a time, each after "y/N", and the same list in a second mode from
// which the user picks another printer driver file of "R\".
//
//   std::string text = KindDir(kKindTicket);           // "T\"
//   if (!EraseOrPickFile(suite, con, help.Proc(), text, kEraseMode))
//     ...                                             // no list: the program ends (code 0)
//
//   std::string text = KindDir(kKindDriver);           // "R\"
//   EraseOrPickFile(suite, con, help.Proc(), text, kPickDriverMode);
//   if (text != KindDir(kKindDriver)) load(text);     // the picked name, e.g. "EPSON._R_"
//
// The list never shows program files, the help file, QNT.DEF, the report file, batch files
// or files without an extension, so those cannot be erased from here. Only the file chosen
// on the screen is ever removed: it is deleted by its own name inside the listed directory,
// never through a command, whatever characters the name holds. A link is erased as a link:
// what it leads to stays. No folder outside the data directory is listed or entered, not
// even through a link (see DirList).
#include <string>
#include <string_view>
#include <vector>

#include "common/suite.h"
#include "kit/modal.h"
#include "kit/window.h"

namespace qnt {

enum EraseListMode { kEraseMode = 1, kPickDriverMode = 2 };

inline constexpr Rect kEraseListBox{25, 5, 58, 20};
inline constexpr int kEraseListHelpTopic = 37;
inline constexpr int kEraseListMaskWidth = 28;
inline constexpr char kEraseListHeader[] = "SELECT TO ERASE,  ESC ";
inline constexpr char kPickDriverHeader[] = "LOAD NEW DRIVER, ESC";

// "EXE", "HLP", "DEF", "REP", "BAT" and "" (no extension): files the list never shows.
std::vector<std::string> EraseListHiddenExtensions();

// Deletes the file at `path` (a data directory + a file name as listed). A file that is
// missing, read-only or a directory is not deleted: "Unable to erase " + path is shown and
// the result is false. True when the file is gone.
bool EraseOneFile(Suite& s, std::string_view path);

// Runs the list on the directory in `text` ("L\", "T\", "X\" or "R\").
// Mode 1 (erase): every file chosen is erased after "Erase NAME   y/N  " is answered "Y",
// then the list shows the directory again and runs on until Esc; `text` is unchanged.
// Mode 2 (pick a driver): the list ends at the first choice and `text` becomes the chosen
// file's name, without directory; after Esc it still holds the directory. Subdirectories
// are not offered in this mode, since a driver is always loaded from "R\" itself.
// A list that reports an error (its directory cannot be read) closes with "Error " + its
// code on the screen's last row and "Cannot read the directory T\*.* (5)" in the message
// window.
// False only when the list cannot be built: "Failed to Init DirList" has been shown and the
// program is to end with exit code 0. `box` is the list's inner rectangle.
bool EraseOrPickFile(Suite& s, Console& con, const HelpProc& help, std::string& text, int mode,
                     Rect box = kEraseListBox);

}  // namespace qnt
