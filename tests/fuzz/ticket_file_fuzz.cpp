// Fuzz target: any bytes as a ticket file. Its header is read as the module and the ticket
// editor read it, the selection list describes and filters it, its tickets are read in
// blocks and whole, and its text form is written (and read back when the form was made).
// The block reader must account for every byte behind the header, and no temporary file
// may be left behind.
#include "fuzz/fuzz_support.h"
#include "slips/ticket_header_read.h"
#include "tickets/select_list.h"
#include "tickets/ticket_editor.h"
#include "tickets/ticket_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qnt;
  fuzz::FuzzSuite f;
  Suite& s = f.suite;
  const char* path = "T\\FUZZ._T_";
  f.os.PutFile("T/FUZZ._T_", fuzz::Bytes(data, size));

  TicketHeader h{};
  ReadTicketHeader(s, path, h);
  std::vector<FileListEntry> table;
  BuildFileList(s, "T", "_T_", 6, 49, table);
  BuildFileList(s, "T", "_T_", h.PerTicket, h.TopNumber, table);
  for (const FileListEntry& e : table) fuzz::Require(e.name == "FUZZ._T_", "the listed name");

  TicketFileReader reader(f.os);
  if (reader.Open(path) == 0) {
    const int64_t size_ = static_cast<int64_t>(size);
    const int64_t record = static_cast<int64_t>(TicketRecordSize(reader.Header().PerTicket));
    fuzz::Require(120 + reader.Records() * record + reader.TrailingBytes() == size_,
                  "records and trailing bytes make up the file");
    TicketRecord t;
    int64_t n = 0;
    while (reader.Next(t)) ++n;
    fuzz::Require(n == reader.Records() && reader.Error() == 0, "every record is handed out");
  }
  std::vector<TicketRecord> whole;
  ReadTickets(f.os, path, h.PerTicket, whole);

  TicketHeader id{};
  if (ASC_FetchID(s, id, path)) {
    FormFromHeader("FUZZ._T_", id);
    TicketList list;
    if (TicketFileToText(s, list, id, path)) TextToTicketFile(s, id, path, "T\\FUZZ.txt");
  }
  for (const std::string& e : f.os.Entries("T"))
    fuzz::Require(!e.empty() && e[0] != '.', "no temporary file is left behind");
  return 0;
}
