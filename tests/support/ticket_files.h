#pragma once
// Ticket files for tests: a header with the fields the selection list and the print job
// read, and the bytes of a whole file (header, then 6- or 12-byte records).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tickets/ticket_file.h"

namespace qnt {

struct TicketFileSpec {
  std::string title = "Tickets";
  std::string notes;
  int per_ticket = 6;
  int top_number = 49;
  int lotto_id = 0;
  bool auto_check = false;
  int32_t count = -1;  // TicketCount; -1 = the number of tickets given
};

inline TicketHeader MakeTicketHeader(const TicketFileSpec& spec, size_t tickets) {
  TicketHeader h;
  std::memset(&h, 0, sizeof h);
  h.PerTicket = static_cast<uint8_t>(spec.per_ticket);
  h.TopNumber = static_cast<uint8_t>(spec.top_number);
  h.LottoId = static_cast<uint8_t>(spec.lotto_id);
  h.AutoCheck = spec.auto_check ? 1 : 0;
  h.StartDate.set(0xFFFF);
  h.EndDate.set(0xFFFF);
  h.Title.set(spec.title);
  h.Notes.set(spec.notes);
  h.TicketCount.set(spec.count >= 0 ? spec.count : static_cast<int32_t>(tickets));
  return h;
}

// The header followed by the tickets, each as TicketRecordSize(per_ticket) bytes.
inline std::string TicketFileBytes(const TicketFileSpec& spec,
                                   const std::vector<TicketRecord>& tickets) {
  TicketHeader h = MakeTicketHeader(spec, tickets.size());
  std::string out(reinterpret_cast<const char*>(&h), sizeof h);
  const size_t size = TicketRecordSize(spec.per_ticket);
  for (const TicketRecord& t : tickets) out.append(reinterpret_cast<const char*>(t.data()), size);
  return out;
}

// `n` tickets of `per` numbers: ticket i (from 1) holds i, i + 1, ... (within 1..49).
inline std::vector<TicketRecord> NumberedTickets(int n, int per) {
  std::vector<TicketRecord> out;
  for (int i = 1; i <= n; ++i) {
    TicketRecord t{};
    for (int k = 0; k < per && k < 12; ++k)
      t[static_cast<size_t>(k)] = static_cast<uint8_t>((i + k - 1) % 49 + 1);
    out.push_back(t);
  }
  return out;
}

}  // namespace qnt
