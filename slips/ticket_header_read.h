#pragma once
// ReadTicketHeader: the 120-byte header of the ticket file about to be printed, read into
// the module's buffer, with each failed step reported as " Error reading " + the name.
#include <string_view>

#include "common/suite.h"
#include "tickets/ticket_file.h"

namespace qnt {

// Opens `path` as a file of 120-byte records, reads the first record into `out` and closes
// it. The first step that fails is reported (" Error reading " + path + " (" + number + ")")
// and the result is false; `out` then keeps what it held.
bool ReadTicketHeader(Suite& s, std::string_view path, TicketHeader& out);

}  // namespace qnt
