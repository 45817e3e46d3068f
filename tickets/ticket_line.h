#pragma once
// One line of a ticket text form read as tickets, and the check of one ticket.
//
// The reader is forgiving about layout: "*" to "/" count as blanks, a label of digits
// directly followed by ")" (as the writer puts before each ticket) closes the ticket
// before it, every other digit starts a number of one or two digits ("123" is 12 and 3),
// and a ticket is closed once it holds the file's numbers per ticket. A line holds at most
// three tickets; numbers or labels beyond them mark the line as holding too many.
#include <array>
#include <cstdint>
#include <string_view>

#include "common/suite.h"
#include "tickets/ticket_file.h"

namespace qnt {

// Longest ticket label the reader takes: a ticket number of the file's 32-bit count.
constexpr int kMaxLabelDigits = 10;

// The tickets of one text line.
struct TicketLine {
  std::array<TicketRecord, 3> tickets{};  // numbers in the order they stand
  std::array<int, 3> counts{};            // places filled (a 0 typed fills a place too)
  int found = 0;                          // tickets of the line with numbers, 0..3
  bool too_many = false;                  // numbers or a label beyond the third ticket
};

// Cuts one line (without its line end) into tickets of `perTicket` numbers (1..12).
TicketLine ParseTicketLine(std::string_view line, int perTicket);

// The suite's rule for the number at `place` (0-based) of a ticket, checked in this order:
// a 0 is too small, a number above `topNumber` too big, and one equal to a number in an
// earlier place duplicated.
enum class NumberFault { kNone, kTooSmall, kTooBig, kDuplicated };
NumberFault CheckTicketNumber(const TicketRecord& ticket, int place, int topNumber);

// Checks one ticket against the highest number and shows, for line `lineNo`, "Number too
// small line ", "Number too big line " and "Number duplicated line " as they apply.
// True when the ticket passes.
bool CheckTicket(Suite& s, const TicketRecord& ticket, int topNumber, int64_t lineNo);

// ParseTicketLine, then CheckTicket for each ticket found; a failing ticket shows
// "Error -> line=" n " ticket=" t, and a line with too many tickets "More than three
// tickets on line " n. False when anything failed (reading is to stop after this line).
bool ReadTicketLine(Suite& s, std::string_view line, const TicketHeader& header, int64_t lineNo,
                    TicketLine& out);

}  // namespace qnt
