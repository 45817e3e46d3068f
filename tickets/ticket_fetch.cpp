// Reading a ticket file's header for the conversion, the names of its text form, and the
// removal of the text form.
#include <cstring>
#include <string>

#include "platform/dos_error.h"
#include "platform/dos_name.h"
#include "tickets/ticket_text.h"

namespace qnt {

bool PerTicketUsable(Suite& s, const TicketHeader& header, std::string_view name) {
  // The range 1..12 matches the 12 bytes of a TicketRecord; the message names the file and the
  // refused count.
  if (header.PerTicket >= 1 && header.PerTicket <= 12) return true;
  MessagePrompt(s, "Numbers per ticket must be 1 to 12: " + std::string(name) + " has " +
                       std::to_string(header.PerTicket));
  return false;
}

std::string TicketTextName(std::string_view ticketFile, std::string_view ext) {
  // The directory and the stem are kept and the dot is always put in, so the old extension is
  // replaced whatever its length.
  return std::string(DosDirPart(ticketFile)) + std::string(DosStem(DosFilePart(ticketFile))) + "." +
         std::string(ext);
}

bool ASC_FetchID(Suite& s, TicketHeader& header, std::string_view name) {
  std::memset(&header, 0, sizeof header);
  auto fail = [&](int e) {
    MessagePrompt(s, std::to_string(e) + " ASC_FetchID  error " + std::string(name) +
                         " f=" + std::to_string(s.os.OpenFileCount()));
    return false;
  };
  int h = -1;
  int e = s.os.Open(name, OpenMode::kRead, h);
  if (e != 0) return fail(e);
  TicketHeader read;
  size_t got = 0;
  e = s.os.Read(h, &read, sizeof read, got);
  if (e == 0 && got < sizeof read) e = kDosReadPastEnd;  // shorter than its header
  // The file is closed even after a failed read; a close error is reported only when the read
  // itself succeeded, so the first error wins.
  int ce = s.os.Close(h);
  if (e == 0) e = ce;
  if (e != 0) return fail(e);
  // The header is copied out only after a full read, so any failure leaves the zeroed header.
  header = read;
  return PerTicketUsable(s, header, name);
}

void DeleteTicketText(Suite& s, std::string_view ticketFile) {
  std::string text = TicketTextName(ticketFile, "TXT");
  // A backup without a text form is left in place; the results of both deletes are ignored.
  if (!PlatformFileExists(s.os, text)) return;
  s.os.Delete(text);
  std::string backup = TicketTextName(ticketFile, "BAK");
  if (PlatformFileExists(s.os, backup)) s.os.Delete(backup);
}

}  // namespace qnt
