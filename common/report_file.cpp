#include "common/report_file.h"

#include "kit/dialog_box.h"
#include "kit/text/file_copy.h"
#include "kit/text/printer.h"
#include "kit/text/text_line_reader.h"
#include "platform/dos_name.h"
#include "platform/live_temporaries.h"
#include "platform/record_file.h"

namespace qnt {
namespace {

// The settings' colour set (readable defaults when the settings hold none).
ColorSet SuiteColors(const Suite& s) {
  return ColorSet::OrDefault(ColorSet::FromBytes(s.def.Colors));
}

// The size test: open the file untyped with 1-byte records, take its size, close it, with
// the I/O check after the open and after the close. False when a check failed (the user
// has been told); `size` is then meaningless.
bool SizeOf(Suite& s, std::string_view name, int64_t& size) {
  const std::string text = " Error in file " + std::string(name);
  size = 0;
  RecordFile f(s.os, 1);
  f.OpenRead(name);
  if (ReportIoError(s, text)) return false;
  f.Size(size);
  f.Close();
  return !ReportIoError(s, text);
}

// Why the copy may not go to `name`, "" when it may: a new name, or a regular file (also
// through a link). Like cp, the copy never turns a device, a pipe, a socket or a folder into
// a file, and writes through no link that leads nowhere.
std::string CopyTargetRefusal(Platform& os, std::string_view name) {
  EntryFacts facts;
  if (os.Inspect(name, facts) != 0) return "";  // nothing there yet
  switch (facts.kind) {
    case EntryKind::kNone:
      return "it is a link to nothing";
    case EntryKind::kFolder:
      return "it is a folder";
    case EntryKind::kDevice:
      return "it is a device";
    case EntryKind::kPipe:
      return "it is a pipe (FIFO)";
    case EntryKind::kSocket:
      return "it is a socket";
    case EntryKind::kFile:
      break;
  }
  // The file a link leads to is named by its host path, in which "\\" would part it.
  if (facts.link && facts.real.find('\\') != std::string::npos)
    return "its link leads to a name holding \\";
  return "";
}

// The path the copy is written to: the target itself, or the file a link of that name
// leads to, which is replaced while the link stays, as cp does.
std::string CopyDestination(Platform& os, const std::string& name) {
  EntryFacts facts;
  if (os.Inspect(name, facts) == 0 && facts.link && facts.kind == EntryKind::kFile)
    return facts.real;
  return name;
}

// The message that ends a copy: where it went, by its full host path (its front cut when
// the message window could not show it whole).
std::string CopiedMessage(Platform& os, const std::string& dest) {
  constexpr size_t kWindowText = 72;
  const std::string lead = " Report copied to ";
  EntryFacts facts;
  std::string where =
      os.Inspect(dest, facts) == 0 && !facts.real.empty() ? facts.real : os.HostPath(dest);
  const size_t room = kWindowText - lead.size() - 1;
  if (where.size() > room) where = "..." + where.substr(where.size() - (room - 3));
  return lead + where + " ";
}

void WriteClipped(Screen& scr, int row, int col, int lastCol, const std::string& text,
                  uint8_t attr) {
  int room = lastCol - col + 1;
  scr.Write(row, col, text.substr(0, static_cast<size_t>(std::max(room, 0))), attr);
}

// `text` in the message window, with what the printer's target had to add (a print
// command that failed and where its log is, a print server's answer) after a colon.
void PrinterProblem(Suite& s, const std::string& text) {
  const std::string why = s.os.TakePrinterMessage();
  MessagePrompt(s, why.empty() ? text : text + ": " + why);
}

}  // namespace

void DrawViewerStatus(FileBrowser& viewer, const ColorSet& colors) {
  Screen& scr = viewer.Scr();
  const uint8_t attr = scr.Pick(colors.Pair(kRoleStatus));  // colour set bytes 18, 19
  scr.Fill(1, 1, 1, Screen::kCols, ' ', attr);
  WriteClipped(scr, 1, 3, 34, DosUpper(DosFilePart(viewer.FileName())), attr);
  if (viewer.Busy()) scr.Write(1, 36, "Working...", attr);
  scr.Write(1, 59, "Line", attr);
  WriteClipped(scr, 1, 64, 71, std::to_string(viewer.TopLine()), attr);
  scr.Write(1, 72, "Col", attr);
  WriteClipped(scr, 1, 76, 80, std::to_string(viewer.LeftColumn()), attr);
}

ReportOutcome ShowOrPrintTextFile(ReportFiles& r, std::string_view name, bool toPrinter) {
  Suite& s = r.suite;
  if (!FileExists(s, name)) {
    MessagePrompt(s, "Report File is not present, run some reports");
    return {};
  }
  int64_t size = 0;
  if (!SizeOf(s, name, size)) return {};
  if (size <= 0) {
    MessagePrompt(s, "Report File is empty, run some reports");
    return {};
  }
  if (toPrinter) {
    PrintTextFile(r, name);
    return {};
  }
  return ViewTextFile(r, name);
}

void PrintTextFile(ReportFiles& r, std::string_view name) {
  Suite& s = r.suite;
  // A port outside 1..3 names no device: the first port is taken.
  int port = s.def.PrinterPort;
  if (port < 1 || port > 3) port = 1;
  const std::string device = "LPT" + std::to_string(port);

  TextLineReader in(s.os, TextLineReader::kPrintedText);
  if (in.Open(name) != 0) {
    MessagePrompt(s, " Problem loading " + std::string(name));
    return;
  }
  Printer prn(s.os, device, port - 1);
  if (prn.InitError() != 0) {
    MessagePrompt(s, " Problem with initializing a printer object");
    return;
  }
  if (prn.Open() != 0) {
    PrinterProblem(s, " Problem with opening a printer");
    return;
  }
  std::string line;
  while (in.Next(line)) {
    if (prn.WriteLine(line) != 0) {
      prn.Close();  // a print command that ended early tells how only once it is waited for
      PrinterProblem(s, " Problem with a printer");
      return;
    }
  }
  if (in.Error() != 0) {
    MessagePrompt(s, " Problem reading a file");
    return;
  }
  int e = 0;
  if (s.def.FormFeed != 0) e = prn.FormFeed();
  // A print queue that fails shows only when its output is closed.
  int ce = prn.Close();
  if (e == 0) e = ce;
  if (e != 0) PrinterProblem(s, " Problem with a printer");
}

ReportOutcome ViewTextFile(ReportFiles& r, std::string_view name) {
  Suite& s = r.suite;
  const ColorSet colors = SuiteColors(s);
  FileBrowser viewer(r.con, s.os, Rect{1, 2, Screen::kCols - 1, Screen::kRows}, colors,
                     kWinDefault);
  if (viewer.InitError() != kErrNone) return ReportOutcome{true, "Insufficient memory"};
  viewer.BindKey(kKeyAltX, kCmdViewerAltX);
  viewer.SetFrameRect(Rect{1, 1, Screen::kCols, Screen::kRows});
  viewer.SetScrollBar(0, 2147483647, 178, 176);
  viewer.SetStatusProc([colors](FileBrowser& b) { DrawViewerStatus(b, colors); });
  viewer.SetMouse(r.con.HasMouse());
  if (!RunViewer(r, viewer, name)) return ReportOutcome{true, ""};
  viewer.Erase();
  return {};
}

bool RunViewer(ReportFiles& r, FileBrowser& viewer, std::string_view name) {
  Suite& s = r.suite;
  viewer.SetHelpProc(r.help);
  viewer.SetHelpTopic(kViewerHelpTopic);
  viewer.OpenFile(name);
  const int open = viewer.ErrorCode();
  if (open == FileBrowser::kErrEmptyFile) {
    MessagePrompt(s, "QUINTRA.REP file is empty");
    return false;
  }
  if (open != 0) {
    MessagePrompt(s, "QUINTRA.REP file problem (#" + std::to_string(open) + " BROW unit)");
    return false;
  }
  viewer.Process();
  int result = 0;
  switch (viewer.LastCommand()) {
    case kCmdHelp:
      if (r.help) r.help(kViewerHelpTopic);
      break;
    case kCmdViewerAltX:
      result = 2;
      break;
    case kCmdError:
      result = viewer.ErrorCode();
      break;
    default:
      break;
  }
  viewer.CloseFile();
  if (result == 0) result = viewer.ErrorCode();
  return result == 0;
}

void CopyReportFile(ReportFiles& r, std::string_view name) {
  Suite& s = r.suite;
  if (!FileExists(s, name)) {
    MessagePrompt(s, "Report File missing, run some reports");
    return;
  }
  int64_t size = 0;
  if (!SizeOf(s, name, size)) return;
  if (size <= 0) {
    MessagePrompt(s, "Report File is empty, run some reports");
    return;
  }
  AskCopyFileName(r, r.copy_target);
  if (r.copy_target.empty()) return;
  bool same = false;
  int e = SameFile(s.os, name, r.copy_target, same);
  const std::string dest = CopyDestination(s.os, r.copy_target);
  if (!same && e == 0) e = CopyFile(s.os, name, dest, r.target_created);
  // The empty file made for the copy has been replaced or removed by now.
  if (r.target_created) ForgetLiveTemporary(s.os.HostPath(r.copy_target));
  r.target_created = false;
  if (same) return;
  MessagePrompt(s, e != 0 ? std::string("Error reported") : CopiedMessage(s.os, dest));
}

void AskCopyFileName(ReportFiles& r, std::string& name) {
  Suite& s = r.suite;
  r.target_created = false;
  DialogBox d(r.con, Rect{23, 10, 57, 16}, SuiteColors(s),
              DialogColorSet::FromBytes(s.def.DialogColors), "Copy Report to disk", kDialogOptions);
  if (name.size() > kCopyTargetCapacity) name.resize(kCopyTargetCapacity);
  const int field =
      d.AddEditField("&New filename:", 2, 3, 3, 3, 31, static_cast<int>(kCopyTargetCapacity), name,
                     kFieldUpper, kCopyDialogHelpTopic);
  d.AddCenteredText("e.i. A:\\Report1.TXT          ", 4);
  d.AddButton("O&K", 6, 8, 8, kCmdSelect, true, kCopyDialogHelpTopic);
  d.AddButton("&Cancel", 6, 20, 8, kCmdQuit, false, kCopyDialogHelpTopic);
  if (d.InitError() != kErrNone) {
    MessagePrompt(s, "Error initializing DialogBox: " + std::to_string(NumberOf(d.InitError())));
    name.clear();
    return;
  }
  d.SetMouse(r.con.HasMouse());
  for (;;) {
    d.Process();
    const Command cmd = d.LastCommand();
    if (cmd == kCmdSelect || cmd == kCmdMouseSelect) {
      name = d.FieldText(field);
      // An empty name asks for no copy (DOS would have opened the standard output).
      if (name.empty()) break;
      // A drive letter stands for the folder of its variable; without one nothing is written.
      if (const std::string var = UnmappedDriveVariable(s.os, name); !var.empty()) {
        MessagePrompt(s, " Drive " + name.substr(0, 2) + " has no folder: set " + var + " to one ");
        name.clear();
        break;
      }
      if (const std::string why = CopyTargetRefusal(s.os, name); !why.empty()) {
        MessagePrompt(s, " Can not copy to " + name + ": " + why + " ");
        name.clear();
        break;
      }
      if (FileExists(s, name)) {
        if (MessagePrompt(s, "Overwrite file " + name + " y/N ") != 'Y') name.clear();
      } else {
        RecordFile f(s.os, 1);
        f.Create(name);
        f.Close();
        if (ReportIoError(s, " Can not create new file " + name)) {
          name.clear();
        } else {
          // Until the copy replaces it, the empty file is on record as a live temporary: a
          // signal that ends the program removes it rather than leave an empty copy.
          r.target_created = true;
          AddLiveTemporary(s.os.HostPath(name));
        }
      }
      break;
    }
    if (cmd == kCmdQuit || cmd == kCmdError || cmd == kCmdStop) {
      name.clear();
      break;
    }
  }
  d.Erase();
}

}  // namespace qnt
