/*
 * Cuts one line of ticket text into up to three tickets and checks each one. ReadTicketLine runs
 * ParseTicketLine, then CheckTicket on every ticket found; CheckTicket tests each filled place
 * through CheckTicketNumber. Every failure is shown through MessagePrompt as it is met.
 */
#include "tickets/ticket_line.h"

#include <string>

namespace qnt {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

TicketLine ParseTicketLine(std::string_view line, int perTicket) {
  TicketLine out;
  if (perTicket < 1 || perTicket > 12) return out;  // no such ticket fits a record
  int cur = 0;                                      // the ticket being filled, 0..2
  bool third_done = false;                          // a label came after the third ticket's numbers
  size_t n = line.size();
  size_t i = 0;
  while (i < n) {
    char c = line[i];
    if (IsDigit(c)) {
      size_t j = i;
      while (j < n && IsDigit(line[j]) && j - i <= static_cast<size_t>(kMaxLabelDigits)) ++j;
      size_t run = j - i;
      if (run <= static_cast<size_t>(kMaxLabelDigits) && j < n && line[j] == ')') {
        // A label: it closes a ticket that has numbers and starts the next one.
        if (out.counts[cur] > 0) {
          if (cur < 2) {
            ++cur;
          } else {
            third_done = true;
          }
        }
        i = j + 1;
      } else {
        int value = c - '0';
        ++i;
        if (i < n && IsDigit(line[i])) value = value * 10 + (line[i++] - '0');
        if (!third_done && out.counts[cur] < perTicket) {
          out.tickets[cur][out.counts[cur]++] = static_cast<uint8_t>(value);
        } else {
          out.too_many = true;  // the third ticket is full: no fourth is started
        }
      }
    } else {
      ++i;  // blanks, "*" to "/", and every other byte separate numbers
    }
    // With perTicket 3, "1 2 3 4 5 6 7 8 9 10" fills tickets one to three; the third stays current
    // once full, so 10 sets too_many.
    if (out.counts[cur] >= perTicket && cur < 2) ++cur;
  }
  // Tickets closed by a label or by filling are counted in cur, and the current one only when it
  // has numbers: "1 2 3" with perTicket 3 leaves cur at 1 and found at 1.
  out.found = cur + (out.counts[cur] > 0 ? 1 : 0);
  return out;
}

NumberFault CheckTicketNumber(const TicketRecord& ticket, int place, int topNumber) {
  const int x = ticket[static_cast<size_t>(place)];
  if (x == 0) return NumberFault::kTooSmall;
  if (x > topNumber) return NumberFault::kTooBig;
  for (int j = 0; j < place; ++j) {
    if (ticket[static_cast<size_t>(j)] == x) return NumberFault::kDuplicated;
  }
  return NumberFault::kNone;
}

bool CheckTicket(Suite& s, const TicketRecord& ticket, int topNumber, int64_t lineNo) {
  int m = 0;
  // Only nonzero bytes are counted, yet places 0..m-1 are checked, so a typed 0 among the numbers
  // is caught: [5,0,7] gives m of 2, and place 1 is too small.
  for (uint8_t b : ticket) m += b != 0;
  std::string at = std::to_string(lineNo);
  bool failed = false;
  for (int i = 0; i < m; ++i) {
    // Once the ticket has failed, only a 0 goes on being reported.
    switch (CheckTicketNumber(ticket, i, topNumber)) {
      case NumberFault::kTooSmall:
        MessagePrompt(s, "Number too small line " + at);
        failed = true;
        break;
      case NumberFault::kTooBig:
        if (failed) break;
        MessagePrompt(s, "Number too big line " + at + " " + std::to_string(ticket[i]) + ">" +
                             std::to_string(topNumber));
        failed = true;
        break;
      case NumberFault::kDuplicated:
        if (failed) break;
        MessagePrompt(s, "Number duplicated line " + at);
        failed = true;
        break;
      case NumberFault::kNone:
        break;
    }
  }
  return !failed;
}

bool ReadTicketLine(Suite& s, std::string_view line, const TicketHeader& header, int64_t lineNo,
                    TicketLine& out) {
  out = ParseTicketLine(line, header.PerTicket);
  bool ok = true;
  for (int t = 0; t < out.found; ++t) {
    if (!CheckTicket(s, out.tickets[t], header.TopNumber, lineNo)) {
      MessagePrompt(s,
                    "Error -> line=" + std::to_string(lineNo) + " ticket=" + std::to_string(t + 1));
      ok = false;
    }
  }
  if (out.too_many) {
    MessagePrompt(s, "More than three tickets on line " + std::to_string(lineNo));
    ok = false;
  }
  return ok;
}

}  // namespace qnt
