#pragma once
// The print job of menu item 1: a whole ticket file printed onto bet slips, one load at a
// time. The tickets are split into loads of what the printer holds (one or two bet slips),
// the printing status window shows the counts, and before every load the user is asked to
// put in fresh bet slips ("Load the Bet Slips": OK prints, Skip goes on to the next load,
// Cancel ends the job); after a printed load the user may repeat it.
//
//   PrintJob job(suite, console, engine, driver);
//   if (!job.PrintTicketFile("T\\WEEK12._T_", header)) return 1;  // no load dialog
//
// The job reads only whole records and never more tickets than the file holds: a header
// that claims more is reported and the tickets present are printed.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/suite.h"
#include "kit/window.h"
#include "platform/record_file.h"
#include "slips/print_engine.h"
#include "slips/slip_driver.h"
#include "tickets/ticket_file.h"

namespace qnt {

inline constexpr int kLoadDialogHelpTopic = 60;
// AskLoadSlips: Skip, and the answer when the dialog cannot be built.
inline constexpr Command kCmdSkipLoad = kCmdUser;
inline constexpr Command kLoadDialogFailed{-1};
inline constexpr char kRepeatLoadQuestion[] = "Repeat printing of this load?  Y/n ";
// F3 in the load dialog shows the preview of the load (load_preview.h).
inline constexpr uint16_t kPreviewLoadKey = kKeyF3;
inline constexpr Command kCmdPreviewLoad{210};
// Row 25 while a job runs, and while the load dialog offers the preview.
inline constexpr char kLoadHelpLine[] =
    "Use TAB to move around, SKIP = go to the next load of Bet Slips";
// Row 25 while the alignment test's question offers the preview.
inline constexpr char kAlignmentQuestionHelpLine[] =
    "Load plain paper or Bet Slips for Printer Alignment Test, F3 = Preview";
inline constexpr char kLoadDialogHelpLine[] =
    "Use TAB to move around, SKIP = go to the next load of Bet Slips, F3 = Preview";

// The counts of a job.
struct JobCounts {
  int slips_per_load = 2;    // 1 when OneSlipLoaded is set
  int tickets_per_slip = 0;  // TicketsAcross x RowsUsed (0 read as TicketRows)
  int per_load = 0;          // slips_per_load x tickets_per_slip
  int32_t count = 0;         // tickets to print
  int32_t full_loads = 0;
  int32_t rest = 0;
  int32_t loads = 0;

  // Tickets in load `load` (1..loads): the rest for a partial last load, else per_load.
  int LoadSize(int32_t load) const {
    return load == loads && rest > 0 ? static_cast<int>(rest) : per_load;
  }
  // Bet slips needed for the whole file: count / tickets_per_slip, rounded up.
  int32_t SlipsRequired() const;
};

JobCounts CountJob(const SuiteDef& def, const SlipDriver& d, int32_t count);

// The tickets of one load on the left and on the right bet slip, as the status window
// shows them ("1 - 5", "6 - 7", " N/A " with one bet slip, " - " when the load fits the left).
struct LoadRanges {
  std::string left, right;
};
LoadRanges RangesOfLoad(const JobCounts& c, int64_t printed, int loadSize);

// The top line of the preview of a load: its number and its tickets on each bet slip,
// "Load 1 of 2: tickets 1 - 5 on the left Bet Slip, 6 - 7 on the right".
std::string LoadPreviewLine(const JobCounts& c, int32_t load, int64_t printed);

// The top line of the preview of the alignment test.
std::string AlignmentPreviewLine(const SuiteDef& def);

// The printing status window: the file's description, name and notes, the counts of the
// file and the tickets of the current load. It keeps its fixed texts whenever it is drawn.
class PrintStatusWindow : public Window {
 public:
  PrintStatusWindow(Console& con, const ColorSet& colors);

  // Draws the window again and writes the header's values and the counts of load `load`
  // (1..) that brings the total printed to `printed`.
  void UpdateStatusBox(const TicketHeader& header, std::string_view fileName, const JobCounts& c,
                       int32_t load, int64_t printed);

 protected:
  void DrawContents() override;
};

class PrintJob {
 public:
  // All four must outlive the job.
  PrintJob(Suite& s, Console& con, PrintEngine& engine, const SlipDriver& driver);

  // Prints the ticket file at `path` (directory and name) whose header is `header`. False
  // only when the load dialog could not be built: the program must then end (exit code 1).
  bool PrintTicketFile(std::string_view path, const TicketHeader& header);

  // Runs the "Load the Bet Slips" dialog: kCmdSelect (OK), kCmdQuit (Cancel), kCmdSkipLoad
  // (Skip) or another command that ends a dialog (kCmdError, kCmdMouseSelect);
  // kLoadDialogFailed after "Error initializing Dialog box: ". With `preview`, F3 runs it
  // and the dialog goes on (row 25 names the key while the dialog is shown); a preview that
  // ends with kCmdStop ends the dialog with it.
  Command AskLoadSlips(const std::function<Command()>& preview = nullptr);

 private:
  // Opens the ticket file and runs the loads; false when the load dialog failed.
  bool PrintLoads(RecordFile& file, PrintStatusWindow& window, std::string_view path,
                  const TicketHeader& header);

  Suite& s_;
  Console& con_;
  PrintEngine& engine_;
  const SlipDriver& driver_;
};

}  // namespace qnt
