#pragma once
// The text form of a ticket (or wheel) file: turning a ticket file into text for the user
// to edit, and reading an edited text back into a checked ticket file.
//
// Every message goes through MessagePrompt. Errors of the conversion carry the codes
// "ASC00" ... "ASC05-4"; errors in the tickets name their line.
//
// A ticket file is never rewritten in place: TextToTicketFile writes the new file to a
// temporary file beside it and puts it in place only when the whole text passed every
// check, so after a failed check, a declined "Edit again", a full disk or any file error
// the old ticket file is exactly as it was.
//
// Layout of the text form (DOS text, CR LF line ends):
//   the current lotto's title centred in 80 columns; the file's title + "    Filename: " +
//   the bare file name; "Notes: " + notes; "Automatic checking set for draws from " + start
//   + " to " + end (only when AutoCheck is set); "Date: " + today; 80 dashes; then the
//   tickets as pieces (TicketPieceWidth), three to a line up to 6 numbers per ticket, two
//   above (where a piece fills its width and the next label its five columns, one blank
//   keeps them apart, so that the reader takes the label whole: large files have labels
//   of six digits and more); a line end and kTicketTextNotice closing it. With ReportPageLines set
//   (0 = no paging), a page that has grown past that many lines is closed at the end of a line of
//   tickets by kTicketTextNotice, a form feed line, "Page n" right-aligned in 80 columns
//   and an empty line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/suite.h"
#include "tickets/ticket_file.h"

namespace qnt {

// Tickets of a file in file order, each as 12 number bytes.
using TicketList = std::vector<TicketRecord>;

// The suite's notice line that closes each page and the text form. It holds letters, so
// the reader skips it.
inline constexpr std::string_view kTicketTextNotice =
    "QUINTRA ticket text - lines holding letters are skipped when it is read back";

// True for a PerTicket the text form can hold (1..12). Otherwise shows
// "Numbers per ticket must be 1 to 12: " + name + " has " + PerTicket and yields false.
bool PerTicketUsable(Suite& s, const TicketHeader& header, std::string_view name);

// The text form's name: `ticketFile` with its extension replaced by `ext`
// ("T\WEEK12._T_", "txt" -> "T\WEEK12.txt").
std::string TicketTextName(std::string_view ticketFile, std::string_view ext);

// Reads a ticket file's 120-byte header into `header` (zeroed first). A file that cannot
// be opened or read shows its DOS error number + " ASC_FetchID  error " + name + " f=" +
// the count of files the program holds open beyond the standard handles; the header then
// stays all zero. A PerTicket outside 1..12 is refused (PerTicketUsable). True when the
// header was read and is usable.
bool ASC_FetchID(Suite& s, TicketHeader& header, std::string_view name);

// Reads every whole ticket record behind the header into `list` (a partial record at the
// end is left out). Shows "ASC05 File problem .." (12-byte records) or "ASC05-3 Disk
// problem " (6-byte records) + name when the file cannot be opened or read, "ASC05-2 " /
// "ASC05-4 " + "Insufficient memory" when the machine has not the memory for the list,
// and "ASC00 Can not initialize.." when a ticket cannot be added; the list is then empty.
// True when the tickets were read.
bool LoadTicketList(Suite& s, TicketList& list, const TicketHeader& header, std::string_view name);

// Writes the text form of `list` to TicketTextName(name, "txt"), replacing any earlier one
// only when the whole text was written. Shows "ASC03 File error " + text name when it
// cannot be created (+ " (" + DOS error + ")" when it cannot be written). True when done.
bool WriteTicketText(Suite& s, const TicketList& list, const TicketHeader& header,
                     std::string_view name);

// LoadTicketList, WriteTicketText, then the list is emptied. A header with an unusable
// PerTicket is refused before anything is read. True when the text form was written.
bool TicketFileToText(Suite& s, TicketList& list, const TicketHeader& header,
                      std::string_view name);

// Reads the text form `textFile`, checks every ticket in it against `header` (numbers
// 1..TopNumber, none twice in a ticket, TicketCount tickets in all) and writes the ticket
// file `ticketFile` anew: `header` as it is, then the tickets in the order of the text.
//
// Result, for the ticket editor:
//  - true: the conversion stands and `ticketFile` holds the new tickets; or the text failed
//    its checks and the user answered "N" to "Edit again  Y/n": the modification goes on to
//    its end and `ticketFile` is unchanged.
//  - false: the text failed its checks and the user wants to edit again, or a file error
//    ("ASC01" ... "ASC01-5") stopped the conversion, or the header's PerTicket is unusable;
//    `ticketFile` is unchanged and the text form stays for another pass of the form.
bool TextToTicketFile(Suite& s, const TicketHeader& header, std::string_view ticketFile,
                      std::string_view textFile);

// Removes the text form of `ticketFile` (extension "TXT") and then its backup ("BAK");
// nothing happens when the text form is missing.
void DeleteTicketText(Suite& s, std::string_view ticketFile);

// The width a ticket's piece is padded to: 3 * perTicket + 7, but 40 when that is larger.
int TicketPieceWidth(int perTicket);
// Appends ticket `seq`'s piece: the number right-aligned in 5 columns, ")", the ticket's
// nonzero numbers ascending, each right-aligned in 3 columns, blanks to the piece width.
// A longer piece is written whole.
void AppendTicketPiece(std::string& out, const TicketRecord& ticket, int64_t seq, int perTicket);

}  // namespace qnt
