// LoadTicketList: the tickets of a ticket file read into memory for its text form.
#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "tickets/ticket_text.h"

namespace qnt {

bool LoadTicketList(Suite& s, TicketList& list, const TicketHeader& header, std::string_view name) {
  list.clear();
  const size_t rs = TicketRecordSize(header.PerTicket);
  const bool big = rs == 12;
  auto problem = [&](std::string text) {
    list.clear();
    // shrink_to_fit also gives back the memory reserved below.
    list.shrink_to_fit();
    MessagePrompt(s, text);
    return false;
  };

  int h = -1;
  if (s.os.Open(name, OpenMode::kRead, h) != 0) {
    return problem((big ? "ASC05 File problem .." : "ASC05-3 Disk problem ") + std::string(name));
  }
  // Closes the handle on every return after a successful Open, including the failure paths through
  // `problem`.
  struct Closer {
    Platform& p;
    int h;
    ~Closer() { p.Close(h); }
  } closer{s.os, h};

  int64_t size = 0;
  if (s.os.FileSize(h, size) != 0) {
    return problem((big ? "ASC05 File problem .." : "ASC05-3 Disk problem ") + std::string(name));
  }
  // With six-byte records, a 150-byte file has 25 records, the first 20 of them the header, so 5
  // tickets; a file no longer than the header yields none.
  const int64_t records = size / static_cast<int64_t>(rs);  // the header's records included
  const int64_t first = FirstTicketRecord(header.PerTicket);
  const int64_t tickets = records > first ? records - first : 0;

  // The list needs 12 bytes a record; refuse only what the machine really has not got.
  const int64_t needed = records * 12 + 2000;
  bool enough = needed <= s.os.FreeMemory();
  if (enough) {
    // reserve can still throw even though FreeMemory allowed it; either exception counts as too
    // little memory.
    try {
      list.reserve(static_cast<size_t>(tickets));
    } catch (const std::bad_alloc&) {
      enough = false;
    } catch (const std::length_error&) {
      enough = false;
    }
  }
  if (!enough) return problem(std::string(big ? "ASC05-2 " : "ASC05-4 ") + "Insufficient memory");
  // A file holding only its header, or less, succeeds with an empty list.
  if (tickets == 0) return true;

  if (s.os.Seek(h, first * static_cast<int64_t>(rs)) != 0) {
    return problem((big ? "ASC05 File problem .." : "ASC05-3 Disk problem ") + std::string(name));
  }
  // The chunk holds 8192 records, the same block size TicketFileReader uses.
  std::vector<uint8_t> chunk(rs * 8192);
  int64_t left = tickets;
  while (left > 0) {
    size_t want = static_cast<size_t>(std::min<int64_t>(left, 8192)) * rs;
    size_t got = 0;
    if (s.os.Read(h, chunk.data(), want, got) != 0) {
      return problem((big ? "ASC05 File problem .." : "ASC05-3 Disk problem ") + std::string(name));
    }
    // A read ending inside a record keeps only the whole records and then stops the loop below.
    size_t whole = got / rs;
    try {
      for (size_t r = 0; r < whole; ++r) {
        TicketRecord t{};
        std::copy_n(chunk.data() + r * rs, rs, t.begin());
        list.push_back(t);
      }
    } catch (const std::bad_alloc&) {
      return problem("ASC00 Can not initialize..");
    }
    left -= static_cast<int64_t>(whole);
    if (got < want) break;  // the file became shorter while it was read
  }
  return true;
}

}  // namespace qnt
