// Fuzz target: any text as the text form of a ticket file, read back into the ticket file.
// The first four bytes set the file's header (numbers per ticket, highest number, ticket
// count); the rest is the text. The ticket file is either left exactly as it was or holds
// the header and TicketCount tickets whose numbers lie in 1..TopNumber, none twice; no
// temporary file is left behind.
#include <algorithm>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "tickets/ticket_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qnt;
  std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::string front = fuzz::TakeFront(in, 4);
  fuzz::FuzzSuite f;
  Suite& s = f.suite;

  TicketHeader h{};
  h.PerTicket = static_cast<uint8_t>(1 + static_cast<uint8_t>(front[0]) % 12);
  h.TopNumber = static_cast<uint8_t>(std::max(1, static_cast<uint8_t>(front[1]) % 91));
  const int count = static_cast<uint8_t>(front[2]) | (static_cast<uint8_t>(front[3]) & 3) << 8;
  h.TicketCount.set(count);
  h.Title.set("Fuzz");
  const std::string before(reinterpret_cast<const char*>(&h), sizeof h);
  f.os.PutFile("T/FUZZ._T_", before);
  f.os.PutFile("T/FUZZ.txt", std::string(in));

  TextToTicketFile(s, h, "T\\FUZZ._T_", "T\\FUZZ.txt");

  const std::string after = f.os.GetFile("T/FUZZ._T_");
  if (after != before) {
    const size_t record = TicketRecordSize(h.PerTicket);
    fuzz::Require(after.size() == sizeof h + count * record, "the new file's size");
    fuzz::Require(after.compare(0, sizeof h, before) == 0, "the header stays as it was");
    for (size_t at = sizeof h; at < after.size(); at += record) {
      bool seen[256] = {};
      for (size_t i = 0; i < record; ++i) {
        const uint8_t v = static_cast<uint8_t>(after[at + i]);
        if (v == 0) continue;
        fuzz::Require(v <= h.TopNumber, "numbers within 1..TopNumber");
        fuzz::Require(!seen[v], "no number twice in a ticket");
        seen[v] = true;
      }
    }
  }
  for (const std::string& e : f.os.Entries("T"))
    fuzz::Require(!e.empty() && e[0] != '.', "no temporary file is left behind");
  return 0;
}
