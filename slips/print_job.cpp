/*
 * Prints a ticket file onto bet slips one load at a time. CountJob splits the ticket count into
 * loads from the driver and the settings. PrintLoads reads each load's records from the file and
 * shows the counts in PrintStatusWindow. It then asks through AskLoadSlips, marks the engine's
 * image with those tickets and prints it. RangesOfLoad turns the running total printed into the
 * ticket ranges that the status window and the preview line show. The engine's cells are built
 * once per job, while the image is blanked and marked again for every load.
 */
#include "slips/print_job.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "kit/cp437.h"
#include "kit/dialog_box.h"
#include "kit/text/pad.h"
#include "platform/dos_name.h"
#include "platform/record_file.h"
#include "slips/driver_rules.h"
#include "slips/load_preview.h"
#include "slips/module_lines.h"

namespace qnt {
namespace {

// The status window's inner rectangle and the load dialog's.
constexpr Rect kStatusBox{4, 4, 76, 14};
constexpr Rect kLoadDialogBox{18, 17, 60, 21};
// Image rows 1..30 carry the tickets, so one load reads at most 30 records into a buffer of this
// size, matching the rows MarkTickets can mark.
constexpr int kLoadTickets = SlipImage::kRows - 1;  // the ticket buffer of one load

// Colour set roles of the status window: labels (bytes 12/13), values (56/57) and the
// instruction line (4/5).
constexpr int kLabelRole = kRoleLabel;
constexpr int kValueRole = kRoleHelpXref;
constexpr int kInstructionRole = kRoleHeader;

// Code page 437 bytes of a text written with its Unicode characters.
std::string Cp437(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    // A character with no code page 437 byte (UnicodeToCp437 below 0) becomes '?', so the output
    // keeps exactly one byte per character.
    int b = UnicodeToCp437(c);
    out.push_back(static_cast<char>(b < 0 ? '?' : b));
  }
  return out;
}

const std::array<std::string, 7>& BoxLines() {
  // Built once on first use and shared by every redraw of the status window.
  static const std::array<std::string, 7> lines = {
      Cp437(U"┌──────────────────────┬────────╥───────────────────┬─────────────────┐"),
      Cp437(U"│ Tickets on file:     │        ║ Already printed:  │                 │"),
      Cp437(U"│ Bet Slips Required:  │        ║ Left to print:    │                 │"),
      Cp437(U"│ Tickets on ea. Slip: │        ╟ CURRENT LOAD ─────┼─────────────────┤"),
      Cp437(U"│ Use left Bet Slip:   │        ║   Left  Bet Slip  │                 │"),
      Cp437(U"│ Use right Bet Slip:  │        ║   Right Bet Slip  │                 │"),
      Cp437(U"└──────────────────────┴────────╨───────────────────┴─────────────────┘"),
  };
  return lines;
}

// Pads the decimal text to `width` columns through PadRight, e.g. 23 at width 6 for one six-column
// field of the box.
std::string Number(int64_t n, size_t width) {
  return PadRight(std::to_string(n), width);
}

std::string Range(int64_t from, int64_t to) {
  return std::to_string(from) + " - " + std::to_string(to);
}

}  // namespace

int32_t JobCounts::SlipsRequired() const {
  // Ceiling division: 7 tickets at 5 a slip give 7/5 = 1, plus 1 for the remainder 2, so 2 slips.
  // A non-positive count or slip size gives 0 instead of dividing by zero.
  if (tickets_per_slip <= 0 || count <= 0) return 0;
  return count / tickets_per_slip + (count % tickets_per_slip != 0 ? 1 : 0);
}

JobCounts CountJob(const SuiteDef& def, const SlipDriver& d, int32_t count) {
  JobCounts c;
  c.slips_per_load = def.OneSlipLoaded ? 1 : 2;
  c.tickets_per_slip = d.TicketsAcross * EffectiveRowsUsed(d);
  c.per_load = c.slips_per_load * c.tickets_per_slip;
  c.count = count;
  // With per_load 0 or below, full_loads, rest and loads stay 0, so the job's load loop runs no
  // load at all.
  if (c.per_load <= 0) return c;  // no load can be printed with such a driver
  // Examples: count 7 with per_load 10 gives no full load and rest 7; count 23 gives full_loads 2
  // and rest 3.
  if (c.per_load > count) {
    c.full_loads = 0;
    c.rest = count;
  } else {
    c.full_loads = count / c.per_load;
    c.rest = count % c.per_load;
  }
  // A partial last load adds one, so 23 tickets give 3 loads, the third holding 3 tickets (see
  // LoadSize). A count of 0 gives rest 0 and therefore 0 loads.
  c.loads = c.full_loads + (c.rest > 0 ? 1 : 0);
  return c;
}

LoadRanges RangesOfLoad(const JobCounts& c, int64_t printed, int loadSize) {
  // `printed` already includes this load, so its first ticket is counted back from it: printed 7
  // and loadSize 7 give first 1.
  const int64_t first = printed - loadSize + 1;
  const int p = c.tickets_per_slip;
  if (c.slips_per_load == 1) return {Range(first, printed), " N/A "};
  // A load larger than one slip fills the left slip first. With p 5, the range 1..7 splits into "1
  // - 5" on the left and "6 - 7" on the right.
  if (loadSize > p) return {Range(first, first + p - 1), Range(first + p, printed)};
  return {Range(first, printed), " - "};
}

std::string LoadPreviewLine(const JobCounts& c, int32_t load, int64_t printed) {
  const LoadRanges r = RangesOfLoad(c, printed, c.LoadSize(load));
  std::string line = "Load " + std::to_string(load) + " of " + std::to_string(c.loads) +
                     ": tickets " + r.left + " on the left Bet Slip";
  if (c.slips_per_load == 1) return line + " (one Bet Slip loaded)";
  // A load that fits the left slip leaves the right one empty, matching the " - " that
  // RangesOfLoad gives for it.
  if (c.LoadSize(load) <= c.tickets_per_slip) return line + ", none on the right";
  return line + ", " + r.right + " on the right";
}

std::string AlignmentPreviewLine(const SuiteDef& def) {
  return def.OneSlipLoaded ? "Alignment test: every position marked on the left Bet Slip"
                           : "Alignment test: every position marked on both Bet Slips";
}

PrintStatusWindow::PrintStatusWindow(Console& con, const ColorSet& colors)
    : Window(con, kStatusBox, colors, kWinFrame) {
  AddHeader(" Printing Status Information ", kHeaderTopCenter);
}

void PrintStatusWindow::DrawContents() {
  // The base window's contents come first and the fixed texts go on top; they are written again on
  // every Draw.
  Window::DrawContents();
  const AttrPair label = colors_.Pair(kLabelRole);
  WriteAt(2, 2, "Desc.: ", label);
  WriteAt(2, 49, "Filename: ", label);
  WriteAt(3, 2, "Note: ", label);
  for (int i = 0; i < 7; ++i) WriteAt(4 + i, 2, BoxLines()[static_cast<size_t>(i)], label);
  WriteAt(11, 2, " Line up Bet Slips and check \"ON LINE\" light on the printer ",
          colors_.Pair(kInstructionRole));
}

void PrintStatusWindow::UpdateStatusBox(const TicketHeader& header, std::string_view fileName,
                                        const JobCounts& c, int32_t load, int64_t printed) {
  // Redrawing first puts the window's fixed texts back before this load's values are written into
  // their fields.
  Draw();
  const AttrPair value = colors_.Pair(kValueRole);
  WriteAt(2, 9, header.Title.str(), value);
  WriteAt(2, 60, fileName, value);
  WriteAt(3, 8, PadRight(header.Notes.str(), 65), value);

  // These are the tickets in the loads before this one. Load 3 with per_load 10 gives 20 already
  // printed; of 23 tickets, 3 are left, which includes the current load.
  const int64_t before = static_cast<int64_t>(load - 1) * c.per_load;
  WriteAt(5, 27, Number(c.count, 6), value);
  WriteAt(6, 27, Number(c.SlipsRequired(), 6), value);
  WriteAt(7, 27, Number(c.tickets_per_slip, 6), value);
  // Every load uses the left bet slip; only the right one depends on OneSlipLoaded.
  WriteAt(8, 27, "YES   ", value);
  WriteAt(9, 27, c.slips_per_load == 1 ? "NO    " : "YES   ", value);
  WriteAt(5, 56, Number(before, 6), value);
  WriteAt(6, 56, Number(c.count - before, 6), value);
  const LoadRanges r = RangesOfLoad(c, printed, c.LoadSize(load));
  WriteAt(8, 56, PadRight(r.left, 13), value);
  WriteAt(9, 56, PadRight(r.right, 13), value);
}

PrintJob::PrintJob(Suite& s, Console& con, PrintEngine& engine, const SlipDriver& driver)
    : s_(s), con_(con), engine_(engine), driver_(driver) {}

Command PrintJob::AskLoadSlips(const std::function<Command()>& preview) {
  DialogBox d(con_, kLoadDialogBox, ColorSet::FromBytes(s_.def.Colors),
              DialogColorSet::FromBytes(s_.def.DialogColors), "", kDialogOptions);
  d.AddCenteredText("Load the Bet Slips", 2);
  d.AddButton("O&K", 4, 6, 8, kCmdSelect, true, kLoadDialogHelpTopic);
  d.AddButton("&Cancel", 4, 18, 8, kCmdQuit, false, kLoadDialogHelpTopic);
  d.AddButton("&Skip", 4, 30, 8, kCmdSkipLoad, false, kLoadDialogHelpTopic);
  // A dialog that cannot be built ends the job with kLoadDialogFailed, which the module turns into
  // its end with exit code 1.
  if (d.InitError() != kErrNone) {
    MessagePrompt(s_, "Error initializing Dialog box: ");
    return kLoadDialogFailed;
  }
  d.SetMouse(con_.HasMouse());
  // Any command not listed here, including kCmdPreviewLoad from F3, leaves the dialog open and
  // processing goes on.
  auto ends = [](Command c) {
    return c == kCmdSelect || c == kCmdQuit || c == kCmdError || c == kCmdMouseSelect ||
           c == kCmdSkipLoad || c == kCmdStop;
  };
  // The preview's key is named on row 25 while the dialog is shown.
  std::optional<Screen::Saved> helpLine;
  if (preview) {
    d.BindKey(kPreviewLoadKey, kCmdPreviewLoad);
    // Row 25 is saved before the preview's help line replaces it, and it is put back after the
    // dialog closes.
    helpLine = con_.screen.Save(Screen::kRows, 1, Screen::kRows, Screen::kCols);
    ShowHelpLine(con_.screen, kLoadDialogHelpLine);
  }
  Command command = kCmdNone;
  do {
    d.Process();
    command = d.LastCommand();
    // F3 runs the preview and the dialog then resumes; only a preview ending in kCmdStop becomes
    // the dialog's result.
    if (command == kCmdPreviewLoad && preview() == kCmdStop) command = kCmdStop;
  } while (!ends(command));
  // The dialog is erased before row 25 is restored, so the restored help line is the last thing
  // drawn.
  d.Erase();
  if (helpLine) con_.screen.Restore(*helpLine);
  return command;
}

bool PrintJob::PrintTicketFile(std::string_view path, const TicketHeader& header) {
  // A driver that breaks its rules cannot be split into loads; the engine would refuse
  // every load of it anyway.
  if (std::string refusal = engine_.LoadRefusal(driver_.RowsUsed); !refusal.empty()) {
    MessagePrompt(s_, " Printer driver refused: " + refusal + " ");
    // True is returned because the job ends without any load, which the caller does not treat as a
    // dialog failure.
    return true;
  }
  // The blank and mark cells are built once from the driver for the whole job; each load only
  // refills and marks the image.
  engine_.BuildCells();
  PrintStatusWindow window(con_, ColorSet::FromBytes(s_.def.Colors));
  window.Draw();
  // The record size follows the driver's NumbersPerTicket, so the Seek, Size and Read calls below
  // count whole ticket records.
  RecordFile file(s_.os, TicketRecordSize(driver_.NumbersPerTicket));
  const bool dialogBuilt = PrintLoads(file, window, path, header);
  // PrintLoads can return early on an error with the file still open, so it is closed here in
  // every case.
  if (file.IsOpen()) file.Close();
  s_.os.TakeIoResult();  // a failed close after the job has nothing left to spoil
  window.Erase();
  return dialogBuilt;
}

bool PrintJob::PrintLoads(RecordFile& file, PrintStatusWindow& window, std::string_view path,
                          const TicketHeader& header) {
  const std::string name(path);
  const std::string fileName(DosFilePart(path));
  const int perTicket = driver_.NumbersPerTicket;
  // A negative count (a damaged header) prints nothing, as a count of 0 does.
  JobCounts c = CountJob(s_.def, driver_, std::max<int32_t>(0, header.TicketCount.get()));

  file.OpenRead(path);
  if (ReportIoError(s_, " Error loading " + name)) return true;
  // Tickets start at record `first`, so the tickets present are the file's records minus `first`.
  // Any I/O error is reported and ends the job with true.
  const int64_t first = FirstTicketRecord(perTicket);
  file.Seek(first);
  if (ReportIoError(s_, " Error reading " + name)) return true;
  int64_t records = 0;
  file.Size(records);
  if (ReportIoError(s_, " Error reading " + name)) return true;
  // Never read past the tickets the file holds: a header that claims more than there are
  // (or a file that ends inside a record) prints the whole tickets present.
  const int64_t present = std::max<int64_t>(0, records - first);
  if (present < c.count) {
    MessagePrompt(s_, " " + name + " holds " + std::to_string(present) + " tickets, not " +
                          std::to_string(c.count) + ": only those are printed ");
    c = CountJob(s_.def, driver_, static_cast<int32_t>(present));
  }

  std::array<TicketRecord, kLoadTickets> tickets;
  int64_t printed = 0;
  for (int32_t load = 1; load <= c.loads; ++load) {
    // The buffer is cleared for each load; only its first `size` records are read and passed on to
    // the engine.
    tickets.fill(TicketRecord{});
    // Capped at the buffer's 30 tickets, so the reads below never run past it.
    const int size = std::min(c.LoadSize(load), kLoadTickets);
    // Counted before the window is updated, because UpdateStatusBox and RangesOfLoad expect the
    // total that includes this load.
    printed += size;
    window.UpdateStatusBox(header, fileName, c, load, printed);
    // The reads follow one another through the file, so each load takes the next `size` tickets. A
    // repeated load reuses the buffer without reading again.
    for (int t = 0; t < size; ++t) file.Read(tickets[static_cast<size_t>(t)].data());
    if (ReportIoError(s_, " Error reading " + name)) return true;
    // The image is blanked for each load, so no mark from the previous load remains once this
    // load's tickets are marked.
    engine_.FillSlipImage(false);
    const std::span<const TicketRecord> loadTickets(tickets.data(), static_cast<size_t>(size));
    // The preview reads the bytes the engine would send for this load; nothing goes to the
    // port. Marking the image here changes nothing: the same tickets mark it before printing.
    auto preview = [&] {
      engine_.MarkTickets(loadTickets);
      LoadPreview w(con_, ColorSet::FromBytes(s_.def.Colors),
                    PictureOfLoad(driver_, engine_.BytesToSend(driver_.RowsUsed)),
                    LoadPreviewLine(c, load, printed));
      w.SetHelpTopic(kLoadDialogHelpTopic);
      w.SetMouse(con_.HasMouse());
      return ShowLoadPreview(w);
    };
    // Each pass shows the dialog once; a repeated load runs it again with the same tickets.
    for (;;) {
      const Command command = AskLoadSlips(preview);
      if (command == kLoadDialogFailed) return false;
      // Cancel, or a stop: the rest of the file is not printed.
      if (command == kCmdQuit || command == kCmdStop) return true;
      engine_.MarkTickets(loadTickets);
      // Only OK (kCmdSelect) sends the load; PrintLoad reports its own refusals and printer
      // problems.
      if (command == kCmdSelect) engine_.PrintLoad(driver_.RowsUsed);
      // Skip moves on without the question. After any other command that reaches this line, the
      // user is asked, and any answer other than 'N' shows the same load's dialog again.
      const char answer = command == kCmdSkipLoad ? 'N' : MessagePrompt(s_, kRepeatLoadQuestion);
      if (answer == 'N') break;
    }
  }
  return true;
}

}  // namespace qnt
