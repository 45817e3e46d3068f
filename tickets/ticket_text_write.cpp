// WriteTicketText and TicketFileToText: the text form of a ticket file, with its heading,
// the tickets as pieces several to a line, page breaks and the closing notice line.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "common/date_text.h"
#include "platform/dos_name.h"
#include "platform/replacing_file.h"
#include "tickets/ticket_text.h"

namespace qnt {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr size_t kLabelWidth = 5;
constexpr size_t kNumberWidth = 3;

// Each number a ticket byte can hold, right-aligned in three columns ("  5", " 49", "255"),
// so that a number is copied rather than worked out digit by digit.
using NumberColumns = std::array<std::array<char, kNumberWidth>, 256>;
const NumberColumns& Columns() {
  static const NumberColumns table = [] {
    NumberColumns t{};
    for (int v = 0; v < 256; ++v) {
      t[v] = {' ', ' ', ' '};
      int x = v, at = 2;
      do {
        t[v][at--] = static_cast<char>('0' + x % 10);
        x /= 10;
      } while (x != 0);
    }
    return t;
  }();
  return table;
}

// A ticket's label: the decimal digits of its sequence number right-aligned in five
// columns (all of them when there are more), counted on from one ticket to the next
// instead of being divided out for each.
class SeqLabel {
 public:
  explicit SeqLabel(uint64_t first) {
    std::memset(text_, ' ', kMax);
    do {
      text_[--begin_] = static_cast<char>('0' + first % 10);
      first /= 10;
    } while (first != 0);
  }
  void Next() {
    size_t i = kMax;
    while (i > begin_ && text_[i - 1] == '9') text_[--i] = '0';
    if (i > begin_) {
      ++text_[i - 1];
    } else {
      text_[--begin_] = '1';
    }
  }
  std::string_view Text() const {
    const size_t from = std::min(begin_, kMax - kLabelWidth);
    return {text_ + from, kMax - from};
  }
  // True when the digits fill the five columns, so the label starts with no blank.
  bool Full() const { return kMax - begin_ >= kLabelWidth; }

 private:
  static constexpr size_t kMax = 20;  // the digits of any uint64_t
  char text_[kMax];
  size_t begin_ = kMax;
};

// The longest piece: a label of 20 digits, ")", 12 numbers; padding stops at 40.
constexpr size_t kMaxPiece = 20 + 1 + 12 * kNumberWidth;

// Writes a ticket's piece after its label (SeqLabel::Text) at `at`, which has room for
// kMaxPiece bytes; returns its end.
char* PutPiece(char* at, const TicketRecord& ticket, std::string_view label, size_t width) {
  char* const start = at;
  if (label.size() == kLabelWidth) {
    std::memcpy(at, label.data(), kLabelWidth);
  } else {
    std::memcpy(at, label.data(), label.size());
  }
  at += label.size();
  *at++ = ')';
  const NumberColumns& columns = Columns();
  // The numbers ascending: as bits of a 256-bit set, read back from the lowest, when no
  // number is there twice (the usual case, and without the mispredicted branches of a
  // comparison sort); otherwise by insertion sort, which keeps the repeats.
  uint64_t set[4] = {};
  bool repeated = false;
  uint8_t nums[12];
  size_t m = 0;
  for (uint8_t b : ticket) {
    if (b == 0) continue;
    const uint64_t bit = uint64_t{1} << (b & 63);
    repeated |= (set[b >> 6] & bit) != 0;
    set[b >> 6] |= bit;
    nums[m++] = b;
  }
  if (!repeated) {
    for (int w = 0; w < 4; ++w) {
      for (uint64_t x = set[w]; x != 0; x &= x - 1) {
        std::memcpy(at, columns[static_cast<size_t>(w * 64 + std::countr_zero(x))].data(),
                    kNumberWidth);
        at += kNumberWidth;
      }
    }
  } else {
    for (size_t i = 1; i < m; ++i) {
      uint8_t x = nums[i];
      size_t j = i;
      for (; j > 0 && nums[j - 1] > x; --j) nums[j] = nums[j - 1];
      nums[j] = x;
    }
    for (size_t i = 0; i < m; ++i) {
      std::memcpy(at, columns[nums[i]].data(), kNumberWidth);
      at += kNumberWidth;
    }
  }
  while (static_cast<size_t>(at - start) < width) *at++ = ' ';
  return at;
}

// Builds the text in a block of memory and hands it to the file a block at a time.
class TextOut {
 public:
  explicit TextOut(ReplacingFile& f) : f_(f), buf_(kBlock + kSlack) {}
  // Room for `n` bytes (at most kSlack) at the end of the text.
  char* Room(size_t n) {
    if (used_ + n > buf_.size()) Spill(true);
    return buf_.data() + used_;
  }
  // The text now ends at `end`, which lies within the room last asked for.
  void EndAt(char* end) {
    used_ = static_cast<size_t>(end - buf_.data());
    if (used_ >= kBlock) Spill(true);
  }
  void Line(std::string_view s) {
    while (s.size() > kSlack) {
      std::memcpy(Room(kSlack), s.data(), kSlack);
      EndAt(buf_.data() + used_ + kSlack);
      s.remove_prefix(kSlack);
    }
    char* at = Room(s.size() + kLineEnd.size());
    std::memcpy(at, s.data(), s.size());
    std::memcpy(at + s.size(), kLineEnd.data(), kLineEnd.size());
    EndAt(at + s.size() + kLineEnd.size());
  }
  void Spill(bool all) {
    if (used_ >= kBlock || (all && used_ != 0)) {
      f_.Write(buf_.data(), used_);
      used_ = 0;
    }
  }

 private:
  static constexpr size_t kBlock = 64 * 1024;
  static constexpr size_t kSlack = 256;  // more than a piece, a blank and a line end
  ReplacingFile& f_;
  std::vector<char> buf_;
  size_t used_ = 0;
};

// A text of a header as one line of the heading: a control character (a line end among
// them) shows as a blank, so the line stays one line that the reader skips for its letters.
std::string HeadingText(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) c = ' ';
  }
  return out;
}

}  // namespace

int TicketPieceWidth(int perTicket) {
  return std::min(3 * perTicket + 7, 40);
}

void AppendTicketPiece(std::string& out, const TicketRecord& ticket, int64_t seq, int perTicket) {
  char piece[kMaxPiece];
  SeqLabel label(static_cast<uint64_t>(seq));
  char* end =
      PutPiece(piece, ticket, label.Text(), static_cast<size_t>(TicketPieceWidth(perTicket)));
  out.append(piece, static_cast<size_t>(end - piece));
}

bool WriteTicketText(Suite& s, const TicketList& list, const TicketHeader& header,
                     std::string_view name) {
  const std::string textName = TicketTextName(name, "txt");
  ReplacingFile file(s.os, textName);
  if (file.Create() != 0) {
    MessagePrompt(s, "ASC03 File error " + textName);
    return false;
  }
  TextOut out(file);

  // Heading: lines 1 to 3, the automatic-checking line when set, the date, the dashes.
  std::string title = HeadingText(s.lotto.Title.str());
  size_t spare = title.size() < 80 ? 80 - title.size() : 0;
  out.Line(std::string(spare / 2, ' ') + title + std::string(spare - spare / 2, ' '));
  out.Line(HeadingText(header.Title.str()) + "    Filename: " + HeadingText(DosFilePart(name)));
  out.Line("Notes: " + HeadingText(header.Notes.str()));
  int lines = 3;
  if (header.AutoCheck != 0) {
    out.Line("Automatic checking set for draws from " + DateText(s, header.StartDate.get()) +
             " to " + DateText(s, header.EndDate.get()));
    ++lines;
  }
  out.Line("Date: " + TodayText(s));
  out.Line(std::string(80, '-'));
  lines += 2;

  // Tickets: a page is closed only at the end of a line of tickets, so that the notice
  // line never splits one (the reader skips a line with letters whole).
  const int k = header.PerTicket;
  const size_t width = static_cast<size_t>(TicketPieceWidth(k));
  const int perLine = k <= 6 ? 3 : 2;
  const int pageLines = s.def.ReportPageLines;  // 0: no paging
  int page = 1;
  SeqLabel seq(1);
  int onLine = 0;
  bool blankBefore = true;  // the last piece of the line ended in a blank
  for (const TicketRecord& t : list) {
    char* at = out.Room(kMaxPiece + 1);
    // A piece that fills its width followed by a label that fills its five columns would
    // run into it; one blank keeps them apart.
    if (onLine > 0 && !blankBefore && seq.Full()) *at++ = ' ';
    char* end = PutPiece(at, t, seq.Text(), width);
    blankBefore = end[-1] == ' ';
    out.EndAt(end);
    seq.Next();
    if (++onLine < perLine) continue;
    onLine = 0;
    out.Line("");
    ++lines;
    if (pageLines != 0 && lines > pageLines) {
      out.Line(kTicketTextNotice);
      out.Line("\f");
      ++page;
      std::string number = "Page " + std::to_string(page);
      out.Line(std::string(80 - number.size(), ' ') + number);
      out.Line("");
      lines = 2;
    }
    if (file.Error() != 0) break;
  }
  out.Line("");
  out.Line(kTicketTextNotice);
  out.Spill(true);

  if (int e = file.Commit(); e != 0) {
    MessagePrompt(s, "ASC03 File error " + textName + " (" + std::to_string(e) + ")");
    return false;
  }
  return true;
}

bool TicketFileToText(Suite& s, TicketList& list, const TicketHeader& header,
                      std::string_view name) {
  if (!PerTicketUsable(s, header, name)) return false;
  LoadTicketList(s, list, header, name);
  bool written = WriteTicketText(s, list, header, name);
  list.clear();
  list.shrink_to_fit();
  return written;
}

}  // namespace qnt
