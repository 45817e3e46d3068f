// TextToTicketFile: an edited text form read back, checked ticket by ticket, and turned
// into the ticket file, which is replaced only when the whole text passed.
#include <string>

#include "kit/text/text_line_reader.h"
#include "platform/replacing_file.h"
#include "tickets/ticket_line.h"
#include "tickets/ticket_text.h"

namespace qnt {

bool TextToTicketFile(Suite& s, const TicketHeader& header, std::string_view ticketFile,
                      std::string_view textFile) {
  if (!PerTicketUsable(s, header, ticketFile)) return false;
  const int k = header.PerTicket;
  const size_t rs = TicketRecordSize(k);
  const std::string ticketName(ticketFile);

  // The new ticket file: the header first, then the tickets behind it.
  ReplacingFile out(s.os, ticketFile);
  if (out.Create() != 0 || out.Write(&header, sizeof header) != 0 || out.Close() != 0) {
    MessagePrompt(s, "ASC01 File error " + ticketName);
    return false;
  }
  if (out.Reopen(FirstTicketRecord(k) * static_cast<int64_t>(rs)) != 0) {
    MessagePrompt(s, (rs == 12 ? "ASC01-2 File error  " : "ASC01-3 File error ") + ticketName);
    return false;
  }
  TextLineReader text(s.os);
  if (text.Open(textFile) != 0) {
    MessagePrompt(s, "ASC01-4 File error " + std::string(textFile));
    return false;
  }

  int64_t lineNo = 1;
  int64_t found = 0;
  bool error = false;
  std::string line;
  TicketLine tickets;
  while (!error && text.Next(line)) {
    bool hasLetter = false;
    for (char c : line) {
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        hasLetter = true;
        break;
      }
    }
    if (!line.empty() && !hasLetter) {
      error = !ReadTicketLine(s, line, header, lineNo, tickets);
      found += tickets.found;
      for (int t = 0; t < tickets.found; ++t) out.Write(tickets.tickets[t].data(), rs);
      if (out.Error() != 0) {
        MessagePrompt(s, "ASC01-5 Error in binary file " + ticketName);
        return false;
      }
    }
    ++lineNo;
  }
  if (text.Error() != 0) {
    MessagePrompt(s, "ASC01-4 File error " + std::string(textFile));
    return false;
  }
  text.Close();

  if (found != header.TicketCount.get()) {
    error = true;
    MessagePrompt(s, "Error = " + std::to_string(found) + " ticket(s), expected " +
                         std::to_string(header.TicketCount.get()));
  }
  if (error) {
    // The text is to be edited again, or given up: either way the old ticket file stays.
    out.Abandon();
    return MessagePrompt(s, "Edit again  Y/n") == 'N';
  }
  if (out.Commit() != 0) {
    MessagePrompt(s, "ASC01-5 Error in binary file " + ticketName);
    return false;
  }
  return true;
}

}  // namespace qnt
