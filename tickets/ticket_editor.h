#pragma once
// The ticket file editor behind "Modify Ticket File": the user picks a ticket file of the
// current lotto, the file is turned into its text form, the form " Edit File with tickets "
// edits the header (description, notes, auto check and its dates, Lotto ID) and opens the
// text form in the memo editor for the tickets, and finishing the form checks the text and
// writes the ticket file anew (TextToTicketFile keeps the old file unless every check
// passed). A hard copy of the text form goes to the report file and the printer; the text
// form is deleted at the end unless the user keeps it.
//
//   TicketEditing editing{suite, con, help.Proc()};
//   editing.redraw_menu = [&] { menu.Draw(); };
//   ModifyTicketFile(editing, ticketHeader);      // menu item 2; again later in the run
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "common/suite.h"
#include "kit/modal.h"
#include "kit/window.h"
#include "tickets/ticket_file.h"

namespace qnt {

// The record the form edits, filled from a TicketHeader and written back to it.
struct TicketForm {
  std::string title;      // Title, up to 20 characters
  std::string file_name;  // the file's name without directory and extension
  std::string notes;      // Notes, up to 79 characters
  int32_t ticket_count = 0;
  uint8_t wheeled = 0;
  bool auto_check = false;
  uint16_t start_date = 0;
  uint16_t end_date = 0;
  bool hard_copy = false;
  uint8_t lotto_id = 0;
};

// What the modification works with, and KeepAsText, which lasts from one modification to
// the next for the whole run (it starts as no).
struct TicketEditing {
  TicketEditing(Suite& s, Console& c, HelpProc h) : suite(s), con(c), help(std::move(h)) {}
  Suite& suite;
  Console& con;
  HelpProc help;
  bool keep_as_text = false;
  std::function<void()> redraw_menu;  // the module menu drawn again after a modification
  // Within one modification: the text editor saved the text form (F2), and a stop put the
  // editor's unsaved text in the side file (T\NAME.SAV).
  bool text_saved = false;
  bool text_set_aside = false;
};

inline constexpr int kTicketFormHelpTopic = 51;
inline constexpr int kTicketTextHelpTopic = 55;
inline constexpr int kTicketsFieldHelpTopic = 6;
inline constexpr int kLottoIdHelpTopic = 82;
inline constexpr int kAutoCheckHelpTopic = 83;
inline constexpr Rect kTicketFormBox{5, 5, 75, 17};
inline constexpr Rect kTicketTextBox{2, 2, 77, 23};

// A TicketForm of all zeros, then AutoCheck, StartDate, EndDate, TicketCount, Wheeled,
// Title, LottoId and Notes from the header, HardCopy no; the file name is `fileName`
// without directory and extension.
TicketForm FormFromHeader(std::string_view fileName, const TicketHeader& header);
// Copies Wheeled, TicketCount, StartDate, EndDate, AutoCheck, Title, Notes and LottoId back;
// the header's other bytes stay as they were.
void HeaderFromForm(const TicketForm& form, TicketHeader& header);

// The form's information lines: "Numbers played on a single ticket: " + MinPerTicket + "-" +
// MaxPerTicket (MaxPerTicket alone for a fixed ticket size) and "Maximum number . . . . . . .
// " + TopNumber, both of the current lotto.
std::string NumbersPlayedLine(const LottoHeader& lotto);
std::string MaximumNumberLine(const LottoHeader& lotto);

// The memory the text editor asks for: 3 * MaxPerTicket * TicketCount + 10 000 bytes (no
// 16-bit limit; a negative count counts as 0).
int64_t TicketTextBufferSize(const LottoHeader& lotto, int32_t ticketCount);

// The ticket file that the form's file name `formName` stands for when the form was
// opened on the file at `path`: that very file while the name is still its own (a name
// picked from a list is worked on as it is spelled on disk, whatever its case or the
// characters it holds); a name the user typed is a DOS name, KindPath's.
std::string FormTicketPath(std::string_view path, std::string_view formName);

// The form: fills a TicketForm from the header, runs the form until the user leaves it and
// writes the form back into the header (also after Esc). `fileName` comes in as the ticket
// file's path and goes out as the form's file name (no directory, no extension);
// `hardCopy` gets the form's HardCopy. True when the user finished the form (the file is to
// be converted, after "Filename ... exists, overwrite . . Y/n" was not answered "N"), false
// on Esc and on a stop.
bool tiEntry(TicketEditing& ed, TicketHeader& header, std::string& fileName, bool& hardCopy,
             int helpTopic);

// The memo editor over the text form "T\" + the form's file name + ".TXT", sized for the
// form's TicketCount; F2 saves it (keeping the previous text as ".BAK") and Esc leaves it
// unsaved. A text form that cannot be read or saved is reported, and the text form on the
// disk stays as it was. On a stop the unsaved text goes to "T\" + name + ".SAV".
void EditTicketText(TicketEditing& ed, const TicketForm& form);

// Menu item 2 from the choice of the file to the tidying up. `buffer` is the module's
// TicketHeader buffer; it holds the form's values afterwards. A stop leaves the ticket file
// as it is and prints nothing; text the user typed that did not reach the ticket file (saved
// in the text editor, or unsaved there) is kept in "T\" + name + ".SAV".
void ModifyTicketFile(TicketEditing& ed, TicketHeader& buffer);

}  // namespace qnt
