#pragma once
// A ticket list as people keep their numbers outside the suite: one ticket a line, its
// numbers separated by blanks, tabs, commas or semicolons. Blank lines (separators only) and
// lines starting with '#' are skipped, and so is the first other line when it holds a
// letter: a column heading. Every other line is one ticket, checked by the suite's rules for
// the lotto it is played on: MinPerTicket to MaxPerTicket numbers, each of 1..TopNumber and
// none twice. A fault names the column where it starts (from 1, in bytes).
#include <string>
#include <string_view>
#include <vector>

#include "common/suite_def.h"
#include "tickets/ticket_file.h"
#include "tools/source_problem.h"

namespace qnt {

// What a ticket of the list must hold.
struct TicketListRules {
  int top_number = 49;
  int min_per_ticket = 6;
  int max_per_ticket = 6;
};

// The rules of a lotto: TopNumber, and MinPerTicket..MaxPerTicket numbers a ticket (a
// MinPerTicket of 0 sets no lower bound beyond one number). False, with `why`, for a lotto
// whose tickets no ticket file can hold: TopNumber outside 1..99 (the ticket text form
// holds numbers of two digits), MaxPerTicket outside 1..12, MinPerTicket above it.
bool RulesOfLotto(const LottoHeader& lotto, TicketListRules& rules, std::string& why);

class TicketListReader {
 public:
  explicit TicketListReader(const TicketListRules& rules) : rules_(rules) {}

  enum class Line { kSkipped, kHeading, kTicket, kFaulty };
  // Reads the next line of the list, without its line end (a CR at its end is dropped, and
  // a UTF-8 byte order mark at the start of the first line). For a ticket, `ticket` holds
  // its numbers in ascending order, zeros behind them; a faulty line appends its faults,
  // each with its column (the caller knows the line).
  Line Read(std::string_view line, TicketRecord& ticket, std::vector<SourceProblem>& faults);

 private:
  TicketListRules rules_;
  bool first_ = true;     // no line was read yet
  bool started_ = false;  // a line that is neither blank nor a comment was read
};

// Appends the list line of a ticket, as export writes it: its nonzero numbers in ascending
// order separated by commas, then a line end.
void AppendTicketListLine(std::string& out, const TicketRecord& ticket);

// A piece of a line as a message can show it: valid UTF-8 text stays, every other byte
// (control characters, broken sequences) becomes \xNN; more than 24 characters are cut.
std::string ShownText(std::string_view text);

}  // namespace qnt
