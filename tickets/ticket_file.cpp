/*
 * Reads the tickets that follow a ticket file's header. ReadTickets gathers them all into a vector
 * through a RecordFile. TicketFileReader keeps a handle open and hands the tickets out one at a
 * time from a buffer refilled with up to kBlockRecords records. Open must come before Next: it
 * resets all reading state, reads the header and works out the record size and count from the file
 * size. Once a read fails, error_ keeps Next returning false.
 */
#include "tickets/ticket_file.h"

#include <algorithm>

#include "platform/dos_error.h"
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
  // The header fills FirstTicketRecord records (20 of 6 bytes or 10 of 12), so a file of 25
  // six-byte records gives 5 tickets; a file no longer than the header, or a failed Seek, leaves
  // out empty.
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

namespace {
constexpr size_t kBlockRecords = 8192;
}

TicketFileReader::~TicketFileReader() {
  if (handle_ >= 0) p_.Close(handle_);
}

int TicketFileReader::Open(std::string_view path) {
  if (handle_ >= 0) p_.Close(handle_);
  handle_ = -1;
  records_ = trailing_ = left_ = 0;
  pos_ = len_ = 0;
  int h = -1;
  if ((error_ = p_.Open(path, OpenMode::kRead, h)) != 0) return error_;
  handle_ = h;
  int64_t size = 0;
  size_t got = 0;
  error_ = p_.FileSize(h, size);
  if (error_ == 0) error_ = p_.Read(h, &header_, sizeof header_, got);
  if (error_ == 0 && got < sizeof header_) error_ = kDosReadPastEnd;
  if (error_ != 0) return error_;
  size_ = TicketRecordSize(header_.PerTicket);
  // A 1000-byte file with PerTicket 8 has a body of 880 bytes, so 73 records of 12 bytes and 4
  // trailing bytes that Next never reads.
  const int64_t body = size - static_cast<int64_t>(sizeof header_);
  records_ = left_ = body / static_cast<int64_t>(size_);
  trailing_ = body % static_cast<int64_t>(size_);
  buf_.resize(size_ * kBlockRecords);
  return 0;
}

bool TicketFileReader::Next(TicketRecord& ticket) {
  if (error_ != 0 || handle_ < 0 || left_ == 0) return false;
  if (pos_ == len_) {
    const size_t want = static_cast<size_t>(std::min<int64_t>(left_, kBlockRecords)) * size_;
    size_t got = 0;
    error_ = p_.Read(handle_, buf_.data(), want, got);
    if (error_ == 0 && got < want) error_ = kDosReadPastEnd;  // the file became shorter
    if (error_ != 0) return false;
    pos_ = 0;
    len_ = got;
  }
  ticket.fill(0);
  std::copy_n(buf_.data() + pos_, size_, ticket.begin());
  pos_ += size_;
  --left_;
  return true;
}

}  // namespace qnt
