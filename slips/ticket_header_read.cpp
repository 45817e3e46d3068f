/*
 * Reads one ticket file header, stopping and reporting at the first failed step.
 */
#include "slips/ticket_header_read.h"

#include <string>

#include "platform/record_file.h"

namespace qnt {

bool ReadTicketHeader(Suite& s, std::string_view path, TicketHeader& out) {
  const std::string what = " Error reading " + std::string(path);
  RecordFile f(s.os, sizeof(TicketHeader));
  f.OpenRead(path);
  if (ReportIoError(s, what)) return false;
  // Reading into a copy keeps `out` unchanged when any step fails.
  TicketHeader h = out;
  f.Read(&h);
  if (ReportIoError(s, what)) return false;
  f.Close();
  if (ReportIoError(s, what)) return false;
  out = h;
  return true;
}

}  // namespace qnt
