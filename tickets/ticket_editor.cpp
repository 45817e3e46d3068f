// ModifyTicketFile: menu item 2, from the choice of a ticket file through its text form and
// the form to the rewritten ticket file, the hard copy and the tidying up.
#include "tickets/ticket_editor.h"

#include <cstring>
#include <string>

#include "common/report_file.h"
#include "kit/text/file_copy.h"
#include "platform/dos_name.h"
#include "tickets/report_copy.h"
#include "tickets/select_list.h"
#include "tickets/ticket_text.h"

namespace qnt {
namespace {

// Tells the user when the header announces another number of tickets than the file holds:
// the check of the edited text expects the announced number, which the form cannot change.
void WarnOfTicketCount(Suite& s, const TicketHeader& header, const std::string& path) {
  int h = -1;
  if (s.os.Open(path, OpenMode::kRead, h) != 0) return;
  int64_t size = 0;
  const int e = s.os.FileSize(h, size);
  s.os.Close(h);
  if (e != 0) return;
  const int64_t rs = static_cast<int64_t>(TicketRecordSize(header.PerTicket));
  const int64_t held = size > 120 ? (size - 120) / rs : 0;
  const int64_t announced = header.TicketCount.get();
  if (held == announced) return;
  MessagePrompt(s, std::string(DosFilePart(path)) + " holds " + std::to_string(held) +
                       " ticket(s), its header announces " + std::to_string(announced));
}

// The text form as the user saved it in the text editor, copied to the side file before the
// text form is tidied away: a stop came before it reached the ticket file.
void KeepTicketText(Suite& s, const std::string& path) {
  CopyFile(s.os, TicketTextName(path, "TXT"), TicketTextName(path, "SAV"), false);
}

}  // namespace

void ModifyTicketFile(TicketEditing& ed, TicketHeader& buffer) {
  Suite& s = ed.suite;
  std::memset(&buffer, 0, sizeof buffer);
  std::string name, path;
  if (SelectDataFile(s, ed.con, ed.help, name, kKindTicket, s.lotto.MaxPerTicket.get(),
                     s.lotto.TopNumber.get())) {
    // The file exactly as the list found it on disk.
    path = JoinDos(KindDir(kKindTicket), name);
    TicketList list;
    // A text form that could not be written leaves nothing to edit: the user has been told.
    if (ASC_FetchID(s, buffer, path) && TicketFileToText(s, list, buffer, path)) {
      WarnOfTicketCount(s, buffer, path);
      ed.text_saved = ed.text_set_aside = false;
      bool finished = false, hardCopy = false;
      for (;;) {
        std::string formName = path;
        if (!tiEntry(ed, buffer, formName, hardCopy, kTicketFormHelpTopic)) break;
        path = FormTicketPath(path, formName);
        if (TextToTicketFile(s, buffer, path, TicketTextName(path, "TXT"))) {
          finished = true;
          break;
        }
      }
      if (Stopping(s) && !finished && ed.text_saved && !ed.text_set_aside) KeepTicketText(s, path);
      // The report file is printed only when it holds the tickets' text.
      if (finished && hardCopy && !Stopping(s) &&
          CopyToReport(s, TicketTextName(path, "TXT"), kReportFileName)) {
        ReportFiles report{s, ed.con, ed.help, "", false};
        ShowOrPrintTextFile(report, kReportFileName, true);
      }
    }
  }
  if (ed.redraw_menu) ed.redraw_menu();
  if (!ed.keep_as_text && !path.empty()) DeleteTicketText(s, path);
}

}  // namespace qnt
