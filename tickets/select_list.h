#pragma once
// Choosing a data file from a described list instead of typing its name: the header of
// every file of a kind is read, one 50-character line is built per file (title, ticket
// count, auto-check marker, file name), the files that do not fit the caller's bet slip
// or lotto are hidden, the lines are sorted without regard to the case of letters and
// the user picks one from the "SELECT TICKETS" pick list.
//
//   std::string name;  // keeps its value unless a file is chosen
//   if (SelectDataFile(suite, con, help.Proc(), name, kKindTicket, driver.NumbersPerTicket,
//                      driver.HighestNumber))
//     path = JoinDos(KindDir(kKindTicket), name);  // the file as found on disk
//
// Every file found is listed (there is no table limit); a file too short to hold its
// 120-byte header is left out, and so is a name holding a "\", which no DOS path can name.
#include <string>
#include <string_view>
#include <vector>

#include "common/suite.h"
#include "kit/modal.h"
#include "kit/window.h"
#include "tickets/ticket_file.h"

namespace qnt {

inline constexpr int kSelectListHelpTopic = 31;
inline constexpr char kSelectListTitle[] = " SELECT TICKETS ";
inline constexpr char kSelectListColumns[] = " Description          Tickets Auto     Filename  ";
// The pick list's inner rectangle and item width (every line is centred in it).
inline constexpr Rect kSelectListBox{12, 5, 67, 22};
inline constexpr int kSelectListItemWidth = 56;

// One line of the list and the file it describes.
struct FileListEntry {
  std::string text;  // the 50-character line (longer only for a count of more than 7 digits)
  std::string name;  // the file name as found on disk, without directory
};

// The line of one file: its Title (leading blanks and control characters removed) left in
// 20, " │", TicketCount centred in 7, "│ ", "X" when AutoCheck is set and the file's LottoId
// is `current`'s ("-" otherwise), " │", the file name right in 16. "│" is byte 179.
std::string FileListLine(const TicketHeader& header, std::string_view fileName,
                         const LottoHeader& current);

// True when a file with this header is hidden: the current lotto has a fixed ticket size
// and the file's PerTicket is not `wanted`, or its TopNumber is above `highest`.
bool FileListHides(const TicketHeader& header, const LottoHeader& current, int wanted, int highest);

// The files matching `dir` + "*." + `ext` (a "\" is added to a nonempty `dir` without one),
// every attribute included. None: " Sorry, no " + mask + " files found " and 0.
int CountDataFiles(Suite& s, std::string_view dir, std::string_view ext);

// Reads the header of every file of `dir` + "*." + `ext` in directory order, keeps those
// FileListHides lets through, and sorts their lines (lower-case letters compared as upper
// case; equal lines keep directory order). Files whose header cannot be read are left out.
// Returns the number of entries in `table`.
int BuildFileList(Suite& s, std::string_view dir, std::string_view ext, int wanted, int highest,
                  std::vector<FileListEntry>& table);

// One selection of a file of `kind` (QNT05 passes 2, ticket files). True when the user
// chose a file: `name` then holds its name (with extension, no directory). False when
// there was nothing to choose or the user left the list; `name` is then unchanged.
bool SelectDataFile(Suite& s, Console& con, const HelpProc& help, std::string& name, int kind,
                    int wanted, int highest);

}  // namespace qnt
