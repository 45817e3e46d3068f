/*
 * Supplies the bet-slip samples of the suite template. Driver texts embedded in the tool are
 * compiled and written as raw driver records. Ticket files are built byte for byte from a zeroed
 * TicketHeader followed by fixed-size ticket records. The first driver text that fails to compile
 * stops the step, with its problems formatted by FormatProblems, and seeded numbers make every run
 * write identical files.
 */
#include "tools/slip_samples.h"

#include <algorithm>
#include <cstring>

#include "common/suite.h"
#include "platform/day_number.h"
#include "tickets/ticket_file.h"
#include "tools/driver_text.h"

namespace qnt {
namespace {

struct EmbeddedText {
  const char* name;
  const unsigned char* bytes;
  size_t size;
};

#include "driver_sources.inc"

}  // namespace

std::vector<DriverSource> SuiteDriverSources() {
  std::vector<DriverSource> out;
  for (const EmbeddedText& t : kDriverTexts) {
    // The embedded bytes carry their size, so the text is copied by length, not up to a zero byte.
    out.push_back({t.name, std::string(reinterpret_cast<const char*>(t.bytes), t.size)});
  }
  // Sorting by name makes the compile and write order the same on every run, whatever the table's
  // order.
  std::sort(out.begin(), out.end(),
            [](const DriverSource& a, const DriverSource& b) { return a.name < b.name; });
  return out;
}

bool WriteSampleDrivers(SetupContext& c) {
  for (const DriverSource& s : SuiteDriverSources()) {
    DriverCompileResult r = CompileDriverText(s.text);
    if (!r.ok) {
      c.error = FormatProblems(s.name + ".drv", r.errors, "error");
      return false;
    }
    // The compiled driver is written as its raw in-memory bytes, sizeof r.driver of them, at the
    // driver kind's path.
    if (!c.PutFile(KindPath(s.name, kKindDriver), &r.driver, sizeof r.driver)) return false;
  }
  return true;
}

std::vector<SlipTicketSample> SlipTicketSamples() {
  return {
      {"SLIP20._T_", "Twenty for the slips", 6, 49, 20},
      {"SLIP7._T_", "Seven for the slips", 6, 49, 7},
      {"SEVEN7._T_", "Seven sevens", 7, 39, 7},
      {"TOP54._T_", "Lotto 6/54 tickets", 6, 54, 10},
      {"SIX90._T_", "SuperLotto 6/90", 6, 90, 9},
  };
}

std::string SlipTicketFileBytes(const SlipTicketSample& s) {
  TicketHeader h;
  std::memset(&h, 0, sizeof h);
  h.PerTicket = static_cast<uint8_t>(s.per_ticket);
  h.TopNumber = static_cast<uint8_t>(s.top);
  h.StartDate.set(kNoDate);
  h.EndDate.set(kNoDate);
  h.Title.set(s.title);
  h.Notes.set("Sample tickets for printing on bet slips");
  h.TicketCount.set(s.count);
  std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
  // The same numbers on every run: distinct, ascending, 1..top.
  uint32_t seed = static_cast<uint32_t>(s.top * 7727 + s.count * 131 + s.per_ticket);
  for (int t = 0; t < s.count; ++t) {
    std::vector<uint8_t> ticket;
    while (static_cast<int>(ticket.size()) < s.per_ticket) {
      seed = seed * 1103515245u + 12345u;
      // Bits 16 and up of the new seed, modulo top, give 0..top-1, and the +1 shifts that to
      // 1..top; for top 49 a value of 100 gives 100 % 49 = 2, so number 3. A repeat is dropped and
      // drawn again.
      uint8_t n = static_cast<uint8_t>(1 + (seed >> 16) % static_cast<uint32_t>(s.top));
      if (std::find(ticket.begin(), ticket.end(), n) == ticket.end()) ticket.push_back(n);
    }
    std::sort(ticket.begin(), ticket.end());
    std::string rec(TicketRecordSize(s.per_ticket), '\0');
    std::copy(ticket.begin(), ticket.end(), rec.begin());
    bytes += rec;
  }
  return bytes;
}

bool WriteSlipTicketFiles(SetupContext& c) {
  for (const SlipTicketSample& s : SlipTicketSamples()) {
    if (!c.PutFile(KindDir(kKindTicket) + s.file, SlipTicketFileBytes(s))) return false;
  }
  return true;
}

}  // namespace qnt
