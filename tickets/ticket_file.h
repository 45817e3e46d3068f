#pragma once
// The ticket (and wheel) file: a 120-byte TicketHeader followed by TicketCount tickets of
// 6 bytes (PerTicket up to 6) or 12 bytes (more). Tickets are held in memory as 12 bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/fixed_fields.h"
#include "platform/platform.h"

namespace qnt {

struct TicketHeader {
  uint8_t PerTicket;
  uint8_t Unused1;
  uint8_t TopNumber;
  uint8_t Wheeled;
  uint8_t LottoId;
  uint8_t Unused5[4];
  LeWord StartDate;
  LeWord EndDate;
  uint8_t AutoCheck;
  PString<20> Title;
  PString<79> Notes;
  uint8_t Unused115;
  LeLong TicketCount;
};
static_assert(sizeof(TicketHeader) == 120);
static_assert(offsetof(TicketHeader, StartDate) == 9);
static_assert(offsetof(TicketHeader, EndDate) == 11);
static_assert(offsetof(TicketHeader, AutoCheck) == 13);
static_assert(offsetof(TicketHeader, Title) == 14);
static_assert(offsetof(TicketHeader, Notes) == 35);
static_assert(offsetof(TicketHeader, TicketCount) == 116);

// One ticket: byte n is its n-th number (1..90), 0 an empty place.
using TicketRecord = std::array<uint8_t, 12>;

// The record size of a ticket file: 6 bytes for up to 6 numbers a ticket, else 12.
inline size_t TicketRecordSize(int perTicket) {
  return perTicket <= 6 ? 6 : 12;
}
// The record number of the first ticket (behind the 120-byte header).
inline int64_t FirstTicketRecord(int perTicket) {
  return perTicket <= 6 ? 20 : 10;
}

}  // namespace qnt

namespace qnt {

// Reads the tickets behind the header (records of TicketRecordSize(perTicket) from the
// first ticket record to the end of the file; a partial record at the end is left out).
// A failure is left as the last I/O result; the tickets read so far are kept.
bool ReadTickets(Platform& p, std::string_view path, int perTicket, std::vector<TicketRecord>& out);

}  // namespace qnt

namespace qnt {

// Reads a ticket file from its start: the header, then the tickets one at a time, in blocks,
// never holding the file whole. Records are TicketRecordSize(PerTicket) bytes from byte 120
// to the end of the file; a partial record at the end is left out and counted in
// TrailingBytes.
class TicketFileReader {
 public:
  explicit TicketFileReader(Platform& p) : p_(p) {}
  ~TicketFileReader();
  TicketFileReader(const TicketFileReader&) = delete;
  TicketFileReader& operator=(const TicketFileReader&) = delete;

  // Opens the file and reads its header. The DOS error number: 100 for a file shorter
  // than its header.
  int Open(std::string_view path);
  const TicketHeader& Header() const { return header_; }
  int64_t Records() const { return records_; }         // whole records behind the header
  int64_t TrailingBytes() const { return trailing_; }  // bytes of a partial last record
  // The next ticket, its bytes behind the record size zero. False at the end and after a
  // read failure (Error() tells it).
  bool Next(TicketRecord& ticket);
  int Error() const { return error_; }

 private:
  Platform& p_;
  int handle_ = -1;
  int error_ = 0;
  TicketHeader header_{};
  size_t size_ = 6;  // record size
  int64_t records_ = 0;
  int64_t trailing_ = 0;
  int64_t left_ = 0;  // records not yet handed out
  std::vector<uint8_t> buf_;
  size_t pos_ = 0;
  size_t len_ = 0;
};

}  // namespace qnt
