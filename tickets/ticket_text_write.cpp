// WriteTicketText and TicketFileToText: the text form of a ticket file, with its heading,
// the tickets as pieces several to a line, page breaks and the closing notice line.
#include <algorithm>
#include <array>
#include <string>

#include "common/date_text.h"
#include "platform/dos_name.h"
#include "platform/replacing_file.h"
#include "tickets/ticket_text.h"

namespace qnt {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Writes `value` right-aligned in `width` columns at `at`; returns the end.
char* PutRight(char* at, uint64_t value, size_t width) {
  char digits[24];
  size_t n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (; width > n; --width) *at++ = ' ';
  while (n > 0) *at++ = digits[--n];
  return at;
}

// Builds the text and hands it to the file a block at a time.
class TextOut {
 public:
  explicit TextOut(ReplacingFile& f) : f_(f) { text_.reserve(kBlock + 256); }
  std::string& text() { return text_; }
  void Line(std::string_view s) {
    text_.append(s);
    text_.append(kLineEnd);
    Spill();
  }
  void Spill(bool all = false) {
    if (text_.size() >= kBlock || (all && !text_.empty())) {
      f_.Write(text_.data(), text_.size());
      text_.clear();
    }
  }

 private:
  static constexpr size_t kBlock = 64 * 1024;
  ReplacingFile& f_;
  std::string text_;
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
  std::array<uint8_t, 12> nums;
  size_t m = 0;
  for (uint8_t b : ticket) {
    if (b != 0) nums[m++] = b;
  }
  // Few numbers: insertion sort.
  for (size_t i = 1; i < m; ++i) {
    uint8_t x = nums[i];
    size_t j = i;
    for (; j > 0 && nums[j - 1] > x; --j) nums[j] = nums[j - 1];
    nums[j] = x;
  }
  char piece[96];  // label of up to 20 digits, ")", 12 numbers, padding to at most 40
  char* end = PutRight(piece, static_cast<uint64_t>(seq), 5);
  *end++ = ')';
  for (size_t i = 0; i < m; ++i) end = PutRight(end, nums[i], 3);
  const size_t width = static_cast<size_t>(TicketPieceWidth(perTicket));
  while (static_cast<size_t>(end - piece) < width) *end++ = ' ';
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
  const int perLine = k <= 6 ? 3 : 2;
  const int pageLines = s.def.ReportPageLines;  // 0: no paging
  int page = 1;
  int64_t seq = 0;
  int onLine = 0;
  bool blankBefore = true;  // the last piece of the line ended in a blank
  for (const TicketRecord& t : list) {
    ++seq;
    std::string& text = out.text();
    size_t at = text.size();
    AppendTicketPiece(text, t, seq, k);
    // A piece that fills its width followed by a label that fills its five columns would
    // run into it; one blank keeps them apart.
    if (onLine > 0 && !blankBefore && text[at] != ' ') text.insert(at, 1, ' ');
    blankBefore = text.back() == ' ';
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
