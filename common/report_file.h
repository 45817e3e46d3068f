#pragma once
// The report file services: a text file (the last report QUINTRA.REP, or the Lotto Group
// Form) shown on the whole screen in the file browser, sent to the printer port chosen in
// SuiteDef, or copied to a file the user names. The routines treat any text file alike;
// their messages speak of the report file whatever file they were given. Every message
// goes through MessagePrompt; the only state kept between calls is the copy target name.
//
//   ReportFiles r{suite, console, help.Proc()};
//   ReportOutcome o = ShowOrPrintTextFile(r, "QUINTRA.rep", false);
//   if (o.end_program) { /* write o.stdout_line, if any, and end with exit code 0 */ }
//   CopyReportFile(r, "QUINTRA.rep");
#include <string>
#include <string_view>

#include "common/suite.h"
#include "kit/file_browser.h"
#include "kit/window.h"

namespace qnt {

// The report unit of one program run.
struct ReportFiles {
  Suite& suite;
  Console& con;
  HelpProc help;  // the F1 handler of the viewer (topic 52); none: F1 leaves the viewer
  // The copy target name (at most 79 characters), kept for the whole run: the last
  // accepted name is the dialog's starting text; a cancelled or refused copy empties it.
  std::string copy_target;
  // True when the copy dialog has just created the target empty (a failed copy then
  // removes it again).
  bool target_created = false;
};

// What the program does after a report operation: go on, or end at once with exit code 0
// (Alt-X in the viewer, or the viewer could not be used), writing `stdout_line` (when not
// empty) as one line on its standard output.
struct ReportOutcome {
  bool end_program = false;
  std::string stdout_line;
};

inline constexpr int kViewerHelpTopic = 52;
inline constexpr int kCopyDialogHelpTopic = 81;
inline constexpr Command kCmdViewerAltX = kCmdUser;
inline constexpr size_t kCopyTargetCapacity = 79;

// Checks that the file exists and is not empty, then prints it or shows it.
ReportOutcome ShowOrPrintTextFile(ReportFiles& r, std::string_view name, bool toPrinter);
// Sends the file to the printer port of SuiteDef (LPT1 for a port outside 1..3): every
// line as its first 255 characters and CR LF, a form feed at the end when FormFeed is set.
void PrintTextFile(ReportFiles& r, std::string_view name);
// Shows the file in the report viewer until the user leaves it.
ReportOutcome ViewTextFile(ReportFiles& r, std::string_view name);
// Opens the file in the viewer and runs it; true when it ended normally (Esc), false on
// Alt-X, an empty file, an open error or a read error.
bool RunViewer(ReportFiles& r, FileBrowser& viewer, std::string_view name);
// Copies the file to a name asked from the user (the shell's "Disk Copy"). A target that
// is a link to a regular file has that file replaced (the link stays); a read-only target
// is refused with "Error reported". A finished copy says where it went: " Report copied to "
// + its full host path.
void CopyReportFile(ReportFiles& r, std::string_view name);
// Runs the "Copy Report to disk" dialog; an empty name means no copy. A name with a drive
// letter ("A:\REPORT1.TXT") lies in the folder of QNT_DRIVE_A..QNT_DRIVE_Z; a drive
// without one is named in a message with its variable, and the name is emptied. So is a
// target that is not a regular file: " Can not copy to NAME: it is a folder " (a device, a
// pipe (FIFO), a socket, a link to nothing).
void AskCopyFileName(ReportFiles& r, std::string& name);

// The viewer's status line on row 1: the file's name (without its path, in capitals) from
// column 3, "Working..." from column 36 while the browser is busy, "Line" at column 59
// with the top line's number from column 64, "Col" at column 72 with the first shown
// column from column 76; in the colour set's attribute pair of bytes 18 and 19.
void DrawViewerStatus(FileBrowser& viewer, const ColorSet& colors);

}  // namespace qnt
