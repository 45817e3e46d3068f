#include "tickets/ticket_file.h"

#include "platform/record_file.h"

namespace qnt {

bool ReadTickets(Platform& p, std::string_view path, int perTicket,
                 std::vector<TicketRecord>& out) {
  out.clear();
  size_t rs = TicketRecordSize(perTicket);
  RecordFile f(p, rs);
  if (!f.OpenRead(path)) return false;
  int64_t records = 0;
  f.Size(records);
  if (records > FirstTicketRecord(perTicket) && f.Seek(FirstTicketRecord(perTicket))) {
    out.reserve(static_cast<size_t>(records - FirstTicketRecord(perTicket)));
    for (int64_t r = FirstTicketRecord(perTicket); r < records; ++r) {
      TicketRecord t{};
      if (!f.Read(t.data())) break;
      out.push_back(t);
    }
  }
  f.Close();
  return p.PeekIoResult() == 0;
}

}  // namespace qnt
